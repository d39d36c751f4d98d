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
/// A file opened once: its size when it was opened and as many of its first bytes as were
/// asked for, held in memory; the bytes after those are read through the same descriptor when
/// asked for, never past that size.
class HeldFile
{
public:
    /// Takes over the descriptor `fd` of a file of `size` bytes.
    HeldFile(int fd, uint64_t size);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    /// Holds the first `bytes` bytes (at most the size) in memory, those held already kept;
    /// false when they cannot all be read.
    bool ReadHead(uint64_t bytes);
    const char* Head() const { return m_head.get(); }
    std::size_t HeadSize() const { return m_headSize; }
    uint64_t Size() const { return m_size; }
    /// Copies up to `bytes` bytes from offset `at` on into `into`, the held ones from memory;
    /// the count copied, fewer only at the size or where the file has since become shorter.
    std::size_t ReadAt(uint64_t at, char* into, std::size_t bytes) const;

private:
    int m_fd;
    uint64_t m_size;
    // Not cleared first: every byte of the head is read before it is used.
    std::unique_ptr<char[]> m_head;
    std::size_t m_headSize = 0;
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
    /// Opens `file` (as Open does) to be held; null when it is refused or cannot be opened.
    std::shared_ptr<HeldFile> OpenHeld(const std::string& file);
    /// From now on Exists and Open answer for `name` with `file`, whatever the folder holds:
    /// the name the importer is given for the model itself.
    void Serve(std::string name, std::shared_ptr<const HeldFile> file);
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

    std::string m_servedName;
    std::shared_ptr<const HeldFile> m_served;
    std::filesystem::path m_folder;
    std::string m_folderText;
    // Exists, which the importer calls as a const member, refuses names too.
    mutable std::string m_refusal;
};

} // namespace QZR
