/*
 * A regular grid of heights over a longitude and latitude rectangle, stored row by row from the
 * top row down, sampled by bilinear interpolation. Make is the only way to build one and returns
 * null for bad input; a process-wide limit caps the number of cells.
 */
#include <KoRender/QZHeightGrid.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace QZR
{
namespace
{
// Shared by all threads, hence atomic.
std::atomic<uint64_t> g_maxCells{QZHeightGrid::kDefaultMaxCells};
} // namespace

uint64_t QZHeightGrid::GetMaxCells()
{
    return g_maxCells.load();
}

bool QZHeightGrid::SetMaxCells(uint64_t cells)
{
    // Zero is rejected and the current limit is kept.
    if (cells == 0)
        return false;
    g_maxCells.store(cells);
    return true;
}

std::shared_ptr<const QZHeightGrid> QZHeightGrid::Make(const PLTX::PltxRect2D& extent,
                                                       int columns,
                                                       int rows,
                                                       std::vector<double> heights)
{
    // Interpolation needs at least a 2 by 2 grid; the cell count is multiplied in 64 bits so large
    // dimensions cannot overflow, and a 3 by 2 grid needs exactly 6 heights.
    if (extent.IsEmpty() || columns < 2 || rows < 2 ||
        static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows) > GetMaxCells() ||
        heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return nullptr;
    // A single NaN or infinite height rejects the whole grid.
    if (!std::all_of(heights.begin(), heights.end(), [](double h) { return std::isfinite(h); }))
        return nullptr;
    return std::shared_ptr<const QZHeightGrid>(
        new QZHeightGrid(extent, columns, rows, std::move(heights)));
}

QZHeightGrid::QZHeightGrid(const PLTX::PltxRect2D& extent,
                           int columns,
                           int rows,
                           std::vector<double> heights)
    : m_extent(extent), m_columns(columns), m_rows(rows), m_heights(std::move(heights))
{
}

bool QZHeightGrid::GetHeight(double longitude, double latitude, double& height) const
{
    // Written in negated form so NaN coordinates also fail; the edges count as inside.
    if (!(longitude >= m_extent.left && longitude <= m_extent.right &&
          latitude >= m_extent.bottom && latitude <= m_extent.top))
        return false;
    const double fx = (longitude - m_extent.left) / m_extent.Width() * (m_columns - 1);
    // Rows run from the top down, so fy grows as latitude falls.
    const double fy = (m_extent.top - latitude) / m_extent.Height() * (m_rows - 1);
    // On the right or bottom edge, fx equals columns - 1; clamping x0 to columns - 2 keeps x0 + 1
    // in range, and tx becomes 1. With 3 columns at the right edge: fx = 2, x0 = 1, tx = 1, which
    // reads column 2 alone.
    const int x0 = std::min(static_cast<int>(fx), m_columns - 2);
    const int y0 = std::min(static_cast<int>(fy), m_rows - 2);
    const double tx = fx - x0;
    const double ty = fy - y0;
    auto at = [this](int x, int y)
    { return m_heights[static_cast<std::size_t>(y) * m_columns + static_cast<std::size_t>(x)]; };
    const double top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    const double bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    // For corner heights 0, 10 (top) and 20, 30 (bottom) at tx = ty = 0.5: top 5, bottom 25,
    // height 15.
    height = top * (1 - ty) + bottom * ty;
    return true;
}

} // namespace QZR
