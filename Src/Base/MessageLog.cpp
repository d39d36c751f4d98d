#include "Base/MessageLog.h"

#include "Conversions.h"

#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStringEx.h>
#include <algorithm>

void LogMessageCode(int level,
                    const PLTX::PltxUnicodeString& code,
                    const PLTX::PltxUnicodeString& argument,
                    const char* file,
                    int line)
{
    QZR::QZLogFile::GetInstance(false)->RecordLog(
        level, code, QZR::QZStringEx::LoadResString(code) + argument, file, line);
}

PLTX::PltxUnicodeString LoggablePageText(const std::string& text)
{
    std::string shown = text.substr(0, 200);
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c >= 0 && c < 0x20; }, '?');
    return StdStringToUnicode(shown);
}
