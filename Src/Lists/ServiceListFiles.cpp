#include "Lists/ServiceListFiles.h"

#include "Base/FilePaths.h"
#include "Base/MessageLog.h"
#include "Disk/CachePaths.h"
#include "Disk/FileFetch.h"
#include "GlobalConstants.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"

#include <KoNetToolkit/QZHttpHelper.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <cstddef>
#include <string>
#include <utility>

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

namespace
{
/// The largest list document kept: as large as a kept list may be to be read again.
constexpr std::size_t kMaxListBytes = QZR::QZLocalFile::kDefaultMaxBytes;

/// Reads the kept document at `path` into `markup`; false for no XML document, logged as `what`
/// followed by the path.
bool LoadKept(QZR::QZMarkup& markup, const PltxUnicodeString& path, const PltxUnicodeString& what)
{
    if (markup.Load(path))
        return true;
    QZ_LOG(400, what + path);
    return false;
}
} // namespace

bool RefreshAndLoad(const PltxUnicodeString& server,
                    const PltxUnicodeString& url,
                    const PltxUnicodeString& folder,
                    const PltxUnicodeString& localFile,
                    QZR::QZMarkup& markup,
                    const PltxUnicodeString& what,
                    const char* call,
                    bool& online)
{
    if (!ServerAccess::Reach(server, online, call))
        return false;
    if (!online)
        return IsPlainFile(localFile) && LoadKept(markup, localFile, what);

    // The answer is read as it arrived, after it has replaced the kept copy whole: the copy
    // kept is what was read, and it is neither read back from the disk nor copied again.
    std::string bytes;
    if (!QZR::QZFile::MkDirEx(folder))
    {
        FileFetch::LogFailed(url);
        return false;
    }
    if (!ServerAccess::FetchToCache(url, localFile, kMaxListBytes, bytes))
        return false;
    if (markup.LoadBytesToRead(std::move(bytes), localFile))
        return true;
    QZ_LOG(400, what + localFile);
    return false;
}
} // namespace ServiceListFiles
