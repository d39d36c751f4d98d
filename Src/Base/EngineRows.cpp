#include "Base/EngineRows.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZLogFile.h>
#include <cmath>

namespace
{
// `usable`; when false, with a log record at 300 that the script property `property` refused
// `what` and keeps its value.
bool Accepted(bool usable, const char* property, const char* what)
{
    if (!usable)
        QZ_LOG(300,
               PLTX::PltxUnicodeString(property) + ": " + what + " is refused; the value is kept");
    return usable;
}
} // namespace

bool IsFiniteSetting(double value, const char* property)
{
    return Accepted(std::isfinite(value), property, "a number that is not finite");
}

bool IsXmlTextSetting(const std::string& text, const char* property)
{
    // U+0000, which would cut the text short where it is written, and U+FFFE and U+FFFF in
    // UTF-8.
    return Accepted(text.find('\0') == std::string::npos &&
                        text.find("\xEF\xBF\xBE") == std::string::npos &&
                        text.find("\xEF\xBF\xBF") == std::string::npos,
                    property,
                    "a text holding U+0000, U+FFFE or U+FFFF");
}
