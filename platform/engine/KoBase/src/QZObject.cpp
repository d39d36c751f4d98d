#include <KoBase/QZObject.h>
#include <mutex>
#include <unordered_map>

namespace QZR
{
namespace
{
struct LiveObjects
{
    std::mutex mutex;
    std::unordered_map<const QZObject*, uint64_t> serials;
    uint64_t nextSerial = 1;
};

LiveObjects& liveObjects()
{
    static LiveObjects* objects = new LiveObjects(); // outlives every static engine object
    return *objects;
}

uint64_t enter(const QZObject* object)
{
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    const uint64_t serial = live.nextSerial++;
    live.serials[object] = serial;
    return serial;
}
} // namespace

QZObject::QZObject() : m_serial(enter(this)) {}

QZObject::QZObject(const QZObject&) : m_serial(enter(this)) {}

QZObject::~QZObject()
{
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.serials.erase(this);
}

bool QZObject::IsAlive(const QZObject* object, uint64_t serial)
{
    if (!object)
        return false;
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    auto it = live.serials.find(object);
    return it != live.serials.end() && it->second == serial;
}

int64_t QZObject::GetLiveCount()
{
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    return static_cast<int64_t>(live.serials.size());
}

} // namespace QZR
