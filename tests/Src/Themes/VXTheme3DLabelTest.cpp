/*
 * Checks the label thematic map's script surface and property behaviour. It covers the members
 * added after the seven shared base names and the empty default expression. It checks that
 * NumericPrecision round-trips and reaches the engine's number format. It also checks that
 * UniformStyle stays one view object whose setter copies values in rather than replacing it.
 */
#include "ThemeTestSupport.h"

#include <KoTheme3DBase/QZTheme3DLabel.h>
#include <Styles/VXTextStyle.h>
#include <Themes/VXTheme3DLabel.h>

using namespace gavrona::testsupport;

TEST(VXTheme3DLabel, ScriptNames)
{
    auto names = boost::make_shared<VXTheme3DLabel>()->getMemberList();
    // The first seven entries are the base members every map kind lists first, so only the
    // label-specific tail is compared with the table, in order.
    names.erase(names.begin(), names.begin() + 7); // the base names
    const std::vector<FB::JSAPIAuto::MemberInfo> table = {
        {"LabelExpression", kGetSet},
        {"UniformStyle", kGetSet},
        {"NumericPrecision", kGetSet},
    };
    ASSERT_EQ(table.size(), names.size());
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ(table[i].name, names[i].name);
        EXPECT_EQ(static_cast<int>(table[i].kind), static_cast<int>(names[i].kind));
    }
}

TEST(VXTheme3DLabel, ExpressionPrecisionAndUniformStyle)
{
    auto theme = boost::make_shared<VXTheme3DLabel>();
    EXPECT_EQ("", Get(theme, "LabelExpression").convert_cast<std::string>());
    // Zero and negative precisions are stored and read back as given.
    for (int precision : {3, 0, -2})
    {
        SCOPED_TRACE(precision);
        Set(theme, "NumericPrecision", precision);
        EXPECT_EQ(precision, Get(theme, "NumericPrecision").convert_cast<int>());
    }
    Set(theme, "NumericPrecision", 3);
    // Precision 3 appears in the engine's number format as the text "3".
    EXPECT_EQ(u"3", theme->GetQZTheme3DLabel()->GetNumFormat().str());

    using Style = boost::shared_ptr<VXTextStyle>;
    Style view = Get(theme, "UniformStyle").convert_cast<Style>();
    auto given = boost::make_shared<VXTextStyle>();
    Set(given, "FontName", std::string("Serif"));
    // The setter copies the given style's values into the existing view: the getter still returns
    // the same object, and later edits to given do not reach it.
    Set(theme, "UniformStyle", given);
    EXPECT_EQ(view, Get(theme, "UniformStyle").convert_cast<Style>());
    EXPECT_EQ("Serif", Get(view, "FontName").convert_cast<std::string>());
    Set(given, "FontName", std::string("changed afterwards"));
    EXPECT_EQ("Serif", Get(view, "FontName").convert_cast<std::string>());
    // Assigning null is ignored; the view keeps the font it had.
    Set(theme, "UniformStyle", FB::variant());
    EXPECT_EQ("Serif", Get(view, "FontName").convert_cast<std::string>());
}
