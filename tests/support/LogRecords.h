#pragma once

#include <KoToolkit/QZLogFile.h>
#include <string>

namespace gavrona::testsupport
{
/// True when a record of the engine log since it was last cleared holds `text` in its text.
inline bool LogHolds(const std::string& text)
{
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        if (record.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

/// The level of the first record of the engine log since it was last cleared that holds `text`
/// in its text; 0 when none does.
inline int LogLevelOf(const std::string& text)
{
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        if (record.text.find(text) != std::string::npos)
            return record.level;
    }
    return 0;
}

} // namespace gavrona::testsupport
