#include "GeometryScriptNames.h"
#include "ModelTesting.h"

#include <Geometry3D/VXGeoModel3D.h>
#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZModelNode.h>
#include <KoBase3D/QZNodeAnimationInfo.h>
#include <KoGeometry3D/QZGeoModelPro.h>
#include <Models/VXModel.h>
#include <Models/VXNodeAnimation.h>

using namespace gavrona::testsupport;

namespace
{
using NodeModel = boost::shared_ptr<VXGeoModel3D>;

uint32_t meshCount(const NodeModel& model)
{
    auto* engine = dynamic_cast<QZR::QZGeoModelPro*>(model->GetQZGeometry());
    return engine->GetModelNode()->GetModelData().GetMeshes().GetSize();
}

class VXModelTest : public ModelServerFixture
{
};
} // namespace

TEST(VXGeoModel3D, RegistersItsNamesInOrder)
{
    ExpectScriptNames(VXModel(), {{"FromFile", kMethod}});
    ExpectScriptNames(VXGeoModel3D(),
                      Geometry3DNamesAnd(
                          {{"FilePath", kGetSet}, {"IsLonLat", kGetSet}, {"NodeAnimation", kGet}}));
}

TEST(VXGeoModel3D, KeepsItsPathPlacementAndOneNodeAnimation)
{
    auto model = boost::make_shared<VXGeoModel3D>(nullptr);
    EXPECT_EQ(1218, Get(model, "Type").convert_cast<int>());
    EXPECT_EQ(0u, meshCount(model)) << "no model gives an empty node";
    Set(model, "FilePath", std::string("http://example.invalid/tower.ggm"));
    EXPECT_EQ("http://example.invalid/tower.ggm",
              Get(model, "FilePath").convert_cast<std::string>());
    Set(model, "IsLonLat", true);
    EXPECT_TRUE(Get(model, "IsLonLat").convert_cast<bool>());

    auto* engine = dynamic_cast<QZR::QZGeoModelPro*>(model->GetQZGeometry());
    EXPECT_EQ(nullptr, engine->GetNodeAnimation());
    auto node = Get(model, "NodeAnimation").convert_cast<boost::shared_ptr<VXNodeAnimation>>();
    ASSERT_TRUE(node);
    EXPECT_EQ(engine->GetNodeAnimation(), node->GetQZNodeAnimation());
    EXPECT_EQ(node, Get(model, "NodeAnimation").convert_cast<boost::shared_ptr<VXNodeAnimation>>());

    Call(model, "SetEmpty");
    EXPECT_FALSE(Get(model, "IsEmpty").convert_cast<bool>());
    EXPECT_EQ(engine, model->GetQZGeometry());
    auto clone = Call(model, "Clone").convert_cast<NodeModel>();
    ASSERT_TRUE(clone);
    EXPECT_EQ("http://example.invalid/tower.ggm",
              Get(clone, "FilePath").convert_cast<std::string>());
}

TEST_F(VXModelTest, FromFileFillsTheNodeAndNodeModelsKeepTheirCopy)
{
    auto model = boost::make_shared<VXModel>();
    EXPECT_FALSE(Call(model, "FromFile", {std::string("not an address")}).convert_cast<bool>());
    const std::string glb = FileBytes(TestModelsDir() / "BoxTextured.glb");
    EXPECT_FALSE(Call(model, "FromFile", {ServeZipped("bad.zip", "bad.glb", glb.substr(0, 30))})
                     .convert_cast<bool>());
    ASSERT_TRUE(Call(model,
                     "FromFile",
                     {ServeZipped("box.zip", "box.3ds", FileBytes(TestModelsDir() / "test1.3ds"))})
                    .convert_cast<bool>());
    const uint32_t meshes = model->GetModelNode()->GetModelData().GetMeshes().GetSize();
    ASSERT_GT(meshes, 1u);
    auto nodeModel = boost::make_shared<VXGeoModel3D>(model.get());
    EXPECT_EQ(meshes, meshCount(nodeModel));

    ASSERT_TRUE(
        Call(model, "FromFile", {ServeZipped("glb.zip", "box.glb", glb)}).convert_cast<bool>());
    EXPECT_EQ(1u, model->GetModelNode()->GetModelData().GetMeshes().GetSize());
    EXPECT_EQ(meshes, meshCount(nodeModel)) << "the node model keeps what it copied";
}
