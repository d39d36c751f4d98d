#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZBoundingBox.h>
#include <KoBase3D/QZMaterial.h>
#include <KoBase3D/QZMesh.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using QZR::QZBoundingBox;
using QZR::QZMatrix4d;
using QZR::QZVector3d;

TEST(QZBoundingBox, StartsNullAtTheOrigin)
{
    const QZBoundingBox box;
    EXPECT_TRUE(box.IsNULL());
    EXPECT_FALSE(box.IsValid());
    EXPECT_EQ(box.GetMin(), QZVector3d());
    EXPECT_EQ(box.GetMax(), QZVector3d());
    EXPECT_EQ(box.GetCenter(), QZVector3d());
    EXPECT_EQ(box.GetRadius(), 0);
    EXPECT_FALSE(box.Contains(QZVector3d()));
}

TEST(QZBoundingBox, ExtendingAFreshBoxDoesNotTakeInTheOrigin)
{
    QZBoundingBox box;
    box.Extend({10, 20, 30});
    EXPECT_FALSE(box.IsNULL());
    EXPECT_EQ(box.GetMin(), QZVector3d(10, 20, 30));
    EXPECT_EQ(box.GetMax(), QZVector3d(10, 20, 30));
    box.Extend({12, 18, 31});
    box.Extend({std::nan(""), 0, 0});
    EXPECT_EQ(box.GetMin(), QZVector3d(10, 18, 30));
    EXPECT_EQ(box.GetMax(), QZVector3d(12, 20, 31));
    EXPECT_EQ(box.GetCenter(), QZVector3d(11, 19, 30.5));
    EXPECT_EQ(box.GetSize(), QZVector3d(2, 2, 1));
    EXPECT_FALSE(box.Contains(QZVector3d()));

    box.SetNULL();
    EXPECT_TRUE(box.IsNULL());
}

TEST(QZBoundingBox, SettingACornerMakesABoxAndKeepsTheCornersAsGiven)
{
    QZBoundingBox box;
    box.SetMax({1, 1, 1});
    EXPECT_FALSE(box.IsNULL());
    EXPECT_TRUE(box.IsValid());
    box.SetMin({2, 0, 0});
    EXPECT_EQ(box.GetMin(), QZVector3d(2, 0, 0));
    EXPECT_FALSE(box.IsValid());
}

TEST(QZBoundingBox, MergeAndContains)
{
    QZBoundingBox box({0, 0, 0}, {1, 1, 1});
    box.Merge(QZBoundingBox());
    EXPECT_EQ(box, QZBoundingBox({0, 0, 0}, {1, 1, 1}));
    box.Merge(QZBoundingBox({-1, 0.5, 0.5}, {0.5, 3, 0.5}));
    EXPECT_EQ(box, QZBoundingBox({-1, 0, 0}, {1, 3, 1}));

    QZBoundingBox fresh;
    fresh.Merge(box);
    EXPECT_EQ(fresh, box);

    struct Case
    {
        QZVector3d point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{-1, 3, 1}, true},
        {{1.0000001, 1, 1}, false},
        {{0, -0.1, 0}, false},
        {{0, 1, 1.5}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        EXPECT_EQ(box.Contains(c.point), c.inside);
    }

    EXPECT_TRUE(box.Intersects(QZBoundingBox({1, 3, 1}, {2, 4, 2})));
    EXPECT_FALSE(box.Intersects(QZBoundingBox({1.5, 0, 0}, {2, 1, 1})));
    EXPECT_FALSE(box.Intersects(QZBoundingBox()));
}

TEST(QZBoundingBox, TransformedBoxHoldsEveryMovedCorner)
{
    const QZBoundingBox box({0, 0, 0}, {2, 1, 1});
    QZMatrix4d m = QZMatrix4d::Translation({10, 0, 0});
    m.Rotate({0, 0, 1}, 1.5707963267948966);
    const QZBoundingBox moved = box.Transformed(m);
    EXPECT_NEAR(moved.GetMin().x, 9, 1e-12);
    EXPECT_NEAR(moved.GetMax().x, 10, 1e-12);
    EXPECT_NEAR(moved.GetMin().y, 0, 1e-12);
    EXPECT_NEAR(moved.GetMax().y, 2, 1e-12);
    EXPECT_TRUE(QZBoundingBox().Transformed(m).IsNULL());
}

// A model may list one mesh or material more than once: clearing it (again on destruction)
// deletes each once, whatever the order of the lists.
TEST(ModelDataInfo, AMeshOrMaterialListedTwiceIsDeletedOnce)
{
    auto model = std::make_unique<QZR::ModelDataInfo>();
    auto* shared = new QZR::QZMesh();
    auto* material = new QZR::QZMaterial();
    model->GetMeshes().Add(shared);
    model->GetMeshes().Add(new QZR::QZMesh());
    model->GetMeshes().Add(shared);
    model->GetMaterials().Add(material);
    model->GetMaterials().Add(material);
    model->Clear();
    EXPECT_EQ(0u, model->GetMeshes().GetSize());
    EXPECT_EQ(0u, model->GetMaterials().GetSize());
    model->GetMeshes().Add(new QZR::QZMesh());
    model.reset();
}

// A model's box holds every counted vertex of every mesh: a vertex with a NaN, coordinates past
// the vertex count and a mesh without vertices take no part; no vertex at all gives a null box.
TEST(QZBoundingBox, ModelBoxHoldsTheCountedVerticesOfEveryMesh)
{
    const float nan = std::nanf("");
    QZR::ModelDataInfo model;
    EXPECT_TRUE(model.ComputeBoundingBox().IsNULL());
    auto* first = new QZR::QZMesh();
    first->m_vertices = {1, 2, 3, nan, 50, 50, -1, 5, 0, 90, 90, 90};
    first->m_nVertexCount = 3; // the last vertex lies past the count
    auto* second = new QZR::QZMesh();
    second->m_vertices = {0, -4, 7};
    second->m_nVertexCount = 5; // more than the array holds
    model.GetMeshes().Add(first);
    model.GetMeshes().Add(new QZR::QZMesh());
    model.GetMeshes().Add(second);
    const QZBoundingBox box = model.ComputeBoundingBox();
    ASSERT_FALSE(box.IsNULL());
    EXPECT_EQ(box.GetMin(), QZVector3d(-1, -4, 0));
    EXPECT_EQ(box.GetMax(), QZVector3d(1, 5, 7));
}

// Meshes long enough to be taken four vertices at a time: every vertex counts wherever it
// stands (in a group or in the few after the last), a vertex with a NaN is left out with all of
// its coordinates, an infinite coordinate is a corner.
TEST(QZBoundingBox, ModelBoxOfLongMeshesLeavesOutOnlyVerticesWithANaN)
{
    const float nan = std::nanf("");
    struct Case
    {
        const char* name;
        int vertices;
        int changed;    // the vertex given `value`, or -1
        float value[3]; // its coordinates
        QZVector3d min, max;
    };
    // Vertex i of every mesh is (i, -i, 2i), i from 0.
    const Case cases[] = {
        {"plain, eight", 8, -1, {0, 0, 0}, {0, -7, 0}, {7, 0, 14}},
        {"plain, the last after the groups", 11, -1, {0, 0, 0}, {0, -10, 0}, {10, 0, 20}},
        {"a low corner in a group", 9, 5, {-3, 50, -8}, {-3, -8, -8}, {8, 50, 16}},
        {"a corner after the groups", 10, 9, {100, -100, 0.5f}, {0, -100, 0}, {100, 0, 16}},
        {"NaN in a group", 8, 2, {nan, -1000, 1000}, {0, -7, 0}, {7, 0, 14}},
        {"NaN after the groups", 9, 8, {1000, nan, -1000}, {0, -7, 0}, {7, 0, 14}},
        {"an infinity", 12, 3, {INFINITY, 0, -INFINITY}, {0, -11, -INFINITY}, {INFINITY, 0, 22}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* mesh = new QZR::QZMesh();
        for (int i = 0; i < c.vertices; ++i)
        {
            const bool changed = i == c.changed;
            mesh->m_vertices.push_back(changed ? c.value[0] : static_cast<float>(i));
            mesh->m_vertices.push_back(changed ? c.value[1] : static_cast<float>(-i));
            mesh->m_vertices.push_back(changed ? c.value[2] : static_cast<float>(2 * i));
        }
        mesh->m_nVertexCount = static_cast<uint32_t>(c.vertices);
        QZR::ModelDataInfo model;
        model.GetMeshes().Add(mesh);
        const QZBoundingBox box = model.ComputeBoundingBox();
        EXPECT_EQ(box.GetMin(), c.min);
        EXPECT_EQ(box.GetMax(), c.max);
    }
}
