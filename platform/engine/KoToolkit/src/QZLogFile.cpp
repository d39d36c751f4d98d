#include <KoToolkit/QZLogFile.h>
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

// The path is fixed at load so that the signal routine needs no allocation.
char g_logPath[4096];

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
    }
} g_logPathInit;

int openLog()
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(g_logPath).parent_path(), ec);
    return ::open(g_logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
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
// The text as it stands on its line of the file: each control character written as "\xNN",
// so that no text a record quotes (a name a page, a server or a file gave) starts a line of its
// own.
std::string oneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
        {
            line += c;
            continue;
        }
        static const char kDigits[] = "0123456789ABCDEF";
        line += "\\x";
        line += kDigits[byte >> 4];
        line += kDigits[byte & 0xF];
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
    for (Record& record : held)
        GetInstance()->write(std::move(record));
}

void QZLogFile::Hold::Drop()
{
    Stop();
    m_held.clear();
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
    if (t_hold)
    {
        t_hold->m_held.push_back(std::move(record));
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
    if (m_fd < 0)
        m_fd = openLog();
    if (m_fd >= 0)
        writeAll(m_fd, line.data(), line.size());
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
    // A fresh descriptor: the one the log keeps may be in use by the interrupted thread.
    int fd = ::open(g_logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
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

} // namespace QZR
