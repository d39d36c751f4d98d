/*
 * Implements the image-file layer, whose image type and coordinate ratio come from one of two
 * places. A successful Open copies them from the custom service's cache, and ReadConfigue copies
 * them from the configuration markup. Open and the two getters touch these fields while holding
 * the lock from LockConfigue. SetURLRequest only appends the addresses it is given, in the order
 * they arrive. A process-wide atomic switch makes every layer's Open fail, for tests.
 */
#include <KoBase/QZCallJournal.h>
#include <KoLayer3DFile/QZLayer3DFile.h>
#include <KoMapServiceStub/QZCustomMapServiceParams.h>
#include <KoMapServiceStub/QZCustomMapServiceStub.h>
#include <KoToolkit/QZMarkup.h>
#include <atomic>
#include <string>

namespace QZR
{
namespace
{
// Shared by all image-file layers, and atomic so a test thread can flip it while another thread
// opens a layer.
std::atomic<bool> g_serviceOpenFails{false};
} // namespace

QZLayer3DFile::QZLayer3DFile() : QZLayer3D(kKind) {}

QZLayer3DFile::~QZLayer3DFile() = default;

bool QZLayer3DFile::Open(const PLTX::PltxUnicodeString& path,
                         int dataKind,
                         const QZMapServiceParams* params,
                         const PLTX::PltxUnicodeString& text)
{
    // Recorded before any check, so refused calls appear in the journal too.
    QZCallJournal::Record("QZLayer3DFile::Open(" + path.ToStd() + "," + std::to_string(dataKind) +
                          "," + text.ToStd() + ")");
    // Yields null both for a null `params` and for parameters of another service class, so the
    // single `!custom` test covers both.
    const auto* custom = dynamic_cast<const QZCustomMapServiceParams*>(params);
    if (g_serviceOpenFails.load() || dataKind != kServiceDataKind || !custom ||
        !custom->IsInitialized() || path.IsEmpty())
        return false;
    // Held while both fields and the stub change, so the locked getters never read a half-updated
    // pair.
    auto lock = LockConfigue();
    m_imageType = custom->GetCacheFile().GetImageType();
    m_coordRatio = custom->GetCacheFile().GetCoordRatio();
    // A second successful Open deletes the previous stub and replaces it.
    m_stub = std::make_unique<QZCustomMapServiceStub>();
    return true;
}

int QZLayer3DFile::GetImageType() const
{
    auto lock = LockConfigue();
    return m_imageType;
}

double QZLayer3DFile::GetCoordRatio() const
{
    auto lock = LockConfigue();
    return m_coordRatio;
}

void QZLayer3DFile::SetURLRequest(const QZMapDownloadRequest& request)
{
    QZCallJournal::Record("QZLayer3DFile::SetURLRequest(" + request.m_strURL.ToStd() + "," +
                          std::to_string(request.m_nScale) + "," + std::to_string(request.m_nRow) +
                          "," + std::to_string(request.m_nCol) + ")");
    m_requests.push_back(request);
}

void QZLayer3DFile::SetServiceOpenFails(bool fails)
{
    g_serviceOpenFails = fails;
}

void QZLayer3DFile::ReadConfigue(QZMarkup& markup)
{
    // Resetting before each search makes the element order in the configuration irrelevant; a
    // missing element keeps the current value, e.g. 0 or 1 / 0.28 ≈ 3.571.
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:ImageType"))
        m_imageType = markup.GetChildData().ToInt();
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:CoordRatio"))
        m_coordRatio = markup.GetChildData().ToDouble();
}

} // namespace QZR
