#include "EngineHandles.h"

#include <limits>
#include <mutex>
#include <unordered_map>

namespace
{
struct Entry
{
    QZR::QZObject* object;
    uint64_t serial;
};

struct Registry
{
    std::mutex mutex;
    std::unordered_map<int32_t, Entry> byHandle;
    std::unordered_map<uint64_t, int32_t> bySerial;
    int32_t next = 1;

    // Forgets entries whose objects are gone, so the maps track live objects only.
    void prune()
    {
        for (auto it = byHandle.begin(); it != byHandle.end();)
        {
            if (!QZR::QZObject::IsAlive(it->second.object, it->second.serial))
            {
                bySerial.erase(it->second.serial);
                it = byHandle.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
};

Registry& registry()
{
    static Registry* instance = new Registry(); // outlives every page object
    return *instance;
}
} // namespace

int32_t EngineHandles::ToHandle(const QZR::QZObject* object)
{
    if (!object)
        return 0;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const uint64_t serial = object->GetObjectSerial();
    auto known = r.bySerial.find(serial);
    if (known != r.bySerial.end())
        return known->second;
    if (r.byHandle.size() >= 4096 && (r.byHandle.size() & (r.byHandle.size() - 1)) == 0)
        r.prune();
    if (r.next == std::numeric_limits<int32_t>::max())
        r.next = 1; // after two thousand million handles; live ones are skipped below
    while (r.byHandle.count(r.next))
        ++r.next;
    const int32_t handle = r.next++;
    r.byHandle[handle] = Entry{const_cast<QZR::QZObject*>(object), serial};
    r.bySerial[serial] = handle;
    return handle;
}

QZR::QZObject* EngineHandles::Resolve(int32_t handle)
{
    if (handle <= 0)
        return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byHandle.find(handle);
    if (it == r.byHandle.end())
        return nullptr;
    if (!QZR::QZObject::IsAlive(it->second.object, it->second.serial))
    {
        r.bySerial.erase(it->second.serial);
        r.byHandle.erase(it);
        return nullptr;
    }
    return it->second.object;
}
