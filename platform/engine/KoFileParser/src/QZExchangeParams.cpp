/*
 * Exchange parameters hold the export file type, fixed when they are made, and a file path that
 * SetFilePathName sets later.
 */
#include <KoFileParser/QZExchangeParams.h>

namespace QZR
{
QZExchangeParams::QZExchangeParams(QZExportFileType type) : m_type(type) {}

QZExchangeParams::QZExchangeParams() : m_type(static_cast<QZExportFileType>(0)) {}

QZExchangeParams::~QZExchangeParams() = default;

void QZExchangeParams::SetFilePathName(const PLTX::PltxUnicodeString& path)
{
    m_path = path;
}

} // namespace QZR
