#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>

namespace QZR
{
/// The image formats the engine exports to.
enum QZExportFileType : int
{
    ExportBMP = 1, ///< a BMP picture
    ExportJPG = 2, ///< a JPEG picture
    ExportPNG = 3, ///< a PNG picture
    ExportTIF = 4  ///< TIF: refused when saving; nothing is written, with a log record
};

/// What one export writes or one import reads: the export's format and the file. Made by
/// QZExchangeParamsManager; whoever asked for them deletes them.
class QZExchangeParams : public QZObject, public QZInstanceCounter<QZExchangeParams>
{
public:
    explicit QZExchangeParams(QZExportFileType type);
    ~QZExchangeParams() override;

    /// The export's format; 0 for import parameters.
    QZExportFileType GetExportType() const { return m_type; }
    /// The file the export writes or the import reads (empty when made).
    const PLTX::PltxUnicodeString& GetFilePathName() const { return m_path; }
    void SetFilePathName(const PLTX::PltxUnicodeString& path);

protected:
    /// Parameters of an import, without an export format.
    QZExchangeParams();

private:
    QZExportFileType m_type;
    PLTX::PltxUnicodeString m_path;
};

} // namespace QZR
