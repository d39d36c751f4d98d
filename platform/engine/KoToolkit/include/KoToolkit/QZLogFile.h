#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace QZR
{
/// The engine's process-wide log.
///
/// Records go to a text file, one line each: time, level, code, text, source file and line.
/// The file is `$GAVRONA_LOG_FILE` when that is set, else "Gavrona/Orvalon.log" in the user's
/// state folder (`$XDG_STATE_HOME`, else ".local/state" in the home); the path is fixed when the
/// library loads. The default folder is made readable by the user only and is written only while
/// it is the user's own and no link. The last records are also kept in memory for inspection.
/// Levels: 300 warning, 400 error, 500 fatal.
///
/// The log bounds itself, whatever a record quotes:
/// - a record's text is at most `kMaxTextBytes` (4096) bytes of UTF-8 and its code at most
///   `kMaxCodeBytes` (64): a longer one keeps the whole characters of its start that leave room
///   for the mark "…[cut N bytes]" (N the bytes left out), in the file and in memory alike;
/// - a record is one line for every reader: a control character of the code or the text is
///   written as "\xNN", and the line separators U+0085, U+2028 and U+2029 as "\u0085",
///   "\u2028" and "\u2029";
/// - a record that would take the file past `kMaxFileBytes` (1 MiB) first rolls it over: the
///   file becomes the previous file, its path with ".1" appended (replacing the one there), and
///   a new file starts. Processes sharing the log write and roll it over one at a time, under a
///   lock of the log file, so the two files never hold more than 2 MiB together.
///
/// A record waits for that lock a tenth of a second at most: one the lock stays held for longer
/// (by another process, a reader of the log) is left out of the file, and the next record
/// written says how many were.
///
/// The log follows no link and never empties a file: the log file is written only when it is a
/// regular file of the user's own, and moved aside only onto a previous file that is missing or
/// a regular file of the user's own. A full log that cannot be moved aside is left as it is, and
/// records are not written to the file until it can be.
class QZLogFile
{
public:
    /// One record as kept in memory.
    struct Record
    {
        int level = 0;
        std::string code; ///< message code ("EAg034"), integer code as text, or empty
        std::string text; ///< the message text, UTF-8
        std::string file;
        int line = 0;
    };

    /// Bytes a record's text keeps at most, its cut mark included.
    static constexpr size_t kMaxTextBytes = 4096;
    /// Bytes a record's code keeps at most, its cut mark included.
    static constexpr size_t kMaxCodeBytes = 64;
    /// Bytes the log file holds at most before it rolls over to the previous file.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    /// The one log of the process; the flag is accepted for the engine's signature and ignored.
    static QZLogFile* GetInstance(bool create = false);

    /// A record with a message code (such as "EAg034").
    void RecordLog(int level,
                   const PLTX::PltxUnicodeString& code,
                   const PLTX::PltxUnicodeString& text,
                   const char* file,
                   int line);
    /// A record with an integer code (such as -100).
    void
    RecordLog(int level, int code, const PLTX::PltxUnicodeString& text, const char* file, int line);
    /// A record of plain text.
    void RecordLog(int level, const PLTX::PltxUnicodeString& text, const char* file, int line);

    /// Writes a record for a fatal signal. Safe to call from a signal handler: it only formats
    /// into a fixed buffer and calls the system's file, clock and lock calls. When the log stays
    /// locked for a tenth of a second (the interrupted thread may hold it), the record is left
    /// out, as any record is.
    static void Dump(int signalNumber);

    /// Makes the folder of the log file (each missing folder readable by the user only), so that
    /// `Dump` can write even before the first record; the default folder, when it is the user's
    /// own but open to others, is made the user's only. Call it outside signal handlers (the
    /// signal hook calls it when it is installed).
    static void PrepareDump();

    /// Copies of the records kept in memory, oldest first (at most the last 4096).
    std::vector<Record> GetRecords() const;
    /// Forgets the records kept in memory (the file keeps them).
    void ClearRecords();
    /// Path of the log file; empty when the log has no file (no home, or a path too long).
    static std::string GetLogFilePath();
    /// Path of the previous log file, the one the log file rolls over to; empty likewise.
    static std::string GetPreviousLogFilePath();

    /// Holds back the records the thread that makes it writes, for work whose records count
    /// only once another outcome is known: from the hold's making until `Stop` (or `Release`,
    /// `Drop`, its end) they are kept instead of written. `Release` then writes them in their
    /// order, `Drop` forgets them; a hold that ends still holding writes them. Records of other
    /// threads are written as they come. Holds on one thread nest and stop in the reverse order
    /// of their making; the records an inner hold releases go to the hold around it. A hold
    /// keeps at most the first 4096 records; `Release` then adds one record counting the rest.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        /// Ends the holding; what is held stays held until `Release` or `Drop`.
        void Stop();
        /// Writes what is held, oldest first, as if written now.
        void Release();
        /// Forgets what is held.
        void Drop();

    private:
        friend class QZLogFile;
        std::vector<Record> m_held;
        Hold* m_outer;
        size_t m_left = 0; ///< records not kept
        bool m_holding = true;
    };

private:
    QZLogFile() = default;
    void write(Record record);

    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
    bool m_prepared = false; ///< whether the first record has made the folder
    size_t m_leftOut = 0;    ///< records left out of the file since the last one written
};

} // namespace QZR

/// Records to the engine log with this source file and line.
#define QZ_LOG(level, ...)                                                                         \
    ::QZR::QZLogFile::GetInstance(false)->RecordLog(level, __VA_ARGS__, __FILE__, __LINE__)
