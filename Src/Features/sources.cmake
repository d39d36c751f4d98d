# Features: attribute features and field descriptions.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Features/VXFeature.cpp
    ${GAVRONA_SRC_DIR}/Features/VXFieldInfo.cpp)
