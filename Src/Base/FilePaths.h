#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <string>
#include <unordered_map>

/// True when a plain file (no folder, no link) is at the path, its case resolved as the file
/// functions resolve it; false for anything else and for a path that cannot be examined.
bool IsPlainFile(const PLTX::PltxUnicodeString& path);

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
    Look Find(const std::string& folder);
    /// Tells the listing that the walk made `folder`.
    void Made(const std::string& folder);

private:
    /// Hashes and compares names without regard to ASCII case.
    struct NoCaseHash
    {
        size_t operator()(const std::string& name) const;
    };
    struct NoCaseEqual
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    struct Parent
    {
        /// Every entry of one name without regard to ASCII case, spelled as the first one listed,
        /// and whether it is a folder.
        std::unordered_map<std::string, bool, NoCaseHash, NoCaseEqual> entries;
        /// False when the parent could not be listed whole or has a name beyond ASCII.
        bool plain = true;
    };
    /// The parent of `folder` listed, and the folder's own name; null for a path without a
    /// parent or a parent that cannot be listed.
    Parent* ParentOf(const std::string& folder, std::string& name);
    /// Adds an entry to a parent's listing.
    static void Add(Parent& parent, std::string name, bool folder);

    std::unordered_map<std::string, Parent> m_parents;
    /// The parent asked last (with its closing "/"), which a walk asks again and again.
    std::string m_lastPath;
    Parent* m_last = nullptr;
};
