/*
 * Checks the script list of field descriptions: its two names, Count, and get_Item returning a
 * fresh copy of each entry, with empty names for any index outside the list. NamesOf reads a
 * field's Name and ForeignName, or two "<null>" markers when the item is not a field.
 */
#include "ScriptNames.h"

#include <Features/VXFieldInfo.h>
#include <Features/VXFieldInfos.h>

using namespace gavrona::testsupport;

namespace
{
using Field = boost::shared_ptr<VXFieldInfo>;

std::pair<std::string, std::string> NamesOf(const FB::variant& field)
{
    auto info = field.convert_cast<Field>();
    if (!info)
        return {"<null>", "<null>"};
    return {Get(info, "Name").convert_cast<std::string>(),
            Get(info, "ForeignName").convert_cast<std::string>()};
}
} // namespace

TEST(VXFieldInfos, RegisterTheirScriptNamesInOrder)
{
    ExpectScriptNames(VXFieldInfos(), {{"Count", kGet}, {"get_Item", kMethod}});
    ExpectScriptNames(VXFieldInfo(), {{"Name", kGet}, {"ForeignName", kGet}});
}

TEST(VXFieldInfos, ItemsAreCopiesAndIndexesOutsideGiveEmptyNames)
{
    const auto list = boost::make_shared<VXFieldInfos>();
    EXPECT_EQ(0, Get(list, "Count").convert_cast<int>());
    // An empty list still answers index 0 with a field whose names are empty, not with null.
    EXPECT_EQ(std::make_pair(std::string(), std::string()), NamesOf(Call(list, "get_Item", {0})));

    // The name mixes accented, CJK and Greek letters to check that it survives the conversion to
    // the std::string the script side returns.
    const std::string name = "Höhe_高度_Ύψος";
    list->GetFieldInfos().AddField(PLTX::PltxUnicodeString(u"Höhe_高度_Ύψος"),
                                   PLTX::PltxFieldInfo::FieldType{},
                                   8,
                                   0,
                                   0,
                                   0,
                                   PLTX::PltxUnicodeString(),
                                   PLTX::PltxUnicodeString());
    // The foreign name is written straight into the stored entry after AddField.
    list->GetFieldInfos().ElementAt(0).foreignName = PLTX::PltxUnicodeString(u"Ελευθερία");
    list->GetFieldInfos().AddField(PLTX::PltxUnicodeString(u"ID"),
                                   PLTX::PltxFieldInfo::FieldType{},
                                   4,
                                   0,
                                   0,
                                   0,
                                   PLTX::PltxUnicodeString(),
                                   PLTX::PltxUnicodeString());
    EXPECT_EQ(2, Get(list, "Count").convert_cast<int>());
    EXPECT_EQ(std::make_pair(name, std::string("Ελευθερία")), NamesOf(Call(list, "get_Item", {0})));
    // With two entries, -1 and 2 lie just outside and give empty names.
    for (int index : {-1, 2})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(std::make_pair(std::string(), std::string()),
                  NamesOf(Call(list, "get_Item", {index})));
    }

    // Two reads of one index give distinct objects with equal names, and emptying the list
    // afterwards leaves the copy's name intact.
    auto first = Call(list, "get_Item", {1}).convert_cast<Field>();
    auto second = Call(list, "get_Item", {1}).convert_cast<Field>();
    EXPECT_NE(first, second);
    EXPECT_EQ(NamesOf(first), NamesOf(second));
    list->GetFieldInfos().RemoveAll();
    EXPECT_EQ("ID", Get(first, "Name").convert_cast<std::string>()) << "a copy of its own";
}
