#include "Base/EngineRows.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZLogFile.h>
#include <cmath>

bool IsFiniteSetting(double value, const char* property)
{
    if (std::isfinite(value))
        return true;
    QZ_LOG(300,
           PLTX::PltxUnicodeString(property) +
               PLTX::PltxUnicodeString(": a number that is not finite is refused; the value is "
                                       "kept"));
    return false;
}
