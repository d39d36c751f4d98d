#pragma once

#include <KoRender/PltxColorDictTable.h>
#include <KoRender/QZAnalysis3D.h>
#include <KoToolkit/QZColorValue3D.h>
#include <memory>
#include <vector>

namespace QZR
{
class QZGeometry;

/// What the contour and slope maps share: a display mode, a colour dictionary, a coverage area
/// with a border, all drawn over the terrain. Made with display mode 0, an empty dictionary, no
/// coverage area and the border hidden.
class QZTerrainMap : public QZAnalysis3D
{
public:
    explicit QZTerrainMap(const char* kind);
    ~QZTerrainMap() override;

    int GetDisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int mode) { m_displayMode = mode; }
    QZColorValue3D GetBorderColor() const { return m_borderColor; }
    void SetBorderColor(const QZColorValue3D& color) { m_borderColor = color; }
    bool IsBorderVisible() const { return m_borderVisible; }
    void SetBorderVisible(bool visible) { m_borderVisible = visible; }

    const PLTX::PltxColorDictTable& GetColorDictTable() const { return m_colors; }
    void SetColorDictTable(const PLTX::PltxColorDictTable& colors) { m_colors = colors; }

    /// The coverage area; null when none was set.
    QZGeometry* GetCoverageArea() const;
    /// Makes the geometry the coverage area; the map keeps every geometry it was given until it
    /// dies. Null changes nothing.
    void SetCoverageArea(QZGeometry* area);

private:
    int m_displayMode = 0;
    QZColorValue3D m_borderColor{1.0f, 1.0f, 0.0f, 1.0f};
    bool m_borderVisible = false;
    PLTX::PltxColorDictTable m_colors;
    std::vector<std::unique_ptr<QZGeometry>> m_areas;
};

} // namespace QZR
