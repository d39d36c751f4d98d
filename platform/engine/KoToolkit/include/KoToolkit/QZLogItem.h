#pragma once

#include <KoBase/PltxTime.h>
#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// One log record as the engine passes it on: when, how severe, its code, its text and the
/// source file and line that wrote it.
struct QZLogItem
{
    PLTX::PltxTime m_time;
    /// 300 warning, 400 error, 500 fatal.
    int m_nLevel = 0;
    /// A message code ("EAg034"), an integer code as text, or empty.
    PLTX::PltxUnicodeString m_strCode;
    PLTX::PltxUnicodeString m_strText;
    PLTX::PltxUnicodeString m_strFile;
    int m_nLine = 0;
};

} // namespace QZR
