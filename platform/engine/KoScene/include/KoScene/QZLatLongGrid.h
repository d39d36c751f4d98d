#pragma once

#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// The latitude/longitude grid drawn over a scene's globe; visible when made.
class QZLatLongGrid : public QZRenderObject, public QZInstanceCounter<QZLatLongGrid>
{
public:
    QZLatLongGrid();
    ~QZLatLongGrid() override;

    /// Shows or hides the grid; recorded in the call journal.
    void SetVisible(bool visible) override;

    /// True while the grid lines are labelled with their latitudes and longitudes (true when
    /// made).
    bool IsVisibleLatLongText() const { return m_textVisible; }
    void SetVisibleLatLongText(bool visible) { m_textVisible = visible; }

private:
    bool m_textVisible = true;
};

} // namespace QZR
