#include <KoBase/QZCallJournal.h>
#include <cstddef>
#include <mutex>
#include <utility>

namespace QZR
{
namespace
{
constexpr std::size_t kMaxEntries = 8192;

// The latest entries in a ring: a new entry is copied over the oldest one kept, into the room
// that one had, so that recording frees no long-cold memory.
struct Journal
{
    std::mutex mutex;
    std::vector<std::string> ring;
    /// Where the next entry goes: the oldest entry once the ring is full.
    std::size_t next = 0;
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
    if (j.ring.size() < kMaxEntries)
        j.ring.push_back(std::move(entry));
    else
        j.ring[j.next].assign(entry);
    j.next = (j.next + 1) % kMaxEntries;
}

std::vector<std::string> QZCallJournal::GetEntries()
{
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    if (j.ring.size() < kMaxEntries)
        return j.ring;
    std::vector<std::string> entries(j.ring.begin() + static_cast<std::ptrdiff_t>(j.next),
                                     j.ring.end());
    entries.insert(
        entries.end(), j.ring.begin(), j.ring.begin() + static_cast<std::ptrdiff_t>(j.next));
    return entries;
}

void QZCallJournal::Clear()
{
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    j.ring.clear();
    j.next = 0;
}

} // namespace QZR
