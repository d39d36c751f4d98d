/*
 * Tests PltxFieldInfos, an ordered list of field records: AddField, deep copies, lookups by sign,
 * and above all AdjustFieldNames. That method renames fields so that no two names match without
 * regard to case, and it shortens names longer than 30 characters to 28. listOf builds a list of
 * records that differ only in their names, and namesOf reads the names back, so each renaming case
 * compares plain string lists. A random test then checks the uniqueness rule over many generated
 * lists.
 */
#include <KoElement/PltxFieldInfos.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace PLTX;

namespace
{
// Every record gets UnknownType, size 10 and an empty default and index, so only the names vary.
PltxFieldInfos listOf(const std::vector<std::string>& names)
{
    PltxFieldInfos fields;
    for (const std::string& name : names)
        fields.AddField(name.c_str(), PltxFieldInfo::UnknownType, 10, 0, 0, 1, "", "");
    return fields;
}

std::vector<std::string> namesOf(const PltxFieldInfos& fields)
{
    std::vector<std::string> names;
    for (const PltxFieldInfo& field : fields)
        names.push_back(field.name.ToStd());
    return names;
}

PltxFieldInfo withSign(const char* name, int sign)
{
    PltxFieldInfo field;
    field.name = name;
    field.fieldSign = PltxFieldInfo::FieldSign(sign);
    return field;
}
} // namespace

TEST(ElementFieldInfos, AddFieldStoresItsArgumentsOverTheDefaults)
{
    PltxFieldInfos fields;
    EXPECT_TRUE(fields.AddField("Road", PltxFieldInfo::BooleanType, 4, 7, 2, 0, "yes", "ix_road"));
    // Names are not checked when added: a clash is kept.
    EXPECT_TRUE(fields.AddField("road", PltxFieldInfo::FieldType(9), 0, 0, 0, 1, "", ""));
    ASSERT_EQ(fields.GetSize(), 2u);

    // Shows AddField's argument order: size 4, auxInt3 7, defineFlag 2, auxFlag2 0, then the
    // default value and the index name.
    PltxFieldInfo expected;
    expected.name = "Road";
    expected.fieldType = PltxFieldInfo::BooleanType;
    expected.size = 4;
    expected.auxInt3 = 7;
    expected.defineFlag = 2;
    expected.auxFlag2 = 0;
    expected.defaultValue = "yes";
    expected.indexName = "ix_road";
    EXPECT_TRUE(fields.GetAt(0) == expected);
    // A non-empty index name makes IsContainIndex true.
    EXPECT_TRUE(fields.GetAt(0).IsContainIndex());
    EXPECT_EQ(fields.GetAt(1).name, PltxUnicodeString("road"));
    EXPECT_FALSE(fields.GetAt(1).IsContainIndex());
}

TEST(ElementFieldInfos, CopiesAreDeepAndKeepTheGrowStep)
{
    PltxFieldInfos fields = listOf({"A", "B"});
    fields.SetGrowSize(8);
    PltxFieldInfos copy(fields);
    PltxFieldInfos assigned;
    assigned = fields;
    // Changing the original after copying must not reach the copy or the assigned list, and both
    // keep grow step 8.
    fields.ElementAt(0).name = "changed";
    for (const PltxFieldInfos* list : {&copy, &assigned})
    {
        EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(list->GetGrowSize(), 8u);
    }
}

TEST(ElementFieldInfos, GetSignFieldJoinsOrPicksFieldsOfTheSign)
{
    PltxFieldInfos fields;
    fields.Add(withSign("X", 3));
    fields.Add(withSign("A", 11));
    fields.Add(withSign("Y", 0));
    fields.Add(withSign("B", 11));

    // The names of all fields with the sign are joined with commas in list order; the
    // out-parameter overload below gives only the first match and leaves the string untouched on a
    // miss.
    EXPECT_EQ(fields.GetSignField(PltxFieldInfo::SystemSign).ToStd(), "A,B");
    EXPECT_EQ(fields.GetSignField(PltxFieldInfo::FieldSign(3)).ToStd(), "X");
    EXPECT_TRUE(fields.GetSignField(PltxFieldInfo::SystemSign2).IsEmpty());

    PltxUnicodeString name("unchanged");
    EXPECT_FALSE(fields.GetSignField(name, PltxFieldInfo::SystemSign2));
    EXPECT_EQ(name.ToStd(), "unchanged");
    EXPECT_TRUE(fields.GetSignField(name, PltxFieldInfo::SystemSign));
    EXPECT_EQ(name.ToStd(), "A");

    EXPECT_TRUE(PltxFieldInfos().GetSignField(PltxFieldInfo::NoSign).IsEmpty());
}

TEST(ElementFieldInfos, AdjustFieldNamesCases)
{
    // name30 has the longest length that is kept as it is; from 31 characters on, a name is cut to
    // 28.
    const std::string name35(35, 'n');
    const std::string name30(30, 'm');
    struct Case
    {
        const char* label;
        std::vector<std::string> names;
        std::vector<std::string> expected;
        bool changed;
    };
    // In "suffix reuse" the second X becomes X_1, which then clashes with the third name, so that
    // one moves to X_2. A suffix is counted on only when it is a number above 0 after an
    // underscore that is not at position 0, so _5, A_0 and B_x get _1 appended. A clash after a
    // cut is cut to 26 characters before "_1", so the name stays at 28.
    const Case cases[] = {
        {"case-blind clashes", {"ROAD", "road", "Road"}, {"ROAD", "road_1", "Road_2"}, true},
        {"suffix counted on", {"A_1", "A_1"}, {"A_1", "A_2"}, true},
        {"underscore at 0", {"_5", "_5"}, {"_5", "_5_1"}, true},
        {"zero suffix kept", {"A_0", "A_0"}, {"A_0", "A_0_1"}, true},
        {"text suffix kept", {"B_x", "B_x"}, {"B_x", "B_x_1"}, true},
        {"suffix reuse", {"X", "X", "X_1"}, {"X", "X_1", "X_2"}, true},
        {"candidate clashes later", {"A", "A_1", "a"}, {"A", "A_1", "a_2"}, true},
        {"trailing blanks trimmed", {"Name ", "name "}, {"Name ", "name_1"}, true},
        {"all unique", {"ID", "Name", "Area_2", name30}, {"ID", "Name", "Area_2", name30}, false},
        {"empty list", {}, {}, false},
        {"long name cut", {name35}, {std::string(28, 'n')}, true},
        {"31 characters cut", {std::string(31, 'k')}, {std::string(28, 'k')}, true},
        {"long clash", {name35, name35}, {std::string(28, 'n'), std::string(26, 'n') + "_1"}, true},
        {"long name clashing after its cut",
         {std::string(28, 'p'), std::string(33, 'P')},
         {std::string(28, 'p'), std::string(26, 'P') + "_1"},
         true},
        // A suffix at the integer limit counts on past it instead of wrapping.
        {"suffix at the limit",
         {"A_2147483647", "a_2147483647"},
         {"A_2147483647", "a_2147483648"},
         true},
        {"suffix beyond the limit",
         {"A_99999999999", "A_99999999999"},
         {"A_99999999999", "A_2147483648"},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        PltxFieldInfos fields = listOf(c.names);
        EXPECT_EQ(fields.AdjustFieldNames(), c.changed);
        EXPECT_EQ(namesOf(fields), c.expected);
    }
}

TEST(ElementFieldInfos, AdjustFieldNamesTouchesOnlyNames)
{
    PltxFieldInfos fields = listOf({"Road", "ROAD"});
    fields.ElementAt(1).fieldSign = PltxFieldInfo::SystemSign;
    fields.ElementAt(1).SetDefaultValue("x");
    // The expected record is the original with only its name changed, so the sign and the default
    // value must survive renaming.
    PltxFieldInfo expected = fields.GetAt(1);
    expected.name = "ROAD_1";

    EXPECT_TRUE(fields.AdjustFieldNames());
    EXPECT_TRUE(fields.GetAt(1) == expected);
}

// A foreign name longer than 28 characters gives way to the field name in every field, and that
// counts as a change, whether or not a name changed before it.
TEST(ElementFieldInfos, AdjustFieldNamesReplacesLongForeignNames)
{
    PltxFieldInfos fields = listOf({"Road", "Lake", "lake"});
    fields.ElementAt(0).foreignName = std::string(29, 'f').c_str();
    fields.ElementAt(1).foreignName = std::string(28, 'g').c_str();
    fields.ElementAt(2).foreignName = std::string(40, 'h').c_str();

    // The third field is renamed to lake_1 first, and its long foreign name takes that new name;
    // the 28-character foreign name stays as it is.
    EXPECT_TRUE(fields.AdjustFieldNames());
    EXPECT_EQ(fields.GetAt(0).foreignName.ToStd(), "Road");
    EXPECT_EQ(fields.GetAt(1).foreignName.ToStd(), std::string(28, 'g'));
    EXPECT_EQ(fields.GetAt(2).foreignName.ToStd(), "lake_1");

    PltxFieldInfos quiet = listOf({"Road"});
    quiet.ElementAt(0).foreignName = std::string(28, 'q').c_str();
    // A 28-character foreign name is at the limit and is kept, so nothing changes and the call
    // returns false.
    EXPECT_FALSE(quiet.AdjustFieldNames());
    EXPECT_EQ(quiet.GetAt(0).foreignName.ToStd(), std::string(28, 'q'));
}

// Random lists drawn from a few letters, "_", digits and blanks clash often; whatever the list,
// the adjusted names differ from each other without regard to case, and a list reported as
// unchanged is unchanged.
TEST(ElementFieldInfos, AdjustedNamesAreUniqueCaseBlindForRandomLists)
{
    // A fixed seed makes every run draw the same lists, so a failing round can be replayed.
    std::mt19937 random(20240605);
    const std::string alphabet = "aAbB_12 ";
    std::uniform_int_distribution<size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 36);
    std::uniform_int_distribution<int> count(1, 40);
    for (int round = 0; round < 300; ++round)
    {
        std::vector<std::string> names(static_cast<size_t>(count(random)));
        for (std::string& name : names)
        {
            // Mostly short names, so that clashes are common.
            const int n = length(random) % (round % 3 == 0 ? 37 : 4);
            for (int i = 0; i < n; ++i)
                name += alphabet[letter(random)];
        }
        PltxFieldInfos fields = listOf(names);
        const bool changed = fields.AdjustFieldNames();
        SCOPED_TRACE("round " + std::to_string(round));
        if (!changed)
        {
            EXPECT_EQ(namesOf(fields), names);
        }
        for (uint32_t i = 0; i < fields.GetSize(); ++i)
        {
            for (uint32_t j = 0; j < i; ++j)
            {
                // Every pair is compared with CompareNoCase, and ASSERT stops the test at the
                // first clash.
                ASSERT_NE(fields.GetAt(i).name.CompareNoCase(fields.GetAt(j).name), 0)
                    << fields.GetAt(i).name.ToStd() << " / " << fields.GetAt(j).name.ToStd();
            }
        }
    }
}
