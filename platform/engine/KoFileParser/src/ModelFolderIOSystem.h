#pragma once

#include <assimp/IOSystem.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QZR
{
/// The bytes of a whole file.
struct FileBytes
{
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

/// The only way the model importer reaches files: it opens regular files inside the folder the
/// model came in, and nothing reached through a symbolic link, an absolute name, an address
/// ("file:" or any other scheme, a drive letter) or a ".." step. A name the folder refuses is
/// remembered with the reason, so that the read can fail as a whole.
class ModelFolderIOSystem : public Assimp::IOSystem
{
public:
    /// Files are read from `folder` and the folders below it; `folder` itself is taken as given.
    explicit ModelFolderIOSystem(std::filesystem::path folder);

    bool Exists(const char* file) const override;
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;
    void Close(Assimp::IOStream* stream) override;

    /// The steps below the folder for a name the importer asks for (relative to the folder, or
    /// a path that starts with it); empty when the name leaves the folder or is an address.
    std::optional<std::vector<std::string>> StepsOf(const std::string& name) const;
    /// Checks a name the model gives for a file beside it (a texture): true when it stays in the
    /// folder and, where that file exists, is reached without a link; an embedded picture
    /// ("*0") or a "data:" address is always fine. A refusal is remembered.
    bool CheckNamedFile(const std::string& name);
    /// Opens `file` (as Open does) and reads it whole; empty when it is refused or unreadable.
    std::optional<FileBytes> ReadWhole(const std::string& file);
    /// The size in bytes of the file `name` names (as Open reaches it); empty when it is
    /// refused or missing.
    std::optional<uint64_t> SizeOf(const std::string& name);

    /// Why the first refused name was refused ("" when none was).
    const std::string& Refusal() const { return m_refusal; }

private:
    // A descriptor of the regular file at `steps` below the folder, reached without links; -1
    // when there is none.
    int openSteps(const std::vector<std::string>& steps, bool* missing) const;
    // openSteps for a name the importer or the model gives; a name that leaves the folder, a
    // link or something other than a regular file is refused. `missing` tells a name inside
    // the folder that names nothing.
    int openChecked(const std::string& name, bool* missing) const;
    void refuse(const std::string& name, const char* why) const;

    std::filesystem::path m_folder;
    std::string m_folderText;
    // Exists, which the importer calls as a const member, refuses names too.
    mutable std::string m_refusal;
};

} // namespace QZR
