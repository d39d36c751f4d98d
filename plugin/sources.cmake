# The plug-in core, its factory and the plug-in's identity.
list(APPEND NPGAVRONA_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/GavronaOrvalon.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PluginFactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PluginIdentity.cpp)
