/*
 * Copies a map through its own Clone, unless the process-wide atomic test switch is on, which
 * makes every copy give null.
 */
#include <KoScene/QZTheme3D.h>
#include <KoTheme3DBase/QZTheme3DBaseFactory.h>
#include <atomic>

namespace QZR
{
namespace
{
std::atomic<bool> g_cloneFails{false};
} // namespace

QZTheme3D* QZTheme3DBaseFactory::CloneTheme3D(const QZTheme3D* theme)
{
    if (!theme || g_cloneFails.load())
        return nullptr;
    return theme->Clone();
}

void QZTheme3DBaseFactory::SetCloneFails(bool fails)
{
    g_cloneFails = fails;
}

} // namespace QZR
