#pragma once

#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// The extent a map service gives for one coordinate reference system: the system's name (as
/// "EPSG:4326") and the bounds in its units.
struct QZCRSBound
{
    PLTX::PltxUnicodeString m_strCRS;
    PLTX::PltxRect2D m_rcBounds;
};

} // namespace QZR
