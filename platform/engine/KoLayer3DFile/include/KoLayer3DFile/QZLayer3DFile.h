#pragma once

#include <KoMapServiceStub/QZMapDownloadRequest.h>
#include <KoScene/QZLayer3D.h>
#include <memory>

namespace QZR
{
class QZCustomMapServiceStub;
class QZMapServiceParams;

/// An image-file layer (kind 1): tiles of pictures, from a cache configuration or from a custom
/// map service whose tile addresses the page gives (`SetURLRequest`).
class QZLayer3DFile : public QZLayer3D
{
public:
    /// Kind of image-file layers.
    static constexpr int kKind = 1;
    /// Data kind of a layer fed by a map service.
    static constexpr int kServiceDataKind = 9;

    QZLayer3DFile();
    ~QZLayer3DFile() override;

    using QZLayer3D::Open;
    /// Opens the layer on a tile cache fed by a map service: `path` is the cache file, `params`
    /// the service's parameters (initialised custom service parameters, which are copied; the
    /// caller keeps them). Makes the map-service stub. False for another data kind, other or
    /// uninitialised parameters, an empty path, and while the test switch is on. Recorded in the
    /// call journal.
    bool Open(const PLTX::PltxUnicodeString& path,
              int dataKind,
              const QZMapServiceParams* params,
              const PLTX::PltxUnicodeString& text);

    /// Image format code of the tiles ("ovl:ImageType", or the service's cache); 0 before.
    int GetImageType() const;
    /// Pixels per millimetre ("ovl:CoordRatio", or the service's cache); 1 / 0.28 before.
    double GetCoordRatio() const;
    /// Takes the address of a tile the layer asked for (a copy); recorded in the call journal.
    void SetURLRequest(const QZMapDownloadRequest& request);
    /// The tile addresses given so far, oldest first.
    const std::vector<QZMapDownloadRequest>& GetURLRequests() const { return m_requests; }
    /// The stub of a layer fed by a custom map service; null otherwise.
    QZCustomMapServiceStub* GetMapServiceStub() const { return m_stub.get(); }

    /// Test switch: while on, opening on a map service fails.
    static void SetServiceOpenFails(bool fails);

protected:
    void ReadConfigue(QZMarkup& markup) override;

private:
    int m_imageType = 0;
    double m_coordRatio = 1.0 / 0.28;
    std::vector<QZMapDownloadRequest> m_requests;
    std::unique_ptr<QZCustomMapServiceStub> m_stub;
};

} // namespace QZR
