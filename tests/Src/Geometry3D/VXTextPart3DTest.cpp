/*
 * Tests the scripted 3D text part on its own, through its script names and the Get, Set and Call
 * helpers. It checks that the part registers its names in order, that the anchor is one object for
 * the part's life, that writes copy coordinates into that anchor, and that Clone gives a copy with
 * an anchor of its own.
 */
#include "Geometry3DTesting.h"

#include <Geometry3D/VXTextPart3D.h>

using namespace gavrona::testsupport;

namespace
{
// Builds a part with only an anchor, leaving its text and rotation at their defaults.
boost::shared_ptr<VXTextPart3D> partAt(double x, double y, double z)
{
    auto part = boost::make_shared<VXTextPart3D>();
    Set(part, "AnchorPoint", Point3D(x, y, z));
    return part;
}

PLTX::PltxPoint3D anchorOf(const boost::shared_ptr<VXTextPart3D>& part)
{
    return Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>()->GetValue();
}
} // namespace

TEST(VXTextPart3D, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXTextPart3D(),
                      {{"Rotation", kGetSet},
                       {"Text", kGetSet},
                       {"AnchorPoint", kGetSet},
                       {"X", kGetSet},
                       {"Y", kGetSet},
                       {"Z", kGetSet},
                       {"Clone", kMethod},
                       {"Offset", kMethod}});
}

// The anchor is the part's own object: reads give it, writes copy into it.
TEST(VXTextPart3D, TheAnchorIsOneObjectForThePartsLife)
{
    auto part = partAt(10, 20, 30);
    auto anchor = Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>();
    EXPECT_EQ(anchor, Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>());
    Set(anchor, "X", 11.0);
    EXPECT_EQ(11.0, Get(part, "X").convert_cast<double>());
    Set(part, "Z", 33.0);
    EXPECT_EQ(33.0, anchor->GetZ());

    auto given = Point3D(1, 2, 3);
    // Writing AnchorPoint copies the coordinates into the existing anchor, so the part keeps the
    // same anchor object.
    Set(part, "AnchorPoint", given);
    EXPECT_EQ(anchor, Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>());
    Set(given, "X", 99.0);
    EXPECT_EQ(PLTX::PltxPoint3D(1, 2, 3), anchorOf(part)) << "the given point is not kept";
    // Writing null leaves the anchor at its last value of (1, 2, 3).
    Set(part, "AnchorPoint", nullptr);
    EXPECT_EQ(PLTX::PltxPoint3D(1, 2, 3), anchorOf(part));

    // Offset adds each component, so (1, 2, 3) moved by (1, 2, 3) becomes (2, 4, 6).
    Call(part, "Offset", {1.0, 2.0, 3.0});
    EXPECT_EQ(PLTX::PltxPoint3D(2, 4, 6), anchorOf(part));
}

TEST(VXTextPart3D, CloneHasAnAnchorOfItsOwn)
{
    auto part = partAt(10, 20, 30);
    Set(part, "Text", std::string("Grüße, 東京"));
    Set(part, "Rotation", 45.0);
    auto clone = Call(part, "Clone").convert_cast<boost::shared_ptr<VXTextPart3D>>();
    ASSERT_TRUE(clone);
    EXPECT_EQ("Grüße, 東京", Get(clone, "Text").convert_cast<std::string>());
    EXPECT_EQ(45.0, Get(clone, "Rotation").convert_cast<double>());
    EXPECT_NE(Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>(),
              Get(clone, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>());
    // Moving the clone and renaming it leave the original at (10, 20, 30) with its old string.
    Call(clone, "Offset", {1.0, 1.0, 1.0});
    Set(clone, "Text", std::string("x"));
    EXPECT_EQ(PLTX::PltxPoint3D(10, 20, 30), anchorOf(part));
    EXPECT_EQ("Grüße, 東京", Get(part, "Text").convert_cast<std::string>());
}
