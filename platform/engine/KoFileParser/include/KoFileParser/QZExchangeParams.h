#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>

namespace QZR
{
/// The image formats the engine exports to.
enum QZExportFileType : int
{
    ExportBMP = 1,
    ExportJPG = 2,
    ExportPNG = 3,
    ExportTIF = 4
};

/// What one export writes: its format and the file it goes to. Made by
/// QZExchangeParamsManager::MakeExportParams; whoever asked for them deletes them.
class QZExchangeParams : public QZObject, public QZInstanceCounter<QZExchangeParams>
{
public:
    explicit QZExchangeParams(QZExportFileType type);
    ~QZExchangeParams() override;

    QZExportFileType GetExportType() const { return m_type; }
    /// The file the export writes (empty when made).
    const PLTX::PltxUnicodeString& GetFilePathName() const { return m_path; }
    void SetFilePathName(const PLTX::PltxUnicodeString& path);

private:
    QZExportFileType m_type;
    PLTX::PltxUnicodeString m_path;
};

} // namespace QZR
