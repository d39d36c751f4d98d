/*
 * The type set on the parameters wins; with 0, the type comes from the file path's extension
 * through QZFileType.
 */
#include <KoFileParser/QZFileType.h>
#include <KoFileParser/QZModelImportParams.h>
#include <KoStream/QZFile.h>

namespace QZR
{
int QZModelImportParams::GetFileType() const
{
    if (m_type != 0)
        return m_type;
    return QZFileType::ExtNameToFileType(QZFile::GetExt(GetFilePathName()));
}

} // namespace QZR
