#include "Disk/ProcessStart.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

std::optional<uint64_t> ProcessStartTime(long pid)
{
    if (pid <= 0)
        return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return std::nullopt;
    // The command's name, in parentheses, may hold anything: the fields follow its last ")",
    // and the start time is the 20th of them.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 0; i < 20 && fields >> field; ++i)
    {
    }
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    try
    {
        return std::stoull(field);
    }
    catch (const std::out_of_range&)
    {
        return std::nullopt;
    }
}

bool IsProcessRunning(long pid, uint64_t started)
{
    if (pid <= 0)
        return false;
    if (const std::optional<uint64_t> start = ProcessStartTime(pid))
        return *start == started;
    // A system that tells no process's start time, this one's included, tells nothing of the
    // process either: it is not taken for gone.
    return !ProcessStartTime(::getpid());
}
