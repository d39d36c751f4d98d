/*
 * Exposes an engine flight-route list to page script. The constructor binds each script property
 * and method to a member function or to an EngineRows Read/Write adapter that forwards to the
 * engine list in m_routes. Every call first fetches that list with m_routes.Get() and returns its
 * failure value when it is null. Add and SetItem call HandOver on a route only after the engine
 * has accepted it, so the route wrapper then keeps this object alive. GetCurrentRoute and GetItem
 * return new VXFlyRoute views, built by ViewOf. File paths are resolved against the page origin
 * given to SetPageOrigin.
 */
#include "Camera/VXFlyRoutes.h"

#include "Base/CollectionKey.h"
#include "Camera/VXFlyRoute.h"
#include "Conversions.h"
#include "Disk/CachePaths.h"
#include "Disk/ExportFolder.h"
#include "Services/DownloadCache.h"

#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <filesystem>

namespace
{
// The script names of the list's numbers that route files keep, as their refusals name them.
constexpr char kCameraDistanceX[] = "CameraDistanceX";
constexpr char kCameraDistanceY[] = "CameraDistanceY";
constexpr char kCameraDistanceZ[] = "CameraDistanceZ";
} // namespace

// Delegates with no list so that members are registered once, then puts in a fresh list and marks
// it as this object's own.
VXFlyRoutes::VXFlyRoutes() : VXFlyRoutes(nullptr, {})
{
    m_routes.Reset(new QZR::QZFlyRoutes());
    m_routes.SetOwned(true);
}

// The list given is marked not owned; m_holder is set first, so whoever keeps the engine list
// stays alive for as long as this view does.
VXFlyRoutes::VXFlyRoutes(QZR::QZFlyRoutes* routes, const boost::shared_ptr<const FB::JSAPI>& holder)
    : m_holder(holder), m_routes(routes, false)
{
    using S = VXFlyRoutes;
    using E = QZR::QZFlyRoutes;
    // Each camera distance pairs a pointer to the engine's data member with the script name that a
    // refused value is logged under.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Camera distances.
            r.GetSet("CameraDistanceX",
                     &S::GetCameraDistance<&E::m_dCameraDistanceX>,
                     &S::SetCameraDistance<&E::m_dCameraDistanceX, kCameraDistanceX>);
            r.GetSet("CameraDistanceY",
                     &S::GetCameraDistance<&E::m_dCameraDistanceY>,
                     &S::SetCameraDistance<&E::m_dCameraDistanceY, kCameraDistanceY>);
            r.GetSet("CameraDistanceZ",
                     &S::GetCameraDistance<&E::m_dCameraDistanceZ>,
                     &S::SetCameraDistance<&E::m_dCameraDistanceZ, kCameraDistanceZ>);
            // Current route and size.
            // An index outside the list changes nothing.
            r.GetSet(
                "CurrentRouteIndex", &S::GetCurrentRouteIndex, &S::Write<&E::SetCurrentRouteIndex>);
            r.Get("CurrentRoute", &S::GetCurrentRoute);
            r.Get("Count", &S::Read<&E::GetCount>);
            // Items.
            r.Method("Add", &S::Add);
            r.Method("Remove", &S::Remove);
            r.Method("Clear", &S::Clear);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("Contains", &S::Contains);
            // XML and route files.
            r.Method("ToXML", &S::Read<&E::ToXML, &UnicodeToStdString>);
            r.Method("FromXML", &S::FromXML);
            r.Method("FromFile", &S::FromFile);
            r.Method("ToFile", &S::ToFile);
            // Items by index.
            r.Method("GetItem", &S::GetItem);
            r.Method("SetItem", &S::SetItem);
        });
}

VXFlyRoutes::~VXFlyRoutes() = default;

// A null route gives an empty pointer, which the page sees as null. Otherwise a new wrapper is
// made on every call, holding this object through shared_from_this, so this object must itself be
// owned by a boost::shared_ptr.
boost::shared_ptr<VXFlyRoute> VXFlyRoutes::ViewOf(QZR::QZFlyRoute* route)
{
    return route ? boost::make_shared<VXFlyRoute>(route, shared_from_this())
                 : boost::shared_ptr<VXFlyRoute>();
}

// Reads the member through its pointer-to-member; 0.0 when there is no list.
template <double QZR::QZFlyRoutes::*Distance> double VXFlyRoutes::GetCameraDistance() const
{
    const QZR::QZFlyRoutes* routes = m_routes.Get();
    return routes ? routes->*Distance : 0.0;
}

template <double QZR::QZFlyRoutes::*Distance, const char* Property>
void VXFlyRoutes::SetCameraDistance(double distance)
{
    QZR::QZFlyRoutes* routes = m_routes.Get();
    // The list is tested first, so without a list IsFiniteSetting is never called and no refusal
    // is logged.
    if (routes && IsFiniteSetting(distance, Property))
        routes->*Distance = distance;
}

int VXFlyRoutes::GetCurrentRouteIndex() const
{
    const QZR::QZFlyRoutes* routes = m_routes.Get();
    return routes ? routes->GetCurrentRouteIndex() : -1;
}

boost::shared_ptr<VXFlyRoute> VXFlyRoutes::GetCurrentRoute()
{
    const QZR::QZFlyRoutes* routes = m_routes.Get();
    return ViewOf(routes ? routes->GetCurrentRoute() : nullptr);
}

int VXFlyRoutes::Add(const boost::shared_ptr<VXFlyRoute>& route)
{
    QZR::QZFlyRoutes* routes = m_routes.Get();
    // The room check runs on the current count before anything is added, and its refusal is logged
    // under "Add".
    if (!routes || !route ||
        !HasRoomForEntry(routes->GetCount(), QZR::QZFlyRoutes::kMaxRoutes, "Add"))
        return -1;
    const int index = routes->Add(route->GetQZFlyRoute());
    // A negative index means the engine refused the route, and the wrapper then stays as it was.
    if (index >= 0)
        route->HandOver(shared_from_this());
    return index;
}

bool VXFlyRoutes::Remove(const FB::variant& key)
{
    QZR::QZFlyRoutes* routes = m_routes.Get();
    if (!routes)
        return false;
    // A key that is neither a name nor a position is the page's argument error.
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    // The absence of a list is tested first, so with no list even a bad key returns false instead
    // of throwing.
    if (!parsed)
        throw FB::invalid_arguments("Remove: a route name or position is expected");
    // An unknown name gives -1, which goes through the same position check as a number. Because of
    // && the engine's Remove runs only when that check passes.
    const int index =
        parsed->IsName() ? routes->IndexOf(StdStringToUnicode(*parsed->name)) : parsed->index;
    return IsEntryPosition(index, routes->GetCount(), "Remove") && routes->Remove(index);
}

void VXFlyRoutes::Clear()
{
    if (QZR::QZFlyRoutes* routes = m_routes.Get())
        routes->RemoveAll();
}

int VXFlyRoutes::IndexOf(const std::string& name) const
{
    const QZR::QZFlyRoutes* routes = m_routes.Get();
    return routes ? routes->IndexOf(StdStringToUnicode(name)) : -1;
}

bool VXFlyRoutes::Contains(const std::string& name) const
{
    // Without a list IndexOf gives -1, so the result is false.
    return IndexOf(name) != -1;
}

bool VXFlyRoutes::FromXML(const std::string& xml)
{
    QZR::QZFlyRoutes* routes = m_routes.Get();
    // False without a list; otherwise the engine's own result.
    return routes && routes->FromXML(StdStringToUnicode(xml));
}

bool VXFlyRoutes::FromFile(const std::string& path)
{
    QZR::QZFlyRoutes* routes = m_routes.Get();
    if (!routes)
        return false;
    // A page reads back only what its origin's pages wrote: a local name is one of their folder.
    const std::optional<CachedFile> file =
        PageFileToRead(m_pageOrigin, "FromFile", path, QZR::QZLocalFile::kDefaultMaxBytes);
    return file && routes->FromFile(file->file);
}

void VXFlyRoutes::ToFile(const std::string& path)
{
    const QZR::QZFlyRoutes* routes = m_routes.Get();
    if (!routes)
        return;
    // WriteExportFile decides where the file goes; the callback writes to the temporary path it is
    // given and returns false, with a reason in `why`, to keep nothing.
    WriteExportFile(
        m_pageOrigin,
        "ToFile",
        path,
        [routes](const PLTX::PltxUnicodeString&,
                 const PLTX::PltxUnicodeString& temporary,
                 PLTX::PltxUnicodeString& why)
        {
            if (!routes->ToFile(temporary))
            {
                why = "the route file could not be written";
                return false;
            }
            // "FromFile" reads no larger file: one that would not read back is not kept.
            std::error_code error;
            // The error_code overload of file_size does not throw, and a size that cannot be read
            // counts as a refusal.
            const auto bytes =
                std::filesystem::file_size(std::filesystem::u8path(temporary.ToStd()), error);
            if (!error && bytes <= QZR::QZLocalFile::kDefaultMaxBytes)
                return true;
            // The shift by 20 divides by 1,048,576; a limit of 67108864 bytes, for example, would
            // print as 64 MiB.
            why.Format("the route file would be larger than FromFile reads, %llu bytes (%llu MiB); "
                       "nothing is written",
                       static_cast<unsigned long long>(QZR::QZLocalFile::kDefaultMaxBytes),
                       static_cast<unsigned long long>(QZR::QZLocalFile::kDefaultMaxBytes >> 20));
            return false;
        });
}

boost::shared_ptr<VXFlyRoute> VXFlyRoutes::GetItem(int index)
{
    const QZR::QZFlyRoutes* routes = m_routes.Get();
    // A missing list and an index the engine has no route for both fall through to the log.
    if (QZR::QZFlyRoute* route = routes ? routes->GetItem(index) : nullptr)
        return ViewOf(route);
    QZ_LOG(300, PLTX::PltxUnicodeString().Format("GetItem: no route at %d", index));
    // Returns a standalone wrapper rather than null, so script can still read properties from the
    // result.
    return boost::make_shared<VXFlyRoute>();
}

void VXFlyRoutes::SetItem(int index, const boost::shared_ptr<VXFlyRoute>& route)
{
    QZR::QZFlyRoutes* routes = m_routes.Get();
    // HandOver runs only after the engine has accepted the route at that index.
    if (routes && route && routes->SetItem(index, route->GetQZFlyRoute()))
        route->HandOver(shared_from_this());
}
