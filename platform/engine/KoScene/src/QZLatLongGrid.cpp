/*
 * Grid render object whose visibility changes are each recorded in the call journal, then applied
 * through QZRenderObject's own SetVisible.
 */
#include <KoBase/QZCallJournal.h>
#include <KoScene/QZLatLongGrid.h>

namespace QZR
{
QZLatLongGrid::QZLatLongGrid() = default;

QZLatLongGrid::~QZLatLongGrid() = default;

void QZLatLongGrid::SetVisible(bool visible)
{
    QZCallJournal::Record(std::string("QZLatLongGrid::SetVisible(") + (visible ? "true" : "false") +
                          ")");
    QZRenderObject::SetVisible(visible);
}

} // namespace QZR
