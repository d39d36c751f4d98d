/*
 * Defines the graph series record's constructor and destructor, both defaulted.
 */
#include <KoTheme3DBase/QZ3DGraphItem.h>

namespace QZR
{
QZ3DGraphItem::QZ3DGraphItem() = default;

QZ3DGraphItem::~QZ3DGraphItem() = default;

} // namespace QZR
