#include <KoBase/QZCallJournal.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace QZR
{
namespace
{
std::atomic<bool> g_createFails{false};

QZLayer3D* MakePlainLayer(int kind)
{
    return new QZLayer3D(kind);
}

/// Kinds below this are looked up without a lock: every kind the engine knows is.
constexpr int kDirectKinds = 64;

/// Kinds and their makers; the plain kinds from the start. A layer is made for each layer of a
/// scene, so the common kinds are read from a row of atomic places, and only other kinds take
/// the table's lock.
struct MakerTable
{
    std::array<std::atomic<QZLayer3DManager::Maker>, kDirectKinds> direct{};
    std::mutex mutex;
    std::map<int, QZLayer3DManager::Maker> others;

    MakerTable()
    {
        for (const int kind : {2,  // KML
                               4,  // global image
                               7,  // model
                               9,  // image cache
                               10, // vector
                               11, // web map service
                               12, // web map tile service
                               22, // online maps
                               23,
                               24})
            direct[kind].store(&MakePlainLayer, std::memory_order_relaxed);
    }

    static bool IsDirect(int kind) { return kind >= 0 && kind < kDirectKinds; }

    QZLayer3DManager::Maker Find(int kind)
    {
        if (IsDirect(kind))
            return direct[kind].load(std::memory_order_acquire);
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = others.find(kind);
        return it == others.end() ? nullptr : it->second;
    }

    void Set(int kind, QZLayer3DManager::Maker maker)
    {
        if (IsDirect(kind))
        {
            direct[kind].store(maker, std::memory_order_release);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        others[kind] = maker;
    }
};

MakerTable& Makers()
{
    static MakerTable table;
    return table;
}
} // namespace

QZLayer3D* QZLayer3DManager::CreateLayer3D(int kind)
{
    QZCallJournal::Record("QZLayer3DManager::CreateLayer3D", kind);
    const Maker maker = Makers().Find(kind);
    if (!maker || g_createFails.load())
        return nullptr;
    return maker(kind);
}

QZTerrainAccessor* QZLayer3DManager::CreateTerrainAccessor(int type)
{
    QZCallJournal::Record("QZLayer3DManager::CreateTerrainAccessor", type);
    if (g_createFails.load())
        return nullptr;
    return new QZTerrainAccessor(type);
}

void QZLayer3DManager::RegisterLayer3DMaker(int kind, Maker maker)
{
    Makers().Set(kind, maker);
}

void QZLayer3DManager::SetCreateFails(bool fails)
{
    g_createFails = fails;
}

} // namespace QZR
