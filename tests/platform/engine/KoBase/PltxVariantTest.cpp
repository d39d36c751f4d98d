/*
 * Tests PltxVariant conversions between kinds. A default variant has type 0, and a Double
 * truncates to 2 as an int but formats as "2.75". A String parses like PltxUnicodeString's
 * readers. ToLong clamps a huge double to the largest int64_t and turns NaN into 0.
 */
#include <KoBase/PltxVariant.h>
#include <gtest/gtest.h>
#include <limits>

using PLTX::PltxUnicodeString;
using PLTX::PltxVariant;

TEST(PltxVariant, ReadsAcrossKinds)
{
    EXPECT_EQ(0, PltxVariant().GetType());
    PltxVariant big(PltxVariant::Long, int64_t((1LL << 32) + 5));
    // ToInt of (1 << 32) + 5 gives 5, the value of its low 32 bits.
    EXPECT_EQ(5, big.ToInt());
    EXPECT_EQ((1LL << 32) + 5, big.ToLong());
    PltxVariant d(PltxVariant::Double, 2.75);
    EXPECT_EQ(2, d.ToInt());
    EXPECT_EQ(PltxUnicodeString("2.75"), d.ToString());
    PltxVariant text(PltxUnicodeString("12.5"));
    EXPECT_EQ(PltxVariant::String, text.GetType());
    EXPECT_EQ(12, text.ToInt());
    EXPECT_DOUBLE_EQ(12.5, text.ToDouble());
    PltxVariant huge(PltxVariant::Double, 1e300);
    EXPECT_EQ(std::numeric_limits<int64_t>::max(), huge.ToLong());
    PltxVariant nan(PltxVariant::Double, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(0, nan.ToLong());
}
