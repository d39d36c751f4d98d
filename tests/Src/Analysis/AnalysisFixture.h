#pragma once

#include "SceneFixture.h"

#include <Control/VXSceneControl.h>
#include <Geometry/VXPoint3D.h>
#include <Geometry3D/VXGeoRegion3D.h>
#include <KoGeometry3D/QZGeoParts3D.h>
#include <KoRender/QZAnalysis3D.h>
#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZHeightGrid.h>
#include <KoScene/QZRenderParam.h>
#include <boost/make_shared.hpp>
#include <cmath>
#include <functional>
#include <vector>

namespace gavrona::testsupport
{
/// The scene fixture with a terrain of heights the test gives over a small square (0 to 0.02
/// degrees east and north, 101 by 101 grid points), and helpers for analyses of its scene.
class AnalysisFixture : public SceneFixture
{
protected:
    static constexpr double kExtent = 0.02;
    static constexpr int kPoints = 101;

    void TearDown() override
    {
        // The process root must not keep a scene of this test active.
        VXSceneControl::GetRoot3D()->SetActiveScene(nullptr);
        SceneFixture::TearDown();
    }

    /// Loads the heights `height(east metres, north metres)` as the scene's terrain.
    void LoadTerrain(const std::function<double(double, double)>& height)
    {
        std::vector<double> heights;
        for (int row = 0; row < kPoints; ++row)
        {
            const double latitude = kExtent * (kPoints - 1 - row) / (kPoints - 1);
            for (int column = 0; column < kPoints; ++column)
            {
                const double longitude = kExtent * column / (kPoints - 1);
                heights.push_back(height(longitude * QZR::QZAnalysis3D::kMetresPerDegree,
                                         latitude * QZR::QZAnalysis3D::kMetresPerDegree));
            }
        }
        m_engineScene->GetRenderParam()->GetGlobalGrid()->SetHeightGrid(QZR::QZHeightGrid::Make(
            PLTX::PltxRect2D(0, kExtent, kExtent, 0), kPoints, kPoints, heights));
    }

    /// A ridge 100 metres high running north to south at 0.01 degrees east, 200 metres wide.
    static double Ridge(double east, double)
    {
        const double fromCrest = std::abs(east - 0.01 * QZR::QZAnalysis3D::kMetresPerDegree);
        return fromCrest < 100.0 ? 100.0 * (1.0 - fromCrest / 100.0) : 0.0;
    }

    /// A new analysis of class T belonging to the fixture's scene.
    template <class T> boost::shared_ptr<T> Make()
    {
        auto analysis = boost::make_shared<T>();
        analysis->SetScene(m_scene);
        return analysis;
    }

    static boost::shared_ptr<VXPoint3D> Point(double x, double y, double z)
    {
        return boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(x, y, z));
    }

    /// A new region of the page through the rectangle's corners at altitude 0.
    static boost::shared_ptr<VXGeoRegion3D>
    Region(double left, double top, double right, double bottom)
    {
        auto region = boost::make_shared<VXGeoRegion3D>();
        const PLTX::PltxPoint3D corners[] = {
            {left, top, 0}, {left, bottom, 0}, {right, bottom, 0}, {right, top, 0}};
        static_cast<QZR::QZGeoParts3D*>(region->GetQZGeometry())->AddSub(corners, 4);
        return region;
    }
};
} // namespace gavrona::testsupport
