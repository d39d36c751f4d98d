/*
 * Tests the integer point: its two script names and that its coordinates hold any 32-bit integer
 * but refuse a number beyond that range.
 */
#include "ScriptNames.h"

#include <Geometry/VXPoint.h>
#include <boost/make_shared.hpp>

using namespace gavrona::testsupport;

TEST(VXPoint, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXPoint(), {{"X", kGetSet}, {"Y", kGetSet}});
}

TEST(VXPoint, KeepsIntegerCoordinatesAndRefusesOthers)
{
    auto point = boost::make_shared<VXPoint>();
    Set(point, "X", -7);
    // 2147483647 is the largest 32-bit int and is kept exactly.
    Set(point, "Y", 2147483647);
    EXPECT_EQ(-7, Get(point, "X").convert_cast<int>());
    EXPECT_EQ(2147483647, Get(point, "Y").convert_cast<int>());
    // 4294967296 is 2 to the 32nd, one past the unsigned 32-bit range, so the write fails as a
    // script error.
    EXPECT_THROW(Set(point, "X", 4294967296.0), FB::script_error) << "beyond 32 bits";
    EXPECT_EQ(-7, Get(point, "X").convert_cast<int>());
}
