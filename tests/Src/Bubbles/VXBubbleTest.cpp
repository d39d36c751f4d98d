#include "ScriptNames.h"

#include <Bubbles/VXBubble.h>
#include <Geometry/VXPoint3D.h>
#include <KoRender/QZBubble.h>
#include <KoToolkit/QZTextStyle.h>
#include <Styles/VXTextStyle.h>

using namespace gavrona::testsupport;

namespace
{
using Bubble = boost::shared_ptr<VXBubble>;

std::vector<int> Sizes(const Bubble& bubble)
{
    std::vector<int> sizes;
    for (const char* name : {"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight"})
        sizes.push_back(Get(bubble, name).convert_cast<int>());
    return sizes;
}
} // namespace

TEST(VXBubble, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXBubble(),
                      {{"Pointer", kGetSet},
                       {"BackColor", kGetSet},
                       {"FrameColor", kGetSet},
                       {"Left", kGet},
                       {"Top", kGet},
                       {"Width", kGetSet},
                       {"Height", kGetSet},
                       {"ID", kGet},
                       {"ClientLeft", kGet},
                       {"ClientTop", kGet},
                       {"ClientWidth", kGetSet},
                       {"ClientHeight", kGetSet},
                       {"IsVisible", kGetSet},
                       {"Name", kGetSet},
                       {"FrameWidth", kGetSet},
                       {"RoundQuality", kGetSet},
                       {"IsAutoHide", kGetSet},
                       {"Title", kGetSet},
                       {"TitleTextStyle", kGetSet}});
}

TEST(VXBubble, PropertiesReadBackWhatThePageWrote)
{
    const RoundTrip cases[] = {
        {"BackColor", 0x80FF0000, static_cast<int32_t>(0x80FF0000)},
        {"FrameColor", -16776961, -16776961},
        {"IsVisible", false, false},
        {"Name", std::string("Hafen Ωμέγα 港"), std::string("Hafen Ωμέγα 港")},
        {"FrameWidth", 3, 3},
        {"IsAutoHide", true, true},
        {"Title", std::string("Kai 7"), std::string("Kai 7")},
    };
    ExpectRoundTrips<VXBubble>(cases);
}

TEST(VXBubble, SizeSettersKeepTheOtherSizeAsAMagnitude)
{
    const auto bubble = boost::make_shared<VXBubble>();
    const std::vector<int> initial = Sizes(bubble);
    ASSERT_EQ((std::vector<int>{0, 0, 240, 160, 238, 138}), initial);

    Set(bubble, "Height", -50);
    EXPECT_EQ(-50, Get(bubble, "Height").convert_cast<int>()) << "the page's height is written";
    Set(bubble, "Width", 300);
    const std::vector<int> sizes = Sizes(bubble);
    EXPECT_EQ((std::vector<int>{0, 0, 300, 50}), std::vector<int>(sizes.begin(), sizes.begin() + 4))
        << "width set with the size of the negative height";

    Set(bubble, "Width", -80);
    Set(bubble, "Height", 90);
    EXPECT_EQ(80, Get(bubble, "Width").convert_cast<int>());
    EXPECT_EQ(90, Get(bubble, "Height").convert_cast<int>());

    Set(bubble, "ClientWidth", 200);
    Set(bubble, "ClientHeight", 100);
    EXPECT_EQ(200, Get(bubble, "ClientWidth").convert_cast<int>()) << "kept by the height set";
    EXPECT_EQ(100, Get(bubble, "ClientHeight").convert_cast<int>());
    EXPECT_EQ(1, Get(bubble, "ClientLeft").convert_cast<int>());
    EXPECT_EQ(21, Get(bubble, "ClientTop").convert_cast<int>());
}

TEST(VXBubble, RoundQualityIsTheSecondBodyOption)
{
    const auto bubble = boost::make_shared<VXBubble>();
    bubble->GetQZBubble()->SetBubbleBodyOptions(4, 2);
    Set(bubble, "RoundQuality", 12);
    int shape = -1;
    int quality = -1;
    bubble->GetQZBubble()->GetBubbleBodyOptions(shape, quality);
    EXPECT_EQ(0, shape);
    EXPECT_EQ(12, quality);
    EXPECT_EQ(12, Get(bubble, "RoundQuality").convert_cast<int>());
}

TEST(VXBubble, PointerReadsAreNewObjectsAndNullChangesNothing)
{
    const auto bubble = boost::make_shared<VXBubble>();
    Set(bubble, "Pointer", boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(121.5, 31.2, 40.0)));
    Set(bubble, "Pointer", FB::variant());
    auto first = Get(bubble, "Pointer").convert_cast<boost::shared_ptr<VXPoint3D>>();
    auto second = Get(bubble, "Pointer").convert_cast<boost::shared_ptr<VXPoint3D>>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(PLTX::PltxPoint3D(121.5, 31.2, 40.0), first->GetValue());
    EXPECT_EQ(first->GetValue(), second->GetValue());
}

TEST(VXBubble, TitleTextStyleIsALiveViewOfTheBubblesStyle)
{
    const auto bubble = boost::make_shared<VXBubble>();
    auto first = Get(bubble, "TitleTextStyle").convert_cast<boost::shared_ptr<VXTextStyle>>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, Get(bubble, "TitleTextStyle").convert_cast<boost::shared_ptr<VXTextStyle>>());
    EXPECT_FALSE(first->GetAutoRelease());

    const int styles = QZR::QZTextStyle::GetLiveInstances();
    auto style = boost::make_shared<VXTextStyle>();
    Set(style, "FontName", std::string("Serif"));
    Set(bubble, "TitleTextStyle", style);
    EXPECT_EQ(styles, QZR::QZTextStyle::GetLiveInstances()) << "the page's own style was freed";
    EXPECT_EQ(style, Get(bubble, "TitleTextStyle").convert_cast<boost::shared_ptr<VXTextStyle>>());
    EXPECT_FALSE(style->GetAutoRelease());
    EXPECT_EQ(u"Serif", bubble->GetQZBubble()->GetTextStyle()->GetFaceName().str());
    Set(style, "FontName", std::string("Mono"));
    EXPECT_EQ(u"Mono", bubble->GetQZBubble()->GetTextStyle()->GetFaceName().str());

    // Once the bubble is gone the view reaches nothing.
    bubble->ReleaseQZBubble();
    EXPECT_EQ(std::string(), Get(style, "FontName").convert_cast<std::string>());
}
