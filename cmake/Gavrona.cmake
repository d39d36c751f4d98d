# Small helpers shared by every CMakeLists.txt of the project.

# Declares a stand-in engine library: gavrona_engine_library(NAME SOURCES ... DEPENDS ...)
# Public headers live in include/ beside the sources and are included as <NAME/Header.h>
# or plainly as <Header.h>.
function(gavrona_engine_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    # Installed beside the plug-in (plugin/CMakeLists.txt).
    set_property(GLOBAL APPEND PROPERTY GAVRONA_ENGINE_LIBRARIES ${name})
endfunction()

# Declares a layer of the plug-in: gavrona_layer(NAME DEPENDS ...), an object library whose
# objects go into npGavronaOrvalon. DEPENDS names the layer below (the base layer: the libraries
# beneath the plug-in), publicly, so the layer above sees what this one sees. Sources come
# from the folders of the layer (target_sources).
function(gavrona_layer name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    add_library(${name} OBJECT)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# Declares a GoogleTest executable run through CTest:
# gavrona_add_test(NAME SOURCES ... LIBS ... [LABELS ...])
function(gavrona_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock gavrona_test_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    set(labels unit)
    if(ARG_LABELS)
        set(labels ${ARG_LABELS})
    endif()
    # Tests of threaded paths are built again under ThreadSanitizer by the "threaded-tests" target.
    if("threads" IN_LIST labels)
        add_dependencies(threaded-tests ${name})
    endif()
    # Discovered tests carry one label: a list would not survive the discovery step.
    if("threads" IN_LIST labels)
        set(label threads)
    else()
        list(GET labels 0 label)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${label})
endfunction()
