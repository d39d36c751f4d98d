#pragma once

#include "Base/EngineHolder.h"
#include "Base/PageOrigin.h"
#include "Disk/CacheBudget.h"
#include "Factory/FetchProcessor.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoNetToolkit/QZDownloadQueue.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace QZR
{
class QZGeoGroundOverlay;
class QZGeoModel;
class QZGeometry;
class QZGeoSpatialDownloadRequest;
class QZLayer3D;
} // namespace QZR

class VXAnimation;
class VXScene;
class VXSightline;
class VXSightlineResult;
class VXSkyline;
class VXContourMap;
class VXSlopeMap;
class VXShadowQuery;
class VXProfile;
class VXViewShed3D;
class VXBoundingBox;
class VXBubble;
class VXCacheConfigue;
class VXCamera;
class VXDownloadRequest;
class VXFeature;
class VXFeature3D;
class VXFlyRoute;
class VXFlyRoutes;
class VXGeoModel3D;
class VXGeometry;
class VXGeoStyle3D;
class VXHypsometricSetting;
class VXLayer3DURLParam;
class VXLookAt;
class VXMaterial;
class VXMesh;
class VXModel;
class VXPoint;
class VXPoint2D;
class VXPoint2Ds;
class VXPoint3D;
class VXPoint3Ds;
class VXRect;
class VXRectangle2D;
class VXRouteStop;
class VXRouteStops;
class VXTextPart3D;
class VXTheme3D;
class VXTheme3DGraphItem;
class VXTheme3DRangeItem;
class VXTheme3DUniqueItem;
class VXTextStyle;
class VXVector3D;

/// The page's object factory, reached through the control's "ObjectManager": makes the page's
/// value, geometry, style and layer-description objects, and fetches models, ground pictures
/// and layers in the background.
///
/// Every creating method gives a new object; the factory keeps none. A fetch returns at once:
/// the file lands in the download cache (pictures and models under the SHA-256 name of their
/// address, layer configurations where the cache layout puts them), the engine object is made
/// on the download thread, and the event ("onFetchModelFinished", "onFetchPicture3DFinished",
/// "onFetchLayer3DFinished") goes through the owner control's plug-in window on the browser
/// thread. A picture or model already in the cache is handled at once, before the call
/// returns. The owner control is known by its registry number, never its address, and its
/// window is asked for when the event goes out: a fetch that ends after the control has gone,
/// shut down or lost its window sends nothing and frees what it made. Once the control has shut
/// down the factory is closed and fetches nothing more.
class VXObjectManager : public FB::JSAPIAuto, public boost::enable_shared_from_this<VXObjectManager>
{
public:
    VXObjectManager();
    /// Stops the fetch queue; fetches under way end without an event.
    ~VXObjectManager() override;

    /// The owner control has shut down: stops the fetch queue and joins its worker (fetches
    /// under way end without an event); later fetches do nothing but log. A second call does
    /// nothing.
    void Close();

    /// The control whose window fetch events go through, by its registry number; set once by
    /// the control that made the factory. 0 (a factory without a control) sends no event.
    void SetOwnerControl(uint64_t controlNumber) { m_nOwnerControl = controlNumber; }
    uint64_t GetOwnerControl() const { return m_nOwnerControl; }
    /// The origin of the owner control's page, set once with the owner: the route lists and
    /// particle effects the factory makes read and write local files in its folder only. None
    /// until set: they reach no local file.
    void SetPageOrigin(const PageOrigin& origin) { m_pageOrigin = origin; }

    // Script methods.
    /// "CreateCamera": a new camera (all numbers 0, altitude mode 1); never null.
    boost::shared_ptr<VXCamera> CreateCamera();
    /// "CreateLookAt": a new look-at viewpoint; never null.
    boost::shared_ptr<VXLookAt> CreateLookAt();
    /// "CreatePoint2D": a new 2D point at 0, 0; never null.
    boost::shared_ptr<VXPoint2D> CreatePoint2D();
    /// "CreatePoint3D": a new 3D point at 0, 0, 0; never null.
    boost::shared_ptr<VXPoint3D> CreatePoint3D();
    /// "CreatePoint2Ds": a new empty list of 2D points; never null.
    boost::shared_ptr<VXPoint2Ds> CreatePoint2Ds();
    /// "CreateRectangle2D": a new empty 2D rectangle; never null.
    boost::shared_ptr<VXRectangle2D> CreateRectangle2D();
    /// "CreatePoint": a new pixel point at 0, 0; never null.
    boost::shared_ptr<VXPoint> CreatePoint();
    /// "CreateGeometry": the geometry class of the type code, owning a new engine geometry (a
    /// particle effect of the factory's page); null for a code of no class (logged).
    boost::shared_ptr<VXGeometry> CreateGeometry(int type);
    /// "CreatePoint3Ds": a new empty list of 3D points; never null.
    boost::shared_ptr<VXPoint3Ds> CreatePoint3Ds();
    /// "CreateRect": a new empty pixel rectangle; never null.
    boost::shared_ptr<VXRect> CreateRect();
    /// "CreateBoundingBox": a new empty 3D bounding box; never null.
    boost::shared_ptr<VXBoundingBox> CreateBoundingBox();
    /// "CreateVector3D": a new 3D vector 0, 0, 0; never null.
    boost::shared_ptr<VXVector3D> CreateVector3D();
    /// "CreateTextPart3D": a new part of a 3D text, for "AddPart" of a 3D text; never null.
    boost::shared_ptr<VXTextPart3D> CreateTextPart3D();
    /// "CreateTextStyle": a new text style with the engine's defaults; never null.
    boost::shared_ptr<VXTextStyle> CreateTextStyle();
    /// "CreateGeoStyle3D": a new 3D style with the engine's defaults; never null.
    boost::shared_ptr<VXGeoStyle3D> CreateGeoStyle3D();
    /// "CreateFeature": a new feature with no geometry and no fields; never null.
    boost::shared_ptr<VXFeature> CreateFeature();
    /// "CreateFeature3D": a new KML feature (kind 2) or KML folder (kind 3), each owning its
    /// engine object; null for any other kind (logged).
    boost::shared_ptr<VXFeature3D> CreateFeature3D(int kind);
    /// "AsyncFetchModel": fetches a zipped model (".zip" in any case) by its "http://" or
    /// "https://" address, unpacks it beside itself and raises "onFetchModelFinished" with a
    /// model read from its first file of a model type; one already in the cache is read at once.
    /// No event tells of a failure; the log does, once: another extension or no web address
    /// leaves one record of the reason, a failed download one record, "EAg034" with the address
    /// and the downloader's reason ("HTTP status 404"), and an archive that does not unpack or
    /// holds no model the unpacker's reason, where it gives one, and one record that no model
    /// was made.
    void AsyncFetchModel(const std::string& url);
    /// "AsyncFetchPicture3D": fetches an image (an extension of the image list, as written: "PNG"
    /// is not "png") by its "http://" or "https://" address and raises
    /// "onFetchPicture3DFinished" with a ground picture of it; one already in the cache comes
    /// at once. No event tells of a failure; the log does, once: another extension or no web
    /// address leaves one record of the reason, a failed download one record, "EAg034" with the
    /// address and the downloader's reason ("HTTP status 404"), and a file that is no picture
    /// one record naming it.
    void AsyncFetchPicture3D(const std::string& url);
    /// "AsyncFetchLayer3D": fetches the cache configuration (types 1, 4, 7, 10) or KML file (2,
    /// 102) of a layer of a data server into the cache and raises "onFetchLayer3DFinished" with
    /// the layer opened on it; while the server does not answer, the cached file is opened at
    /// once. The addresses are those of "Add" of the layers: `<server>/datas/<dataName>/config`
    /// or `<server>/datas/<dataName>/data/path/<layerName>.kml` (`.kmz` for 102), with
    /// `?version=1.0`. No event tells of a failure; the log does, once: another type, names the
    /// cache refuses or a server that is no web address leave one record of the reason, a failed
    /// download one record, "EAg034" with the address and the downloader's reason ("HTTP status
    /// 404"), and a file that does not open as a layer "EAe004" with the file, after the
    /// reader's records of why (a configuration that does not parse: "QZMarkup: cannot load"
    /// with the parser's reason, then the layer's end of streaming).
    void AsyncFetchLayer3D(const std::string& server,
                           const std::string& layerName,
                           const std::string& dataName,
                           int layerType);
    /// "CreateAnimation": a new animation owning its engine animation; never null.
    boost::shared_ptr<VXAnimation> CreateAnimation();
    /// "CreateMesh": a new mesh owning its engine mesh; never null.
    boost::shared_ptr<VXMesh> CreateMesh();
    /// "CreateMaterial": a new material owning its engine material; never null.
    boost::shared_ptr<VXMaterial> CreateMaterial();
    /// "CreateBubble": a new bubble, not yet in the scene's bubbles; never null.
    boost::shared_ptr<VXBubble> CreateBubble();
    /// "CreateViewShed3D", "CreateSightline", "CreateSkyline", "CreateContourMap",
    /// "CreateSlopeMap", "CreateProfile", "CreateShadowQuery": an analysis
    /// over a new engine analysis it frees, given the owner control's scene (none for a factory
    /// without a control, or while the control has no scene).
    boost::shared_ptr<VXViewShed3D> CreateViewShed3D();
    boost::shared_ptr<VXSightline> CreateSightline();
    /// "CreateSightlineResult": an empty result record; no engine object, no scene.
    boost::shared_ptr<VXSightlineResult> CreateSightlineResult();
    boost::shared_ptr<VXSkyline> CreateSkyline();
    boost::shared_ptr<VXContourMap> CreateContourMap();
    boost::shared_ptr<VXSlopeMap> CreateSlopeMap();
    boost::shared_ptr<VXProfile> CreateProfile();
    boost::shared_ptr<VXShadowQuery> CreateShadowQuery();
    /// "CreateTheme3D": a thematic map of the kind (1 unique values, 2 ranges, 3 labels, 4
    /// graphs) over a new engine map it frees; null for another kind (logged).
    boost::shared_ptr<VXTheme3D> CreateTheme3D(int kind);
    /// "CreateTheme3DUniqueItem": a new unique-values item, for "Add" or "Insert" of a
    /// unique-values map; never null.
    boost::shared_ptr<VXTheme3DUniqueItem> CreateTheme3DUniqueItem();
    /// "CreateTheme3DGraphItem": a new graph item, for "Add" of a graph map; never null.
    boost::shared_ptr<VXTheme3DGraphItem> CreateTheme3DGraphItem();
    /// "CreateTheme3DRangeItem": a new range item, for "AddToHead" or "AddToTail" of a range map;
    /// never null.
    boost::shared_ptr<VXTheme3DRangeItem> CreateTheme3DRangeItem();
    /// "CreateDownRequest": a new empty tile download request; never null.
    boost::shared_ptr<VXDownloadRequest> CreateDownRequest();
    /// "CreateCacheFile": a new empty cache configuration; never null.
    boost::shared_ptr<VXCacheConfigue> CreateCacheFile();
    /// "CreateRouteStop", "CreateRouteStops", "CreateFlyRoute", "CreateFlyRoutes": each owns
    /// its new engine object until a list or route takes it; a route list reads and writes its
    /// route files in the folder of the factory's page.
    boost::shared_ptr<VXRouteStop> CreateRouteStop();
    boost::shared_ptr<VXRouteStops> CreateRouteStops();
    boost::shared_ptr<VXFlyRoute> CreateFlyRoute();
    boost::shared_ptr<VXFlyRoutes> CreateFlyRoutes();
    /// "CreateVXModel": a model node the object owns until a model takes it.
    boost::shared_ptr<VXModel> CreateVXModel();
    /// "CreateModel3D": a node model (type 1218) over a copy of the model's node; null, with a
    /// log record, without a model.
    boost::shared_ptr<VXGeoModel3D> CreateModel3D(const boost::shared_ptr<VXModel>& model);
    /// "CreateHypsometricSetting": a new hypsometric setting with the engine's defaults; never
    /// null.
    boost::shared_ptr<VXHypsometricSetting> CreateHypsometricSetting();
    /// "CreateLayer3DURLParam": a new empty layer description, for the layer collection's
    /// "CreateLayer3D"; never null.
    boost::shared_ptr<VXLayer3DURLParam> CreateLayer3DURLParam();

    /// The fetch queue's completion: `userValue` is the factory's registry number; a number of
    /// no living factory does nothing. Runs on the queue's thread.
    static void OnFetchQueueComplete(PLTX::PltxArray<QZR::QZGeoSpatialDownloadRequest>& finished,
                                     uint64_t userValue);

private:
    /// What a fetch brings, told apart in its request.
    enum class FetchKind : int
    {
        Model = 0,
        Picture = 1,
        Layer = 2,
    };

    /// Fetches a model archive or a picture into the downloads folder (or takes the cached one)
    /// and sends its event; an address of another type sends the failure event at once.
    void FetchIntoDownloads(const std::string& url, FetchKind kind);
    /// True, with a log record, once the factory is closed: a fetch is then not made.
    bool RefusesFetches() const;
    /// The owner control's scene; null without a control or scene.
    boost::shared_ptr<VXScene> OwnerScene() const;
    /// A new analysis of class A given the owner control's scene.
    template <class A> boost::shared_ptr<A> MakeAnalysis() const;
    /// Queues one download of the fetch queue, made on first use. `ownFolder`: the folder of
    /// the local file was made for this download (a model's), and goes when the fetch fails.
    void QueueFetch(const PLTX::PltxUnicodeString& url,
                    const PLTX::PltxUnicodeString& localFile,
                    FetchKind kind,
                    int layerType,
                    bool ownFolder = false);
    /// The cache's pin on the file of a fetch that has finished, as QueueFetch took it; a new
    /// pin when there is none.
    std::shared_ptr<const CacheBudget::Pin> TakeFetchPin(const PLTX::PltxUnicodeString& localFile,
                                                         FetchKind kind);
    /// Turns a fetched (or cached) file into its engine object and sends the fetch event to
    /// the owner control; a failure sends the event without payload.
    static void ProcessFetchedFile(uint64_t ownerControl,
                                   FetchKind kind,
                                   const PLTX::PltxUnicodeString& localFile,
                                   const PLTX::PltxUnicodeString& url,
                                   int layerType,
                                   bool success);
    /// Turns a fetched file into its engine object and gives the sending of its fetch event (the
    /// event without payload after a failure); nothing without an owner control. A model fetch
    /// that made its folder (`ownFolder`) and failed leaves no folder (DropFailedModelFolder).
    static FetchProcessor::Delivery FetchedFileEvent(uint64_t ownerControl,
                                                     FetchKind kind,
                                                     const PLTX::PltxUnicodeString& localFile,
                                                     const PLTX::PltxUnicodeString& url,
                                                     int layerType,
                                                     bool success,
                                                     bool ownFolder = false);
    /// A model read from the first file of a model type beside the fetched archive, which is
    /// unpacked first (and deleted when it does not unpack); null when there is none. `url` is
    /// the archive's address, for the records.
    static QZR::QZGeoModel* CreateFetchedModel(const PLTX::PltxUnicodeString& archive,
                                               const PLTX::PltxUnicodeString& url);
    /// A ground picture of the image file; null when it is no picture.
    static QZR::QZGeoGroundOverlay* CreateFetchedPicture(const PLTX::PltxUnicodeString& file);
    /// A layer opened on a fetched configuration or KML file, named after the file, with the
    /// service address cut from the fetch's address; null (logged) when it does not open.
    static QZR::QZLayer3D* CreateFetchedLayer(const PLTX::PltxUnicodeString& localFile,
                                              const PLTX::PltxUnicodeString& url,
                                              int layerType);

    EngineHolder<QZR::QZDownloadQueue> m_pDownloadQueue;
    /// Reads the files the queue fetched, beside it; stopped when the factory closes.
    FetchProcessor m_fetchProcessor;
    /// The registry number of the owning control; 0 without one.
    uint64_t m_nOwnerControl = 0;
    PageOrigin m_pageOrigin;
    /// True once the owner control has shut down.
    bool m_bClosed = false;
    /// The number under which the queue's completion finds this factory; 0 before a fetch.
    uint64_t m_nCallbackNumber = 0;
    /// The cache's pins on the files of the fetches under way, by local file: taken before the
    /// download writes and kept until its file has been read, so that the cache keeps the file
    /// from its landing on.
    std::mutex m_fetchPinsMutex;
    std::multimap<std::string, std::shared_ptr<const CacheBudget::Pin>> m_fetchPins;
};
