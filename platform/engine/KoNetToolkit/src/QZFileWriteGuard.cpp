/*
 * Keeps one process-wide QZFileWriteGuard behind a mutex: Set replaces it, and Get returns a
 * shared pointer to whichever guard is current.
 */
#include <KoNetToolkit/QZFileWriteGuard.h>
#include <mutex>
#include <utility>

namespace QZR
{
namespace
{
std::mutex g_guardMutex;
std::shared_ptr<QZFileWriteGuard> g_guard;
} // namespace

void QZFileWriteGuard::Set(std::shared_ptr<QZFileWriteGuard> guard)
{
    std::lock_guard<std::mutex> lock(g_guardMutex);
    g_guard = std::move(guard);
}

std::shared_ptr<QZFileWriteGuard> QZFileWriteGuard::Get()
{
    std::lock_guard<std::mutex> lock(g_guardMutex);
    return g_guard;
}
} // namespace QZR
