#pragma once

#include "Analysis/AnalysisFrame.h"
#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"

#include <KoRender/PltxColorDictTable.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <vector>

class VXGeometry;
class VXRectangle2D;
class VXScene;

/// Base of the seven analysis wrappers: one engine analysis of class `Engine`, made with the
/// wrapper and owned by it except while its scene's analysis list holds it (from "Build" until
/// "Clear"), and the scene object the analysis belongs to, which the factory sets once.
///
/// Every call reaches the engine analysis only while it lives: once its scene has gone (and the
/// scene's list with it) every read gives its failure value and every write does nothing.
/// Without a scene, or once the scene has detached, "Build" gives false and "Clear" only hides
/// the analysis.
template <class Engine>
class VXAnalysis : public FB::JSAPIAuto,
                   public boost::enable_shared_from_this<VXAnalysis<Engine>>,
                   public EngineRows<VXAnalysis<Engine>, Engine>
{
public:
    VXAnalysis() : m_engine(new Engine()) {}

    /// The scene the analysis belongs to; set once, right after the analysis is made (later
    /// calls change nothing).
    void SetScene(const boost::shared_ptr<VXScene>& scene)
    {
        if (!m_scene)
            m_scene = scene;
    }
    const boost::shared_ptr<VXScene>& GetScene() const { return m_scene; }

    /// The engine analysis; null once it has gone with its scene.
    Engine* GetEngine() const { return m_engine.Get(); }
    /// True while the wrapper owns the engine analysis (outside the scene's list).
    bool IsOwned() const { return m_engine.IsOwned(); }

    /// "Build": shows the analysis and puts it in its scene's analysis list; false, with the
    /// analysis unchanged, without a live analysis, scene or engine scene, or when another
    /// object of its name stands in the list (logged). An analysis with nothing to compute yet
    /// is shown and gives true, with one warning saying why: a sightline without targets; a
    /// viewshed without distance or field of view; a profile whose start and end are one
    /// place; a contour map or slope map without a coverage area, or with its lowest value shown
    /// above its highest (a contour interval not above 0 too); a shadow query without a query
    /// area or spacing, or that ends before it starts; and any of them whose viewer, start or
    /// end is no place (a coordinate that is not a finite number).
    bool Build()
    {
        Engine* engine = GetEngine();
        QZR::QZScene3D* scene = AnalysisFrame::EngineScene(m_scene);
        if (!engine || !scene)
        {
            AnalysisFrame::LogBuildProblem("the analysis's scene is gone; nothing is shown", true);
            return false;
        }
        if (AnalysisFrame::IsNameTaken(*engine, *scene))
            return false;
        engine->SetVisible(true);
        BuildStep(*engine);
        if (const char* reason = NothingToCompute(*engine))
            AnalysisFrame::LogBuildProblem(reason, false);
        AnalysisFrame::AddToScene(*engine, *scene, MakesSceneActive());
        m_engine.SetOwned(false);
        return true;
    }
    /// "Clear": hides the analysis, runs the class's clean-up and takes it out of its scene's
    /// analysis list, after which the wrapper owns it again.
    void Clear()
    {
        Engine* engine = GetEngine();
        if (!engine)
            return;
        ClearFirstStep(*engine);
        engine->SetVisible(false);
        ClearSecondStep(*engine);
        QZR::QZScene3D* scene = AnalysisFrame::EngineScene(m_scene);
        if (scene && AnalysisFrame::RemoveFromScene(*engine, *scene))
            m_engine.SetOwned(true);
    }

    // Names of the maps with a colour dictionary (contour, slope, shadow); members of classes
    // whose engine has no dictionary are never made.
    /// "SetColorDictionary": values and their packed colours; arrays of different lengths
    /// change nothing.
    void SetColorDictionary(const std::vector<double>& values,
                            const std::vector<ScriptColor>& colors)
    {
        PLTX::PltxColorDictTable table;
        if (AnalysisFrame::MakeColorDictionary(values, colors, table))
            WriteEngine([&table](Engine& e) { e.SetColorDictTable(table); });
    }
    /// "GetColorTable": the dictionary's colours in its order.
    std::vector<int> GetColorTable() const
    {
        const Engine* e = GetEngine();
        return e ? AnalysisFrame::ColorTable(e->GetColorDictTable()) : std::vector<int>();
    }
    /// "GetContourValues", "GetSlopValues", "GetRatioValues": the dictionary's values.
    std::vector<double> GetDictionaryValues() const
    {
        const Engine* e = GetEngine();
        return e ? AnalysisFrame::DictionaryValues(e->GetColorDictTable()) : std::vector<double>();
    }

    // Names of the maps with a coverage area (contour, slope).
    /// "CoverageArea": a new rectangle of the area's bounds (all 0 without one); set makes the
    /// area a region through the rectangle's corners, and null changes nothing.
    boost::shared_ptr<VXRectangle2D> GetCoverageArea() const
    {
        const Engine* e = GetEngine();
        return AnalysisFrame::BoundsOf(e ? e->GetCoverageArea() : nullptr);
    }
    void SetCoverageArea(const boost::shared_ptr<VXRectangle2D>& rectangle)
    {
        if (rectangle)
            WriteEngine([&rectangle](Engine& e)
                        { e.SetCoverageArea(AnalysisFrame::RegionOfRectangle(*rectangle)); });
    }
    /// "CoverageRegion": a view of the engine's area that keeps this analysis alive (null
    /// without one); set gives the engine a copy of the geometry, and null changes nothing.
    boost::shared_ptr<VXGeometry> GetCoverageRegion() const
    {
        const Engine* e = GetEngine();
        return e ? AnalysisFrame::ViewOf(e->GetCoverageArea(), Self())
                 : boost::shared_ptr<VXGeometry>();
    }
    void SetCoverageRegion(const boost::shared_ptr<VXGeometry>& geometry)
    {
        QZR::QZGeometry* copy = AnalysisFrame::CopyOf(geometry);
        Engine* e = GetEngine();
        if (copy && e)
            e->SetCoverageArea(copy);
        else
            AnalysisFrame::Discard(copy);
    }

protected:
    /// True when "Build" makes the analysis's scene the root's active one.
    virtual bool MakesSceneActive() const { return true; }
    /// The class's step after showing in "Build".
    virtual void BuildStep(Engine&) {}
    /// Why the analysis as it stands computes nothing ("Build" warns with it); null when it has
    /// something to compute.
    virtual const char* NothingToCompute(const Engine&) const { return nullptr; }
    /// The class's steps before and after hiding in "Clear".
    virtual void ClearFirstStep(Engine&) {}
    virtual void ClearSecondStep(Engine&) {}

    /// What `read` gives for the live engine analysis; `fail` without one.
    template <class R, class Read> R ReadEngine(R fail, Read read) const
    {
        const Engine* engine = GetEngine();
        return engine ? static_cast<R>(read(*engine)) : fail;
    }
    /// Runs `write` on the live engine analysis; nothing without one.
    template <class Write> void WriteEngine(Write write)
    {
        if (Engine* engine = GetEngine())
            write(*engine);
    }

    /// This wrapper, for the views it hands out to keep alive.
    boost::shared_ptr<const FB::JSAPI> Self() const { return this->shared_from_this(); }

private:
    EngineHolder<Engine> m_engine;
    boost::shared_ptr<VXScene> m_scene;
};
