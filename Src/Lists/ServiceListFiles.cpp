#include "Lists/ServiceListFiles.h"

#include "Base/CachePaths.h"
#include "Base/MessageLog.h"
#include "GlobalConstants.h"
#include "Services/VXSupportTools.h"

#include <KoNetToolkit/QZHttpHelper.h>
#include <KoStream/QZFile.h>
#include <filesystem>
#include <system_error>

using PLTX::PltxUnicodeString;

namespace ServiceListFiles
{
PltxUnicodeString ListFolder(const PltxUnicodeString& server)
{
    const PltxUnicodeString name = VXSupportTools::ServiceURLToFolderName(server);
    if (name.IsEmpty() || !BuildCachePath(PltxUnicodeString(u"./config/"), {name}))
        return PltxUnicodeString();
    return QZR::QZFile::GetAbsolutePath(g_strCachePath.Get(), u"./config/" + name + u"/");
}

bool IsOnline(const PltxUnicodeString& url)
{
    return QZR::QZHttpHelper::IsHostValide(url, PltxUnicodeString(), PltxUnicodeString());
}

bool Download(const PltxUnicodeString& url,
              const PltxUnicodeString& folder,
              const PltxUnicodeString& localFile)
{
    if (QZR::QZFile::MkDirEx(folder) &&
        QZR::QZHttpHelper::RequestFile2(url,
                                        localFile,
                                        PltxUnicodeString(),
                                        PltxUnicodeString(),
                                        QZR::QZHttpHelper::kMethodGet,
                                        1))
        return true;
    LOG_MESSAGE_CODE(400, u"EAg034", QZR::QZHttpHelper::LoggableAddress(url));
    return false;
}

bool IsPlainFile(const PltxUnicodeString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(
        std::filesystem::u8path(QZR::QZFile::GetActualPath(path).ToStd()), error));
}
} // namespace ServiceListFiles
