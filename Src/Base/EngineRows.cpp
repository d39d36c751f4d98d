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

bool IsXmlTextSetting(const std::string& text, const char* property)
{
    // U+FFFE and U+FFFF in UTF-8.
    if (text.find("\xEF\xBF\xBE") == std::string::npos &&
        text.find("\xEF\xBF\xBF") == std::string::npos)
        return true;
    QZ_LOG(300,
           PLTX::PltxUnicodeString(property) +
               PLTX::PltxUnicodeString(": a text holding U+FFFE or U+FFFF is refused; the value "
                                       "is kept"));
    return false;
}
