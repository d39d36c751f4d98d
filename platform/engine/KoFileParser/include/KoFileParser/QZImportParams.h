#pragma once

#include <KoFileParser/QZExchangeParams.h>

namespace QZR
{
/// What one import reads: the file and the import mode (0, the whole file, when made).
class QZImportParams : public QZExchangeParams
{
public:
    QZImportParams() = default;

    int GetImportMode() const { return m_mode; }
    void SetImportMode(int mode) { m_mode = mode; }

private:
    int m_mode = 0;
};

} // namespace QZR
