/*
 * Answers path questions for the engine: whether a path names a regular file, the path without
 * doubled separators or "." steps, and the last folder name in a path. FolderListing reads each
 * parent folder once into an open-addressing table keyed by a 64-bit FNV-1a hash that ignores
 * ASCII case. Find can then tell whether a folder is there, surely missing or unknown, and Made
 * records folders made later. The last parent looked up is remembered, so lookups under one parent
 * skip the map.
 */
#include "Base/FilePaths.h"

#include <KoStream/QZFile.h>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <system_error>

using PLTX::PltxUnicodeString;
using QZR::QZFile;

// The path's own status is read, not a link's target: a link, even to a regular file, gives false,
// and so does a path that cannot be read.
bool IsPlainFile(const PltxUnicodeString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(
        std::filesystem::u8path(QZFile::GetActualPath(path).ToStd()), error));
}

PltxUnicodeString NormalPath(const PltxUnicodeString& path)
{
    const std::u16string& text = path.str();
    // A "." step is a '.' right after a separator that ends the text or comes before another '/';
    // "..", "a." and a leading "./" are never dropped.
    const auto isDotStep = [&text](size_t at, bool afterSeparator) {
        return afterSeparator && text[at] == u'.' &&
               (at + 1 == text.size() || text[at + 1] == u'/');
    };
    // Most paths have nothing to leave out: they are given back as they are.
    bool plain = true;
    // This quick scan looks only for "//" or a "." step after a separator, so a path with neither
    // comes back unchanged and nothing is copied.
    for (size_t at = 1; plain && at < text.size(); ++at)
        plain = !(text[at - 1] == u'/' && (text[at] == u'/' || isDotStep(at, true)));
    if (plain)
        return path;
    std::u16string normal;
    normal.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at)
    {
        // Whether a character follows a separator is judged from what has been kept so far, so
        // "a//b/./c" becomes "a/b/c" and "a/./." becomes "a/".
        const bool afterSeparator = !normal.empty() && normal.back() == u'/';
        if ((text[at] == u'/' && afterSeparator) || isDotStep(at, afterSeparator))
            continue;
        normal.push_back(text[at]);
    }
    return PltxUnicodeString(std::move(normal));
}

PltxUnicodeString FolderNameOf(const PltxUnicodeString& path)
{
    PltxUnicodeString folder = QZFile::GetDir(path);
    if (folder.IsEmpty())
        return folder;
    // The last character of the folder part is dropped and the text after the last remaining '/'
    // is kept; a folder part of "/a/b/" gives "b".
    folder = folder.Left(folder.GetLength() - 1);
    return folder.Mid(folder.ReverseFind(u'/') + 1);
}

namespace
{
bool isAscii(std::string_view text)
{
    return std::all_of(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// FNV-1a over the lowered letters: equal for names equal without regard to ASCII case.
uint64_t noCaseHash(std::string_view name)
{
    uint64_t hash = 14695981039346656037ULL;
    // Only A–Z are lowered, so names that differ in the case of non-ASCII letters hash and compare
    // as different; the "plain" flags track this.
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ULL;
    return hash;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(),
                      a.end(),
                      b.begin(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// Slots of a parent's table before its first entry.
constexpr size_t kFirstSlots = 64;
} // namespace

// Linear probing over a power-of-two table that is kept at most half full, so the loop always
// ends. It returns either the entry whose name matches without regard to ASCII case or the first
// empty slot (length 0). The table must not be empty.
FolderListing::Parent::Entry& FolderListing::Parent::SlotFor(std::string_view name, uint64_t hash)
{
    const size_t mask = slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask)
    {
        Entry& entry = slots[at];
        if (entry.length == 0 || (entry.hash == hash && equalNoCase(NameOf(entry), name)))
            return entry;
    }
}

FolderListing::Parent::Entry* FolderListing::Parent::Lookup(std::string_view name, uint64_t hash)
{
    if (slots.empty())
        return nullptr;
    Entry& entry = SlotFor(name, hash);
    return entry.length == 0 ? nullptr : &entry;
}

void FolderListing::Parent::Insert(std::string_view name, uint64_t hash, bool folder)
{
    // The first free slot from the hash's own.
    const auto freeSlot = [this](uint64_t of) -> Entry&
    {
        const size_t mask = slots.size() - 1;
        size_t at = of & mask;
        while (slots[at].length != 0)
            at = (at + 1) & mask;
        return slots[at];
    };
    // The table grows before it would be more than half full: 32 entries in 64 slots grows to 128.
    // An empty table gets 64 slots. Entries keep their offsets into names, which is only ever
    // appended to.
    if ((count + 1) * 2 > slots.size())
    {
        // Twice as many slots, the entries placed again by the hashes they keep.
        std::vector<Entry> old(std::max(kFirstSlots, slots.size() * 2), Entry{0, 0, 0, 0});
        old.swap(slots);
        for (const Entry& entry : old)
        {
            if (entry.length != 0)
                freeSlot(entry.hash) = entry;
        }
    }
    freeSlot(hash) = Entry{hash,
                           static_cast<uint32_t>(names.size()),
                           static_cast<uint32_t>(name.size()),
                           folder ? 1u : 0u};
    names.append(name);
    ++count;
}

void FolderListing::Parent::PlaceAll(const std::vector<Entry>& read)
{
    // The size is the smallest power of two that is at least 64 and at least twice the number
    // read: 100 names give 256 slots.
    size_t size = kFirstSlots;
    while (size < read.size() * 2)
        size *= 2;
    slots.assign(size, Entry{0, 0, 0, 0});
    for (const Entry& entry : read)
    {
        const std::string_view name = NameOf(entry);
        plain = plain && isAscii(name);
        // The first entry listed of a name keeps it.
        Entry& slot = SlotFor(name, entry.hash);
        if (slot.length == 0)
        {
            slot = entry;
            ++count;
        }
    }
}

FolderListing::Parent* FolderListing::ParentOf(std::string_view folder, std::string_view& name)
{
    // Trailing separators are skipped, so "/x/y/" gives the name "y" under the parent "/x/". A
    // path with no separator, or with nothing but separators, has no parent.
    const size_t end = folder.find_last_not_of('/');
    const size_t slash = end == std::string_view::npos ? end : folder.rfind('/', end);
    if (slash == std::string_view::npos)
        return nullptr;
    name = folder.substr(slash + 1, end - slash);
    if (m_last && folder.substr(0, slash + 1) == m_lastPath)
        return m_last;
    std::string parent(folder.substr(0, slash + 1));
    auto it = m_parents.find(parent);
    if (it == m_parents.end())
    {
        DIR* dir = ::opendir(parent.c_str());
        // Not kept: a parent that cannot be listed yet may be made by the walk.
        if (!dir)
            return nullptr;
        // The names are read whole first, so that the table is made once at its size and each
        // name placed with one search.
        Parent listed;
        std::vector<Parent::Entry> read;
        // errno is cleared so that a readdir failure can be told apart from the end of the
        // listing. A listing cut short is marked not plain, so Find never reports Missing from it.
        errno = 0;
        while (const dirent* entry = ::readdir(dir))
        {
            const char* entryName = entry->d_name;
            if (entryName[0] == '.' &&
                (entryName[1] == '\0' || (entryName[1] == '.' && entryName[2] == '\0')))
                continue;
            const std::string_view text(entryName);
            read.push_back(Parent::Entry{noCaseHash(text),
                                         static_cast<uint32_t>(listed.names.size()),
                                         static_cast<uint32_t>(text.size()),
                                         entry->d_type == DT_DIR ? 1u : 0u});
            listed.names.append(text);
        }
        if (errno != 0)
            listed.plain = false;
        listed.PlaceAll(read);
        ::closedir(dir);
        it = m_parents.emplace(parent, std::move(listed)).first;
    }
    m_lastPath = std::move(parent);
    m_last = &it->second;
    return m_last;
}

void FolderListing::Add(Parent& parent, std::string_view name, bool folder)
{
    parent.plain = parent.plain && isAscii(name);
    const uint64_t hash = noCaseHash(name);
    // The first entry listed of a name keeps it.
    if (!parent.Lookup(name, hash))
        parent.Insert(name, hash, folder);
}

FolderListing::Look FolderListing::Find(std::string_view folder)
{
    std::string_view name;
    Parent* parent = ParentOf(folder, name);
    // Missing is trusted only when the whole listing and the name are ASCII, because only ASCII
    // case is folded. There needs a folder entry with the exact spelling: when the listing holds a
    // folder "Data", "Data" gives There and "data" gives Unknown.
    if (!parent || name.empty() || name == "." || name == "..")
        return Look::Unknown;
    const Parent::Entry* entry = parent->Lookup(name, noCaseHash(name));
    if (!entry)
        return parent->plain && isAscii(name) ? Look::Missing : Look::Unknown;
    // A folder spelled so is there, whatever else of another case is there too.
    if (entry->folder && parent->NameOf(*entry) == name)
        return Look::There;
    return Look::Unknown;
}

void FolderListing::Made(std::string_view folder)
{
    std::string_view name;
    // When the parent cannot be listed, nothing is recorded. When an entry of another case already
    // has this name, it is left as it is. An entry with the same spelling is marked as a folder.
    if (Parent* parent = ParentOf(folder, name); parent && !name.empty())
    {
        Parent::Entry* entry = parent->Lookup(name, noCaseHash(name));
        if (!entry)
            Add(*parent, name, true);
        else if (parent->NameOf(*entry) == name)
            entry->folder = 1;
    }
}
