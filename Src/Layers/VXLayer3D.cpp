/*
 * Wraps an engine 3D layer for the page. The constructor registers the script properties and
 * methods: many go straight to engine getters and setters through the Read/Write templates, and
 * the others go through members that first check which layer kind is bound. Child objects such as
 * bounds, features, selection, styles and the field list are kept across reads and re-pointed at
 * the layer's current engine objects each time. A process-wide registry lists every wrapper held
 * by a shared pointer under the layer it is bound to, so UnbindWrappersOf can detach all wrappers
 * of a layer before it goes. The cache methods compact or delete files and report the freed space
 * in KiB.
 */
#include "Layers/VXLayer3D.h"

#include "Base/CollectionKey.h"
#include "Base/EngineCodes.h"
#include "Base/MessageLog.h"
#include "Conversions.h"
#include "Disk/CachePaths.h"
#include "Features/VXFeature3D.h"
#include "Features/VXFeature3Ds.h"
#include "Features/VXFieldInfos.h"
#include "Geometry/GeometryClasses.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint3D.h"
#include "Geometry/VXRectangle2D.h"
#include "Geometry3D/VXGeoSolids.h"
#include "GlobalConstants.h"
#include "Layers/LoadingEnds.h"
#include "Layers/VXSelection3D.h"
#include "Layers/VXVolume3D.h"
#include "Requests/CacheConfigueFile.h"
#include "Requests/VXDownloadRequest.h"
#include "Services/LayerKinds.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"
#include "Styles/VXGeoStyle3D.h"

#include <KoBase/PltxList.h>
#include <KoBase3D/QZVector3d.h>
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry/QZGeometryManager.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoLayer3DFile/QZLayer3DFile.h>
#include <KoLayer3DFile/QZLayer3DOSGBFile.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoScene/QZLayer3D.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZColorValue3D.h>
#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

using PLTX::PltxUnicodeString;
using QZR::QZFile;

namespace
{
using Types = VXSupportTools;
// Data types the wrapper tells apart.
constexpr int kStreamedDataType = 108;
constexpr int kTexturedImageDataType = 203;
constexpr int kBooleanField = 1;
constexpr int kShadowType = 2;
constexpr double kMillimetresPerInch = 25.4;

// The cast-shadow type a page's switch asks for.
int shadowTypeFor(bool enable)
{
    // Any true asks for the one shadow type; reading back turns every non-zero type into true.
    return enable ? kShadowType : 0;
}

// An opacity as the page's percentage of transparency, rounded half away from zero, and back.
int opaqueRateOf(double opacity)
{
    const double rate = (1.0 - opacity) * 100.0;
    // For example, opacity 0.25 gives rate 75.0, then 75.5, which truncates to 75. Opacity 1.2
    // gives -20.0, then -20.5, which truncates to -20.
    return static_cast<int>(rate > 0 ? rate + 0.5 : rate - 0.5);
}

double opacityOf(int rate)
{
    // The reverse path: 75 gives 1 - 0.75 = 0.25. Rates above 100 give negative opacities, which
    // pass to the engine unchanged.
    return 1.0 - rate / 100.0;
}

/// Every wrapper bound to a layer, by layer: a wrapper is listed once, under the layer it is
/// bound to, from `SetQZLayer3D` until it is unbound, bound elsewhere or gone.
struct WrapperRegistry
{
    // The raw pointer finds a wrapper's own entries even when its weak pointer has expired, as it
    // has inside the destructor. The weak pointer gives a live shared pointer for unbinding.
    struct Entry
    {
        const VXLayer3D* wrapper;
        boost::weak_ptr<VXLayer3D> weak;
    };
    std::mutex mutex;
    // A multimap, because several wrappers can show one engine layer.
    std::multimap<const QZR::QZLayer3D*, Entry> entries;
};

WrapperRegistry& Registry()
{
    // Never destroyed: a wrapper may die on a download thread after the statics have gone.
    static WrapperRegistry* registry = new WrapperRegistry;
    return *registry;
}

/// A style object that shows a style it does not own: the style its constructor made is
/// deleted.
boost::shared_ptr<VXGeoStyle3D> MakeStyleView()
{
    auto style = boost::make_shared<VXGeoStyle3D>();
    // Dropping the constructor's style first means the later SetQZStyle calls only ever point the
    // object at styles the layer keeps.
    style->SetQZStyle(nullptr);
    return style;
}

/// Makes the page's style object a view of `target`: its own style is deleted.
void TurnIntoView(VXGeoStyle3D& style, QZR::QZStyle* target)
{
    style.SetQZStyle(target);
}

std::set<int> ToSet(const std::vector<int>& ids)
{
    // Duplicate ids collapse to one, and the engine gets them in ascending order.
    return std::set<int>(ids.begin(), ids.end());
}

/// Freed bytes as the page gets them: the total kept modulo 2^32, in KiB, rounded up.
int ToKibibytes(uint32_t total)
{
    // For example, 1025 bytes gives 1.0009 KiB, rounded up to 2, and 0 bytes gives 0.
    return static_cast<int>(std::ceil(static_cast<float>(total) / 1024.0f));
}

void AddFreed(uint32_t& total, int64_t freed)
{
    // A negative result wraps modulo 2^32, so adding -1 lowers the total by one and does not fail.
    total += static_cast<uint32_t>(static_cast<uint64_t>(freed));
}

} // namespace

VXLayer3D::VXLayer3D()
{
    using S = VXLayer3D;
    using E = QZR::QZLayer3D;
    // The lambda receives the registrar; S::Read/S::Write bind an engine member function and an
    // optional converter, and they reach the engine through the bound layer.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Properties.
            r.Get("Name", &S::GetName);
            r.Get("Type", &S::GetType);
            r.Get("Bounds", &S::GetBounds);
            r.Get("Feature3Ds", &S::GetFeature3Ds);
            r.Get("Selection3D", &S::GetSelection3D);
            r.GetSet("Caption",
                     &S::Read<&E::GetCaption, &UnicodeToStdString>,
                     &S::Write<&E::SetCaption, &StdStringToUnicode>);
            r.GetSet("Description",
                     &S::Read<&E::GetDescription, &UnicodeToStdString>,
                     &S::Write<&E::SetDescription, &StdStringToUnicode>);
            r.GetSet("IsVisible",
                     &S::Read<&E::GetVisible, &Converted<bool, unsigned char>>,
                     &S::Write<&E::SetVisible>);
            // Editable and selectable reads go through members that give false when no layer is
            // bound.
            r.GetSet("IsEditable", &S::GetIsEditable, &S::Write<&E::SetEditable>);
            r.GetSet(
                "IsAlwaysRender", &S::Read<&E::GetAlwaysRender>, &S::Write<&E::SetAlwaysRender>);
            r.GetSet("IsSelectable", &S::GetIsSelectable, &S::Write<&E::SetSelectable>);
            r.GetSet("IsShadowEnable",
                     &S::Read<&E::GetCastShadow, &Converted<bool, int>>,
                     &S::Write<&E::SetCastShadow, &shadowTypeFor>);
            r.GetSet("MaxVisibleAltitude",
                     &S::Read<&E::GetVisibleAltitudeMax>,
                     &S::Write<&E::SetVisibleAltitudeMax>);
            r.GetSet("MinVisibleAltitude",
                     &S::Read<&E::GetVisibleAltitudeMin>,
                     &S::Write<&E::SetVisibleAltitudeMin>);
            r.GetSet("Style3D", &S::GetStyle3D, &S::SetStyle3D);
            r.GetSet("SwipeRegion", &S::GetSwipeRegion, &S::SetSwipeRegion);
            r.GetSet("SelectStyle", &S::GetSelectStyle, &S::SetSelectStyle);
            r.GetSet("IsTransparent", &S::GetIsTransparent, &S::SetIsTransparent);
            r.GetSet("TransparentColor", &S::GetTransparentColor, &S::SetTransparentColor);
            r.GetSet("TransparentColorTolerance",
                     &S::GetTransparentColorTolerance,
                     &S::SetTransparentColorTolerance);
            r.Get("DataType", &S::Read<&E::GetDataType>);
            r.Get("DataName", &S::GetDataName);
            r.Get("FieldInfos", &S::GetFieldInfos);
            // Reads convert the engine opacity to a rounded transparency percentage; writes
            // convert back with opacityOf.
            r.GetSet("OpaqueRate",
                     &S::Read<&E::GetOpacity, &opaqueRateOf>,
                     &S::Write<&E::SetOpacity, &opacityOf>);
            r.Get("ImageType", &S::GetImageType);
            r.Get("DPI", &S::GetDPI);
            r.GetSet("Snap", &S::Read<&E::GetSnap>, &S::Write<&E::SetSnap>);
            // The same bounds object that "Bounds" returns.
            r.Get("EndlevelCenterBounds", &S::GetBounds);
            r.GetSet("MaxObjectVisibleDistance",
                     &S::Read<&E::GetVisibleDistanceMax>,
                     &S::Write<&E::SetVisibleDistanceMax>);
            r.GetSet("MinObjectVisibleDistance",
                     &S::Read<&E::GetVisibleDistanceMin>,
                     &S::Write<&E::SetVisibleDistanceMin>);
            r.GetSet("RenderingWithMultiResolution",
                     &S::GetRenderingWithMultiResolution,
                     &S::SetRenderingWithMultiResolution);
            r.GetSet("IsBackgroundTransparent",
                     &S::GetIsBackgroundTransparent,
                     &S::SetIsBackgroundTransparent);
            r.GetSet("UpdateSize", &S::GetUpdateSize, &S::SetUpdateSize);
            r.GetSet("SwipeEnabled", &S::Read<&E::GetSwipeEnabled>, &S::Write<&E::SetSwipeEnabled>);
            // Sub-layers of a web map service layer.
            r.Method("GetSubLayerCount", &S::GetSubLayerCount);
            r.Method("GetSubLayer", &S::GetSubLayer);
            r.Method("GetVisibleSubLayerCount", &S::GetVisibleSubLayerCount);
            r.Method("GetVisibleSubLayer", &S::GetVisibleSubLayer);
            r.Method("ClearVisibleSubLayers", &S::ClearVisibleSubLayers);
            r.Method("AddVisibleSubLayer", &S::AddVisibleSubLayer);
            r.Method("CommitVisibleSubLayers", &S::CommitVisibleSubLayers);
            // Features, data and drawing.
            r.Method("FindFeature3DByID", &S::FindFeature3DByID);
            r.Method("FromXML", &S::FromXML);
            r.Method("ToXML", &S::ToXML);
            r.Method("UpdateAttributeCacheFile", &S::UpdateAttributeCacheFile);
            r.Method("SetObjectVisible", &S::SetObjectVisible);
            r.Method("UpdateSelection", &S::UpdateSelection);
            r.Method("UpdateCacheFile", &S::UpdateCacheFile);
            r.Method("UpdateData", &S::UpdateData);
            r.Method("ReleaseSelection", &S::ReleaseSelection);
            r.Method("GetFieldValue", &S::GetFieldValue);
            r.Method("Refresh", &S::Refresh);
            r.Method("GetDataStreamingProgress", &S::GetDataStreamingProgress);
            r.Method("SetLoadTextureLOD", &S::SetLoadTextureLOD);
            // A one-argument setter exposed as a method; the page's bool is turned into the
            // engine's byte.
            r.Method("RenderWithoutTexture",
                     &S::Write<&E::SetRenderWithoutTexture, &Converted<unsigned char, bool>>);
            r.Method("SetDownloadRequest", &S::SetDownloadRequest);
            r.Method("SetCustomClipPlane", &S::SetCustomClipPlane);
            r.Method("ClearCustomClipPlane", &S::ClearCustomClipPlane);
            r.Method("ClipByBox", &S::ClipByBox);
            r.Method("SetViewportVisible", &S::SetViewportVisible);
            r.Method("GetViewportVisible", &S::GetViewportVisible);
            // Oblique-photography layers.
            r.Get("FlattenRegionCount", &S::GetFlattenRegionCount);
            r.GetSet("IsExcavation", &S::GetIsExcavation, &S::SetIsExcavation);
            r.GetSet("SelectionFiltrateByTransparency",
                     &S::GetSelectionFiltrateByTransparency,
                     &S::SetSelectionFiltrateByTransparency);
            // "getAutoRelease": the engine layer's own release flag, not the wrapper's ownership.
            r.GetSet("getAutoRelease", &S::Read<&E::GetAutoRelease>, &S::Write<&E::SetAutoRelease>);
            r.Method("AddFlattenRegion", &S::AddFlattenRegion);
            r.Method("ClearFlattenRegions", &S::ClearFlattenRegions);
            r.Method("GetFlattenRegion", &S::GetFlattenRegion);
            r.Method("GetFlattenRegionTag", &S::GetFlattenRegionTag);
            r.Method("IndexOfFlattenRegion", &S::IndexOfFlattenRegion);
            r.Method("RemoveFlattenRegion", &S::RemoveFlattenRegion);
            r.Method("SetFlattenRegionTag", &S::SetFlattenRegionTag);
            r.Method("SetObjectsColor", &S::SetObjectsColor);
            r.Method("GetObjectsColorIDs", &S::GetObjectsColorIDs);
            r.Method("GetObjectsColorValues", &S::GetObjectsColorValues);
            r.Method("RemoveObjectsColor", &S::RemoveObjectsColor);
            r.Method("ClearObjectsColor", &S::ClearObjectsColor);
            r.Method("GetVolume3D", &S::GetVolume3D);
            r.Method("GetAllFieldValueOfLastSelectedObject",
                     &S::GetAllFieldValueOfLastSelectedObject);
        });
}

VXLayer3D::~VXLayer3D()
{
    // By now no shared pointer holds the wrapper, so Deregister matches its entries by the raw
    // pointer.
    Deregister();
}

FB::JSAPIPtr FB::DeclaredScriptClass<VXLayer3D>::object(const boost::shared_ptr<VXLayer3D>& layer)
{
    // A wrapper already is a script object, so the shared pointer converts directly.
    return layer;
}

boost::shared_ptr<VXLayer3D> MakeLayer3DView(QZR::QZLayer3D* layer)
{
    auto view = boost::make_shared<VXLayer3D>();
    // Ownership is turned off before binding so the view can never delete the layer. Binding after
    // make_shared means a shared pointer already holds the object, so Register lists it.
    view->SetOwnership(false);
    view->SetQZLayer3D(layer);
    return view;
}

void UpdateLayer3DSelection(VXLayer3D& layer)
{
    layer.UpdateSelection();
}

// Binding.

void VXLayer3D::SetQZLayer3D(QZR::QZLayer3D* layer)
{
    // Register runs after every rebinding, so the registry entry always follows the current layer,
    // or is dropped for null.
    m_layer.Reset(layer);
    Register();
}

QZR::QZLayer3D* VXLayer3D::GetQZLayer3D() const
{
    return m_layer.Get();
}

bool VXLayer3D::GetOwnership() const
{
    return m_layer.IsOwned();
}

void VXLayer3D::SetOwnership(bool owned)
{
    m_layer.SetOwned(owned);
}

void VXLayer3D::Unbind()
{
    Deregister();
    // The holder drops the layer before the children are detached. Style views, the selection and
    // the feature tree are all pointed at nothing, so none of them reaches the departing layer.
    m_layer.Release();
    if (m_style3D)
        m_style3D->SetQZStyle(nullptr);
    if (m_selectStyle)
        m_selectStyle->SetQZStyle(nullptr);
    if (m_selection)
        m_selection->Unbind();
    if (m_features)
        m_features->ViewQZRenderObject(nullptr);
}

void VXLayer3D::UnbindWrappersOf(const QZR::QZLayer3D* layer)
{
    if (!layer)
        return;
    // Live wrappers are collected under the lock and unbound after it is released: Unbind locks
    // the same non-recursive mutex through Deregister. The collected shared pointers also keep
    // each wrapper alive until its unbinding is done.
    std::vector<boost::shared_ptr<VXLayer3D>> wrappers;
    {
        WrapperRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        const auto range = registry.entries.equal_range(layer);
        for (auto it = range.first; it != range.second; ++it)
        {
            if (auto wrapper = it->second.weak.lock())
                wrappers.push_back(wrapper);
        }
        // The whole range goes, including entries whose wrapper has already died.
        registry.entries.erase(range.first, range.second);
    }
    for (const auto& wrapper : wrappers)
    {
        // Clearing the mark first lets Deregister inside Unbind return at once, because the
        // entries are already erased.
        wrapper->m_registered = nullptr;
        wrapper->Unbind();
    }
}

void VXLayer3D::Register()
{
    // Dropping the old entry first keeps each wrapper listed at most once.
    Deregister();
    QZR::QZLayer3D* layer = m_layer.Get();
    boost::weak_ptr<VXLayer3D> self = weak_from_this();
    // A wrapper no shared pointer holds is never handed to a page, and is not listed.
    if (!layer || self.expired())
        return;
    WrapperRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.entries.emplace(layer, WrapperRegistry::Entry{this, self});
    // Remembers the key the entry was filed under, because m_layer may change before Deregister
    // runs.
    m_registered = layer;
}

void VXLayer3D::Deregister()
{
    if (!m_registered)
        return;
    WrapperRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto range = registry.entries.equal_range(m_registered);
    for (auto it = range.first; it != range.second;)
    {
        // Expired entries under the same layer are cleared on the way, so the registry does not
        // grow with dead wrappers.
        if (it->second.wrapper == this || it->second.weak.expired())
            it = registry.entries.erase(it);
        else
            ++it;
    }
    m_registered = nullptr;
}

// Kinds.

int VXLayer3D::LayerType() const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    // Gives 0 with no layer bound; the kind checks below treat that as matching no kind.
    return layer ? layer->GetType() : 0;
}

QZR::QZLayer3DFile* VXLayer3D::ImageFile() const
{
    // The cast runs only when the reported kind matches, so a layer of another kind never gets
    // cast.
    return LayerType() == LayerKinds::VXLayer3DImageFile
               ? dynamic_cast<QZR::QZLayer3DFile*>(m_layer.Get())
               : nullptr;
}

QZR::QZLayer3DOSGBFile* VXLayer3D::ObliqueLayer() const
{
    return LayerType() == LayerKinds::VXLayer3DOSGB
               ? dynamic_cast<QZR::QZLayer3DOSGBFile*>(m_layer.Get())
               : nullptr;
}

// Properties.

std::string VXLayer3D::GetName() const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    return layer ? UnicodeToStdString(layer->GetName()) : std::string();
}

int VXLayer3D::GetType() const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer)
        return 0;
    const int type = layer->GetType();
    // The engine reports KMZ files as KML. The file extension, compared without case, tells them
    // apart.
    if (type == LayerKinds::VXLayer3DKML &&
        QZFile::GetExt(layer->GetDataPath()).CompareNoCase(g_strKmzExt) == 0)
        return LayerKinds::VXLayer3DKMZ;
    return type;
}

boost::shared_ptr<VXRectangle2D> VXLayer3D::GetBounds()
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer)
        return nullptr;
    // One bounds object is kept and refreshed on each read, so an object the page got earlier
    // changes along with the layer.
    if (!m_bounds)
        m_bounds = boost::make_shared<VXRectangle2D>();
    m_bounds->SetValue(layer->GetBounds());
    return m_bounds;
}

boost::shared_ptr<VXFeature3Ds> VXLayer3D::GetFeature3Ds()
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (LayerType() != LayerKinds::VXLayer3DKML)
        return boost::make_shared<VXFeature3Ds>();
    if (!m_features)
    {
        m_features = boost::make_shared<VXFeature3Ds>();
        // The kept tree is emptied and set not to own before it is pointed at the layer's
        // container, so the layer's container is never deleted by it.
        m_features->SetQZRenderObject(0);
        m_features->SetAutoRelease(false);
    }
    // Re-pointed on each read, because the layer's container may change between reads.
    m_features->ViewQZRenderObject(layer->GetFeatureContainer());
    return m_features;
}

boost::shared_ptr<VXSelection3D> VXLayer3D::GetSelection3D()
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer)
        return nullptr;
    if (!m_selection)
        m_selection = boost::make_shared<VXSelection3D>();
    m_selection->SetQZSelection3D(layer->GetSelection3D());
    // Called after the engine selection is set, so the selection object works on the current one.
    m_selection->InitLayer3D();
    return m_selection;
}

bool VXLayer3D::GetIsEditable() const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    return layer && layer->GetEditable() != 0;
}

bool VXLayer3D::GetIsSelectable() const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    return layer && layer->GetSelectable() != 0;
}

boost::shared_ptr<VXGeoStyle3D> VXLayer3D::GetStyle3D()
{
    QZR::QZLayer3D* layer = m_layer.Get();
    const int type = LayerType();
    if (type != LayerKinds::VXLayer3DVector && type != LayerKinds::VXLayer3DOSGB)
        return m_style3D;
    if (!m_style3D)
        m_style3D = MakeStyleView();
    // The view follows the layer's style object, so edits made through it reach the layer
    // directly.
    m_style3D->SetQZStyle(&layer->GetStyle3D());
    return m_style3D;
}

void VXLayer3D::SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    QZR::QZLayer3D* layer = m_layer.Get();
    // Only a style object that owns its style is accepted, which is one the page made. A view,
    // such as one taken from another layer, is refused.
    if (!layer || !style || !style->GetAutoRelease() || !style->GetQZStyle())
        return;
    // Giving back the style this layer already shows changes nothing.
    if (m_style3D && m_style3D->GetQZStyle() == style->GetQZStyle())
        return;
    const int type = LayerType();
    if (type != LayerKinds::VXLayer3DVector && type != LayerKinds::VXLayer3DOSGB)
        return;
    // The layer takes the style's settings. The page object then drops its own style and shows the
    // layer's, so later edits through the same object reach the layer. It is kept, so later reads
    // return it.
    layer->SetStyle3D(*style->GetQZStyle());
    TurnIntoView(*style, &layer->GetStyle3D());
    m_style3D = style;
}

boost::shared_ptr<VXRectangle2D> VXLayer3D::GetSwipeRegion() const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer)
        return nullptr;
    // Each read gives a new rectangle holding the current region, so changing it has no effect
    // until it is written back.
    auto region = boost::make_shared<VXRectangle2D>();
    region->SetValue(layer->GetSwipeRegion());
    return region;
}

void VXLayer3D::SetSwipeRegion(const boost::shared_ptr<VXRectangle2D>& region)
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (layer && region)
        layer->SetSwipeRegion(region->GetValue());
}

boost::shared_ptr<VXGeoStyle3D> VXLayer3D::GetSelectStyle()
{
    QZR::QZLayer3D* layer = m_layer.Get();
    const int type = LayerType();
    // Reading covers vector, model and KML layers; the setter below also accepts
    // oblique-photography layers.
    if (type != LayerKinds::VXLayer3DVector && type != LayerKinds::VXLayer3DModel &&
        type != LayerKinds::VXLayer3DKML)
        return m_selectStyle;
    if (!m_selectStyle)
        m_selectStyle = MakeStyleView();
    m_selectStyle->SetQZStyle(layer->GetSelectStyle());
    return m_selectStyle;
}

void VXLayer3D::SetSelectStyle(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer || !style || !style->GetAutoRelease() || !style->GetQZStyle())
        return;
    if (m_selectStyle && m_selectStyle->GetQZStyle() == style->GetQZStyle())
        return;
    const int type = LayerType();
    if (type != LayerKinds::VXLayer3DVector && type != LayerKinds::VXLayer3DModel &&
        type != LayerKinds::VXLayer3DKML && type != LayerKinds::VXLayer3DOSGB)
        return;
    layer->SetSelectStyle(*style->GetQZStyle());
    // The layer's select style is taken by pointer, so the view sits on the layer's own object,
    // just as the 3D style does.
    TurnIntoView(*style, layer->GetSelectStyle());
    m_selectStyle = style;
}

bool VXLayer3D::GetIsTransparent() const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    // The transparency settings exist only for image-file layers; other kinds read false or 0, and
    // writes to them do nothing.
    return LayerType() == LayerKinds::VXLayer3DImageFile && layer->GetTransparent();
}

void VXLayer3D::SetIsTransparent(bool transparent)
{
    if (LayerType() == LayerKinds::VXLayer3DImageFile)
        m_layer->SetTransparent(transparent);
}

int32_t VXLayer3D::GetTransparentColor() const
{
    // The packed colour is handed to the page as a signed number, so a colour with the top bit set
    // reads as negative.
    return LayerType() == LayerKinds::VXLayer3DImageFile
               ? PackedColorToScript(m_layer->GetTransparentColor())
               : 0;
}

void VXLayer3D::SetTransparentColor(ScriptColor color)
{
    if (LayerType() == LayerKinds::VXLayer3DImageFile)
        m_layer->SetTransparentColor(PackedColorBits(color));
}

uint8_t VXLayer3D::GetTransparentColorTolerance() const
{
    return LayerType() == LayerKinds::VXLayer3DImageFile ? m_layer->GetColorTolerance() : 0;
}

void VXLayer3D::SetTransparentColorTolerance(uint8_t tolerance)
{
    if (LayerType() == LayerKinds::VXLayer3DImageFile)
        m_layer->SetColorTolerance(tolerance);
}

int VXLayer3D::GetImageType() const
{
    QZR::QZLayer3DFile* layer = ImageFile();
    return layer ? layer->GetImageType() : 0;
}

int VXLayer3D::GetDPI() const
{
    QZR::QZLayer3DFile* layer = ImageFile();
    // The ratio is in millimetres and becomes dots per inch, truncated: a ratio of 3.78 gives
    // 96.012, which is returned as 96.
    return layer ? static_cast<int>(layer->GetCoordRatio() * kMillimetresPerInch) : 0;
}

bool VXLayer3D::GetRenderingWithMultiResolution() const
{
    return LayerType() == LayerKinds::VXLayer3DOGCWMS && m_layer->GetMultiResolution();
}

void VXLayer3D::SetRenderingWithMultiResolution(bool multi)
{
    if (LayerType() == LayerKinds::VXLayer3DOGCWMS)
        m_layer->SetMultiResolution(multi);
}

bool VXLayer3D::GetIsBackgroundTransparent() const
{
    return LayerType() == LayerKinds::VXLayer3DOGCWMS && m_layer->GetBackgroundTransparent();
}

void VXLayer3D::SetIsBackgroundTransparent(bool transparent)
{
    if (LayerType() == LayerKinds::VXLayer3DOGCWMS)
        m_layer->SetBackgroundTransparent(transparent);
}

int VXLayer3D::GetUpdateSize() const
{
    // -1 marks a layer kind that has no update size.
    return LayerType() == LayerKinds::VXLayer3DVector ? m_layer->GetUpdateSize() : -1;
}

void VXLayer3D::SetUpdateSize(int size)
{
    if (LayerType() == LayerKinds::VXLayer3DVector)
        m_layer->SetUpdateSize(size);
}

int VXLayer3D::GetFlattenRegionCount() const
{
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    return layer ? layer->GetFlattenRegionCount() : 0;
}

bool VXLayer3D::GetIsExcavation() const
{
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    return layer && layer->IsExcavation();
}

void VXLayer3D::SetIsExcavation(bool excavation)
{
    if (QZR::QZLayer3DOSGBFile* layer = ObliqueLayer())
        layer->SetExcavation(excavation);
}

double VXLayer3D::GetSelectionFiltrateByTransparency() const
{
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    return layer ? layer->GetSelectionFiltrateByTransparency() : 0.0;
}

void VXLayer3D::SetSelectionFiltrateByTransparency(double filter)
{
    if (QZR::QZLayer3DOSGBFile* layer = ObliqueLayer())
        layer->SetSelectionFiltrateByTransparency(filter);
}

// Sub-layers.

void VXLayer3D::FillSubLayers()
{
    // The list is asked for only while it is empty, so it is fetched once and then served from the
    // cache. A layer with no sub-layers is asked again on every read.
    if (m_subLayers.IsEmpty())
        m_layer->GetSubLayerNames(m_subLayers);
}

void VXLayer3D::FillVisibleSubLayers()
{
    // An empty visible list is refilled from the layer on the next read, so reads made after
    // ClearVisibleSubLayers and before any add see the layer's list again.
    if (m_visibleSubLayers.IsEmpty())
        m_layer->GetVisibleSubLayerNames(m_visibleSubLayers);
}

int VXLayer3D::GetSubLayerCount()
{
    if (LayerType() != LayerKinds::VXLayer3DOGCWMS)
        return 0;
    FillSubLayers();
    return static_cast<int>(m_subLayers.GetSize());
}

std::string VXLayer3D::GetSubLayer(int index)
{
    if (LayerType() != LayerKinds::VXLayer3DOGCWMS)
        return std::string();
    FillSubLayers();
    // A negative index becomes a huge unsigned value and fails the bounds check: -1 gives
    // 4294967295, so it returns an empty string.
    const auto at = static_cast<uint32_t>(index);
    return at < m_subLayers.GetSize() ? UnicodeToStdString(m_subLayers[at]) : std::string();
}

int VXLayer3D::GetVisibleSubLayerCount()
{
    if (LayerType() != LayerKinds::VXLayer3DOGCWMS)
        return 0;
    FillVisibleSubLayers();
    return static_cast<int>(m_visibleSubLayers.GetSize());
}

std::string VXLayer3D::GetVisibleSubLayer(int index)
{
    if (LayerType() != LayerKinds::VXLayer3DOGCWMS)
        return std::string();
    FillVisibleSubLayers();
    const auto at = static_cast<uint32_t>(index);
    return at < m_visibleSubLayers.GetSize() ? UnicodeToStdString(m_visibleSubLayers[at])
                                             : std::string();
}

void VXLayer3D::ClearVisibleSubLayers()
{
    if (LayerType() == LayerKinds::VXLayer3DOGCWMS)
        m_visibleSubLayers.RemoveAll();
}

void VXLayer3D::AddVisibleSubLayer(const std::string& name)
{
    if (LayerType() == LayerKinds::VXLayer3DOGCWMS)
        m_visibleSubLayers.Add(StdStringToUnicode(name));
}

void VXLayer3D::CommitVisibleSubLayers()
{
    if (LayerType() != LayerKinds::VXLayer3DOGCWMS)
        return;
    // The edited list is sent to the layer, then read back, so the cache holds what the layer
    // actually accepted.
    m_layer->SetVisibleSubLayers(m_visibleSubLayers);
    m_visibleSubLayers.RemoveAll();
    m_layer->GetVisibleSubLayerNames(m_visibleSubLayers);
}

// Methods.

void VXLayer3D::FromXML(const std::string& xml)
{
    if (QZR::QZLayer3D* layer = m_layer.Get())
        layer->FromXML(StdStringToUnicode(xml), 0);
}

std::string VXLayer3D::ToXML() const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    PltxUnicodeString xml;
    // Unbound, the empty string is converted, so the page gets "".
    if (layer)
        layer->ToXML(xml, 0, PltxUnicodeString());
    return UnicodeToStdString(xml);
}

bool VXLayer3D::SetObjectVisible(const std::vector<int>& ids, bool visible)
{
    if (QZR::QZLayer3D* layer = m_layer.Get())
        layer->SetObjectsVisible(ToSet(ids), visible ? 1 : 0);
    // The result is true whether or not a layer was bound.
    return true;
}

void VXLayer3D::UpdateSelection()
{
    if (QZR::QZLayer3D* layer = m_layer.Get())
        layer->UpdateSelection();
}

void VXLayer3D::ReleaseSelection()
{
    if (QZR::QZLayer3D* layer = m_layer.Get())
        layer->ReleaseSelection();
}

void VXLayer3D::Refresh()
{
    if (QZR::QZLayer3D* layer = m_layer.Get())
        layer->Refresh(false);
}

float VXLayer3D::GetDataStreamingProgress() const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer)
        return 0.0f;
    // Streamed data reports complete at once. Otherwise the engine's progress is returned until
    // loading has ended.
    if (layer->GetDataType() == kStreamedDataType || LoadingEnds::HasEnded(*layer))
        return 1.0f;
    return layer->GetStreamingProgress();
}

void VXLayer3D::SetLoadTextureLOD(bool first, bool second, bool third)
{
    if (QZR::QZLayer3D* layer = m_layer.Get())
        layer->SetLoadTextureLOD(first, second, third);
}

void VXLayer3D::SetDownloadRequest(const boost::shared_ptr<VXDownloadRequest>& request)
{
    QZR::QZLayer3DFile* layer = ImageFile();
    if (layer && request)
        layer->SetURLRequest(request->GetRequest());
}

void VXLayer3D::SetCustomClipPlane(const boost::shared_ptr<VXPoint3D>& first,
                                   const boost::shared_ptr<VXPoint3D>& second,
                                   const boost::shared_ptr<VXPoint3D>& third)
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer || !first || !second || !third)
        return;
    QZR::QZVector3d a;
    QZR::QZVector3d b;
    QZR::QZVector3d c;
    VXPoint3D::ToPltxPoint3D(first, a);
    VXPoint3D::ToPltxPoint3D(second, b);
    VXPoint3D::ToPltxPoint3D(third, c);
    layer->SetCustomClipPlane(a, b, c);
}

void VXLayer3D::ClearCustomClipPlane()
{
    if (QZR::QZLayer3D* layer = m_layer.Get())
        layer->ClearCustomClipPlanes();
}

void VXLayer3D::ClipByBox(const boost::shared_ptr<VXGeoBox>& box, int mode)
{
    const QZR::QZGeometry* engineBox = box ? box->GetQZGeometry() : nullptr;
    if (!engineBox)
    {
        // Checked before the layer, so a missing box is logged even for an unbound wrapper.
        QZ_LOG(300, PltxUnicodeString("ClipByBox: no box given; nothing is clipped"));
        return;
    }
    if (QZR::QZLayer3D* layer = m_layer.Get())
        layer->ClipByBox(engineBox, mode);
}

void VXLayer3D::SetViewportVisible(int16_t viewport, bool visible)
{
    QZR::QZLayer3D* layer = m_layer.Get();
    // Viewports outside 0 to 15 are ignored on writes and read as false.
    if (layer && viewport >= 0 && viewport <= 15)
        layer->SetVisibleInViewprt(viewport, visible ? 1 : 0);
}

bool VXLayer3D::GetViewportVisible(int16_t viewport) const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    return layer && viewport >= 0 && viewport <= 15 && layer->GetVisibleInViewport(viewport) != 0;
}

// Oblique-photography layers.

bool VXLayer3D::AddFlattenRegion(const boost::shared_ptr<VXGeometry>& region,
                                 const std::string& tag)
{
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    if (!layer || !region || !region->GetQZGeometry())
        return false;
    // The layer gets a copy, so the page's geometry stays its own.
    QZR::QZGeometry* copy = QZR::QZGeometryManager::CloneGeometry(region->GetQZGeometry());
    if (!copy)
        return false;
    // A zero result means the layer refused the copy, which is then deleted here.
    if (layer->AddFlattenRegion(copy, StdStringToUnicode(tag)) == 0)
    {
        // The layer did not take the copy.
        delete copy;
        return false;
    }
    return true;
}

void VXLayer3D::ClearFlattenRegions()
{
    if (QZR::QZLayer3DOSGBFile* layer = ObliqueLayer())
        layer->ReleaseAllFlattenRegions();
}

boost::shared_ptr<VXGeometry> VXLayer3D::GetFlattenRegion(int index)
{
    if (!m_layer.Get())
        return nullptr;
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    // A bound layer of another kind gives an empty region object; an unbound wrapper gives null.
    if (!layer)
        return CreateGeometryByType(QZR::QZGeoRegion3D::kType);
    QZR::QZGeometry* region = layer->GetFlattenRegion(index);
    if (!region)
        return nullptr;
    auto result = CreateGeometryByType(QZR::QZGeoRegion3D::kType);
    // The layer's region is cloned so the page object never shares it. If any step fails, the
    // clone is deleted and null is returned.
    QZR::QZGeometry* copy = QZR::QZGeometryManager::CloneGeometry(region);
    if (!result || !copy || !result->SetQZGeometry(copy))
    {
        delete copy;
        return nullptr;
    }
    return result;
}

std::string VXLayer3D::GetFlattenRegionTag(int index) const
{
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    return layer ? UnicodeToStdString(layer->GetFlattenRegionTag(index)) : std::string();
}

int VXLayer3D::IndexOfFlattenRegion(const std::string& tag) const
{
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    // -1 when the layer kind has none, the same as a tag that is not found.
    return layer ? layer->IndexofFlattenRegion(StdStringToUnicode(tag)) : -1;
}

bool VXLayer3D::RemoveFlattenRegion(int index)
{
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    return layer && layer->DeleteAtFlattenRegion(index);
}

bool VXLayer3D::SetFlattenRegionTag(int index, const std::string& tag)
{
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    return layer && layer->SetFlattenRegionTag(index, StdStringToUnicode(tag));
}

void VXLayer3D::SetObjectsColor(const std::vector<int>& ids, ScriptColor color)
{
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    if (!layer)
        return;
    std::map<int, QZR::QZColorValue3D> colors;
    // The current map is read and merged, so objects not named keep their colours. Duplicate ids
    // just set one entry twice.
    layer->GetObjsColor(colors);
    const QZR::QZColorValue3D value = PackedToColor(color);
    for (const int id : ids)
        colors[id] = value;
    layer->SetObjsColor(colors);
}

std::vector<int> VXLayer3D::GetObjectsColorIDs() const
{
    std::vector<int> ids;
    if (QZR::QZLayer3DOSGBFile* layer = ObliqueLayer())
    {
        std::map<int, QZR::QZColorValue3D> colors;
        layer->GetObjsColor(colors);
        // The std::map gives ascending ids, which is the order the values method also uses. Index
        // i of the two arrays therefore names the same object.
        for (const auto& entry : colors)
            ids.push_back(entry.first);
    }
    return ids;
}

std::vector<int32_t> VXLayer3D::GetObjectsColorValues() const
{
    std::vector<int32_t> values;
    if (QZR::QZLayer3DOSGBFile* layer = ObliqueLayer())
    {
        std::map<int, QZR::QZColorValue3D> colors;
        layer->GetObjsColor(colors);
        for (const auto& entry : colors)
            values.push_back(static_cast<int32_t>(entry.second.GetValue()));
    }
    return values;
}

void VXLayer3D::RemoveObjectsColor(const std::vector<int>& ids)
{
    if (QZR::QZLayer3DOSGBFile* layer = ObliqueLayer())
        layer->ResetObjsColor(ToSet(ids));
}

void VXLayer3D::ClearObjectsColor()
{
    if (QZR::QZLayer3DOSGBFile* layer = ObliqueLayer())
        layer->ResetObjsColor();
}

FB::VariantList VXLayer3D::GetAllFieldValueOfLastSelectedObject() const
{
    FB::VariantList result;
    const int type = LayerType();
    QZR::QZLayer3DOSGBFile* layer = ObliqueLayer();
    if (!layer)
    {
        // An unbound wrapper reports 0 and returns an empty list without logging.
        if (type != 0)
            QZ_LOG(400,
                   PltxUnicodeString("GetAllFieldValueOfLastSelectedObject: layers of type ") +
                       PltxUnicodeString::From(static_cast<long long>(type)) +
                       u" have no selected values; only oblique-photography layers (15) do");
        return result;
    }
    PLTX::PltxArray<PLTX::PltxVariant> values;
    if (!layer->GetAllFieldValueOfLastSelected(values))
    {
        QZ_LOG(400,
               PltxUnicodeString("GetAllFieldValueOfLastSelectedObject: no object is selected, "
                                 "or the one selected last has no values"));
        return result;
    }
    std::vector<QZR::QZLayerField> fields;
    layer->GetFieldInfos(fields);
    for (uint32_t i = 0; i < values.GetSize(); ++i)
    {
        const PLTX::PltxVariant& value = values[i];
        // Values are matched to fields by position. For boolean fields only the low byte counts,
        // so 256 reads false and 1 reads true. A null value, or a value past the field list, goes
        // through the generic conversion.
        if (i < fields.size() && fields[i].type == kBooleanField &&
            value.GetType() != PLTX::PltxVariant::Null)
            result.emplace_back((value.ToLong() & 0xFF) != 0);
        else
            result.push_back(VariantToScriptValue(value));
    }
    return result;
}

boost::shared_ptr<VXVolume3D> VXLayer3D::GetVolume3D()
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer)
        return nullptr;
    // Each call gives a new volume object bound to the layer.
    auto volume = boost::make_shared<VXVolume3D>();
    volume->SetLayer(layer);
    return volume;
}

// Data operations.

boost::shared_ptr<VXFieldInfos> VXLayer3D::GetFieldInfos()
{
    const int type = LayerType();
    if (type != LayerKinds::VXLayer3DVector && type != LayerKinds::VXLayer3DOSGB)
        return m_fieldInfos;
    if (!m_fieldInfos)
        m_fieldInfos = boost::make_shared<VXFieldInfos>();
    std::vector<QZR::QZLayerField> fields;
    m_layer->GetFieldInfos(fields);
    PLTX::PltxFieldInfos& list = m_fieldInfos->GetFieldInfos();
    // The list is cleared and refilled on each read, so it matches the layer's current fields;
    // only names and types are filled in.
    list.RemoveAll();
    for (const QZR::QZLayerField& field : fields)
        list.AddField(field.name,
                      static_cast<PLTX::PltxFieldInfo::FieldType>(field.type),
                      0,
                      0,
                      0,
                      0,
                      PltxUnicodeString(),
                      PltxUnicodeString());
    return m_fieldInfos;
}

FB::variant VXLayer3D::GetFieldValue(const FB::variant& key) const
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer)
        return FB::variant();
    // The key may be a field name or a position; anything else is logged and gives an empty value.
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    if (!parsed)
    {
        QZ_LOG(400, PltxUnicodeString("GetFieldValue: the key is no field name or position"));
        return FB::variant();
    }
    PLTX::PltxVariant value;
    const PltxUnicodeString name =
        parsed->IsName() ? StdStringToUnicode(*parsed->name) : PltxUnicodeString();
    const bool found = parsed->IsName() ? layer->GetFieldValue(name, value)
                                        : layer->GetFieldValue(parsed->index, value);
    if (!found)
    {
        std::vector<QZR::QZLayerField> fields;
        layer->GetFieldInfos(fields);
        // On a miss, the field list tells the two cases apart for the log: the field exists but
        // has no value, or there is no such field. A negative position always counts as no such
        // field.
        const bool hasField =
            parsed->IsName()
                ? std::any_of(fields.begin(),
                              fields.end(),
                              [&name](const QZR::QZLayerField& field)
                              { return field.name == name; })
                : parsed->index >= 0 && static_cast<size_t>(parsed->index) < fields.size();
        const PltxUnicodeString field =
            parsed->IsName() ? PltxUnicodeString("\"") + name + "\""
                             : PltxUnicodeString::From(static_cast<long long>(parsed->index));
        QZ_LOG(400,
               hasField ? PltxUnicodeString("GetFieldValue: no object is selected, or the one "
                                            "selected last has no value for the field ") +
                              field
                        : PltxUnicodeString("GetFieldValue: the layer has no field ") + field);
        return FB::variant();
    }
    // Ints and strings are handed over as they are, and both float kinds become double; any other
    // type gives an empty value.
    switch (value.GetType())
    {
    case PLTX::PltxVariant::Int:
        return value.ToInt();
    case PLTX::PltxVariant::Float:
    case PLTX::PltxVariant::Double:
        return value.ToDouble();
    case PLTX::PltxVariant::String:
        return UnicodeToStdString(value.ToString());
    default:
        return FB::variant();
    }
}

boost::shared_ptr<VXFeature3D> VXLayer3D::FindFeature3DByID(int id)
{
    const int type = LayerType();
    if (type != LayerKinds::VXLayer3DModel && type != LayerKinds::VXLayer3DKML &&
        type != LayerKinds::VXLayer3DVector)
    {
        // Unbound wrappers return null without logging.
        if (type != 0)
            QZ_LOG(400,
                   PltxUnicodeString("FindFeature3DByID: layers of type ") +
                       PltxUnicodeString::From(static_cast<long long>(type)) +
                       u" hold no features");
        return nullptr;
    }
    QZR::QZRenderObject3D* feature = m_layer->GetFeatureByID(id);
    if (!feature)
    {
        QZ_LOG(400,
               PltxUnicodeString("FindFeature3DByID: the layer \"") +
                   LoggablePageText(m_layer->GetName()) + u"\" holds no feature " +
                   PltxUnicodeString::From(static_cast<long long>(id)));
        return nullptr;
    }
    // Each call gives a new object that only shows the feature and remembers the layer and id.
    auto result = boost::make_shared<VXFeature3D>();
    result->ViewQZRenderObject(feature);
    result->SetLayer3D(m_layer.Get(), id);
    return result;
}

int VXLayer3D::UpdateCacheFile()
{
    const int type = LayerType();
    uint32_t total = 0;
    if (type == LayerKinds::VXLayer3DImageFile || type == LayerKinds::VXLayer3DModel ||
        type == LayerKinds::VXLayer3DVector)
    {
        // The folder comes from the cache configuration path; an empty folder means nothing is
        // compacted and 0 is returned.
        const PltxUnicodeString folder = QZFile::GetDir(m_cacheConfiguePath);
        if (folder.IsEmpty())
            return 0;
        PLTX::PltxList<PltxUnicodeString> paths;
        // A folder holding any .cf file is treated as .cf throughout; otherwise .gc files are
        // compacted.
        const PltxUnicodeString extension =
            QZFile::FindFileExtPaths(folder, u".cf", paths, true) ? u".cf" : u".gc";
        std::vector<PltxUnicodeString> folders = {folder};
        // Textured-image data also keeps cache files in these texture subfolders.
        if (m_layer->GetDataType() == kTexturedImageDataType)
        {
            for (const char16_t* texture : {u"Texture/", u"Texture_LOD_1/", u"Texture_LOD_2/"})
                folders.push_back(folder + texture);
        }
        // One list serves every search; each pass walks it whole (compacting a file again
        // frees nothing more).
        for (const PltxUnicodeString& searched : folders)
        {
            QZFile::FindFileExtPaths(searched, extension, paths, true);
            for (const PltxUnicodeString& path : paths.List())
                AddFreed(total, VXSupportTools::CompactCacheFile(path, m_layer->GetAccessKey()));
        }
    }
    else if (type == LayerKinds::VXLayer3DKML)
    {
        // KML layers delete the cache configuration file and count its size as freed.
        AddFreed(total, VXSupportTools::DeleteFileGetSize(m_cacheConfiguePath));
    }
    // Layer kinds not handled above return 0.
    return ToKibibytes(total);
}

int VXLayer3D::UpdateAttributeCacheFile()
{
    if (LayerType() != LayerKinds::VXLayer3DVector)
        return 0;
    // The caption comes from the page: it must stay a plain name in the layer's folder.
    const PltxUnicodeString caption = m_layer->GetCaption();
    const PltxUnicodeString folder = QZFile::GetDir(m_layer->GetDataPath());
    // For example, a layer captioned "roads" in folder D compacts D + "roads_att.gc" if that file
    // exists, or D + "roads_att.cf" otherwise.
    if (folder.IsEmpty() || !IsSafeFileName(caption + u"_att"))
        return 0;
    const PltxUnicodeString base = folder + caption + u"_att";
    const PltxUnicodeString path = QZFile::IsExist(base + u".gc") ? base + u".gc" : base + u".cf";
    const int64_t freed = VXSupportTools::CompactCacheFile(path, m_layer->GetAccessKey());
    // The freed count goes through the same 32-bit wrap as the cache total.
    return ToKibibytes(static_cast<uint32_t>(static_cast<uint64_t>(freed)));
}

bool VXLayer3D::UpdateData()
{
    if (LayerType() != LayerKinds::VXLayer3DVector)
        return false;
    QZR::QZLayer3D* layer = m_layer.Get();
    const PltxUnicodeString server = layer->GetServerURL();
    // The server knows the configuration by the data set's name, which the layer name need not
    // be.
    PltxUnicodeString name = StdStringToUnicode(m_dataName);
    // A blank data name falls back to the layer name.
    name.Trim();
    if (name.IsEmpty())
        name = layer->GetName();
    const PltxUnicodeString path = layer->GetDataPath();
    // Both the server and the local path are required; without either, nothing is fetched and
    // false is returned.
    if (server.IsEmpty() || path.IsEmpty())
        return false;
    VXSupportTools::DownloadUpdateTileInfo(server, name, path);
    // The configuration is replaced only once the new one has arrived whole.
    const PltxUnicodeString url = QZR::QZGeoSpatialDownloadRequest::UrlGetDataConfig(
        server, name, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    if (!ServerAccess::FetchReadableToCache(url, path, QZR::QZLocalFile::kDefaultMaxBytes))
        return false;
    CacheConfigueFile::RewriteUpdatedConfigue(path, server);
    PltxUnicodeString key;
    // The access key for this server is read under the dictionary's guard, and it stays empty when
    // the server is not listed.
    g_dictCacheAccessKeys.With([&](auto& keys) { keys.Lookup(server, key); });
    layer->Refresh(false);
    // The layer is reopened on the rewritten configuration and, on success, renamed after the
    // file's title.
    if (layer->Open(path, key))
        layer->SetName(QZFile::GetTitle(path));
    // True once the configuration has been fetched and rewritten, whether or not reopening
    // succeeded.
    return true;
}
