# The plug-in core, its factory, the plug-in's identity and the plug-in's own fetch events.
list(APPEND NPGAVRONA_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/FetchLayer3DFinishEvent.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FetchModelFinishEvent.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FetchPicture3DFinishEvent.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/GavronaOrvalon.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PluginFactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PluginIdentity.cpp)
