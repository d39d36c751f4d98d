/*
 * Clones geometries through their virtual Clone; null input, or the process-wide switch set by
 * SetCloneFails, gives null.
 */
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry/QZGeometryManager.h>
#include <atomic>

namespace QZR
{
namespace
{
std::atomic<bool> g_cloneFails{false};
} // namespace

QZGeometry* QZGeometryManager::CloneGeometry(const QZGeometry* geometry)
{
    if (!geometry || g_cloneFails.load())
        return nullptr;
    return geometry->Clone();
}

void QZGeometryManager::SetCloneFails(bool fails)
{
    g_cloneFails.store(fails);
}

} // namespace QZR
