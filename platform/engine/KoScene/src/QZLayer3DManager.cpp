#include <KoBase/QZCallJournal.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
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

/// Kinds and their makers; the plain kinds from the start.
struct MakerTable
{
    std::mutex mutex;
    std::map<int, QZLayer3DManager::Maker> makers = {
        {2, &MakePlainLayer},  // KML
        {4, &MakePlainLayer},  // global image
        {7, &MakePlainLayer},  // model
        {9, &MakePlainLayer},  // image cache
        {10, &MakePlainLayer}, // vector
        {11, &MakePlainLayer}, // web map service
        {12, &MakePlainLayer}, // web map tile service
        {22, &MakePlainLayer}, // online maps
        {23, &MakePlainLayer},
        {24, &MakePlainLayer},
    };
};

MakerTable& Makers()
{
    static MakerTable table;
    return table;
}
} // namespace

QZLayer3D* QZLayer3DManager::CreateLayer3D(int kind)
{
    QZCallJournal::Record("QZLayer3DManager::CreateLayer3D(" + std::to_string(kind) + ")");
    Maker maker = nullptr;
    {
        MakerTable& table = Makers();
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto it = table.makers.find(kind);
        if (it != table.makers.end())
            maker = it->second;
    }
    if (!maker || g_createFails.load())
        return nullptr;
    return maker(kind);
}

QZTerrainAccessor* QZLayer3DManager::CreateTerrainAccessor(int type)
{
    QZCallJournal::Record("QZLayer3DManager::CreateTerrainAccessor(" + std::to_string(type) + ")");
    if (g_createFails.load())
        return nullptr;
    return new QZTerrainAccessor(type);
}

void QZLayer3DManager::RegisterLayer3DMaker(int kind, Maker maker)
{
    MakerTable& table = Makers();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.makers[kind] = maker;
}

void QZLayer3DManager::SetCreateFails(bool fails)
{
    g_createFails = fails;
}

} // namespace QZR
