/*
 * These tests cover the download-request wrapper, which writes a tile address, row, column and
 * scale into the engine request. A scale is accepted only if it is below one and its integer
 * denominator fits in 32 bits. A refused scale keeps the earlier one and logs an error record,
 * which the test finds by scanning the log singleton after clearing it for each case.
 */
#include "ScriptNames.h"

#include <KoToolkit/QZLogFile.h>
#include <Requests/VXDownloadRequest.h>
#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>

using namespace gavrona::testsupport;

namespace
{
// Looks for an error record at level 400 with exactly this text.
bool LoggedScaleError()
{
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        if (record.level == 400 && record.text == "dScale ERROR")
            return true;
    }
    return false;
}

TEST(VXDownloadRequestTest, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(
        VXDownloadRequest(),
        {{"TileURL", kGetSet}, {"TileScale", kGetSet}, {"TileRow", kGetSet}, {"TileCol", kGetSet}});
}

TEST(VXDownloadRequestTest, KeepsWhatThePageWrites)
{
    auto request = boost::make_shared<VXDownloadRequest>();
    EXPECT_EQ("", Get(request, "TileURL").convert_cast<std::string>());
    EXPECT_EQ(0.0, Get(request, "TileScale").convert_cast<double>());
    Set(request, "TileURL", "http://tiles/3/4.png");
    Set(request, "TileRow", 3);
    Set(request, "TileCol", -4);
    EXPECT_EQ("http://tiles/3/4.png", request->GetRequest().m_strURL.ToStd());
    EXPECT_EQ(3, request->GetRequest().m_nRow);
    EXPECT_EQ(-4, request->GetRequest().m_nCol);
    EXPECT_EQ(3, Get(request, "TileRow").convert_cast<int>());
}

struct ScaleCase
{
    double scale;
    bool accepted;
    // The expected whole-number denominator stored beside the scale, for example 1 / 0.0002 =
    // 5000.
    int32_t denominator;
};

// Accepted scales run from 1e-20 up to, not including, 1, as far as the denominator fits.
const ScaleCase kScales[] = {
    {0.0002, true, 5000},
    {1.0 / 3.0, true, 3},
    {0.999, true, 1},
    {1.0 / 2147483647.0, true, 2147483647},
    {1.0 / 2147483648.0, false, 0}, // the denominator no longer fits
    {1e-19, false, 0},
    {1e-21, false, 0},
    {1.0, false, 0},
    {1.5, false, 0},
    {0.0, false, 0},
    {-0.001, false, 0},
    {std::numeric_limits<double>::quiet_NaN(), false, 0},
    {std::numeric_limits<double>::infinity(), false, 0},
};

TEST(VXDownloadRequestTest, TileScaleTakesOnlyScalesBelowOneWithAFittingDenominator)
{
    for (const ScaleCase& c : kScales)
    {
        SCOPED_TRACE(c.scale);
        // The log is a shared singleton, so it is cleared here to keep an earlier case's error
        // from counting.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        auto request = boost::make_shared<VXDownloadRequest>();
        // A valid scale of 0.5 with denominator 2 is set first, so that a refusal can be seen by
        // the values staying the same.
        Set(request, "TileScale", 0.5);
        Set(request, "TileScale", c.scale);
        const QZR::QZMapDownloadRequest& record = request->GetRequest();
        if (c.accepted)
        {
            EXPECT_EQ(c.scale, record.m_dScale);
            EXPECT_EQ(c.denominator, record.m_nScale);
            EXPECT_FALSE(LoggedScaleError());
        }
        else
        {
            EXPECT_EQ(0.5, record.m_dScale) << "a refused scale keeps the previous one";
            EXPECT_EQ(2, record.m_nScale);
            EXPECT_TRUE(LoggedScaleError());
        }
    }
}
} // namespace
