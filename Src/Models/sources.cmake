# Models read from model files and built mesh by mesh: model nodes and node models, meshes,
# materials, mesh lists, animations and node animations.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Models/VXAnimation.cpp
    ${GAVRONA_SRC_DIR}/Models/VXGeoModel3D.cpp
    ${GAVRONA_SRC_DIR}/Models/VXMaterial.cpp
    ${GAVRONA_SRC_DIR}/Models/VXMesh.cpp
    ${GAVRONA_SRC_DIR}/Models/VXMeshes.cpp
    ${GAVRONA_SRC_DIR}/Models/VXModel.cpp
    ${GAVRONA_SRC_DIR}/Models/VXNodeAnimation.cpp)
