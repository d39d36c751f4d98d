#include "Base/MessageLog.h"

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
