# The plug-in core, its factory and the plug-in's identity.
list(APPEND PLUGIN_TEST_SOURCES
    GavronaOrvalonTest.cpp
    PluginFactoryTest.cpp
    PluginIdentityTest.cpp)
