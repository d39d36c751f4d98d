#include <KoToolkit/QZLogFile.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QZR
{
namespace
{
constexpr size_t kKeptRecords = 4096;
// The mark a cut text ends in, "…[cut N bytes]", takes at most this many bytes.
constexpr size_t kCutMarkBytes = 40;
static_assert(QZLogFile::kMaxCodeBytes > kCutMarkBytes && QZLogFile::kMaxTextBytes > kCutMarkBytes);

// Where the log is, fixed at load so that the signal routine needs no allocation: its folder,
// its name and its previous file's name in that folder, and the two whole paths. No name when
// the log has no place (no home, or a path too long): records are then kept in memory only.
char g_folder[4096];
char g_name[256];
char g_previousName[sizeof g_name + 2];
char g_logPath[sizeof g_folder + sizeof g_name];
char g_previousPath[sizeof g_logPath + 2];
// Whether the log is in its default folder, which is used only while it is the user's own
// folder and no link.
bool g_defaultFolder = false;

// The default log: "Gavrona/Orvalon.log" in the user's state folder ($XDG_STATE_HOME, else
// ".local/state" in the home); empty without a home.
std::string defaultLogPath()
{
    const auto absolute = [](const char* path) { return path && path[0] == '/'; };
    const char* state = std::getenv("XDG_STATE_HOME");
    if (absolute(state))
        return std::string(state) + "/Gavrona/Orvalon.log";
    std::string home;
    if (const char* variable = std::getenv("HOME"); absolute(variable))
    {
        home = variable;
    }
    else
    {
        passwd entry = {};
        passwd* found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
            absolute(found->pw_dir))
            home = found->pw_dir;
    }
    return home.empty() ? std::string() : home + "/.local/state/Gavrona/Orvalon.log";
}

struct LogPathInit
{
    LogPathInit()
    {
        const char* explicitPath = std::getenv("GAVRONA_LOG_FILE");
        const bool byDefault = !(explicitPath && *explicitPath);
        const std::string path = byDefault ? defaultLogPath() : std::string(explicitPath);
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty() || name == "." || name == ".." || folder.size() >= sizeof g_folder ||
            name.size() >= sizeof g_name || path.size() >= sizeof g_logPath)
            return;
        g_defaultFolder = byDefault;
        std::strcpy(g_folder, folder.c_str());
        std::strcpy(g_name, name.c_str());
        std::strcpy(g_previousName, g_name);
        std::strcat(g_previousName, ".1");
        std::strcpy(g_logPath, path.c_str());
        std::strcpy(g_previousPath, g_logPath);
        std::strcat(g_previousPath, ".1");
    }
} g_logPathInit;

// How long a record waits for the log's lock before it is left out: another process may hold
// the lock for as long as it likes (a stopped browser, a reader of the log), and a signal
// routine may have interrupted the very thread that holds it.
constexpr long kLockWaitNanoseconds = 100L * 1000 * 1000;

// Opens the log's folder, through which the log and its previous file are reached by name; -1
// when there is no log, the folder cannot be opened, or it is the default folder and that is a
// link or not the user's own. `status` receives the folder's status. Safe in a signal handler.
int openFolder(struct stat& status)
{
    if (!g_name[0])
    {
        errno = EINVAL;
        return -1;
    }
    const int folder =
        ::open(g_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (g_defaultFolder ? O_NOFOLLOW : 0));
    if (folder < 0)
        return -1;
    if (::fstat(folder, &status) == 0 && (!g_defaultFolder || status.st_uid == ::geteuid()))
        return folder;
    ::close(folder);
    errno = EPERM;
    return -1;
}

// Nanoseconds on the monotonic clock. Safe in a signal handler.
long long monotonicNow()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Takes the write lock of the open file `fd`: a lock of that open file, not of the process, so
// that the records of this process's signal routine and of other processes wait for each other.
// Tries for `kLockWaitNanoseconds` at most. True when it is taken, or when the file system keeps
// no such locks (processes sharing the log then go unguarded). Safe in a signal handler.
bool lockFile(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const long long deadline = monotonicNow() + kLockWaitNanoseconds;
    // Tries close together first, as a lock is mostly held for the few microseconds of a record.
    long interval = 20 * 1000;
    for (;;)
    {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR && errno != EAGAIN && errno != EACCES)
            return true;
        const long long left = deadline - monotonicNow();
        if (left <= 0)
            return false;
        const timespec pause = {0, left < interval ? static_cast<long>(left) : interval};
        ::nanosleep(&pause, nullptr);
        interval = interval * 2 > 1000 * 1000 ? 1000 * 1000 : interval * 2;
    }
}

// Opens the log file to append a line of `lineBytes` bytes and locks it, rolling it over first
// when the line would take it past its size: while it holds the lock, no other process or
// signal routine writes the file or moves it aside, so the line always fits. The log is opened
// only when it is a regular file of the user's own and no link, and moved aside only onto a
// previous file that is missing or a regular file of the user's own; a full log that cannot be
// moved aside is left as it is. Closing the descriptor releases the lock. -1 (and errno) when the
// line cannot be written: ETIMEDOUT when the lock stayed held. Safe in a signal handler: it only
// calls open, openat, fstat, fstatat, fcntl, clock_gettime, nanosleep, renameat and close.
int openForLine(size_t lineBytes)
{
    struct stat status = {};
    const int folder = openFolder(status);
    if (folder < 0)
        return -1;
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = -1;
    int failure = 0;
    // A further turn each time another process rolled the log over meanwhile, or after this one
    // moved it aside.
    for (int turn = 0; turn < 4 && fd < 0 && failure == 0; ++turn)
    {
        const int opened = ::openat(folder, g_name, flags, 0600);
        if (opened < 0)
        {
            failure = errno;
            break;
        }
        struct stat file = {};
        if (::fstat(opened, &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid())
        {
            failure = EPERM;
        }
        else if (!lockFile(opened))
        {
            failure = ETIMEDOUT;
        }
        else if (::fstatat(folder, g_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
                 status.st_ino != file.st_ino || status.st_dev != file.st_dev ||
                 ::fstat(opened, &file) != 0)
        {
            // No longer the log: another process moved it aside before this one had the lock.
        }
        else if (static_cast<unsigned long long>(file.st_size) + lineBytes <=
                 QZLogFile::kMaxFileBytes)
        {
            fd = opened;
            break;
        }
        else if (file.st_size == 0 ||
                 (::fstatat(folder, g_previousName, &status, AT_SYMLINK_NOFOLLOW) == 0
                      ? !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
                      : errno != ENOENT) ||
                 ::renameat(folder, g_name, folder, g_previousName) != 0)
        {
            failure = EEXIST;
        }
        ::close(opened);
    }
    ::close(folder);
    if (fd < 0)
        errno = failure ? failure : EAGAIN;
    return fd;
}

// `text` cut to at most `maxBytes` bytes: a longer one keeps as many whole UTF-8 characters of
// its start as leave room for the mark "…[cut N bytes]", N the bytes left out.
void cut(std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return;
    size_t kept = maxBytes - kCutMarkBytes;
    // Never inside a character: back to the first byte of the one the cut falls in.
    while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80)
        --kept;
    const std::string mark = "\u2026[cut " + std::to_string(text.size() - kept) + " bytes]";
    text.resize(kept);
    text += mark;
}

void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Appends text to a fixed buffer without allocating; used by the signal routine.
size_t append(char* buffer, size_t used, size_t size, const char* text)
{
    while (*text && used + 1 < size)
        buffer[used++] = *text++;
    buffer[used] = '\0';
    return used;
}

size_t appendNumber(char* buffer, size_t used, size_t size, long value)
{
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    unsigned long magnitude =
        negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do
    {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude && n < 22);
    if (negative)
        digits[n++] = '-';
    char text[24];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    return append(buffer, used, size, text);
}

const char* signalName(int signalNumber)
{
    switch (signalNumber)
    {
    case SIGINT:
        return "SIGINT";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGTERM:
        return "SIGTERM";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}
// The text as it stands on its line of the file: each control character written as "\xNN" and
// each Unicode line separator (U+0085, U+2028, U+2029) as "\uNNNN", so that no text a record
// quotes (a name a page, a server or a file gave) starts a line of its own for any reader.
std::string oneLine(const std::string& text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = [&](size_t n)
        { return i + n < text.size() ? static_cast<unsigned char>(text[i + n]) : 0; };
        if (byte == 0xC2 && next(1) == 0x85)
        {
            line += "\\u0085";
            i += 1;
        }
        else if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9))
        {
            line += next(2) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        }
        else if (byte >= 0x20 && byte != 0x7F)
        {
            line += text[i];
        }
        else
        {
            line += "\\x";
            line += kDigits[byte >> 4];
            line += kDigits[byte & 0xF];
        }
    }
    return line;
}

// Only the base name of a source file goes to the log.
std::string baseName(const std::string& file)
{
    const auto slash = file.find_last_of("/\\");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The record's line of the file, its end of line included: time, level, code, text, and the
// source file and line.
std::string fileLine(const QZLogFile::Record& record)
{
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line = std::string(stamp) + " [" + std::to_string(record.level) + "] ";
    if (!record.code.empty())
        line += oneLine(record.code) + " ";
    return line + oneLine(record.text) + " (" + record.file + ":" + std::to_string(record.line) +
           ")\n";
}

// The hold of this thread that takes its records; null while none does.
thread_local QZLogFile::Hold* t_hold = nullptr;
} // namespace

QZLogFile::Hold::Hold() : m_outer(t_hold)
{
    t_hold = this;
}

QZLogFile::Hold::~Hold()
{
    Release();
}

void QZLogFile::Hold::Stop()
{
    if (!m_holding)
        return;
    m_holding = false;
    t_hold = m_outer;
}

void QZLogFile::Hold::Release()
{
    Stop();
    std::vector<Record> held = std::move(m_held);
    m_held.clear();
    const size_t left = m_left;
    m_left = 0;
    for (Record& record : held)
        GetInstance()->write(std::move(record));
    if (left > 0)
        GetInstance()->write(Record{300,
                                    std::string(),
                                    std::to_string(left) + " further records were not kept",
                                    __FILE__,
                                    __LINE__});
}

void QZLogFile::Hold::Drop()
{
    Stop();
    m_held.clear();
    m_left = 0;
}

QZLogFile* QZLogFile::GetInstance(bool)
{
    static QZLogFile* instance = new QZLogFile(); // lives until the process ends
    return instance;
}

void QZLogFile::RecordLog(int level,
                          const PLTX::PltxUnicodeString& code,
                          const PLTX::PltxUnicodeString& text,
                          const char* file,
                          int line)
{
    write(Record{level, code.ToStd(), text.ToStd(), file ? file : "", line});
}

void QZLogFile::RecordLog(
    int level, int code, const PLTX::PltxUnicodeString& text, const char* file, int line)
{
    write(Record{level, std::to_string(code), text.ToStd(), file ? file : "", line});
}

void QZLogFile::RecordLog(int level,
                          const PLTX::PltxUnicodeString& text,
                          const char* file,
                          int line)
{
    write(Record{level, std::string(), text.ToStd(), file ? file : "", line});
}

void QZLogFile::write(Record record)
{
    cut(record.code, kMaxCodeBytes);
    cut(record.text, kMaxTextBytes);
    if (t_hold)
    {
        if (t_hold->m_held.size() < kKeptRecords)
            t_hold->m_held.push_back(std::move(record));
        else
            ++t_hold->m_left;
        return;
    }
    record.file = baseName(record.file);

    std::string line = fileLine(record);

    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_prepared)
    {
        PrepareDump();
        m_prepared = true;
    }
    // The records left out since the last one written are counted on the line before this one.
    if (m_leftOut > 0)
        line = fileLine(Record{300,
                               std::string(),
                               std::to_string(m_leftOut) +
                                   " records before this one were left out: the log stayed "
                                   "locked for longer than " +
                                   std::to_string(kLockWaitNanoseconds / 1000000) + " ms",
                               baseName(__FILE__),
                               __LINE__}) +
               line;
    // Opened for each record, so that a file rolled over or removed meanwhile (by another
    // process sharing it) is never written on.
    int fd = openForLine(line.size());
    if (fd < 0 && errno == ENOENT)
    {
        PrepareDump();
        fd = openForLine(line.size());
    }
    if (fd >= 0)
    {
        writeAll(fd, line.data(), line.size());
        ::close(fd);
        m_leftOut = 0;
    }
    else if (errno == ETIMEDOUT)
    {
        ++m_leftOut;
    }
    if (m_records.size() >= kKeptRecords)
        m_records.erase(m_records.begin(), m_records.begin() + kKeptRecords / 4);
    m_records.push_back(std::move(record));
}

void QZLogFile::Dump(int signalNumber)
{
    char buffer[160];
    size_t used = 0;
    used = append(buffer, used, sizeof buffer, "[500] fatal signal ");
    used = appendNumber(buffer, used, sizeof buffer, signalNumber);
    used = append(buffer, used, sizeof buffer, " (");
    used = append(buffer, used, sizeof buffer, signalName(signalNumber));
    used = append(buffer, used, sizeof buffer, ")\n");
    // A descriptor of its own, as every record has; the lock is only tried for a while, since the
    // interrupted thread may hold it.
    int fd = openForLine(used);
    if (fd >= 0)
    {
        writeAll(fd, buffer, used);
        ::close(fd);
    }
}

void QZLogFile::PrepareDump()
{
    if (!g_name[0])
        return;
    // Each missing folder on the way is made the user's own, readable by the user only.
    const std::string path = g_folder;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos)
            break;
    }
    if (!g_defaultFolder)
        return;
    struct stat status = {};
    const int folder = openFolder(status);
    if (folder >= 0)
    {
        if ((status.st_mode & 077) != 0)
            ::fchmod(folder, 0700);
        ::close(folder);
        return;
    }
    static std::atomic<bool> told{false};
    if (errno != ENOENT && !told.exchange(true))
        std::fprintf(stderr,
                     "The log's folder %s is a link, or no folder of the user's own: records "
                     "are not written to it.\n",
                     g_folder);
}

std::vector<QZLogFile::Record> QZLogFile::GetRecords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

void QZLogFile::ClearRecords()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}

std::string QZLogFile::GetLogFilePath()
{
    return g_logPath;
}

std::string QZLogFile::GetPreviousLogFilePath()
{
    return g_previousPath;
}

} // namespace QZR
