#pragma once

#include <assimp/IOSystem.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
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

/// The only way the model importer reaches files: the model file itself, served from what was
/// opened of it, and regular files inside the folder of its companion files when it has one,
/// never reached through a symbolic link, an absolute name, an address ("file:" or any other
/// scheme, a drive letter) or a ".." step. A model without a companion folder reads no other
/// file. A name it may not read is answered as a missing file, so that the import goes on
/// without it where it can. Each file refused or missing that the importer opens has one log
/// record, however often it is asked for (its probes under other paths are not reported), and
/// the first refusal is remembered for an import that cannot do without the file.
class ModelFolderIOSystem : public Assimp::IOSystem
{
public:
    /// Companion files are read from `folder` and the folders below it; `folder` itself is taken
    /// as given. An empty folder: the model has no companion files.
    explicit ModelFolderIOSystem(std::filesystem::path folder);

    /// Opens the model file itself to be held: a regular file, not a link; null when it is
    /// neither or cannot be opened.
    static std::shared_ptr<HeldFile> OpenModel(const std::filesystem::path& file);

    bool Exists(const char* file) const override;
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;
    void Close(Assimp::IOStream* stream) override;

    /// The steps below the folder for a name the importer asks for (relative to the folder, or
    /// a path that starts with it); empty when the name leaves the folder, is an address or
    /// the model has no companion folder.
    std::optional<std::vector<std::string>> StepsOf(const std::string& name) const;
    /// Checks a name the model gives for a file beside it (a picture): true when it may be read
    /// or names nothing in the folder (then logged as missing); false when it may not be read
    /// (logged, and remembered). An embedded picture ("*0") or a "data:" address is always
    /// fine.
    bool CheckNamedFile(const std::string& name);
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
    // the folder that names nothing. With `report`, a name refused or missing is logged.
    int openChecked(const std::string& name, bool* missing, bool report) const;
    // Remembers the first refusal, and logs it with `report`.
    void refuse(const std::string& name, const char* why, bool report) const;
    // Whether a name is to be logged: once for each file, the last step of the name standing
    // for it however it is reached.
    bool firstReportOf(const std::string& name) const;

    std::string m_servedName;
    std::shared_ptr<const HeldFile> m_served;
    std::filesystem::path m_folder;
    std::string m_folderText;
    // Exists, which the importer calls as a const member, refuses names too.
    mutable std::string m_refusal;
    mutable std::set<std::string> m_reported;
};

} // namespace QZR
