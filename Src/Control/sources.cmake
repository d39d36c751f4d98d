# The page's root object and the fetch events it hands to the plug-in window.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Control/FetchLayer3DFinishEvent.cpp
    ${GAVRONA_SRC_DIR}/Control/FetchModelFinishEvent.cpp
    ${GAVRONA_SRC_DIR}/Control/FetchPicture3DFinishEvent.cpp
    ${GAVRONA_SRC_DIR}/Control/VXSceneControl.cpp)
