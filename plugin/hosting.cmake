# What the hosting needs beyond the sources: the engine scene libraries and the Win32 calls,
# the NPAPI file name ("np" first, no "lib"), the cursor resources and the default settings.
target_link_libraries(npGavronaOrvalon PUBLIC KoScene KoSceneEditor win32)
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
