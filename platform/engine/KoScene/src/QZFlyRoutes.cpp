/*
 * An owning list of fly routes with a current index, read and written as a "FlyRoutes" XML
 * document. The document holds version "1", the current index, three camera distances and one
 * element per route. Each route is linked back to the list, which lets a route reach the manager
 * and the scene. Reading builds every route apart first and replaces the list only when all of
 * them have read, reporting unknown elements only then.
 */
#include "FlyRouteXml.h"

#include <KoScene/QZFlyRoute.h>
#include <KoScene/QZFlyRoutes.h>
#include <KoToolkit/QZLogFile.h>
#include <memory>
#include <vector>

namespace QZR
{
using namespace FlyRouteXml;
using namespace FlyRouteXml::ListNames;

QZFlyRoutes::QZFlyRoutes() = default;

QZFlyRoutes::~QZFlyRoutes()
{
    for (int i = 0; i < GetCount(); ++i)
        delete m_routes[i];
}

QZFlyRoute* QZFlyRoutes::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_routes[index] : nullptr;
}

bool QZFlyRoutes::Takes(const QZFlyRoute* route) const
{
    // Only a route held by no list is taken, so a single route is never owned or deleted twice.
    return route && !route->GetRoutes();
}

// Replaces and deletes the route at index; the current index is unchanged.
bool QZFlyRoutes::SetItem(int index, QZFlyRoute* route)
{
    if (index < 0 || index >= GetCount() || !Takes(route))
        return false;
    delete m_routes[index];
    m_routes[index] = route;
    route->SetRoutes(this);
    return true;
}

int QZFlyRoutes::Add(QZFlyRoute* route)
{
    if (!Takes(route))
        return -1;
    const int index = static_cast<int>(m_routes.Add(route));
    route->SetRoutes(this);
    // The first route added becomes current.
    if (m_current < 0)
        m_current = 0;
    return index;
}

bool QZFlyRoutes::Remove(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    delete m_routes[index];
    m_routes.RemoveAt(static_cast<unsigned int>(index), 1);
    // Example: with the current route at 2 of 3, removing index 0 moves current to 1; removing
    // index 2 also gives 1. Removing the only route gives -1.
    if (index < m_current || m_current >= GetCount())
        --m_current;
    return true;
}

bool QZFlyRoutes::RemoveAll()
{
    for (int i = 0; i < GetCount(); ++i)
        delete m_routes[i];
    m_routes.RemoveAll();
    // -1 means no route is current.
    m_current = -1;
    return true;
}

int QZFlyRoutes::IndexOf(const PLTX::PltxUnicodeString& name) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (m_routes[i]->GetRouteName() == name)
            return i;
    }
    return -1;
}

bool QZFlyRoutes::SetCurrentRouteIndex(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_current = index;
    return true;
}

bool QZFlyRoutes::WriteDocument(QZMarkup& markup) const
{
    // The version, the current index and the camera distances go in as attributes, followed by one
    // element per route.
    if (!markup.AddElem(kRoutes) ||
        !WriteAttrib(markup, PLTX::PltxUnicodeString(kVersion), PLTX::PltxUnicodeString("1")) ||
        !WriteInteger(markup, kCurrent, m_current) ||
        !WriteNumber(markup, kCameraDistanceX, m_dCameraDistanceX) ||
        !WriteNumber(markup, kCameraDistanceY, m_dCameraDistanceY) ||
        !WriteNumber(markup, kCameraDistanceZ, m_dCameraDistanceZ))
        return false;
    markup.IntoElem();
    for (int i = 0; i < GetCount(); ++i)
    {
        if (!m_routes[i]->WriteElement(markup))
            return false;
    }
    markup.OutOfElem();
    return true;
}

PLTX::PltxUnicodeString QZFlyRoutes::ToXML() const
{
    QZMarkup markup;
    return WriteDocument(markup) ? markup.GetDoc() : PLTX::PltxUnicodeString();
}

bool QZFlyRoutes::FromXML(const PLTX::PltxUnicodeString& xml)
{
    QZMarkup markup;
    // The list is left unchanged when reading fails.
    if (!markup.SetDoc(xml))
        return false;
    return ReadDocument(markup);
}

bool QZFlyRoutes::ToFile(const PLTX::PltxUnicodeString& path) const
{
    QZMarkup markup;
    return WriteDocument(markup) && markup.Save(path);
}

bool QZFlyRoutes::FromFile(const PLTX::PltxUnicodeString& path)
{
    QZMarkup markup;
    if (!markup.Load(path))
        return false;
    return ReadDocument(markup);
}

bool QZFlyRoutes::ReadDocument(QZMarkup& markup)
{
    if (!markup.FindElem(kRoutes))
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("a route list is no \"FlyRoutes\" document"));
        return false;
    }
    const PLTX::PltxUnicodeString version = markup.GetAttrib(kVersion);
    // A missing version is read as version "1"; any other value is refused.
    if (!version.IsEmpty() && version != PLTX::PltxUnicodeString("1"))
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("a route list of an unknown version: ") + version);
        return false;
    }
    // The current index and distances are read into locals, so the list keeps its values when
    // reading fails.
    int current = 0;
    double distances[3] = {0.0, 0.0, 0.0};
    bool read = ReadInteger(markup, kCurrent, current) &&
                ReadNumber(markup, kCameraDistanceX, distances[0]) &&
                ReadNumber(markup, kCameraDistanceY, distances[1]) &&
                ReadNumber(markup, kCameraDistanceZ, distances[2]);
    if (!read)
        QZ_LOG(400, PLTX::PltxUnicodeString("a route list holds a value that is no number"));
    std::vector<std::unique_ptr<QZFlyRoute>> routes;
    UnknownElements unknown;
    if (read && markup.IntoElem())
    {
        while (read && unknown.FindNext(markup, RouteNames::kRoute, kRoutes))
        {
            // Reading stops at kMaxRoutes routes and fails the whole document.
            if (static_cast<int>(routes.size()) >= kMaxRoutes)
            {
                QZ_LOG(400, PLTX::PltxUnicodeString("a route list holds too many routes"));
                read = false;
                break;
            }
            auto route = std::make_unique<QZFlyRoute>();
            read = route->ReadElement(markup, unknown);
            routes.push_back(std::move(route));
        }
        markup.OutOfElem();
    }
    // A route or stop that was refused has said why.
    if (!read)
        return false;
    // Unknown elements are reported only for a document that read in full.
    unknown.Report();
    // The old routes are deleted before the new ones are adopted; Add makes route 0 current until
    // the stored index is applied.
    RemoveAll();
    for (auto& route : routes)
        Add(route.release());
    // A stored current index out of range falls back to the first route, or to -1 when the list is
    // empty.
    if (!SetCurrentRouteIndex(current))
        m_current = GetCount() > 0 ? 0 : -1;
    m_dCameraDistanceX = distances[0];
    m_dCameraDistanceY = distances[1];
    m_dCameraDistanceZ = distances[2];
    return true;
}

} // namespace QZR
