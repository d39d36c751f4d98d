#include <KoBase/QZCallJournal.h>
#include <deque>
#include <mutex>
#include <utility>

namespace QZR
{
namespace
{
constexpr std::size_t kMaxEntries = 8192;

struct Journal
{
    std::mutex mutex;
    std::deque<std::string> entries;
};

Journal& journal()
{
    static Journal instance; // the base library goes last, after everything that records
    return instance;
}
} // namespace

void QZCallJournal::Record(std::string entry)
{
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    if (j.entries.size() == kMaxEntries)
        j.entries.pop_front();
    j.entries.push_back(std::move(entry));
}

std::vector<std::string> QZCallJournal::GetEntries()
{
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    return std::vector<std::string>(j.entries.begin(), j.entries.end());
}

void QZCallJournal::Clear()
{
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    j.entries.clear();
}

} // namespace QZR
