/*
 * Hands out one function-local factory unless SetNoFactory(true) is in force, when GetKmlFactory
 * returns null. The create calls return fresh heap objects.
 */
#include <KoScene/QZKmlContainer3D.h>
#include <KoScene/QZKmlFactory.h>
#include <KoScene/QZKmlFeature3D.h>
#include <atomic>

namespace QZR
{
namespace
{
std::atomic<bool> g_noFactory{false};
} // namespace

QZKmlFactory* QZKmlFactory::GetKmlFactory()
{
    static QZKmlFactory factory;
    return g_noFactory.load() ? nullptr : &factory;
}

QZKmlFeature3D* QZKmlFactory::CreateKmlFeature()
{
    return new QZKmlFeature3D();
}

QZKmlContainer3D* QZKmlFactory::CreateKmlContainer()
{
    return new QZKmlContainer3D();
}

void QZKmlFactory::SetNoFactory(bool none)
{
    g_noFactory = none;
}

} // namespace QZR
