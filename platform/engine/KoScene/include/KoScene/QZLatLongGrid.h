#pragma once

#include <KoScene/QZRenderObject.h>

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
};

} // namespace QZR
