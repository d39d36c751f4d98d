#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// True when a plain file (no folder, no link) is at the path, its case resolved as the file
/// functions resolve it; false for anything else and for a path that cannot be examined.
bool IsPlainFile(const PLTX::PltxUnicodeString& path);

/// `path` without its "." steps and doubled "/" ("Cache/./a//b" gives "Cache/a/b"): how every path
/// built below the cache root is written, and so how records show it. ".." steps, a leading "./"
/// and a closing "/" stay.
PLTX::PltxUnicodeString NormalPath(const PLTX::PltxUnicodeString& path);

/// The name of the folder holding a file: the text between the last two "/" of its path; "" for
/// a path without a folder.
PLTX::PltxUnicodeString FolderNameOf(const PLTX::PltxUnicodeString& path);

/// The entries of the folders a walk makes folders in, each parent folder listed once: for a walk
/// that asks of many folders in a few parents whether they are there, one listing in place of a
/// look-up each, and for a folder known missing a plain make. Made for one walk: it knows what
/// the walk made through it, not what others made or removed after a parent was listed.
class FolderListing
{
public:
    enum class Look
    {
        /// Listed as a folder, spelled so.
        There,
        /// Its parent was listed and has no entry equal to it without regard to case.
        Missing,
        /// The listing cannot tell: the parent cannot be listed, has names beyond ASCII (which
        /// may equal others without regard to case), or has an entry of another case or type.
        Unknown,
    };

    /// What the listing tells of `folder` (a path in UTF-8, with or without its closing "/").
    Look Find(std::string_view folder);
    /// Tells the listing that the walk made `folder`.
    void Made(std::string_view folder);

private:
    /// The entries of one listed parent: every name without regard to ASCII case once, spelled
    /// as the first one listed, in one buffer, found through a table that holds each entry's
    /// lowered hash and place. A listing of thousands of entries makes a few allocations, not one
    /// per entry, and a look-up reads one slot and one name.
    struct Parent
    {
        struct Entry
        {
            /// The name's hash without regard to ASCII case.
            uint64_t hash;
            /// Where the name stands in `names`, and its length.
            uint32_t offset;
            uint32_t length : 31;
            uint32_t folder : 1;
        };
        /// The entry equal to `name` without regard to ASCII case; null when there is none.
        Entry* Lookup(std::string_view name, uint64_t hash);
        /// The slot of the entry equal to `name` without regard to ASCII case, else the free
        /// slot where it would go; the table has slots.
        Entry& SlotFor(std::string_view name, uint64_t hash);
        /// Adds an entry of a name no entry equals without regard to ASCII case.
        void Insert(std::string_view name, uint64_t hash, bool folder);
        /// Makes the table of an empty parent whose names were read into `names`, in the order
        /// listed: `read` holds an entry for each.
        void PlaceAll(const std::vector<Entry>& read);
        /// The name of an entry as listed.
        std::string_view NameOf(const Entry& entry) const
        {
            return std::string_view(names).substr(entry.offset, entry.length);
        }

        std::string names;
        /// Open addressing: a slot of length 0 is free (no entry has an empty name); a power of
        /// two long, at most half full.
        std::vector<Entry> slots;
        size_t count = 0;
        /// False when the parent could not be listed whole or has a name beyond ASCII.
        bool plain = true;
    };
    /// The parent of `folder` listed, and the folder's own name (a part of `folder`); null for a
    /// path without a parent or a parent that cannot be listed.
    Parent* ParentOf(std::string_view folder, std::string_view& name);
    /// Adds an entry to a parent's listing unless one of its name in another case is there.
    static void Add(Parent& parent, std::string_view name, bool folder);

    std::unordered_map<std::string, Parent> m_parents;
    /// The parent asked last (with its closing "/"), which a walk asks again and again.
    std::string m_lastPath;
    Parent* m_last = nullptr;
};
