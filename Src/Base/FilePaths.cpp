#include "Base/FilePaths.h"

#include <KoStream/QZFile.h>
#include <filesystem>
#include <system_error>

using PLTX::PltxUnicodeString;
using QZR::QZFile;

bool IsPlainFile(const PltxUnicodeString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(
        std::filesystem::u8path(QZFile::GetActualPath(path).ToStd()), error));
}

PltxUnicodeString FolderNameOf(const PltxUnicodeString& path)
{
    PltxUnicodeString folder = QZFile::GetDir(path);
    if (folder.IsEmpty())
        return folder;
    folder = folder.Left(folder.GetLength() - 1);
    return folder.Mid(folder.ReverseFind(u'/') + 1);
}
