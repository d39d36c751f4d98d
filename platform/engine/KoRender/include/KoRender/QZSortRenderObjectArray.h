#pragma once

#include <KoBase/PltxArray.h>

namespace QZR
{
class QZRenderObject;

/// Render objects gathered for one draw order: the order's key (lower draws first) and the
/// objects, which belong to their layers, not to the record.
struct QZSortRenderObjectArray
{
    int m_nOrder = 0;
    PLTX::PltxArray<QZRenderObject*> m_arrObjects;
};

} // namespace QZR
