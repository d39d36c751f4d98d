#include "Layers/LoadingEnds.h"

#include <KoBase/QZObject.h>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace LoadingEnds
{
namespace
{
std::mutex g_mutex;
/// Address to serial of the objects whose loading ended. An entry of an object that went stays
/// until another object takes its address or its mark is asked for.
std::unordered_map<const QZR::QZObject*, uint64_t>& Ended()
{
    static std::unordered_map<const QZR::QZObject*, uint64_t> ended;
    return ended;
}
} // namespace

void End(const QZR::QZObject& object)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    Ended()[&object] = object.GetSerialUnlisted();
}

bool HasEnded(const QZR::QZObject& object)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    const auto found = Ended().find(&object);
    if (found == Ended().end())
        return false;
    if (object.HasSerial(found->second))
        return true;
    Ended().erase(found);
    return false;
}
} // namespace LoadingEnds
