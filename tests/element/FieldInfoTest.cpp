/*
 * Tests PltxFieldInfo, the record for one attribute field: its default members, whether copying,
 * assignment and == cover every member, and the name rules behind IsSystemField, IsGeoField and
 * IsUUIDField. Helpers build records with only a name, sign and system flag, or with every member
 * moved off its default. kReservedNames lists the names that must count as system fields in any
 * case and behind a qualifier. The rule tests are tables whose cases show which rule wins when
 * rules conflict.
 */
#include <KoElement/PltxFieldInfo.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace PLTX;

namespace
{
// Leaves all other members at their defaults, so only the name, sign and flag decide the rule
// checks.
PltxFieldInfo named(const char* name,
                    PltxFieldInfo::FieldSign sign = PltxFieldInfo::NoSign,
                    unsigned char systemFlag = 0)
{
    PltxFieldInfo info;
    info.name = name;
    info.fieldSign = sign;
    info.systemFlag = systemFlag;
    return info;
}

// Every member set to a value other than its default.
PltxFieldInfo filled()
{
    // Each numeric member gets a distinct value from 2 up, so a copy that swapped two members
    // would still fail equality; canUpdate is set to 0 because its default reads back as 1.
    PltxFieldInfo info;
    info.auxFlag1 = 2;
    info.systemFlag = 3;
    info.defineFlag = 4;
    info.auxFlag2 = 5;
    info.auxInt1 = 6;
    info.auxInt2 = 7;
    info.size = 8;
    info.auxInt3 = 9;
    info.auxInt4 = 10;
    info.auxInt5 = 11;
    info.fieldType = PltxFieldInfo::FieldType(12);
    info.fieldSign = PltxFieldInfo::FieldSign(13);
    info.name = "Name";
    info.foreignName = "Foreign";
    info.auxText1 = "t1";
    info.auxText2 = "t2";
    info.auxText3 = "t3";
    info.auxText4 = "t4";
    info.defaultValue = "default";
    info.auxText5 = "t5";
    info.auxText6 = "t6";
    info.canUpdate = 0;
    info.indexName = "idx";
    return info;
}

// Names IsSystemField must accept in any letter case and behind a qualifier; any other name that
// starts with Gv is refused, as the rule cases show.
const char* const kReservedNames[] = {"GvID",
                                      "GvSdriN",
                                      "GvSdriS",
                                      "GvSdriW",
                                      "GvSdriE",
                                      "GvGeometry",
                                      "GvX",
                                      "GvY",
                                      "GvZ",
                                      "GvKey",
                                      "GvGranule",
                                      "GvLength",
                                      "GvArea",
                                      "GvPerimeter",
                                      "GvLibTileID",
                                      "GvEdgeID",
                                      "GvFNode",
                                      "GvTNode",
                                      "GvResistanceA",
                                      "GvResistanceB",
                                      "GvTopoError",
                                      "GvNodeID",
                                      "GvGeoType",
                                      "GvRouteID",
                                      "GVMAXMEASURE",
                                      "GVMINMEASURE",
                                      "GvGeometrySize",
                                      "GvVertexSeq",
                                      "GvHashCode",
                                      "GvGeoPosition",
                                      "GvTileIDColLeft",
                                      "GvTileIDColRight",
                                      "GvTileIDRowTop",
                                      "GvTileIDRowBottom",
                                      "GvTileIDRow",
                                      "GvTileIDCol",
                                      "GvGeometryID"};
} // namespace

TEST(ElementFieldInfo, DefaultsAreThoseOfTheRecord)
{
    const PltxFieldInfo info;
    EXPECT_EQ(info.auxFlag1, 0);
    EXPECT_EQ(info.systemFlag, 0);
    EXPECT_EQ(info.defineFlag, 0);
    EXPECT_EQ(info.auxFlag2, 1);
    EXPECT_EQ(info.auxInt1, -1);
    EXPECT_EQ(info.auxInt2, -1);
    EXPECT_EQ(info.size, 0);
    EXPECT_EQ(info.auxInt3, 0);
    EXPECT_EQ(info.auxInt4, 0);
    EXPECT_EQ(info.auxInt5, 0);
    EXPECT_EQ(info.fieldType, 0);
    EXPECT_EQ(info.fieldSign, 0);
    // canUpdate is read through CanUpdate, and an empty indexName makes IsContainIndex false.
    EXPECT_EQ(info.CanUpdate(), 1);
    EXPECT_FALSE(info.IsContainIndex());
    for (const PltxUnicodeString* text : {&info.name,
                                          &info.foreignName,
                                          &info.auxText1,
                                          &info.auxText2,
                                          &info.auxText3,
                                          &info.auxText4,
                                          &info.defaultValue,
                                          &info.auxText5,
                                          &info.auxText6,
                                          &info.indexName})
        EXPECT_TRUE(text->IsEmpty());
}

// Changing any one member breaks equality, and copying or assigning carries that member over:
// a member forgotten by the copy, the assignment or the comparison shows up here.
TEST(ElementFieldInfo, CopyAssignmentAndEqualityCoverEveryMember)
{
    // Each lambda sets one member to a value that differs from what filled() gives it, for example
    // auxFlag1 from 2 to 20 and canUpdate from 0 to 1; defaultValue is changed through
    // SetDefaultValue.
    const std::function<void(PltxFieldInfo&)> changes[] = {
        [](PltxFieldInfo& f) { f.auxFlag1 = 20; },
        [](PltxFieldInfo& f) { f.systemFlag = 30; },
        [](PltxFieldInfo& f) { f.defineFlag = 40; },
        [](PltxFieldInfo& f) { f.auxFlag2 = 50; },
        [](PltxFieldInfo& f) { f.auxInt1 = 60; },
        [](PltxFieldInfo& f) { f.auxInt2 = 70; },
        [](PltxFieldInfo& f) { f.size = 80; },
        [](PltxFieldInfo& f) { f.auxInt3 = 90; },
        [](PltxFieldInfo& f) { f.auxInt4 = 100; },
        [](PltxFieldInfo& f) { f.auxInt5 = 110; },
        [](PltxFieldInfo& f) { f.fieldType = PltxFieldInfo::BooleanType; },
        [](PltxFieldInfo& f) { f.fieldSign = PltxFieldInfo::SystemSign; },
        [](PltxFieldInfo& f) { f.name = "name"; },
        [](PltxFieldInfo& f) { f.foreignName = "foreign"; },
        [](PltxFieldInfo& f) { f.auxText1 = "x"; },
        [](PltxFieldInfo& f) { f.auxText2 = "x"; },
        [](PltxFieldInfo& f) { f.auxText3 = "x"; },
        [](PltxFieldInfo& f) { f.auxText4 = "x"; },
        [](PltxFieldInfo& f) { f.SetDefaultValue("x"); },
        [](PltxFieldInfo& f) { f.auxText5 = "x"; },
        [](PltxFieldInfo& f) { f.auxText6 = "x"; },
        [](PltxFieldInfo& f) { f.canUpdate = 1; },
        [](PltxFieldInfo& f) { f.indexName = "x"; },
    };
    const PltxFieldInfo original = filled();
    // A copy of the unchanged record must compare equal before any member is varied.
    EXPECT_TRUE(PltxFieldInfo(original) == original);
    for (size_t i = 0; i < std::size(changes); ++i)
    {
        SCOPED_TRACE("member " + std::to_string(i));
        PltxFieldInfo changed = original;
        changes[i](changed);
        // != and == are checked separately, so each operator on its own must notice the changed
        // member.
        EXPECT_TRUE(changed != original);
        EXPECT_FALSE(changed == original);

        const PltxFieldInfo copied(changed);
        EXPECT_TRUE(copied == changed);
        // Assignment starts from original, so any member the assignment skipped would keep
        // original's value and fail the comparison.
        PltxFieldInfo assigned = original;
        assigned = changed;
        EXPECT_TRUE(assigned == changed);
    }
    PltxFieldInfo self = original;
    // Self-assignment must return the object itself and leave it equal to original.
    const PltxFieldInfo& result = (self = self);
    EXPECT_EQ(&result, &self);
    EXPECT_TRUE(self == original);
}

TEST(ElementFieldInfo, EveryReservedNameIsASystemFieldWhateverItsCaseOrQualifier)
{
    for (const char* reserved : kReservedNames)
    {
        SCOPED_TRACE(reserved);
        PltxUnicodeString lower(reserved);
        lower.MakeLower();
        PltxUnicodeString upper(reserved);
        upper.MakeUpper();
        // Each reserved name is tried as written, all lower case, all upper case, and behind the
        // qualifiers "T." and "layer.".
        for (const PltxUnicodeString& name :
             {PltxUnicodeString(reserved), lower, upper, "T." + lower, "layer." + upper})
        {
            PltxFieldInfo info;
            info.name = name;
            EXPECT_TRUE(info.IsSystemField()) << name.ToStd();
        }
    }
}

TEST(ElementFieldInfo, SystemFieldRules)
{
    struct Case
    {
        const char* name;
        int sign;
        unsigned char systemFlag;
        bool expected;
    };
    // The cases give these rules: a name counts if it is reserved after one leading qualifier is
    // dropped; a Gv name that is not reserved is refused whatever its sign or flag; any other name
    // counts with sign 11 or 12 or a nonzero system flag, but not with sign 13 or with neither;
    // ".GvID" falls under the last rule, since its leading "." is not stripped.
    const Case cases[] = {
        {"GvID", 0, 0, true},
        {"t.gvid", 0, 0, true},
        {"GvUserID", 0, 0, false},
        {"GvUserID", 12, 1, false}, // the prefix rules win over sign and flag
        {"T.gvuserid", 11, 0, false},
        {"Name", 12, 0, true},
        {"Name", 11, 0, true},
        {"Name", 0, 1, true},
        {"Name", 13, 0, false},
        {"Name", 0, 0, false},
        {"GvOther", 12, 1, false}, // a "Gv" name that is not reserved never is
        {"GvIDs", 0, 0, false},
        {"Gv", 0, 0, false},
        {"", 12, 0, true},
        {".GvID", 0, 0, false}, // a "." at the start is no qualifier
        {".GvID", 11, 0, true},
        {"A.Name", 12, 0, true},
        {"a.b.GvID", 0, 0, false}, // only the first qualifier is stripped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " sign " + std::to_string(c.sign));
        EXPECT_EQ(named(c.name, PltxFieldInfo::FieldSign(c.sign), c.systemFlag).IsSystemField(),
                  c.expected);
    }
}

TEST(ElementFieldInfo, GeoAndUuidFields)
{
    struct Case
    {
        const char* name;
        bool geo;
        bool uuid;
    };
    // A leading qualifier is allowed; gvx1 counts as geometry, but GvUUID2 is not a UUID field;
    // GvGeometryID is never geometry, while GvGeometrySize is refused only as the whole name, so
    // T.GvGeometrySize counts.
    const Case cases[] = {
        {"GvGeometry", true, false},
        {"gvx1", true, false},
        {"GvY", true, false},
        {"gvz", true, false},
        {"GvGeometryID", false, false},
        {"T.GvGeometryID", false, false},
        {"GvGeometrySize", false, false},
        {"T.GvGeometrySize", true, false}, // only the whole name is compared with it
        {"T.GvX", true, false},
        {"XGvX", false, false},
        {".GvX", false, false}, // the first occurrence must not be at 0
        {"Name", false, false},
        {"GvUUID", false, true},
        {"A.gvuuid", false, true},
        {"UUID", false, false},
        {"GvUUID2", false, false},
        {".GvUUID", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PltxFieldInfo info = named(c.name);
        EXPECT_EQ(info.IsGeoField(), c.geo);
        EXPECT_EQ(info.IsUUIDField(), c.uuid);
    }
}
