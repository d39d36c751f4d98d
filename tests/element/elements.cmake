list(APPEND KOELEMENT_TEST_SOURCES
    ElementFactoryTest.cpp
    PointLineRegionElementTest.cpp
    ShapeElementTest.cpp
    CompoundElementTest.cpp
    TextUserElementTest.cpp
    CoordSysTest.cpp)
