/*
 * Exposes a tile request to the page as four script properties, each of which reads or writes one
 * field of the embedded engine record. The scale setter filters its input and also stores a
 * whole-number denominator derived from it.
 */
#include "Requests/VXDownloadRequest.h"

#include "Conversions.h"

#include <KoToolkit/QZLogFile.h>
#include <cmath>
#include <limits>

namespace
{
/// Scales closer than this to 0 or to 1 are refused.
constexpr double kScaleTolerance = 1e-20;

bool IsAcceptedScale(double scale)
{
    // Refuses NaN, values outside 0 to 1, and values within 1e-20 of either end, so the reciprocal
    // below is finite and greater than 1.
    if (std::isnan(scale) || scale > 1 || scale < 0 || std::fabs(scale) < kScaleTolerance ||
        std::fabs(scale - 1) < kScaleTolerance)
        return false;
    // Checks that the rounded reciprocal fits an int32 before the setter casts it: 1 / scale + 0.5
    // must stay below 2^31. For example, scale 1e-10 gives about 1e10 and is refused.
    return 1 / scale + 0.5 < static_cast<double>(std::numeric_limits<int32_t>::max()) + 1;
}
} // namespace

VXDownloadRequest::VXDownloadRequest()
{
    using S = VXDownloadRequest;
    // Each name is the property the page script uses, paired with its getter and setter.
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("TileURL", &S::GetTileURL, &S::SetTileURL);
            r.GetSet("TileScale", &S::GetTileScale, &S::SetTileScale);
            r.GetSet("TileRow", &S::GetTileRow, &S::SetTileRow);
            r.GetSet("TileCol", &S::GetTileCol, &S::SetTileCol);
        });
}

VXDownloadRequest::~VXDownloadRequest() = default;

std::string VXDownloadRequest::GetTileURL() const
{
    return UnicodeToStdString(m_request.m_strURL);
}

void VXDownloadRequest::SetTileURL(const std::string& url)
{
    m_request.m_strURL = StdStringToUnicode(url);
}

double VXDownloadRequest::GetTileScale() const
{
    return m_request.m_dScale;
}

void VXDownloadRequest::SetTileScale(double scale)
{
    if (!IsAcceptedScale(scale))
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("dScale ERROR"));
        return;
    }
    m_request.m_dScale = scale;
    // Rounds the reciprocal to the nearest whole number: scale 0.0003 gives 3333.33 + 0.5 =
    // 3333.83, which is stored as 3333.
    m_request.m_nScale = static_cast<int32_t>(1 / scale + 0.5);
}

int VXDownloadRequest::GetTileRow() const
{
    return m_request.m_nRow;
}

void VXDownloadRequest::SetTileRow(int row)
{
    m_request.m_nRow = row;
}

int VXDownloadRequest::GetTileCol() const
{
    return m_request.m_nCol;
}

void VXDownloadRequest::SetTileCol(int column)
{
    m_request.m_nCol = column;
}
