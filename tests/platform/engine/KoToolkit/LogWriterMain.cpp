// A process of its own for the tests of the log, whose log is where its environment puts it:
//
//     gavrona_log_writer [--watch] MARK RECORDS
//
// Writes RECORDS records, each "MARK <number>" followed by 4000 control characters (written
// four bytes each, so that some 65 records fill the log file). With --watch it looks at the log
// file and its previous file after each record: each within the file bound, and the previous
// file, once there, short of the bound by less than one record (it was moved aside when the next
// record no longer fitted). What a look found otherwise goes to standard error.
//
// Exit status: 0 when every look found the files so, 1 when one did not, 2 wrong command line.

#include <KoToolkit/QZLogFile.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace
{
using QZR::QZLogFile;

// Bytes a record of this writer takes in the file at most.
constexpr long long kLongestLine = 4 * 4000 + 200;

// The size of the file at `path`; -1 when there is none.
long long SizeOf(const std::string& path)
{
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

// Whether the log's two files are as a sound roll-over leaves them; says what is not on stderr
// (the first few times).
bool LooksSound(const std::string& mark, int record)
{
    static int told = 0;
    const long long bound = QZLogFile::kMaxFileBytes;
    const long long current = SizeOf(QZLogFile::GetLogFilePath());
    const long long previous = SizeOf(QZLogFile::GetPreviousLogFilePath());
    if (current <= bound &&
        (previous < 0 || (previous > bound - kLongestLine && previous <= bound)))
        return true;
    if (++told <= 5)
        std::fprintf(stderr,
                     "%s after record %d: the log file holds %lld bytes, the previous file %lld\n",
                     mark.c_str(),
                     record,
                     current,
                     previous);
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    const bool watch = argc == 4 && std::string(argv[1]) == "--watch";
    if (argc != 3 && !watch)
        return 2;
    const std::string mark = argv[watch ? 2 : 1];
    const int records = std::atoi(argv[watch ? 3 : 2]);
    const std::string filler(4000, '\x01');
    bool sound = true;
    for (int record = 0; record < records; ++record)
    {
        char number[16];
        std::snprintf(number, sizeof number, " %06d ", record);
        QZ_LOG(300, PLTX::PltxUnicodeString((mark + number + filler).c_str()));
        if (watch && !LooksSound(mark, record))
            sound = false;
    }
    return sound ? 0 : 1;
}
