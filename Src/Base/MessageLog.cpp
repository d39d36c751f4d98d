#include "Base/MessageLog.h"

#include "Conversions.h"

#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStringEx.h>

void LogMessageCode(int level,
                    const PLTX::PltxUnicodeString& code,
                    const PLTX::PltxUnicodeString& argument,
                    const char* file,
                    int line)
{
    QZR::QZLogFile::GetInstance(false)->RecordLog(
        level, code, QZR::QZStringEx::LoadResString(code) + argument, file, line);
}

PLTX::PltxUnicodeString LoggablePageText(const PLTX::PltxUnicodeString& text)
{
    PLTX::PltxUnicodeString shown;
    for (int i = 0; i < text.GetLength() && i < 200; ++i)
    {
        const char16_t c = text.GetAt(i);
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F))
            shown += PLTX::PltxUnicodeString().Format("\\x%02X", static_cast<unsigned>(c));
        else
            shown += c;
    }
    return shown;
}

PLTX::PltxUnicodeString LoggablePageText(const std::string& text)
{
    return LoggablePageText(StdStringToUnicode(text));
}
