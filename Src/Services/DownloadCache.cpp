/*
 * Turns a page-supplied address into a file in the downloads cache. The address is parsed, its
 * extension must be plain and of a type the plug-in uses, and the cache path is named after the
 * SHA-256 of the address. A file already there is touched, otherwise it is fetched; a zip model
 * archive gets its own folder, is unpacked and is searched for a model file. A CacheBudget pin
 * taken before the existence check goes to the caller with a successful result, and PageFileToRead
 * routes non-web text to a page read path instead.
 */
#include "Services/DownloadCache.h"

#include "Conversions.h"
#include "Disk/CachePaths.h"
#include "GlobalConstants.h"
#include "Services/ServerAccess.h"

#include <KoNetToolkit/QZHttpHelper.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZCompress.h>
#include <KoToolkit/QZHashCode.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/algorithm/string/predicate.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using PLTX::PltxUnicodeString;

PltxUnicodeString CachedFileName(const PltxUnicodeString& url)
{
    // Hashing the whole address maps the same address to the same file name every time, whatever
    // characters it contains.
    return QZR::QZHashCode::Sha256Hex(url);
}

namespace
{
bool isOneOf(const PltxUnicodeString& text,
             const PLTX::PltxList<PltxUnicodeString>& list,
             bool ignoreCase)
{
    for (const PltxUnicodeString& entry : list.List())
    {
        if (ignoreCase ? entry.CompareNoCase(text) == 0 : entry == text)
            return true;
    }
    return false;
}

// 1 to 8 ASCII letters or digits: what a cache file name may end with.
bool isPlainExtension(const PltxUnicodeString& extension)
{
    const int length = extension.GetLength();
    if (length < 1 || length > 8)
        return false;
    for (int i = 0; i < length; ++i)
    {
        const char16_t c = extension.GetAt(i);
        const bool alphanumeric =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alphanumeric)
            return false;
    }
    return true;
}

} // namespace

PltxUnicodeString FindModelFileIn(const PltxUnicodeString& folder)
{
    // One walk of the folder answers for every type of the list.
    PLTX::PltxArray<PltxUnicodeString> files;
    if (folder.IsEmpty() || !QZR::QZFile::FindFilePathsBelow(folder, files))
        return PltxUnicodeString();
    std::vector<PltxUnicodeString> extensions;
    extensions.reserve(files.GetSize());
    for (const PltxUnicodeString& file : files)
    {
        PltxUnicodeString extension = QZR::QZFile::GetExt(file);
        extension.TrimLeft(u'.');
        extensions.push_back(std::move(extension));
    }
    const auto modelExtensions = g_listModelExtensions.Get();
    // The order of the model extension list decides which file wins, not the order the walk found
    // them: with a list of .obj then .fbx and a folder holding a.fbx and b.obj, b.obj is returned.
    // Zip is skipped, so the archive itself is never taken for the model.
    for (const PltxUnicodeString& extension : modelExtensions.List())
    {
        PltxUnicodeString wanted = extension;
        wanted.TrimLeft(u'.');
        if (wanted.IsEmpty() || wanted.CompareNoCase(PltxUnicodeString(u"zip")) == 0)
            continue;
        for (size_t i = 0; i < extensions.size(); ++i)
        {
            if (extensions[i].CompareNoCase(wanted) == 0)
                return files[static_cast<uint32_t>(i)];
        }
    }
    return PltxUnicodeString();
}

std::optional<PltxUnicodeString> AddressExtension(const PltxUnicodeString& url)
{
    uint32_t serviceType = 0;
    PltxUnicodeString server;
    PltxUnicodeString object;
    PltxUnicodeString query;
    unsigned short port = 0;
    // Only the object part counts, so an extension-like text in the query does not supply the
    // extension; an address that does not parse gives no value at all.
    if (!QZR::QZHttpHelper::QZParseURL2(url, serviceType, server, object, query, port))
        return std::nullopt;
    return QZR::QZFile::GetExt(object);
}

std::optional<PltxUnicodeString>
CachedFilePath(const PltxUnicodeString& url, const PltxUnicodeString& extension, bool archive)
{
    const PltxUnicodeString name = CachedFileName(url);
    if (name.IsEmpty())
    {
        QZ_LOG(400, PltxUnicodeString("cannot name the cache file of an address"));
        return std::nullopt;
    }
    // An archive gets a folder named after the hash, with the archive inside it, so its unpacked
    // contents stay together; any other file lies directly in the downloads folder.
    return archive ? BuildCachePath(g_strDownloadsFolder, {name, name + extension})
                   : BuildCachePath(g_strDownloadsFolder, {name + extension});
}

bool IsModelArchive(const PltxUnicodeString& extension)
{
    const PltxUnicodeString zip(u"zip");
    // GetExt keeps the leading dot, hence the comparison with ".zip"; a zip also counts only while
    // zip is one of the model extensions.
    return extension.CompareNoCase(PltxUnicodeString(u".") + zip) == 0 &&
           isOneOf(zip, g_listModelExtensions.Get(), true);
}

void DropFailedModelFolder(const PltxUnicodeString& archive)
{
    // While the archive file exists its folder is left alone; only a folder whose archive is gone
    // is removed.
    if (QZR::QZFile::IsExist(archive))
        return;
    const PltxUnicodeString folder = QZR::QZFile::GetDir(archive);
    // symlink_status does not follow links, so a link in the folder's place is not treated as a
    // directory, and a failing status reads as no directory.
    std::error_code error;
    // Gone already when the cache refused what the archive unpacked.
    if (std::filesystem::is_directory(
            std::filesystem::symlink_status(std::filesystem::u8path(folder.ToStd()), error)))
        QZR::QZFile::RmDirEx(folder);
}

CachedModel UnpackModelArchive(const PltxUnicodeString& archive, const PltxUnicodeString& url)
{
    CacheBudget::Arrival unpacked(QZR::QZFile::GetDir(archive));
    unpacked.SetAddress(url);
    // A failed unpack also deletes the archive, which lets DropFailedModelFolder remove the folder
    // afterwards.
    if (!QZR::QZCompress::MiniUnZip(archive, true))
    {
        QZ_LOG(400, PltxUnicodeString("a model archive does not unpack: ") + archive);
        QZR::QZFile::Delete(archive);
        return {};
    }
    if (!unpacked.Keep())
        return {};
    const PltxUnicodeString model = FindModelFileIn(QZR::QZFile::GetDir(archive));
    if (model.IsEmpty())
    {
        QZ_LOG(400, PltxUnicodeString("a model archive holds no model: ") + archive);
        return {};
    }
    // What came in the archive, and only that, lies in the model's folder and below it.
    return {model, QZR::QZFile::GetDir(model), {}};
}

CachedModel DownloadModelToCache(const std::string& text)
{
    PltxUnicodeString url = StdStringToUnicode(text);
    url.Trim();

    const std::optional<PltxUnicodeString> extension = AddressExtension(url);
    if (!extension)
    {
        QZ_LOG(300, PltxUnicodeString("DownloadToCache: not a web address"));
        return {};
    }
    PltxUnicodeString bare = *extension;
    bare.TrimLeft(u'.');
    if (!isPlainExtension(bare))
    {
        QZ_LOG(300,
               PltxUnicodeString("DownloadToCache: no usable file extension for ") +
                   QZR::QZHttpHelper::LoggableAddress(url));
        return {};
    }

    const bool archive = IsModelArchive(*extension);
    // Only files the plug-in can use are fetched; anything else would just fill the cache.
    if (!archive && !isOneOf(bare, g_listImageExtensions.Get(), true) &&
        !isOneOf(bare, g_listModelExtensions.Get(), true) &&
        bare.CompareNoCase(PltxUnicodeString(u"fpf")) != 0 &&
        bare.CompareNoCase(PltxUnicodeString(u"pef")) != 0)
    {
        QZ_LOG(300, PltxUnicodeString("DownloadToCache: unsupported file type ") + *extension);
        return {};
    }

    const std::optional<PltxUnicodeString> localFile = CachedFilePath(url, *extension, archive);
    if (!localFile)
        return {};
    // Kept from the cache's clearing from now until the caller is done with it.
    auto pin = std::make_shared<const CacheBudget::Pin>(archive ? QZR::QZFile::GetDir(*localFile)
                                                                : *localFile);
    // A model's folder made for this download goes again when the download gives no model.
    bool ownFolder = false;
    // The transfer lands under a temporary name and is renamed when whole, so a file found
    // here is always complete, and its folder is there.
    if (QZR::QZFile::IsExist(*localFile))
    {
        CacheBudget::Touch(*localFile);
    }
    else
    {
        const PltxUnicodeString folder = QZR::QZFile::GetDir(*localFile);
        bool madeFolder = false;
        if (!QZR::QZFile::MkDirEx(folder, &madeFolder))
        {
            QZ_LOG(400, PltxUnicodeString("DownloadToCache: cannot make ") + folder);
            return {};
        }
        // Only an archive's own folder, newly made by this call, may be removed later; the plain
        // downloads folder and a folder another download made stay.
        ownFolder = archive && madeFolder;
        // A failed download is logged by the fetch ("EAg034" with the address).
        if (!ServerAccess::Fetch(url, *localFile))
        {
            if (ownFolder)
                DropFailedModelFolder(*localFile);
            return {};
        }
    }
    // A cached archive is unpacked again on each call, not only after a fresh fetch.
    CachedModel model = archive ? UnpackModelArchive(*localFile, url)
                                : CachedModel{*localFile, PltxUnicodeString(), {}};
    // The pin goes to the caller only with a file; otherwise it is released when this returns.
    if (!model.file.IsEmpty())
        model.pin = std::move(pin);
    else if (ownFolder)
        DropFailedModelFolder(*localFile);
    return model;
}

CachedFile DownloadToCache(const std::string& text)
{
    CachedModel model = DownloadModelToCache(text);
    // The model's folder is dropped; callers of this get only the file and its pin.
    return {model.file, std::move(model.pin)};
}

std::optional<CachedFile> PageFileToRead(const PageOrigin& origin,
                                         const char* call,
                                         const std::string& text,
                                         uint64_t maxBytes)
{
    // The scheme test ignores case. Any other text is a page-relative or local name resolved by
    // BuildPageReadPath, which alone receives maxBytes.
    if (!boost::algorithm::istarts_with(text, "http://") &&
        !boost::algorithm::istarts_with(text, "https://"))
    {
        const std::optional<PltxUnicodeString> local =
            BuildPageReadPath(origin, call, StdStringToUnicode(text), maxBytes);
        if (!local)
            return std::nullopt;
        return CachedFile{*local, {}};
    }
    CachedFile fetched = DownloadToCache(text);
    if (fetched.file.IsEmpty())
        return std::nullopt;
    return fetched;
}
