#pragma once

namespace QZR
{
class QZFileParser;

/// Makes and frees the engine's file readers.
class QZFileParseManager
{
public:
    QZFileParseManager() = delete;

    /// A new reader for the file type (a QZFileType code); `flags` is kept for the engine's
    /// readers and unused here. Null for a type without a reader (the attached model type 510
    /// among them) and while the failure switch is on.
    static QZFileParser* CreateFileParser(int type, int flags);
    /// Frees a reader made by CreateFileParser; null does nothing.
    static void DestroyFileParser(QZFileParser* parser);

    /// Makes every CreateFileParser give null (true) or work again (false); for tests.
    static void SetCreateFails(bool fail);
};

} // namespace QZR
