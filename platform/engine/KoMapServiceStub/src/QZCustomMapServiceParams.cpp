/*
 * Checks and stores the settings of a custom map service. InitParams records each call in the call
 * journal, including refused ones. It refuses an empty address, an empty cache name, an empty
 * scale list, any scale outside the open range 0 to 1, or a set test switch, and only then copies
 * every value and marks the parameters initialized. GetLayerName gives the cache name only after a
 * successful InitParams. The test switch is one process-wide atomic shared by every instance.
 */
#include <KoBase/QZCallJournal.h>
#include <KoMapServiceStub/QZCustomMapServiceParams.h>
#include <atomic>

namespace QZR
{
namespace
{
std::atomic<bool> g_initFails{false};
} // namespace

QZCustomMapServiceParams::QZCustomMapServiceParams() : QZMapServiceParams(kCode) {}

QZCustomMapServiceParams::~QZCustomMapServiceParams() = default;

bool QZCustomMapServiceParams::InitParams(const PLTX::PltxUnicodeString& url,
                                          const QZMapCacheFile& cacheFile,
                                          const PLTX::PltxUnicodeString& prjCoordSys,
                                          const PLTX::PltxArray<double>& scales)
{
    QZCallJournal::Record("QZCustomMapServiceParams::InitParams(" + url.ToStd() + "," +
                          cacheFile.GetCacheName().ToStd() + "," +
                          std::to_string(scales.GetSize()) + ")");
    if (g_initFails.load() || url.IsEmpty() || cacheFile.GetCacheName().IsEmpty() ||
        scales.IsEmpty())
        return false;
    for (const double scale : scales)
    {
        // The negated form also refuses NaN, for which both comparisons are false; 0.0002 passes,
        // while 0 and 1.0 are refused.
        if (!(scale > 0 && scale < 1))
            return false;
    }
    // Nothing is stored until every check has passed, so a refused call leaves the earlier
    // settings and m_initialized as they were.
    m_url = url;
    m_cacheFile = cacheFile;
    m_prjCoordSys = prjCoordSys;
    m_scales = scales;
    m_initialized = true;
    return true;
}

PLTX::PltxUnicodeString QZCustomMapServiceParams::GetLayerName() const
{
    // An empty name until InitParams has succeeded.
    return m_initialized ? m_cacheFile.GetCacheName() : PLTX::PltxUnicodeString();
}

void QZCustomMapServiceParams::SetInitFails(bool fails)
{
    g_initFails = fails;
}

} // namespace QZR
