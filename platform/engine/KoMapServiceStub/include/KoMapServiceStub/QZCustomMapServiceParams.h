#pragma once

#include <KoBase/PltxArray.h>
#include <KoCacheFile/QZMapCacheFile.h>
#include <KoMapServiceStub/QZMapServiceParams.h>

namespace QZR
{
/// The parameters of a custom map service, whose tile addresses the page computes: the tile
/// cache's description, projection and scales.
class QZCustomMapServiceParams : public QZMapServiceParams
{
public:
    /// The kind code of custom map services.
    static constexpr int kCode = 229;

    QZCustomMapServiceParams();
    ~QZCustomMapServiceParams() override;

    /// Sets the service up. False (nothing kept) for an empty address, a cache without a name,
    /// no scales or a scale that is not between 0 and 1, and while the test switch is on.
    /// Recorded in the call journal.
    bool InitParams(const PLTX::PltxUnicodeString& url,
                    const QZMapCacheFile& cacheFile,
                    const PLTX::PltxUnicodeString& prjCoordSys,
                    const PLTX::PltxArray<double>& scales);
    /// True after a successful InitParams.
    bool IsInitialized() const { return m_initialized; }
    /// The layer name: the cache's name once initialised, else "".
    PLTX::PltxUnicodeString GetLayerName() const;
    const QZMapCacheFile& GetCacheFile() const { return m_cacheFile; }
    const PLTX::PltxUnicodeString& GetPrjCoordSys() const { return m_prjCoordSys; }
    const PLTX::PltxArray<double>& GetScales() const { return m_scales; }

    /// Test switch: while on, InitParams refuses every set of parameters.
    static void SetInitFails(bool fails);

private:
    bool m_initialized = false;
    PLTX::PltxUnicodeString m_url;
    QZMapCacheFile m_cacheFile;
    PLTX::PltxUnicodeString m_prjCoordSys;
    PLTX::PltxArray<double> m_scales;
};

} // namespace QZR
