# Style records and 3D colours.
target_sources(KoToolkit
    PRIVATE
        ${CMAKE_CURRENT_SOURCE_DIR}/src/QZColorValue3D.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/QZStyle.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/QZTextStyle.cpp)
