#include <KoToolkit/QZLogFile.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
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

// The paths are fixed at load so that the signal routine needs no allocation.
char g_logPath[4096];
char g_previousPath[4096 + 2];

struct LogPathInit
{
    LogPathInit()
    {
        const char* explicitPath = std::getenv("GAVRONA_LOG_FILE");
        std::string path;
        if (explicitPath && *explicitPath)
        {
            path = explicitPath;
        }
        else
        {
            const char* tmp = std::getenv("TMPDIR");
            path = std::string(tmp && *tmp ? tmp : "/tmp") + "/Gavrona/Orvalon.log";
        }
        std::strncpy(g_logPath, path.c_str(), sizeof g_logPath - 1);
        std::strcpy(g_previousPath, g_logPath);
        std::strcat(g_previousPath, ".1");
    }
} g_logPathInit;

// Opens the log file to append a line of `lineBytes` bytes, first rolling it over to the
// previous file when the line would take it past its size; -1 when it cannot be opened. Safe in
// a signal handler: it only calls open, fstat, stat, rename, close and ftruncate.
int openForLine(size_t lineBytes)
{
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    // A second turn when another process sharing the log rolled it over meanwhile.
    for (int turn = 0; turn < 2; ++turn)
    {
        const int fd = ::open(g_logPath, flags, 0600);
        struct stat opened = {};
        if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_size == 0 ||
            static_cast<unsigned long long>(opened.st_size) + lineBytes <= QZLogFile::kMaxFileBytes)
            return fd;
        struct stat named = {};
        if (::stat(g_logPath, &named) == 0 &&
            (named.st_ino != opened.st_ino || named.st_dev != opened.st_dev))
        {
            ::close(fd);
            continue;
        }
        if (::rename(g_logPath, g_previousPath) == 0)
        {
            ::close(fd);
            return ::open(g_logPath, flags, 0600);
        }
        // A file that cannot be moved aside starts over, so that it stays within its size.
        if (::ftruncate(fd, 0) == 0)
            return fd;
        ::close(fd);
        return -1;
    }
    return ::open(g_logPath, flags, 0600);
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
    // Only the base name of the source file goes to the log.
    const auto slash = record.file.find_last_of("/\\");
    if (slash != std::string::npos)
        record.file.erase(0, slash + 1);

    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line = std::string(stamp) + " [" + std::to_string(record.level) + "] ";
    if (!record.code.empty())
        line += oneLine(record.code) + " ";
    line += oneLine(record.text) + " (" + record.file + ":" + std::to_string(record.line) + ")\n";

    std::lock_guard<std::mutex> lock(m_mutex);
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
    // A descriptor of its own, as every record has.
    int fd = openForLine(used);
    if (fd >= 0)
    {
        writeAll(fd, buffer, used);
        ::close(fd);
    }
}

void QZLogFile::PrepareDump()
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(g_logPath).parent_path(), ec);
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
