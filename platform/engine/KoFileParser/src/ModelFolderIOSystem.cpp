/*
 * Serves an importer's file requests from one model folder, opening each named file step by step
 * below that folder without following any link, and refusing names that lead out of it. StepsOf
 * splits a name into plain steps, openSteps walks them with openat from a fresh descriptor of the
 * folder, and openChecked joins the two, keeping the first refusal and logging each file once by
 * its last step. A file registered through Serve is handed out from its HeldFile instead of being
 * opened again. HeldFile keeps the bytes read by ReadHead in memory in front of pread reads of its
 * descriptor. Exists looks quietly, while Open, CheckNamedFile and SizeOf report what they refuse.
 */
#include "ModelFolderIOSystem.h"

#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <assimp/IOStream.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace QZR
{
namespace
{
// A file opened by the folder, read through its descriptor.
class FolderFileStream : public Assimp::IOStream
{
public:
    // Takes the FILE over; the destructor closes it.
    explicit FolderFileStream(FILE* file) : m_file(file) {}
    ~FolderFileStream() override { std::fclose(m_file); }

    size_t Read(void* buffer, size_t size, size_t count) override
    {
        // A zero size or count reads nothing and returns 0 elements.
        return size && count ? std::fread(buffer, size, count, m_file) : 0;
    }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    aiReturn Seek(size_t offset, aiOrigin origin) override
    {
        // Any origin other than SET or CUR is taken as counting from the end.
        const int whence = origin == aiOrigin_SET   ? SEEK_SET
                           : origin == aiOrigin_CUR ? SEEK_CUR
                                                    : SEEK_END;
        return ::fseeko(m_file, static_cast<off_t>(offset), whence) == 0 ? aiReturn_SUCCESS
                                                                         : aiReturn_FAILURE;
    }
    size_t Tell() const override
    {
        const off_t at = ::ftello(m_file);
        // A failing ftello (-1) reads as position 0.
        return at < 0 ? 0 : static_cast<size_t>(at);
    }
    size_t FileSize() const override
    {
        struct stat info
        {
        };
        // The size comes from fstat of the descriptor underneath, and is 0 when fstat fails.
        return ::fstat(::fileno(m_file), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
    }
    void Flush() override {}

private:
    FILE* m_file;
};

// A held file read from its start, through the importer's stream.
class HeldFileStream : public Assimp::IOStream
{
public:
    explicit HeldFileStream(std::shared_ptr<const HeldFile> file) : m_file(std::move(file)) {}

    size_t Read(void* buffer, size_t size, size_t count) override
    {
        if (size == 0 || count == 0 || m_at >= m_file->Size())
            return 0;
        // Whole elements only, as far as the file goes.
        const uint64_t left = m_file->Size() - m_at;
        // Dividing before comparing keeps size * count from overflowing. Example: size 4, count
        // 10, 22 bytes left gives left / size = 5, so 20 bytes are read and 2 are left.
        const size_t wanted = count <= left / size ? size * count : left / size * size;
        const size_t got = m_file->ReadAt(m_at, static_cast<char*>(buffer), wanted);
        m_at += got;
        // A short ReadAt counts only the whole elements it got.
        return got / size;
    }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    aiReturn Seek(size_t offset, aiOrigin origin) override
    {
        // As the importer's own memory stream seeks: from the end counts back.
        const uint64_t size = m_file->Size();
        // Example: for a 100-byte file, END with offset 30 lands at 70, and offset 120 fails. From
        // CUR, the offset may go only up to the end.
        const uint64_t room = origin == aiOrigin_CUR ? size - m_at : size;
        if (offset > room)
            return aiReturn_FAILURE;
        m_at = origin == aiOrigin_SET   ? offset
               : origin == aiOrigin_CUR ? m_at + offset
                                        : size - offset;
        return aiReturn_SUCCESS;
    }
    size_t Tell() const override { return static_cast<size_t>(m_at); }
    size_t FileSize() const override { return static_cast<size_t>(m_file->Size()); }
    void Flush() override {}

private:
    std::shared_ptr<const HeldFile> m_file;
    uint64_t m_at = 0;
};

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A step that names something other than a file or folder below: "..", an address or drive
// letter (":"), control characters.
bool isPlainStep(const std::string& step)
{
    if (step == "..")
        return false;
    for (const char c : step)
    {
        // Colons and bytes below 0x20 refuse the step.
        if (c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::char_traits<char>::length(prefix);
    // Compared without case, and only when the text is at least as long as the prefix.
    return text.size() >= length && ::strncasecmp(text.c_str(), prefix, length) == 0;
}

// Owns one descriptor and closes it when destroyed; release hands it out and leaves -1.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        // Swapping hands the old descriptor to `other`, which closes it when it is destroyed.
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};
} // namespace

ModelFolderIOSystem::ModelFolderIOSystem(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_folderText(m_folder.string())
{
    // Trailing separators are dropped so that StepsOf can match the folder as a prefix; a lone "/"
    // is kept.
    while (m_folderText.size() > 1 && isSeparator(m_folderText.back()))
        m_folderText.pop_back();
}

std::shared_ptr<HeldFile> ModelFolderIOSystem::OpenModel(const std::filesystem::path& file)
{
    // O_NOFOLLOW refuses a link as the file itself, and O_NONBLOCK keeps open from waiting on a
    // FIFO, which S_ISREG then turns away.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info
    {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return nullptr;
    // HeldFile now owns the descriptor and closes it.
    return std::make_shared<HeldFile>(fd.release(), static_cast<uint64_t>(info.st_size));
}

std::optional<std::vector<std::string>> ModelFolderIOSystem::StepsOf(const std::string& name) const
{
    if (m_folderText.empty())
        return std::nullopt;
    std::string rest = name;
    // A name starting with the folder text and a separator is cut to the part inside the folder;
    // any other name is read as relative. Example: folder "/m" and name "/m/tex/a.png" give steps
    // "tex", "a.png", while "/etc/x" begins with an empty step and is refused.
    if (name.size() > m_folderText.size() &&
        name.compare(0, m_folderText.size(), m_folderText) == 0 &&
        isSeparator(name[m_folderText.size()]))
        rest = name.substr(m_folderText.size() + 1);
    std::vector<std::string> steps;
    std::string step;
    // An empty step is a name that started again from the root ("folder//etc").
    for (size_t i = 0; i <= rest.size(); ++i)
    {
        // The loop runs to i == rest.size() so that the last step is closed too.
        if (i < rest.size() && !isSeparator(rest[i]))
        {
            step += rest[i];
            continue;
        }
        // An empty step comes from a leading, doubled or trailing separator.
        if (step.empty() || !isPlainStep(step))
            return std::nullopt;
        // "a/./b" gives the steps "a" and "b".
        if (step != ".")
            steps.push_back(step);
        step.clear();
    }
    // A name made only of "." steps would name the folder itself.
    if (steps.empty())
        return std::nullopt;
    return steps;
}

int ModelFolderIOSystem::openSteps(const std::vector<std::string>& steps, bool* missing) const
{
    *missing = false;
    Descriptor folder(::open(m_folderText.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
    {
        *missing = errno == ENOENT;
        return -1;
    }
    for (size_t i = 0; i < steps.size(); ++i)
    {
        struct stat info
        {
        };
        // AT_SYMLINK_NOFOLLOW looks at the entry itself, so a link fails the type test below.
        if (::fstatat(folder.get(), steps[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        {
            *missing = errno == ENOENT;
            return -1;
        }
        const bool last = i + 1 == steps.size();
        // Every step but the last must be a folder, and the last a regular file.
        if (last ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode))
            return -1;
        // No link can take the place of the step between the look and the open.
        const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
        Descriptor next(::openat(folder.get(), steps[i].c_str(), flags));
        // The type is checked again on what was opened, since the entry can change after fstatat.
        if (next.get() < 0 || ::fstat(next.get(), &info) != 0 ||
            (last ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode)))
            return -1;
        // The folder descriptor being left is closed when `next` goes out of scope.
        folder = std::move(next);
    }
    // The caller owns the returned descriptor.
    return folder.release();
}

void ModelFolderIOSystem::refuse(const std::string& name, const char* why, bool report) const
{
    // Only the first refusal is kept.
    if (m_refusal.empty())
        m_refusal = "\"" + name + "\": " + why;
    if (report && firstReportOf(name))
        QZ_LOG(400,
               PLTX::PltxUnicodeString(("a model file names a file it may not read, taken as "
                                        "missing, \"" +
                                        name + "\": " + why)
                                           .c_str()));
}

bool ModelFolderIOSystem::firstReportOf(const std::string& name) const
{
    // Keyed by the last step only: "a/x.png" and "b/x.png" are reported once between them.
    const size_t slash = name.find_last_of("/\\");
    return m_reported.insert(slash == std::string::npos ? name : name.substr(slash + 1)).second;
}

bool ModelFolderIOSystem::Exists(const char* file) const
{
    // The served name must match the given text exactly.
    if (m_served && file && m_servedName == file)
        return true;
    // The importer looks for a file it misses under many other paths before it gives up: only
    // its reads are reported.
    bool missing = false;
    const int fd = file ? openChecked(file, &missing, false) : -1;
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

Assimp::IOStream* ModelFolderIOSystem::Open(const char* file, const char* mode)
{
    // Nothing is written.
    if (!file || !mode || std::string(mode).find_first_of("wa+") != std::string::npos)
        return nullptr;
    if (m_served && m_servedName == file)
        return new HeldFileStream(m_served);
    bool missing = false;
    const int fd = openChecked(file, &missing, true);
    if (fd < 0)
        return nullptr;
    // On success the FILE owns fd; on failure it is closed here.
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream)
    {
        ::close(fd);
        return nullptr;
    }
    return new FolderFileStream(stream);
}

void ModelFolderIOSystem::Close(Assimp::IOStream* stream)
{
    // Every stream Open returns was made with new.
    delete stream;
}

int ModelFolderIOSystem::openChecked(const std::string& name, bool* missing, bool report) const
{
    *missing = false;
    if (m_folderText.empty())
    {
        refuse(name, "the model came as one file and reads no other", report);
        return -1;
    }
    const std::optional<std::vector<std::string>> steps = StepsOf(name);
    if (!steps)
    {
        refuse(name, "it is not a name inside the model's folder", report);
        return -1;
    }
    const int fd = openSteps(*steps, missing);
    if (fd >= 0)
        return fd;
    // A missing file is no refusal: it is only logged, at 300, once per name.
    if (!*missing)
        refuse(name, "it is reached through a link or is no regular file", report);
    else if (report && firstReportOf(name))
        QZ_LOG(300,
               PLTX::PltxUnicodeString(
                   ("a model file names a file that is missing, \"" + name + "\"").c_str()));
    return -1;
}

bool ModelFolderIOSystem::CheckNamedFile(const std::string& name)
{
    // Empty names, names starting with '*' and "data:" names pass without a look at the folder.
    if (name.empty() || name[0] == '*' || startsWithNoCase(name, "data:"))
        return true;
    bool missing = false;
    const int fd = openChecked(name, &missing, true);
    if (fd >= 0)
        ::close(fd);
    // A missing file passes; only a refused name fails.
    return fd >= 0 || missing;
}

std::optional<uint64_t> ModelFolderIOSystem::SizeOf(const std::string& name)
{
    bool missing = false;
    Descriptor fd(openChecked(name, &missing, true));
    struct stat info
    {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
        return std::nullopt;
    // The size at open time; refused or missing files give nullopt.
    return static_cast<uint64_t>(info.st_size);
}

void ModelFolderIOSystem::Serve(std::string name, std::shared_ptr<const HeldFile> file)
{
    // Replaces any file served before.
    m_servedName = std::move(name);
    m_served = std::move(file);
}

HeldFile::HeldFile(int fd, uint64_t size) : m_fd(fd), m_size(size) {}

HeldFile::~HeldFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool HeldFile::ReadHead(uint64_t bytes)
{
    // The head is never longer than the file.
    const size_t wanted = static_cast<size_t>(std::min(bytes, m_size));
    // Bytes already held are not read again; growing the head copies them over.
    if (wanted <= m_headSize)
        return true;
    std::unique_ptr<char[]> head(new char[wanted]);
    if (m_headSize > 0)
        std::memcpy(head.get(), m_head.get(), m_headSize);
    // m_headSize is still the old size, so ReadAt takes these bytes from the descriptor. A short
    // read leaves the old head as it was and returns false.
    if (ReadAt(m_headSize, head.get() + m_headSize, wanted - m_headSize) != wanted - m_headSize)
        return false;
    m_head = std::move(head);
    m_headSize = wanted;
    return true;
}

size_t HeldFile::ReadAt(uint64_t at, char* into, size_t bytes) const
{
    // A read at or past the end gives 0.
    if (at >= m_size)
        return 0;
    bytes = static_cast<size_t>(std::min<uint64_t>(bytes, m_size - at));
    size_t done = 0;
    // Bytes inside the head come from memory. The rest is read with pread at absolute offsets,
    // which move no shared file position.
    if (at < m_headSize)
    {
        done = std::min(bytes, static_cast<size_t>(m_headSize - at));
        std::memcpy(into, m_head.get() + at, done);
    }
    while (done < bytes)
    {
        const ssize_t got = ::pread(m_fd, into + done, bytes - done, static_cast<off_t>(at + done));
        // An interrupted pread is retried; an error or the end stops the loop, and the count so
        // far is returned.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

} // namespace QZR
