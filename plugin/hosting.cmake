# What the hosting needs beyond the sources: the engine scene libraries and the Win32 calls,
# the NPAPI file name ("np" first, no "lib"), the cursor resources and the default settings.
target_link_libraries(npGavronaOrvalon PUBLIC KoScene KoSceneEditor win32)
# Render objects of the scene and the export of scene images.
target_link_libraries(npGavronaOrvalon PUBLIC KoRender KoFileParser)
# Layer classes of file data, tile-cache records, map-service stubs and thematic maps.
target_link_libraries(npGavronaOrvalon PUBLIC KoLayer3DFile KoCacheFile KoMapServiceStub KoTheme3DBase)
set_target_properties(npGavronaOrvalon PROPERTIES PREFIX "" OUTPUT_NAME npGavronaOrvalon)

# Cursor resources: <library folder>/npGavronaOrvalon.res/cursor/<group>.cur, written at build
# time from the identity table.
add_executable(gavrona-make-cursors
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/MakeCursors.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PluginIdentity.cpp)
target_include_directories(gavrona-make-cursors PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set(NPGAVRONA_RESOURCE_DIR ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/npGavronaOrvalon.res)
add_custom_command(
    OUTPUT ${NPGAVRONA_RESOURCE_DIR}/cursor/119.cur
    COMMAND gavrona-make-cursors ${NPGAVRONA_RESOURCE_DIR}
    DEPENDS gavrona-make-cursors
    COMMENT "Writing the plug-in's cursor resources")
add_custom_target(npGavronaOrvalon-resources DEPENDS ${NPGAVRONA_RESOURCE_DIR}/cursor/119.cur)
add_dependencies(npGavronaOrvalon npGavronaOrvalon-resources)

# Default settings files, shipped in "config/" beside the engine libraries. Existing files are
# replaced only when the shipped ones change.
set(NPGAVRONA_CONFIG_FILES user.config sys.config)
foreach(file ${NPGAVRONA_CONFIG_FILES})
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/config/${file}
                   ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/config/${file} COPYONLY)
endforeach()
# The installed plug-in version, which "GetPluginVersion" reports and "CheckPluginUpdate"
# compares with the server's; the package version counts major * 10000 + minor * 100 + patch.
math(EXPR GAVRONA_PACKAGE_VERSION
     "${PROJECT_VERSION_MAJOR} * 10000 + ${PROJECT_VERSION_MINOR} * 100 + ${PROJECT_VERSION_PATCH}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/config/pluginversion.xml.in
               ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/config/pluginversion.xml @ONLY)
