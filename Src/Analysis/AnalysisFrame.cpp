/*
 * Connects the analysis wrappers to the engine and converts values at the script boundary. It
 * finds a wrapper's engine scene, adds an engine analysis to that scene's analysis list and
 * removes it again, and logs why a build stops or only warns. It also checks points for finite
 * coordinates, makes fresh point wrappers, builds colour dictionaries from parallel value and
 * colour arrays and reads them back, and turns rectangles into regions and geometries into bounds.
 * Geometries cross the boundary in two ways: ViewOf wraps the engine's own object, while CopyOf
 * hands out a clone the caller owns until the engine takes it, and Discard deletes a clone nobody
 * took.
 */
#include "Analysis/AnalysisFrame.h"

#include "Base/EngineRoot.h"
#include "Conversions.h"
#include "Geometry/GeometryClasses.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint3D.h"
#include "Geometry/VXRectangle2D.h"
#include "Scene/VXScene.h"

#include <KoGeometry/QZGeometry.h>
#include <KoGeometry/QZGeometryManager.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoRender/PltxColorDictTable.h>
#include <KoRender/QZAnalysis3D.h>
#include <KoRender/QZRenderObjectList.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <numeric>

namespace AnalysisFrame
{
QZR::QZScene3D* EngineScene(const boost::shared_ptr<VXScene>& scene)
{
    return scene ? scene->GetQZScene3D() : nullptr;
}

void LogBuildProblem(const char* reason, bool refused)
{
    // The level is 400 when Build refuses and 300 when it only warns, and the reason follows the
    // "Build: " prefix.
    QZ_LOG(refused ? 400 : 300, PLTX::PltxUnicodeString("Build: ") + reason);
}

bool IsNameTaken(const QZR::QZAnalysis3D& analysis, const QZR::QZScene3D& scene)
{
    // The list is searched by name, and finding this same analysis does not count as taken, so an
    // analysis that is already listed can be built again.
    const QZR::QZRenderObject* listed = scene.GetRenderAnalyst3DList().GetAt(analysis.GetName());
    if (!listed || listed == &analysis)
        return false;
    QZ_LOG(400,
           PLTX::PltxUnicodeString("Build: another analysis holds the name ") + analysis.GetName());
    return true;
}

void AddToScene(QZR::QZAnalysis3D& analysis, QZR::QZScene3D& scene, bool activate)
{
    QZR::QZRenderObjectList& list = scene.GetRenderAnalyst3DList();
    if (activate)
    {
        // The root switches scenes only when it exists and another scene is active.
        QZR::QZRoot3D* root = EngineRoot3D();
        if (root && root->GetActiveScene() != &scene)
            root->SetActiveScene(&scene);
    }
    // The list is keyed by name, so nothing is added when any object of that name is listed; Build
    // checks IsNameTaken first, so at this point only this analysis can hold the name.
    if (!list.GetAt(analysis.GetName()))
        list.Add(&analysis);
}

bool RemoveFromScene(QZR::QZAnalysis3D& analysis, QZR::QZScene3D& scene)
{
    QZR::QZRenderObjectList& list = scene.GetRenderAnalyst3DList();
    const int index = list.IndexOf(analysis.GetName());
    // A name that is not listed, or one held by another object, gives true without touching the
    // list, because this analysis is not in it; only RemoveAt's result can give false and keep
    // Clear from taking ownership back.
    if (index < 0)
        return true;
    if (list.GetAt(index) != &analysis)
        return true;
    return list.RemoveAt(index);
}

bool IsPlace(const PLTX::PltxPoint3D& point)
{
    // NaN or an infinity in any one coordinate fails the point.
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

boost::shared_ptr<VXPoint3D> NewPoint(const PLTX::PltxPoint3D& point)
{
    return boost::make_shared<VXPoint3D>(point);
}

bool MakeColorDictionary(const std::vector<double>& values,
                         const std::vector<ScriptColor>& colors,
                         PLTX::PltxColorDictTable& table)
{
    if (values.size() != colors.size())
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("SetColorDictionary: values and colours differ in length"));
        return false;
    }
    // Given to the table in ascending order of value, each taking its place at the end; a value
    // given twice keeps its later colour, as inserting in the page's order would.
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // NaN compares false both ways with <, so the second clause puts every NaN after every number;
    // values {3, NaN, 1, 3} give the order {2, 0, 3, 1}.
    std::stable_sort(order.begin(),
                     order.end(),
                     [&values](std::size_t a, std::size_t b) {
                         return values[a] < values[b] ||
                                (!std::isnan(values[a]) && std::isnan(values[b]));
                     });
    // Clearing first means that no entry from a table the caller reuses survives.
    table.RemoveAll();
    for (std::size_t i : order)
        table.Insert(values[i], PackedColorBits(colors[i]));
    return true;
}

std::vector<int> ColorTable(const PLTX::PltxColorDictTable& table)
{
    PLTX::PltxArray<int> colors;
    PLTX::PltxColorDictTable::ColorDictTableToColorTable(table, colors);
    return IntArrayToVector(colors);
}

std::vector<double> DictionaryValues(const PLTX::PltxColorDictTable& table)
{
    std::vector<double> values;
    for (int i = 0; i < table.GetCount(); ++i)
    {
        double value = 0.0;
        uint32_t color = 0;
        // An item GetItem does not give is skipped, so the result can be shorter than GetCount.
        if (table.GetItem(i, value, color))
            values.push_back(value);
    }
    return values;
}

QZR::QZGeometry* RegionOfRectangle(const VXRectangle2D& rectangle)
{
    const PLTX::PltxRect2D& r = rectangle.GetValue();
    const PLTX::PltxPoint3D corners[] = {
        {r.left, r.top, 0}, {r.left, r.bottom, 0}, {r.right, r.bottom, 0}, {r.right, r.top, 0}};
    auto* region = new QZR::QZGeoRegion3D();
    region->AddSub(corners, 4);
    return region;
}

boost::shared_ptr<VXRectangle2D> BoundsOf(const QZR::QZGeometry* geometry)
{
    return boost::make_shared<VXRectangle2D>(geometry ? geometry->GetBounds() : PLTX::PltxRect2D());
}

boost::shared_ptr<VXGeometry> ViewOf(QZR::QZGeometry* geometry,
                                     const boost::shared_ptr<const FB::JSAPI>& holder)
{
    // WrapGeometry can give null, and the holder is set only on a real wrapper.
    boost::shared_ptr<VXGeometry> view = WrapGeometry(geometry);
    if (view)
        view->SetHolder(holder);
    return view;
}
QZR::QZGeometry* CopyOf(const boost::shared_ptr<VXGeometry>& geometry)
{
    QZR::QZGeometry* engine = geometry ? geometry->GetQZGeometry() : nullptr;
    // A null wrapper, a wrapper with no engine geometry and a failed clone all end in the same
    // single log record.
    QZR::QZGeometry* copy = engine ? QZR::QZGeometryManager::CloneGeometry(engine) : nullptr;
    if (!copy)
        QZ_LOG(400, PLTX::PltxUnicodeString("the analysis was given no geometry it can copy"));
    return copy;
}

void Discard(QZR::QZGeometry* geometry)
{
    // Deleting null does nothing, so callers pass CopyOf's result here without checking it.
    delete geometry;
}
} // namespace AnalysisFrame
