/*
 * Creates the script objects the page asks for and fetches models, pictures and layers for the
 * control that owns the factory. The constructor binds each member to a script name. A fetch first
 * checks that the factory is not closed, then finds the address and the cache path. A file already
 * cached is read at once on the calling thread through ProcessFetchedFile. Otherwise QueueFetch
 * adds a download to a queue that is built on first use, and the queue's completion callback finds
 * the factory again by number and hands each file to m_fetchProcessor. The processor reads it and
 * sends the fetch event on the browser thread. m_fetchPins, guarded by m_fetchPinsMutex, keeps
 * each queued file in the cache budget until its answer takes the pin.
 */
#include "Factory/VXObjectManager.h"

#include "Analysis/VXContourMap.h"
#include "Analysis/VXProfile.h"
#include "Analysis/VXShadowQuery.h"
#include "Analysis/VXSightline.h"
#include "Analysis/VXSightlineResult.h"
#include "Analysis/VXSkyline.h"
#include "Analysis/VXSlopeMap.h"
#include "Analysis/VXViewShed3D.h"
#include "Base/FilePaths.h"
#include "Base/InstanceRegistry.h"
#include "Base/MessageLog.h"
#include "Bubbles/VXBubble.h"
#include "Camera/VXCamera.h"
#include "Camera/VXFlyRoute.h"
#include "Camera/VXFlyRoutes.h"
#include "Camera/VXLookAt.h"
#include "Camera/VXRouteStop.h"
#include "Camera/VXRouteStops.h"
#include "Conversions.h"
#include "Disk/CacheBudget.h"
#include "Disk/FileFetch.h"
#include "Factory/OwnerControl.h"
#include "Features/VXFeature.h"
#include "Features/VXFeature3D.h"
#include "Features/VXFeature3Ds.h"
#include "Geometry/GeometryClasses.h"
#include "Geometry/VXBoundingBox.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint.h"
#include "Geometry/VXPoint2D.h"
#include "Geometry/VXPoint2Ds.h"
#include "Geometry/VXPoint3D.h"
#include "Geometry/VXPoint3Ds.h"
#include "Geometry/VXRect.h"
#include "Geometry/VXRectangle2D.h"
#include "Geometry/VXVector3D.h"
#include "Geometry3D/VXGeoModel.h"
#include "Geometry3D/VXGeoModel3D.h"
#include "Geometry3D/VXGeoParticle.h"
#include "Geometry3D/VXGeoText3D.h"
#include "GlobalConstants.h"
#include "Layers/VXHypsometricSetting.h"
#include "Models/VXAnimation.h"
#include "Models/VXMaterial.h"
#include "Models/VXMesh.h"
#include "Models/VXModel.h"
#include "Requests/CacheConfigueFile.h"
#include "Requests/VXCacheConfigue.h"
#include "Requests/VXDownloadRequest.h"
#include "Requests/VXLayer3DURLParam.h"
#include "Services/DownloadCache.h"
#include "Services/LayerKinds.h"
#include "Services/SceneDocument.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"
#include "Styles/VXGeoStyle3D.h"
#include "Styles/VXTextStyle.h"
#include "Themes/VXTheme3DGraph.h"
#include "Themes/VXTheme3DGraphItem.h"
#include "Themes/VXTheme3DLabel.h"
#include "Themes/VXTheme3DRange.h"
#include "Themes/VXTheme3DRangeItem.h"
#include "Themes/VXTheme3DUnique.h"
#include "Themes/VXTheme3DUniqueItem.h"
#include "events/FetchLayer3DFinishEvent.h"
#include "events/FetchModelFinishEvent.h"
#include "events/FetchPicture3DFinishEvent.h"

#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoNetToolkit/QZWebDownloadCurl.h>
#include <KoRender/QZBubble.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <boost/make_shared.hpp>
#include <firebreath/BrowserThread.h>
#include <firebreath/PluginWindow.h>
#include <memory>
#include <optional>

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using Types = VXSupportTools;

namespace
{
using FactoryRegistry = InstanceRegistry<VXObjectManager>;

/// The text as an engine string, trimmed at both ends.
PltxUnicodeString Trimmed(const std::string& text)
{
    // Trimmed so that spaces around an address or name reach neither the web-address check nor the
    // cache path.
    PltxUnicodeString value = StdStringToUnicode(text);
    value.Trim();
    return value;
}

/// `text` without `ending`; "" when it does not end so.
PltxUnicodeString WithoutEnding(const PltxUnicodeString& text, const PltxUnicodeString& ending)
{
    const int kept = text.GetLength() - ending.GetLength();
    if (kept < 0 || text.Right(ending.GetLength()) != ending)
        return PltxUnicodeString();
    return text.Left(kept);
}

/// Sends a fetch event through the owner control's plug-in window on the browser thread: at
/// once on it, else as a task posted there. The window is asked of the control only there, at
/// the moment of sending: windows die on that thread, and the control forgets its window when
/// the window is detached and when it shuts down. Whatever the receiver did not take (no
/// control, no window) goes with the event.
template <class Event> void SendFetchEvent(uint64_t ownerControl, std::shared_ptr<Event> evt)
{
    // The task holds only the control's number and the event. A control that died between posting
    // and running is not found, and the event is freed with the task whether or not it was sent.
    auto send = [ownerControl, evt]()
    {
        const boost::shared_ptr<OwnerControl> control = OwnerControl::FromNumber(ownerControl);
        if (FB::PluginWindow* window = control ? control->GetPluginWindow() : nullptr)
            window->SendEvent(evt.get());
    };
    // On the browser thread the event goes out before this call returns; from any other thread it
    // goes out later, in the order of posting.
    if (FB::BrowserThread::IsBrowserThread())
        send();
    else
        FB::BrowserThread::Post(send);
}

/// Logs why a fetch the page asked for is not made or brings nothing: no page event tells it.
void LogFetchFailure(const char* scriptName, const PltxUnicodeString& reason)
{
    // The script name leads the record so that the log tells which of the three fetch calls
    // failed; callers pass page text already made loggable.
    QZ_LOG(300, PltxUnicodeString(scriptName) + u": " + reason + u"; no event is sent to the page");
}

/// The address a layer fetch downloads: the cache configuration of a layer of types 1, 4, 7 and
/// 10, the KML file of one of types 2 and 102; nothing for a type that is not fetched.
std::optional<PltxUnicodeString> LayerFetchAddress(const PltxUnicodeString& server,
                                                   const PltxUnicodeString& layerName,
                                                   const PltxUnicodeString& dataName,
                                                   int layerType)
{
    // Only these six layer types get an address. Every other type gives nullopt, which callers log
    // through LogLayerTypeNotFetched.
    switch (layerType)
    {
    case LayerKinds::VXLayer3DImageFile:
    case LayerKinds::VXLayer3DGEImage:
    case LayerKinds::VXLayer3DModel:
    case LayerKinds::VXLayer3DVector:
        // The configuration address depends on the server and the data name only; the layer name
        // plays no part in it.
        return QZR::QZGeoSpatialDownloadRequest::UrlGetDataConfig(
            server, dataName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    case LayerKinds::VXLayer3DKML:
    case LayerKinds::VXLayer3DKMZ:
        // The requested file is the layer name plus the extension of its type; for example, a KMZ
        // layer named "roads" asks for "roads.kmz".
        return QZR::QZGeoSpatialDownloadRequest::UrlGetDataByPath(
            server,
            dataName,
            layerName + (layerType == LayerKinds::VXLayer3DKML ? u".kml" : u".kmz"),
            0,
            PltxUnicodeString(),
            PltxUnicodeString(),
            1.0);
    default:
        return std::nullopt;
    }
}

/// The record of a layer type that is not fetched.
void LogLayerTypeNotFetched(int layerType)
{
    // The listed numbers must follow the cases of LayerFetchAddress; a new fetched type needs
    // adding in both places.
    LogFetchFailure("AsyncFetchLayer3D",
                    PltxUnicodeString().Format("layer type %d is not fetched (1, 2, 4, 7, 10 and "
                                               "102 are)",
                                               layerType));
}

/// The sending of a fetch event, to be run later; the event goes with it when it is dropped.
template <class Event>
FetchProcessor::Delivery SendingOf(uint64_t ownerControl, std::shared_ptr<Event> evt)
{
    // The event is captured by shared pointer. When a stopped processor drops this delivery unrun,
    // the event is destroyed with it, together with whatever it owns.
    return [ownerControl, evt]() { SendFetchEvent(ownerControl, evt); };
}
/// The bit of a fetch request's user data that tells that the folder of its local file was made
/// for it; the layer type takes the low 32 bits.
constexpr uint64_t kOwnFolderBit = uint64_t(1) << 32;

/// What the cache keeps while a fetched file is read: a model's whole folder (its archive
/// unpacks there), else the file.
std::shared_ptr<const CacheBudget::Pin> PinFetched(bool model, const PltxUnicodeString& localFile)
{
    // A model pins its whole folder because its archive unpacks beside the file; for a local file
    // ".../m/a.zip" the pin is on ".../m". The pin is shared and const so that one pin can pass
    // from m_fetchPins into the reading work.
    return std::make_shared<const CacheBudget::Pin>(model ? QZFile::GetDir(localFile) : localFile);
}
} // namespace

VXObjectManager::VXObjectManager()
{
    using S = VXObjectManager;
    // Each entry exposes a member to the page under the given name. These names are what scripts
    // call, so renaming or removing an entry changes the page's interface, whatever the member is
    // called.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Values and geometries.
            r.Method("CreateCamera", &S::CreateCamera);
            r.Method("CreateLookAt", &S::CreateLookAt);
            r.Method("CreatePoint2D", &S::CreatePoint2D);
            r.Method("CreatePoint3D", &S::CreatePoint3D);
            r.Method("CreatePoint2Ds", &S::CreatePoint2Ds);
            r.Method("CreateRectangle2D", &S::CreateRectangle2D);
            r.Method("CreatePoint", &S::CreatePoint);
            r.Method("CreateGeometry", &S::CreateGeometry);
            r.Method("CreatePoint3Ds", &S::CreatePoint3Ds);
            r.Method("CreateRect", &S::CreateRect);
            r.Method("CreateBoundingBox", &S::CreateBoundingBox);
            r.Method("CreateVector3D", &S::CreateVector3D);
            r.Method("CreateTextPart3D", &S::CreateTextPart3D);
            // Styles.
            r.Method("CreateTextStyle", &S::CreateTextStyle);
            r.Method("CreateGeoStyle3D", &S::CreateGeoStyle3D);
            // Features.
            r.Method("CreateFeature", &S::CreateFeature);
            r.Method("CreateFeature3D", &S::CreateFeature3D);
            // Fetches.
            r.Method("AsyncFetchModel", &S::AsyncFetchModel);
            r.Method("AsyncFetchPicture3D", &S::AsyncFetchPicture3D);
            r.Method("AsyncFetchLayer3D", &S::AsyncFetchLayer3D);
            // Model parts.
            r.Method("CreateAnimation", &S::CreateAnimation);
            r.Method("CreateMesh", &S::CreateMesh);
            r.Method("CreateMaterial", &S::CreateMaterial);
            // Bubbles.
            r.Method("CreateBubble", &S::CreateBubble);
            // Analyses.
            r.Method("CreateViewShed3D", &S::CreateViewShed3D);
            r.Method("CreateSightline", &S::CreateSightline);
            r.Method("CreateSightlineResult", &S::CreateSightlineResult);
            r.Method("CreateSkyline", &S::CreateSkyline);
            r.Method("CreateContourMap", &S::CreateContourMap);
            r.Method("CreateSlopeMap", &S::CreateSlopeMap);
            r.Method("CreateProfile", &S::CreateProfile);
            r.Method("CreateShadowQuery", &S::CreateShadowQuery);
            // Thematic maps.
            r.Method("CreateTheme3D", &S::CreateTheme3D);
            r.Method("CreateTheme3DUniqueItem", &S::CreateTheme3DUniqueItem);
            r.Method("CreateTheme3DGraphItem", &S::CreateTheme3DGraphItem);
            r.Method("CreateTheme3DRangeItem", &S::CreateTheme3DRangeItem);
            // Layer descriptions.
            r.Method("CreateDownRequest", &S::CreateDownRequest);
            r.Method("CreateCacheFile", &S::CreateCacheFile);
            // Flight routes, models and settings.
            r.Method("CreateRouteStop", &S::CreateRouteStop);
            r.Method("CreateRouteStops", &S::CreateRouteStops);
            r.Method("CreateFlyRoute", &S::CreateFlyRoute);
            r.Method("CreateFlyRoutes", &S::CreateFlyRoutes);
            r.Method("CreateVXModel", &S::CreateVXModel);
            r.Method("CreateModel3D", &S::CreateModel3D);
            r.Method("CreateHypsometricSetting", &S::CreateHypsometricSetting);
            r.Method("CreateLayer3DURLParam", &S::CreateLayer3DURLParam);
        });
}

void VXObjectManager::Close()
{
    // Set first so that RefusesFetches turns away every fetch from here on, before the queue and
    // processor are torn down.
    m_bClosed = true;
    // The queue goes first; work that a late completion submits after the processor has stopped is
    // refused by Submit and dropped with its event.
    m_pDownloadQueue.Reset(nullptr);
    // Waits for reads under way and drops those not yet begun; no hand-over of this processor runs
    // after it returns.
    m_fetchProcessor.Stop();
    // The fetches the queue dropped answer nothing: their files are no longer held.
    std::lock_guard<std::mutex> lock(m_fetchPinsMutex);
    // Cleared under the same mutex that TakeFetchPin locks, since a completion may be taking a pin
    // at this moment.
    m_fetchPins.clear();
}

bool VXObjectManager::RefusesFetches() const
{
    // Each refused call writes its own record; the return value alone tells the caller to stop.
    if (m_bClosed)
        QZ_LOG(300, PltxUnicodeString("the element has left the page; the fetch is not made"));
    return m_bClosed;
}

VXObjectManager::~VXObjectManager()
{
    // The number is nonzero only after QueueFetch registered the factory. Removing it means a
    // completion arriving later finds no factory and returns.
    if (m_nCallbackNumber)
        FactoryRegistry::Remove(m_nCallbackNumber);
    // Destroyed explicitly, like in Close, so that downloads still running stop with the factory.
    m_pDownloadQueue.Reset(nullptr);
}

// Creating objects.

boost::shared_ptr<VXCamera> VXObjectManager::CreateCamera()
{
    return boost::make_shared<VXCamera>();
}

boost::shared_ptr<VXLookAt> VXObjectManager::CreateLookAt()
{
    return boost::make_shared<VXLookAt>();
}

boost::shared_ptr<VXPoint2D> VXObjectManager::CreatePoint2D()
{
    return boost::make_shared<VXPoint2D>();
}

boost::shared_ptr<VXPoint3D> VXObjectManager::CreatePoint3D()
{
    return boost::make_shared<VXPoint3D>();
}

boost::shared_ptr<VXPoint2Ds> VXObjectManager::CreatePoint2Ds()
{
    return boost::make_shared<VXPoint2Ds>();
}

boost::shared_ptr<VXRectangle2D> VXObjectManager::CreateRectangle2D()
{
    return boost::make_shared<VXRectangle2D>();
}

boost::shared_ptr<VXPoint> VXObjectManager::CreatePoint()
{
    return boost::make_shared<VXPoint>();
}

boost::shared_ptr<VXGeometry> VXObjectManager::CreateGeometry(int type)
{
    // An unknown type gives null, which is logged and returned as is.
    boost::shared_ptr<VXGeometry> geometry = ::CreateGeometryByType(type);
    if (!geometry)
        QZ_LOG(300,
               PltxUnicodeString().Format("CreateGeometry: no geometry class has type %d", type));
    // Only particle geometries get the page origin; other geometry types are returned untouched.
    if (auto particle = boost::dynamic_pointer_cast<VXGeoParticle>(geometry))
        particle->SetPageOrigin(m_pageOrigin);
    return geometry;
}

boost::shared_ptr<VXPoint3Ds> VXObjectManager::CreatePoint3Ds()
{
    return boost::make_shared<VXPoint3Ds>();
}

boost::shared_ptr<VXRect> VXObjectManager::CreateRect()
{
    return boost::make_shared<VXRect>();
}

boost::shared_ptr<VXBoundingBox> VXObjectManager::CreateBoundingBox()
{
    return boost::make_shared<VXBoundingBox>();
}

boost::shared_ptr<VXVector3D> VXObjectManager::CreateVector3D()
{
    return boost::make_shared<VXVector3D>();
}

boost::shared_ptr<VXTextPart3D> VXObjectManager::CreateTextPart3D()
{
    return boost::make_shared<VXTextPart3D>();
}

boost::shared_ptr<VXTextStyle> VXObjectManager::CreateTextStyle()
{
    return boost::make_shared<VXTextStyle>();
}

boost::shared_ptr<VXGeoStyle3D> VXObjectManager::CreateGeoStyle3D()
{
    return boost::make_shared<VXGeoStyle3D>();
}

boost::shared_ptr<VXFeature> VXObjectManager::CreateFeature()
{
    return boost::make_shared<VXFeature>();
}

boost::shared_ptr<VXFeature3D> VXObjectManager::CreateFeature3D(int kind)
{
    // Kind 2 makes a single feature and kind 3 a VXFeature3Ds, returned through the same pointer
    // type. Any other kind is logged and gives null.
    if (kind == 2)
        return boost::make_shared<VXFeature3D>();
    if (kind == 3)
        return boost::make_shared<VXFeature3Ds>();
    QZ_LOG(300,
           PltxUnicodeString().Format("CreateFeature3D: %d is no feature kind (2 or 3)", kind));
    return {};
}

boost::shared_ptr<VXAnimation> VXObjectManager::CreateAnimation()
{
    return boost::make_shared<VXAnimation>();
}

boost::shared_ptr<VXMesh> VXObjectManager::CreateMesh()
{
    return boost::make_shared<VXMesh>();
}

boost::shared_ptr<VXMaterial> VXObjectManager::CreateMaterial()
{
    return boost::make_shared<VXMaterial>();
}

boost::shared_ptr<VXBubble> VXObjectManager::CreateBubble()
{
    return boost::make_shared<VXBubble>();
}

boost::shared_ptr<VXScene> VXObjectManager::OwnerScene() const
{
    // The control is looked up by number on each call, so a control that is gone or not yet
    // attached gives a null scene.
    const boost::shared_ptr<OwnerControl> control = OwnerControl::FromNumber(m_nOwnerControl);
    return control ? control->GetScene() : boost::shared_ptr<VXScene>();
}

template <class A> boost::shared_ptr<A> VXObjectManager::MakeAnalysis() const
{
    // Each analysis gets the owner's scene when it is made; a null scene is passed on as is. The
    // sightline result is not made this way and gets no scene.
    auto analysis = boost::make_shared<A>();
    analysis->SetScene(OwnerScene());
    return analysis;
}

boost::shared_ptr<VXViewShed3D> VXObjectManager::CreateViewShed3D()
{
    return MakeAnalysis<VXViewShed3D>();
}

boost::shared_ptr<VXSightline> VXObjectManager::CreateSightline()
{
    return MakeAnalysis<VXSightline>();
}

boost::shared_ptr<VXSightlineResult> VXObjectManager::CreateSightlineResult()
{
    return boost::make_shared<VXSightlineResult>();
}

boost::shared_ptr<VXSkyline> VXObjectManager::CreateSkyline()
{
    return MakeAnalysis<VXSkyline>();
}

boost::shared_ptr<VXContourMap> VXObjectManager::CreateContourMap()
{
    return MakeAnalysis<VXContourMap>();
}

boost::shared_ptr<VXSlopeMap> VXObjectManager::CreateSlopeMap()
{
    return MakeAnalysis<VXSlopeMap>();
}

boost::shared_ptr<VXProfile> VXObjectManager::CreateProfile()
{
    return MakeAnalysis<VXProfile>();
}

boost::shared_ptr<VXShadowQuery> VXObjectManager::CreateShadowQuery()
{
    return MakeAnalysis<VXShadowQuery>();
}

boost::shared_ptr<VXTheme3D> VXObjectManager::CreateTheme3D(int kind)
{
    // Kinds 1 to 4 choose unique, range, label and graph maps, all returned through the VXTheme3D
    // pointer. Any other kind gives null.
    switch (kind)
    {
    case 1:
        return boost::make_shared<VXTheme3DUnique>();
    case 2:
        return boost::make_shared<VXTheme3DRange>();
    case 3:
        return boost::make_shared<VXTheme3DLabel>();
    case 4:
        return boost::make_shared<VXTheme3DGraph>();
    default:
        QZ_LOG(
            300,
            PltxUnicodeString().Format("CreateTheme3D: %d is no thematic map kind (1 to 4)", kind));
        return {};
    }
}

boost::shared_ptr<VXTheme3DUniqueItem> VXObjectManager::CreateTheme3DUniqueItem()
{
    return boost::make_shared<VXTheme3DUniqueItem>();
}

boost::shared_ptr<VXTheme3DGraphItem> VXObjectManager::CreateTheme3DGraphItem()
{
    return boost::make_shared<VXTheme3DGraphItem>();
}

boost::shared_ptr<VXTheme3DRangeItem> VXObjectManager::CreateTheme3DRangeItem()
{
    return boost::make_shared<VXTheme3DRangeItem>();
}

boost::shared_ptr<VXDownloadRequest> VXObjectManager::CreateDownRequest()
{
    return boost::make_shared<VXDownloadRequest>();
}

boost::shared_ptr<VXCacheConfigue> VXObjectManager::CreateCacheFile()
{
    return boost::make_shared<VXCacheConfigue>();
}

boost::shared_ptr<VXRouteStop> VXObjectManager::CreateRouteStop()
{
    return boost::make_shared<VXRouteStop>();
}

boost::shared_ptr<VXRouteStops> VXObjectManager::CreateRouteStops()
{
    return boost::make_shared<VXRouteStops>();
}

boost::shared_ptr<VXFlyRoute> VXObjectManager::CreateFlyRoute()
{
    return boost::make_shared<VXFlyRoute>();
}

boost::shared_ptr<VXFlyRoutes> VXObjectManager::CreateFlyRoutes()
{
    auto routes = boost::make_shared<VXFlyRoutes>();
    // Routes get the page origin, as particle geometries do in CreateGeometry.
    routes->SetPageOrigin(m_pageOrigin);
    return routes;
}

boost::shared_ptr<VXModel> VXObjectManager::CreateVXModel()
{
    return boost::make_shared<VXModel>();
}

boost::shared_ptr<VXGeoModel3D>
VXObjectManager::CreateModel3D(const boost::shared_ptr<VXModel>& model)
{
    // A null model is logged and gives null. The new object is built from the raw pointer while
    // the caller's shared pointer keeps the model alive for the call.
    if (!model)
    {
        QZ_LOG(300, PltxUnicodeString("CreateModel3D: no model to copy"));
        return {};
    }
    return boost::make_shared<VXGeoModel3D>(model.get());
}

boost::shared_ptr<VXHypsometricSetting> VXObjectManager::CreateHypsometricSetting()
{
    return boost::make_shared<VXHypsometricSetting>();
}

boost::shared_ptr<VXLayer3DURLParam> VXObjectManager::CreateLayer3DURLParam()
{
    return boost::make_shared<VXLayer3DURLParam>();
}

// Fetches.

void VXObjectManager::AsyncFetchModel(const std::string& text)
{
    FetchIntoDownloads(text, FetchKind::Model);
}

void VXObjectManager::AsyncFetchPicture3D(const std::string& text)
{
    FetchIntoDownloads(text, FetchKind::Picture);
}

void VXObjectManager::FetchIntoDownloads(const std::string& text, FetchKind kind)
{
    // After Close nothing is logged for the page, nothing is queued and no event is built.
    if (RefusesFetches())
        return;
    const bool model = kind == FetchKind::Model;
    const char* scriptName = model ? "AsyncFetchModel" : "AsyncFetchPicture3D";
    // An extension is only looked for in a web address; anything else, or an address that
    // AddressExtension can find no extension in, takes the failure path below.
    const PltxUnicodeString url = Trimmed(text);
    const std::optional<PltxUnicodeString> extension =
        SceneDocument::IsWebAddress(url) ? AddressExtension(url) : std::nullopt;
    if (!extension)
    {
        LogFetchFailure(scriptName,
                        PltxUnicodeString(u"no web address: \"") +
                            QZR::QZHttpHelper::LoggableAddress(url) + u"\"");
        return;
    }
    PltxUnicodeString bare = *extension;
    // The image list holds extensions without the dot, so ".png" is looked up as "png".
    // IsModelArchive gets the extension with its dot.
    bare.TrimLeft(u'.');
    const auto imageExtensions = g_listImageExtensions.Get();
    // Models come as archives and are unpacked in a folder of their own; pictures of a type of
    // the image list (as written) lie in the downloads folder itself.
    std::optional<PltxUnicodeString> localFile;
    if (model ? IsModelArchive(*extension) : !imageExtensions.IsEOF(imageExtensions.Find(bare)))
        localFile = CachedFilePath(url, *extension, model);
    else
        LogFetchFailure(scriptName,
                        PltxUnicodeString(u"the extension \"") + LoggablePageText(*extension) +
                            (model ? u"\" is no model archive (\".zip\")"
                                   : u"\" is not one of the image list, as written") +
                            u": " + QZR::QZHttpHelper::LoggableAddress(url));
    // A folder made just now holds no file: only one that was there is looked into.
    bool madeFolder = false;
    // MkDirEx also reports through madeFolder whether it made the folder just now. If it cannot
    // make the folder, the fetch falls to the failure path.
    if (localFile && !QZFile::MkDirEx(QZFile::GetDir(*localFile), &madeFolder))
    {
        LogFetchFailure(scriptName,
                        PltxUnicodeString(u"cannot make the folder ") + QZFile::GetDir(*localFile));
        localFile.reset();
    }
    if (!localFile)
    {
        // Every failure above takes this path, with an empty file and success false.
        // FetchedFileEvent then builds the kind's event with no object, if the factory has an
        // owner control.
        ProcessFetchedFile(m_nOwnerControl, kind, PltxUnicodeString(), url, 0, false);
        return;
    }
    // Kept from before it is looked for until it has been read.
    const auto pin = PinFetched(model, *localFile);
    // A folder made just now cannot hold the file, so it is not looked for; the fetch is queued
    // instead.
    if (!madeFolder && QZFile::IsExist(*localFile))
    {
        // A cache hit counts as a use in the cache budget before the file is read synchronously.
        CacheBudget::Touch(*localFile);
        ProcessFetchedFile(m_nOwnerControl, kind, *localFile, url, 0, true);
    }
    else
        QueueFetch(url, *localFile, kind, 0, model && madeFolder);
}

void VXObjectManager::AsyncFetchLayer3D(const std::string& server,
                                        const std::string& layerName,
                                        const std::string& dataName,
                                        int layerType)
{
    if (RefusesFetches())
        return;
    const PltxUnicodeString serverText = Trimmed(server);
    const PltxUnicodeString layerText = Trimmed(layerName);
    const PltxUnicodeString dataText = Trimmed(dataName);
    // Only the server is checked as a web address; the layer and data names go on as the page gave
    // them, trimmed.
    if (!SceneDocument::IsWebAddress(serverText))
    {
        LogFetchFailure("AsyncFetchLayer3D",
                        PltxUnicodeString(u"no web address: \"") +
                            QZR::QZHttpHelper::LoggableAddress(serverText) + u"\"");
        return;
    }
    const std::optional<PltxUnicodeString> url =
        LayerFetchAddress(serverText, layerText, dataText, layerType);
    // Asked before the cache path is made, because the path itself depends on whether the server
    // answers.
    const bool online = ServerAccess::IsOnline(serverText);
    // Refused names (logged where they are refused) and kinds without a configuration give no
    // path.
    const PltxUnicodeString localFile =
        VXSupportTools::GetLayerCacheConfigPath(serverText, layerText, dataText, layerType, online);
    // With no cache path the page still gets a layer event with no layer. A type that is not
    // fetched is logged here; refused names were logged where they were refused.
    if (localFile.IsEmpty())
    {
        if (!url)
            LogLayerTypeNotFetched(layerType);
        SendFetchEvent(m_nOwnerControl, std::make_shared<FetchLayer3DFinishEvent>());
        return;
    }
    // Offline, the cached configuration is read at once, and whether it exists becomes the success
    // flag; no download is queued.
    if (!online)
    {
        // Kept from before it is looked for until it has been read.
        const auto pin = PinFetched(false, localFile);
        const bool cached = QZFile::IsExist(localFile);
        if (!cached)
            LogFetchFailure("AsyncFetchLayer3D",
                            PltxUnicodeString(u"the server does not answer and no configuration "
                                              u"is cached: ") +
                                localFile);
        if (cached)
            CacheBudget::Touch(localFile);
        ProcessFetchedFile(
            m_nOwnerControl, FetchKind::Layer, localFile, PltxUnicodeString(), layerType, cached);
        return;
    }
    // Reached only online, with a cache path but a type that has no fetch address; the layer event
    // is sent without a layer.
    if (!url)
    {
        LogLayerTypeNotFetched(layerType);
        SendFetchEvent(m_nOwnerControl, std::make_shared<FetchLayer3DFinishEvent>());
        return;
    }
    // A cached file stays until the new one has arrived whole.
    QueueFetch(*url, localFile, FetchKind::Layer, layerType);
}

void VXObjectManager::QueueFetch(const PltxUnicodeString& url,
                                 const PltxUnicodeString& localFile,
                                 FetchKind kind,
                                 int layerType,
                                 bool ownFolder)
{
    // The queue is made on the first fetch that needs one and lives until Close or destruction.
    if (!m_pDownloadQueue)
    {
        // The weak pointer is expired when the factory is not owned by a shared pointer. Then it
        // gets no number, its queue gets no completion callback, and its downloads bring no event.
        const boost::weak_ptr<VXObjectManager> self = weak_from_this();
        if (!m_nCallbackNumber && !self.expired())
        {
            // Registered once; the callback later finds the factory by this number, and never
            // through a raw pointer that may dangle.
            m_nCallbackNumber = FactoryRegistry::NextNumber();
            FactoryRegistry::Add(m_nCallbackNumber, self);
        }
        m_pDownloadQueue.Reset(new QZR::QZDownloadQueue());
        m_pDownloadQueue->SetWebDownloader(std::make_unique<QZR::QZWebDownloadCurl>());
        m_pDownloadQueue->SetDownloadType(-1);
        // The queue passes this number back as userValue to OnFetchQueueComplete.
        if (m_nCallbackNumber)
            m_pDownloadQueue->SetDownloadQueueCompleteFunc(&VXObjectManager::OnFetchQueueComplete,
                                                           m_nCallbackNumber);
        else
            QZ_LOG(400, PltxUnicodeString("a factory without owner fetches without an answer"));
    }
    // Held until its answer takes it; a fetch that gets no answer holds nothing.
    if (m_nCallbackNumber)
    {
        // Keyed by local path. emplace keeps an existing entry, so a second fetch of the same file
        // leaves the first pin in place; the second answer then finds none and pins anew in
        // TakeFetchPin.
        std::lock_guard<std::mutex> lock(m_fetchPinsMutex);
        m_fetchPins.emplace(localFile.ToStd(), PinFetched(kind == FetchKind::Model, localFile));
    }
    QZR::QZGeoSpatialDownloadRequest request(url, localFile);
    request.SetKind(static_cast<int>(kind));
    // The layer type goes through uint32_t so that a negative type does not spread into bit 32.
    // For example, type 7 with ownFolder packs to 0x100000007.
    request.SetUserData(static_cast<uint64_t>(static_cast<uint32_t>(layerType)) |
                        (ownFolder ? kOwnFolderBit : 0));
    m_pDownloadQueue->Add(request, nullptr, PltxUnicodeString(), true);
    // Starts the queue in the background if it is idle; the call returns without waiting for the
    // download.
    m_pDownloadQueue->BackgroundDownloadFile();
}

void VXObjectManager::OnFetchQueueComplete(
    PLTX::PltxArray<QZR::QZGeoSpatialDownloadRequest>& finished, uint64_t userValue)
{
    // A factory destroyed while its downloads ran is no longer registered, and its finished
    // requests are ignored.
    const boost::shared_ptr<VXObjectManager> factory = FactoryRegistry::Find(userValue);
    if (!factory)
        return;
    // Read once for the whole batch; every event of this batch goes to the same control number.
    const uint64_t ownerControl = factory->GetOwnerControl();
    // The files are read beside the queue, which goes on with the next downloads; their events
    // still go out in the order of the requests.
    for (QZR::QZGeoSpatialDownloadRequest& request : finished)
    {
        // Reverses the SetKind of QueueFetch; the kind travels as an int in the request.
        const auto kind = static_cast<FetchKind>(request.GetKind());
        const PltxUnicodeString& localFile = request.GetLocalFile();
        // Kept from before the download wrote until the file has been read.
        auto pin = factory->TakeFetchPin(localFile, kind);
        // The page hears nothing of a failed download: the log is told, once, with the reason
        // the downloader gave.
        if (!request.GetSuccess())
            FileFetch::LogFailed(request.GetURL(), request.GetFailure());
        // Each finished request becomes one piece of work. The processor may read the files in
        // parallel, but it hands their events over in this loop's order.
        factory->m_fetchProcessor.Submit(
            [ownerControl,
             kind,
             localFile,
             url = request.GetURL(),
             layerType = static_cast<int>(static_cast<uint32_t>(request.GetUserData())),
             ownFolder = (request.GetUserData() & kOwnFolderBit) != 0,
             success = request.GetSuccess(),
             pin = std::move(pin)]
            {
                // Counted in the cache beside the queue; a file larger than the cache may keep
                // is not kept.
                bool kept = false;
                // A failed download is not counted in the cache budget and is read as a failure,
                // with kept false.
                if (success)
                {
                    CacheBudget::Arrival arrival(localFile, CacheBudget::Arrival::Landed{});
                    arrival.SetAddress(url);
                    // If the cache budget does not keep the file, kept stays false and the file is
                    // treated like a failed download: no object is built from it.
                    kept = arrival.Keep();
                }
                // Built on a processor thread; the delivery it returns is run by the processor in
                // submission order.
                return FetchedFileEvent(
                    ownerControl, kind, localFile, url, layerType, kept, ownFolder);
            });
    }
}

std::shared_ptr<const CacheBudget::Pin>
VXObjectManager::TakeFetchPin(const PltxUnicodeString& localFile, FetchKind kind)
{
    {
        std::lock_guard<std::mutex> lock(m_fetchPinsMutex);
        const auto found = m_fetchPins.find(localFile.ToStd());
        // A pin stored by QueueFetch is handed over once and erased, so a second answer for the
        // same file cannot take it again.
        if (found != m_fetchPins.end())
        {
            auto pin = std::move(found->second);
            m_fetchPins.erase(found);
            return pin;
        }
    }
    // With no stored pin (a duplicate fetch, or pins cleared by Close), a fresh pin is made so
    // that the file is still held while it is read.
    return PinFetched(kind == FetchKind::Model, localFile);
}

void VXObjectManager::ProcessFetchedFile(uint64_t ownerControl,
                                         FetchKind kind,
                                         const PltxUnicodeString& localFile,
                                         const PltxUnicodeString& url,
                                         int layerType,
                                         bool success)
{
    // Runs the delivery on the calling thread; it is empty when the factory has no owner control,
    // and nothing is sent then.
    if (const FetchProcessor::Delivery send =
            FetchedFileEvent(ownerControl, kind, localFile, url, layerType, success))
        send();
}

FetchProcessor::Delivery VXObjectManager::FetchedFileEvent(uint64_t ownerControl,
                                                           FetchKind kind,
                                                           const PltxUnicodeString& localFile,
                                                           const PltxUnicodeString& url,
                                                           int layerType,
                                                           bool success,
                                                           bool ownFolder)
{
    // Without an owner control nothing is read or built, so a fetched file is never loaded for no
    // receiver.
    if (!ownerControl)
        return {};
    switch (kind)
    {
    case FetchKind::Model:
    {
        QZR::QZGeoModel* model = success ? CreateFetchedModel(localFile, url) : nullptr;
        // A folder this fetch made is removed when no model could be loaded from it; a folder that
        // was there before is left alone.
        if (!model && ownFolder)
            DropFailedModelFolder(localFile);
        // The event takes the raw model pointer, which is null when nothing was loaded.
        return SendingOf(ownerControl, std::make_shared<FetchModelFinishEvent>(model));
    }
    case FetchKind::Picture:
        return SendingOf(ownerControl,
                         std::make_shared<FetchPicture3DFinishEvent>(
                             success ? CreateFetchedPicture(localFile) : nullptr));
    case FetchKind::Layer:
    {
        // Both events carry a null object on failure; the layer event then lacks the folder name
        // as well.
        QZR::QZLayer3D* layer = success ? CreateFetchedLayer(localFile, url, layerType) : nullptr;
        auto evt = layer ? std::make_shared<FetchLayer3DFinishEvent>(
                               new PltxUnicodeString(FolderNameOf(localFile)), layer)
                         : std::make_shared<FetchLayer3DFinishEvent>();
        return SendingOf(ownerControl, evt);
    }
    }
    // Reached only for a kind value outside the three cases; no event is sent then.
    return {};
}

QZR::QZGeoModel* VXObjectManager::CreateFetchedModel(const PltxUnicodeString& archive,
                                                     const PltxUnicodeString& url)
{
    // An empty file name marks an archive that did not unpack. release hands the loaded model over
    // to the caller, who passes it to the event.
    const CachedModel model = UnpackModelArchive(archive, url);
    return model.file.IsEmpty() ? nullptr : VXGeoModel::LoadEngineModel(model).model.release();
}

QZR::QZGeoGroundOverlay* VXObjectManager::CreateFetchedPicture(const PltxUnicodeString& file)
{
    auto picture = std::make_unique<QZR::QZGeoGroundOverlay>();
    // The overlay is freed here when the image does not load; only a loaded picture is released to
    // the caller.
    if (!picture->SetImagePath(file))
    {
        QZ_LOG(400, PltxUnicodeString("a fetched picture does not load: ") + file);
        return nullptr;
    }
    return picture.release();
}

QZR::QZLayer3D* VXObjectManager::CreateFetchedLayer(const PltxUnicodeString& localFile,
                                                    const PltxUnicodeString& url,
                                                    int layerType)
{
    // The service is found by matching this folder name inside the address; when the two differ,
    // WithoutEnding gives "" and the layer gets an empty server address.
    const PltxUnicodeString folderName = FolderNameOf(localFile);
    PltxUnicodeString address;
    PltxUnicodeString query;
    // Only the address part is used below to find the service.
    QZR::QZHttpHelper::QZParseURL3(url, address, query);
    PltxUnicodeString service;
    PltxUnicodeString caption;
    std::unique_ptr<QZR::QZLayer3D> layer;
    // A configuration is read once: the layer opens on the document its rewrite read.
    QZR::QZMarkup configue;
    bool readConfigue = false;
    switch (layerType)
    {
    case LayerKinds::VXLayer3DImageFile:
    case LayerKinds::VXLayer3DGEImage:
    case LayerKinds::VXLayer3DModel:
    case LayerKinds::VXLayer3DVector:
        // "<service>/datas/<data>/config": the service is what comes before.
        service = WithoutEnding(address, PltxUnicodeString(u"/datas/") + folderName + u"/config");
        caption = QZFile::GetTitle(localFile);
        if (QZFile::IsExist(localFile))
        {
            // The rewrite reads the file into configue, and OpenDocument later opens the layer on
            // that same document without reading the file again.
            CacheConfigueFile::RewriteFetchedConfigue(localFile, service, configue);
            readConfigue = true;
        }
        // The layer is made by its own type; an unknown type gives null, and the open below fails.
        layer.reset(QZR::QZLayer3DManager::CreateLayer3D(layerType));
        break;
    case LayerKinds::VXLayer3DKML:
    case LayerKinds::VXLayer3DKMZ:
        // "<service>/datas/<data>/data/path/<file>".
        caption = QZFile::GetTitle(address);
        // The caption is the title of the requested file, and the service is what precedes
        // "/datas/<folder>/data/path/" in its folder.
        service = WithoutEnding(QZFile::GetDir(address),
                                PltxUnicodeString(u"/datas/") + folderName + u"/data/path/");
        // KML and KMZ both open as a KML layer.
        layer.reset(QZR::QZLayer3DManager::CreateLayer3D(LayerKinds::VXLayer3DKML));
        break;
    default:
        break;
    }
    const bool opened =
        layer && (readConfigue ? layer->OpenDocument(localFile, configue, PltxUnicodeString())
                               : layer->Open(localFile, PltxUnicodeString()));
    if (opened)
    {
        layer->SetName(caption);
        layer->SetCaption(caption);
        layer->SetServerURL(service);
        return layer.release();
    }
    // Logged with the local file for every failure: unknown type, no layer made, or a file that
    // did not open; the unopened layer is freed here.
    LOG_MESSAGE_CODE(400, u"EAe004", localFile);
    return nullptr;
}
