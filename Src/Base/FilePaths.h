#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <string>
#include <unordered_map>
#include <unordered_set>

/// True when a plain file (no folder, no link) is at the path, its case resolved as the file
/// functions resolve it; false for anything else and for a path that cannot be examined.
bool IsPlainFile(const PLTX::PltxUnicodeString& path);

/// The name of the folder holding a file: the text between the last two "/" of its path; "" for
/// a path without a folder.
PLTX::PltxUnicodeString FolderNameOf(const PLTX::PltxUnicodeString& path);

/// The sub-folders of the folders a walk asks about, each parent folder listed once: for a walk
/// that asks of many folders in a few parents whether they are there, one listing in place of a
/// look-up each. Made for one walk: what is made or removed after a parent was listed is not
/// seen.
class FolderListing
{
public:
    /// True when `folder` (a path in UTF-8, with or without its closing "/") is listed as a
    /// folder in its parent; false when it is not, or when the listing cannot tell (the parent
    /// cannot be listed, the entry is a link or of a type the listing does not give).
    bool HasFolder(const std::string& folder);

private:
    /// The sub-folder names of each parent folder listed so far (with its closing "/").
    std::unordered_map<std::string, std::unordered_set<std::string>> m_parents;
};
