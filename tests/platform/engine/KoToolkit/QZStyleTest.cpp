/*
 * Checks QZStyle::FromXML on style documents given as text. The first test sets every setting and
 * checks that each was read, including colours whose parts have spaces around the commas. The
 * second test feeds in values that are malformed or out of range, and documents that are not a
 * whole ovl:Style root. In each case the affected setting must keep its default. FromXML returns
 * true for a well-formed style root even when some values in it are refused.
 */
#include <KoToolkit/QZStyle.h>
#include <gtest/gtest.h>

using PLTX::PltxUnicodeString;
using QZR::QZStyle;

TEST(QZStyle, FromXMLReadsEverySettingOfTheStyleRoot)
{
    QZStyle style;
    ASSERT_TRUE(style.FromXML(PltxUnicodeString("<?xml version=\"1.0\"?>\n<ovl:Style>"
                                                "<ovl:LineColor> 0.5, 0.25 ,1,0 </ovl:LineColor>"
                                                "<ovl:FillColor>0,0,0,0.5</ovl:FillColor>"
                                                "<ovl:MarkerColor>1,0,0,1</ovl:MarkerColor>"
                                                "<ovl:LineWidth>2.5</ovl:LineWidth>"
                                                "<ovl:MarkerSize>9</ovl:MarkerSize>"
                                                "<ovl:BottomAltitude>-3</ovl:BottomAltitude>"
                                                "<ovl:ExtendHeight>40</ovl:ExtendHeight>"
                                                "<ovl:AltitudeMode>2</ovl:AltitudeMode>"
                                                "</ovl:Style>"),
                              0));
    // Colour parts are read in the order red, green, blue, alpha, so " 0.5, 0.25 ,1,0 " gives
    // green 0.25 and alpha 0.
    EXPECT_EQ(0.25f, style.GetLineColor3D().GetGreen());
    EXPECT_EQ(0.0f, style.GetLineColor3D().GetAlpha());
    EXPECT_EQ(0.5f, style.GetFillColor().GetAlpha());
    EXPECT_EQ(0.0f, style.GetPointColor().GetGreen());
    EXPECT_EQ(2.5, style.GetLineWidth());
    EXPECT_EQ(9.0f, style.GetPointSize());
    EXPECT_EQ(-3.0f, style.GetBottomAltitude());
    EXPECT_EQ(40.0f, style.GetExtendHeight());
    // An AltitudeMode of 2 maps to kAbsolute.
    EXPECT_EQ(QZR::kAbsolute, style.GetAltitudeMode());
}

TEST(QZStyle, FromXMLKeepsSettingsItCannotRead)
{
    struct Case
    {
        const char* xml;
        bool read;
    };
    // In the first two cases the root is readable, so the result is true. Yet "1,0,0" has too few
    // parts, "wide" and "3 px" are not plain numbers, and the modes 3 and -1 are out of range, so
    // each keeps its default. An unknown element is skipped. The last three cases fail because of
    // a wrong root, an unclosed root and empty text.
    const Case cases[] = {
        {"<ovl:Style><ovl:LineColor>1,0,0</ovl:LineColor><ovl:LineWidth>wide</ovl:LineWidth>"
         "<ovl:MarkerSize>3 px</ovl:MarkerSize><ovl:AltitudeMode>3</ovl:AltitudeMode></ovl:Style>",
         true},
        {"<ovl:Style><ovl:AltitudeMode>-1</ovl:AltitudeMode><ovl:Unknown>7</ovl:Unknown>"
         "</ovl:Style>",
         true},
        {"<ovl:Layer><ovl:LineWidth>7</ovl:LineWidth></ovl:Layer>", false},
        {"<ovl:Style><ovl:LineWidth>7</ovl:LineWidth>", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        QZStyle style;
        EXPECT_EQ(c.read, style.FromXML(PltxUnicodeString(c.xml), 0));
        // These are the defaults every case must still show: green 1, width 1, point size 4 and
        // relative to ground.
        EXPECT_EQ(1.0f, style.GetLineColor3D().GetGreen());
        EXPECT_EQ(1.0, style.GetLineWidth());
        EXPECT_EQ(4.0f, style.GetPointSize());
        EXPECT_EQ(QZR::kRelativeToGround, style.GetAltitudeMode());
    }
}
