/*
 * Tests the parts of PltxFeature that the library implements: the list of field definitions, how
 * SetFieldInfos fills it from a PltxFieldInfos list, how copies carry it, and the charset.
 * TestFeature stubs every abstract method with a fixed answer, so the tests can create a feature
 * object.
 */
#include <KoElement/PltxFeature.h>
#include <KoElement/PltxFieldInfos.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace PLTX;

namespace
{
// The smallest concrete feature: the library's part of a feature is all the tests look at.
class TestFeature : public PltxFeature
{
public:
    int64_t GetID() const override { return 0; }
    void SetID(int64_t) override {}
    PltxElement* GetGeometry() const override { return nullptr; }
    bool SetGeometry(PltxElement*) override { return false; }
    bool GetFieldValue(int, PltxUnicodeString&) const override { return false; }
    bool SetFieldValue(int, const PltxUnicodeString&) override { return false; }
    bool GetFieldValueByName(const PltxUnicodeString&, PltxUnicodeString&) const override
    {
        return false;
    }
    bool SetFieldValueByName(const PltxUnicodeString&, const PltxUnicodeString&) override
    {
        return false;
    }
};

// Builds a definition from the four values the tests compare, so each expected definition reads as
// one call.
PltxFeature::PltxFieldDefine define(const char* name, int type, int size, unsigned char flag)
{
    PltxFeature::PltxFieldDefine d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.flag = flag;
    return d;
}

// Compares member by member, so a failure names the member that differs.
void expectDefine(const PltxFeature::PltxFieldDefine& actual,
                  const PltxFeature::PltxFieldDefine& expected)
{
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.flag, expected.flag);
}
} // namespace

TEST(ElementFieldDefine, DefaultCopyAndAssignment)
{
    const PltxFeature::PltxFieldDefine empty;
    expectDefine(empty, define("", 0, 0, 0));

    const PltxFeature::PltxFieldDefine source = define("Road", 3, 40, 1);
    expectDefine(PltxFeature::PltxFieldDefine(source), source);
    PltxFeature::PltxFieldDefine target;
    // Assignment must return the target itself, which is checked by address.
    const PltxFeature::PltxFieldDefine& result = (target = source);
    EXPECT_EQ(&result, &target);
    expectDefine(target, source);
    const PltxFeature::PltxFieldDefine& alias = target;
    // Self-assignment through a reference must keep every value.
    target = alias;
    expectDefine(target, source);
}

TEST(ElementFeature, SetFieldInfosReplacesTheDefinitions)
{
    PltxFieldInfos two;
    two.AddField("Road", PltxFieldInfo::BooleanType, 4, 99, 7, 0, "dflt", "idx");
    two.AddField("Lake", PltxFieldInfo::FieldType(6), 250, 0, 0, 1, "", "");
    // Members that have no place in a definition.
    two.ElementAt(1).foreignName = "Foreign";
    // Set only so the checks can show they are dropped: a definition is compared on name, type,
    // size and defineFlag alone.
    two.ElementAt(1).fieldSign = PltxFieldInfo::SystemSign;

    struct Case
    {
        const char* label;
        int before;
        const PltxFieldInfos* infos;
    };
    const PltxFieldInfos none;
    // Lists holding 5 old definitions or none are replaced and not appended to, so afterwards the
    // count equals the size of the new list, 2 or 0.
    const Case cases[] = {
        {"five to two", 5, &two},
        {"none to two", 0, &two},
        {"five to none", 5, &none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestFeature feature;
        for (int i = 0; i < c.before; ++i)
            feature.fieldDefines.Add(define("old", 9, 9, 9));
        feature.SetFieldInfos(*c.infos);
        ASSERT_EQ(feature.fieldDefines.GetSize(), c.infos->GetSize());
        for (uint32_t i = 0; i < c.infos->GetSize(); ++i)
        {
            const PltxFieldInfo& info = c.infos->ElementAt(i);
            // Each definition takes its name, fieldType, size and defineFlag from the info at the
            // same index.
            expectDefine(
                feature.fieldDefines.GetAt(i),
                define(info.name.ToStd().c_str(), info.fieldType, info.size, info.defineFlag));
        }
    }
}

TEST(ElementFeature, CopiesCarryTheDefinitionsAndGrowStep)
{
    TestFeature feature;
    feature.fieldDefines.SetGrowSize(4);
    feature.fieldDefines.Add(define("A", 1, 2, 3));

    TestFeature copy(feature);
    TestFeature assigned;
    assigned = feature;
    // Renaming the original after copying shows that the copy and the assigned feature hold their
    // own definitions and do not share them.
    feature.fieldDefines.ElementAt(0).name = "changed";
    for (const TestFeature* f : {&copy, &assigned})
    {
        ASSERT_EQ(f->fieldDefines.GetSize(), 1u);
        expectDefine(f->fieldDefines.GetAt(0), define("A", 1, 2, 3));
        EXPECT_EQ(f->fieldDefines.GetGrowSize(), 4u);
    }
}

TEST(ElementFeature, CharsetIsFixed)
{
    TestFeature feature;
    EXPECT_EQ(feature.GetCharset(), PLTXCharset::Default);
    feature.SetCharset(PLTXCharset::UTF8);
    // After SetCharset(UTF8), the charset read back is the plain value 1.
    EXPECT_EQ(feature.GetCharset(), 1);
}
