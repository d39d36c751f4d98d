#pragma once

#include <KoFileParser/QZExchangeParams.h>

namespace QZR
{
/// What one import reads: the file, the import mode (0, the whole file, when made) and the
/// folder the file's companion files may be read from.
class QZImportParams : public QZExchangeParams
{
public:
    QZImportParams() = default;

    int GetImportMode() const { return m_mode; }
    void SetImportMode(int mode) { m_mode = mode; }

    /// The folder whose files the model may read besides itself (buffers, material libraries,
    /// pictures it names), the names it gives resolved against it; empty (when made): the model
    /// reads no file but its own, and "data:" addresses.
    const PLTX::PltxUnicodeString& GetCompanionFolder() const { return m_companionFolder; }
    void SetCompanionFolder(const PLTX::PltxUnicodeString& folder) { m_companionFolder = folder; }

private:
    int m_mode = 0;
    PLTX::PltxUnicodeString m_companionFolder;
};

} // namespace QZR
