#pragma once

#include <KoBase/PltxRect2D.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace QZR
{
/// A terrain given as a grid of heights: `columns` by `rows` heights in metres, row by row from
/// the top (northern) edge, spread evenly over an extent in degrees (left, top, right, bottom);
/// heights between the grid points are interpolated bilinearly.
class QZHeightGrid
{
public:
    /// Most cells of one grid when no other bound is set: 4,096 by 4,096.
    static constexpr uint64_t kDefaultMaxCells = 1ull << 24;

    /// The most cells (columns times rows) a grid may have; process-wide.
    static uint64_t GetMaxCells();
    /// Sets the most cells a grid may have; false, with the bound unchanged, for 0.
    static bool SetMaxCells(uint64_t cells);

    /// A grid over the extent; null when the extent is empty, either count is below 2, the
    /// grid has more cells than GetMaxCells(), the height count is not columns times rows, or a
    /// height is not a finite number.
    static std::shared_ptr<const QZHeightGrid>
    Make(const PLTX::PltxRect2D& extent, int columns, int rows, std::vector<double> heights);

    /// Writes the height in metres at the place (degrees) into `height` and gives true; false,
    /// with `height` unchanged, outside the extent.
    bool GetHeight(double longitude, double latitude, double& height) const;

    const PLTX::PltxRect2D& GetExtent() const { return m_extent; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }

private:
    QZHeightGrid(const PLTX::PltxRect2D& extent,
                 int columns,
                 int rows,
                 std::vector<double> heights);

    PLTX::PltxRect2D m_extent;
    int m_columns;
    int m_rows;
    std::vector<double> m_heights;
};

} // namespace QZR
