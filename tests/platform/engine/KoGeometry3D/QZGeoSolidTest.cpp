/*
 * Asks each kind of solid for a model at a given number of slices and stacks, then checks the
 * vertex count of its first mesh or that no model came back. The cases show that the count the
 * mesh would really have decides, not the numbers asked for. A box accepts INT_MAX slices and
 * stacks, while a 300 by 300 sphere is refused.
 */
#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZMesh.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoGeometry3D/QZGeoSolids.h>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
TEST(QZGeoSolid, TheVerticesAMeshReallyHasDecideWhetherItIsTooLarge)
{
    const struct
    {
        const char* what;
        std::function<std::unique_ptr<QZR::QZGeoSolid>()> make;
        int slices;
        int stacks;
        uint32_t vertices; // 0: no model
    } cases[] = {
        {"box", [] { return std::make_unique<QZR::QZGeoBox>(); }, 300, 300, 24},
        {"pyramid", [] { return std::make_unique<QZR::QZGeoPyramid>(); }, 300, 300, 18},
        {"box", [] { return std::make_unique<QZR::QZGeoBox>(); }, INT_MAX, INT_MAX, 24},
        {"circle", [] { return std::make_unique<QZR::QZGeoCircle3D>(); }, 64, 5000, 66},
        {"sphere", [] { return std::make_unique<QZR::QZGeoSphere>(); }, 300, 300, 0},
        {"sphere", [] { return std::make_unique<QZR::QZGeoSphere>(); }, INT_MAX, INT_MAX, 0},
        {"circle", [] { return std::make_unique<QZR::QZGeoCircle3D>(); }, INT_MAX, 1, 0},
        {"cone", [] { return std::make_unique<QZR::QZGeoCone>(); }, 65000, 1, 0},
        {"pie cylinder", [] { return std::make_unique<QZR::QZGeoPieCylinder>(); }, INT_MAX, 1, 0},
    };
    for (const auto& c : cases)
    {
        // Kinds repeat in the table, so the trace also names the slice count.
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.slices));
        const std::unique_ptr<QZR::QZGeoSolid> solid = c.make();
        ASSERT_TRUE(solid->IsValid());
        const std::unique_ptr<QZR::QZGeoModel> model(solid->GetModel(c.slices, c.stacks));
        if (c.vertices == 0)
        {
            EXPECT_EQ(nullptr, model);
            continue;
        }
        ASSERT_NE(nullptr, model);
        const QZR::QZMesh& mesh = *model->GetModelDataInfo()->GetMeshes().GetAt(0);
        EXPECT_EQ(c.vertices, mesh.m_nVertexCount);
    }
}
} // namespace
