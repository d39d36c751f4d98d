/*
 * Writes message-code records to the engine log and cuts page or server text to a length a record
 * may quote; both LoggablePageText forms end in the same cut.
 */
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
    // A text of exactly 200 characters is kept whole; a longer one loses everything past its 200th
    // character.
    return text.GetLength() > 200 ? text.Left(200) : text;
}

PLTX::PltxUnicodeString LoggablePageText(const std::string& text)
{
    return LoggablePageText(StdStringToUnicode(text));
}
