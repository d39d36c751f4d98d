#include "Lists/ServiceListFiles.h"

#include "Base/CachePaths.h"
#include "Base/FilePaths.h"
#include "Base/MessageLog.h"
#include "GlobalConstants.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"

#include <KoNetToolkit/QZHttpHelper.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>

using PLTX::PltxUnicodeString;

namespace ServiceListFiles
{
PltxUnicodeString ListFolder(const PltxUnicodeString& server)
{
    const PltxUnicodeString name = VXSupportTools::ServiceURLToFolderName(server);
    const std::optional<PltxUnicodeString> folder =
        name.IsEmpty() ? std::nullopt : BuildCachePath(g_strServiceListsFolder, {name});
    return folder ? QZR::QZFile::GetAbsolutePath(*folder + u"/", u"./") : PltxUnicodeString();
}

bool Download(const PltxUnicodeString& url,
              const PltxUnicodeString& folder,
              const PltxUnicodeString& localFile)
{
    if (QZR::QZFile::MkDirEx(folder))
        return ServerAccess::Fetch(url, localFile);
    LOG_MESSAGE_CODE(400, u"EAg034", QZR::QZHttpHelper::LoggableAddress(url));
    return false;
}

bool Refresh(const PltxUnicodeString& server,
             const PltxUnicodeString& url,
             const PltxUnicodeString& folder,
             const PltxUnicodeString& localFile,
             bool& online)
{
    if (!ServerAccess::Reach(server, online) || (online && !Download(url, folder, localFile)))
        return false;
    return IsPlainFile(localFile);
}

bool LoadDocument(QZR::QZMarkup& markup,
                  const PltxUnicodeString& path,
                  const PltxUnicodeString& what)
{
    if (markup.Load(path))
        return true;
    QZ_LOG(400, what + path);
    return false;
}
} // namespace ServiceListFiles
