#pragma once

#include <KoToolkit/QZLogFile.h>
#include <gtest/gtest.h>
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

/// Expects the engine log, since it was last cleared, to hold one record: a warning (300) whose
/// text is `text`.
inline void ExpectOneWarning(const std::string& text)
{
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(300, records[0].level);
    EXPECT_EQ(text, records[0].text);
}

} // namespace gavrona::testsupport
