#pragma once

#include <KoBase/PltxRect2D.h>
#include <cstdint>

namespace QZR
{
/// The shape of a raster held in a cache file: its size in pixels, its bands, the type of each
/// pixel value and the ground it covers.
struct RasterInfo
{
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nBandCount = 0;
    /// Type code of one pixel value of a band (as the band's).
    int32_t m_nPixelType = 0;
    /// The ground covered, in the raster's coordinate system.
    PLTX::PltxRect2D m_rcBounds;
};

/// One band of a raster: its position among the bands, the type code of its values and the
/// value that marks a pixel without data.
struct QZRasterBandInfo
{
    int32_t m_nIndex = 0;
    int32_t m_nPixelType = 0;
    double m_dNoData = 0.0;
    bool m_bHasNoData = false;
};

/// The statistics of one band's values: smallest, largest, mean and standard deviation; not
/// valid until computed.
struct QZRasterStatisticsInfo
{
    double m_dMin = 0.0;
    double m_dMax = 0.0;
    double m_dMean = 0.0;
    double m_dStdDev = 0.0;
    bool m_bValid = false;
};

/// One level of a raster's pyramid: its level number (0 the full resolution) and its size in
/// pixels and in blocks.
struct PyramidInfo
{
    int32_t m_nLevel = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nBlockColumns = 0;
    int32_t m_nBlockRows = 0;
};

} // namespace QZR
