#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// The engine's error reports. Its records are handed on by value, grouped per thread.
class QZErrorObj
{
public:
    /// One reported error: its integer code, its text and where in the source it arose.
    struct ErrorInfo
    {
        /// The error's code (negative for failures, as the log's integer codes).
        int m_nCode = 0;
        PLTX::PltxUnicodeString m_strMessage;
        /// Source file and line that reported it; empty and 0 when unknown.
        PLTX::PltxUnicodeString m_strFile;
        int m_nLine = 0;
    };
};

} // namespace QZR
