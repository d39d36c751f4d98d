/*
 * Makes parameter objects by kind code and records every call in the call journal, refused ones
 * included. A process-wide atomic test switch makes every call give null.
 */
#include <KoBase/QZCallJournal.h>
#include <KoMapServiceStub/QZCustomMapServiceParams.h>
#include <KoMapServiceStub/QZMapServiceParamsManager.h>
#include <KoMapServiceStub/QZWMTSParams.h>
#include <atomic>
#include <string>

namespace QZR
{
namespace
{
std::atomic<bool> g_makeFails{false};
} // namespace

QZMapServiceParams* QZMapServiceParamsManager::MakeParams(int code)
{
    QZCallJournal::Record("QZMapServiceParamsManager::MakeParams(" + std::to_string(code) + ")");
    // The switch is checked before the code, so while it is on even known codes give null.
    if (g_makeFails.load())
        return nullptr;
    if (code == QZCustomMapServiceParams::kCode)
        return new QZCustomMapServiceParams();
    if (code == QZWMTSParams::kCode)
        return new QZWMTSParams();
    return nullptr;
}

void QZMapServiceParamsManager::SetMakeFails(bool fails)
{
    g_makeFails = fails;
}

} // namespace QZR
