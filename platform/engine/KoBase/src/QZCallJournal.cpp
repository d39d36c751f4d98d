#include <KoBase/QZCallJournal.h>
#include <charconv>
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

/// The place of the next entry, to be written over; called under the journal's lock.
std::string& nextPlace(Journal& j)
{
    std::string& place = j.ring.size() < kMaxEntries ? j.ring.emplace_back() : j.ring[j.next];
    j.next = (j.next + 1) % kMaxEntries;
    return place;
}
} // namespace

void QZCallJournal::Record(std::string entry)
{
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    std::string& place = nextPlace(j);
    if (place.capacity() >= entry.size())
        place.assign(entry);
    else
        place = std::move(entry);
}

void QZCallJournal::Record(std::string_view call, long long argument)
{
    char digits[24];
    const std::to_chars_result written =
        std::to_chars(std::begin(digits), std::end(digits), argument);
    const std::string_view number(digits, static_cast<std::size_t>(written.ptr - digits));
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    std::string& place = nextPlace(j);
    place.reserve(call.size() + number.size() + 2);
    place.assign(call);
    place += '(';
    place += number;
    place += ')';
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
