/*
 * These tests cover the script-facing mesh, material and mesh-collection wrappers and the engine
 * objects behind them. A mesh holds flat number arrays that read back as whole tuples. The
 * collection taken from a model's "Meshes" property adds, inserts, replaces and removes meshes and
 * widens the model's bounding box. It refuses meshes and materials that are only views of a
 * model's contents. Material tests check that texture paths accumulate, that remote addresses are
 * fetched into the fixture's download cache, and that a short colour is refused.
 */
#include "ModelTesting.h"

#include <Geometry/VXBoundingBox.h>
#include <Geometry3D/VXGeoModel.h>
#include <KoBase3D/QZMaterial.h>
#include <KoBase3D/QZMesh.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <Models/VXMaterial.h>
#include <Models/VXMesh.h>
#include <Models/VXMeshes.h>

using namespace gavrona::testsupport;

namespace
{
using Mesh = boost::shared_ptr<VXMesh>;
using Material = boost::shared_ptr<VXMaterial>;
using Meshes = boost::shared_ptr<VXMeshes>;

// Builds the variant list that a script would pass, so setters get the same input a page gives
// them.
FB::VariantList list(std::initializer_list<double> values)
{
    return FB::VariantList(values.begin(), values.end());
}

// Reads a property back as a variant list and converts each element to double, so results compare
// directly with a std::vector<double>.
std::vector<double> numbers(const FB::variant& value)
{
    std::vector<double> result;
    for (const FB::variant& v : value.convert_cast<FB::VariantList>())
        result.push_back(v.convert_cast<double>());
    return result;
}

// Returns an owning mesh with only its vertex array set; the collection tests use these few
// coordinates to steer the model's box.
Mesh meshWith(std::initializer_list<double> vertices)
{
    auto mesh = boost::make_shared<VXMesh>();
    Set(mesh, "Vertices", list(vertices));
    return mesh;
}

// The model's box as [min x, min y, min z, max x, max y, max z].
std::vector<double> boxOf(const boost::shared_ptr<VXGeoModel>& model)
{
    // The dynamic_cast requires the model's engine geometry to be a QZGeoModel.
    const QZR::QZBoundingBox box =
        dynamic_cast<QZR::QZGeoModel*>(model->GetQZGeometry())->GetBoundingBox();
    return {box.GetMin().x,
            box.GetMin().y,
            box.GetMin().z,
            box.GetMax().x,
            box.GetMax().y,
            box.GetMax().z};
}

// Empty subclass that gives the texture test the server fixture's writeFixture, url and m_cache.
class VXMaterialTest : public ModelServerFixture
{
};
} // namespace

TEST(VXMesh, RegistersItsNamesInOrder)
{
    // ExpectScriptNames checks both the kind of each name and the order in which it is registered.
    ExpectScriptNames(VXMesh(),
                      {{"Vertices", kGetSet},
                       {"Normals", kGetSet},
                       {"TextureCoords", kGetSet},
                       {"Indexes", kGetSet},
                       {"DiffuseColors", kGetSet},
                       {"Material", kGetSet}});
    ExpectScriptNames(VXMaterial(),
                      {{"Name", kGetSet},
                       {"TextureFile", kGetSet},
                       {"Diffuse", kGetSet},
                       {"Ambient", kGetSet},
                       {"Specular", kGetSet},
                       {"Emission", kGetSet},
                       {"Shininess", kGetSet}});
    // The two null arguments are enough here, because only the registered names are inspected.
    ExpectScriptNames(VXMeshes(nullptr, nullptr),
                      {{"Count", kGet},
                       {"Add", kMethod},
                       {"Insert", kMethod},
                       {"Remove", kMethod},
                       {"Clear", kMethod},
                       {"GetItem", kMethod},
                       {"SetItem", kMethod}});
}

TEST(VXMesh, ArraysKeepWholeTuplesAndIndexesWrapAt65536)
{
    auto mesh = boost::make_shared<VXMesh>();
    // Each written array ends with one value too many: 7 vertex values give 2 triples (6 values
    // read), 5 texture values give 2 pairs. Indexes wrap at 65536, so 70000 reads as 70000 - 65536
    // = 4464 and -1 as 65535. A colour of 4294967295 reads back as the signed value -1.
    const struct
    {
        const char* name;
        FB::VariantList written;
        std::vector<double> read;
    } cases[] = {
        {"Vertices", list({1, 2, 3, 4, 5, 6, 7}), {1, 2, 3, 4, 5, 6}},
        {"Normals", list({0, 0, 1, 0, 1, 0, 9}), {0, 0, 1, 0, 1, 0}},
        {"TextureCoords", list({0.5, 0.25, 1, 0, 7}), {0.5, 0.25, 1, 0}},
        {"Indexes", list({70000, -1, 3}), {4464, 65535, 3}},
        {"DiffuseColors", list({4294967295.0, 255}), {-1, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Set(mesh, c.name, c.written);
        EXPECT_EQ(c.read, numbers(Get(mesh, c.name)));
    }
    // The engine keeps all 7 raw values, but its vertex count is 7 / 3 = 2 whole vertices.
    EXPECT_EQ(7u, mesh->GetQZMesh()->m_vertices.size()) << "every value is stored";
    EXPECT_EQ(2u, mesh->GetQZMesh()->m_nVertexCount);

    auto material = boost::make_shared<VXMaterial>();
    // Setting the same material twice must not release its engine material.
    Set(mesh, "Material", material);
    Set(mesh, "Material", material);
    EXPECT_NE(nullptr, material->GetQZMaterial()) << "setting the held material changes nothing";
    EXPECT_EQ(material, Get(mesh, "Material").convert_cast<Material>());
}

TEST(VXMeshes, AddInsertRemoveAndClearKeepTheListsAndTheBox)
{
    auto model = boost::make_shared<VXGeoModel>();
    auto meshes = Get(model, "Meshes").convert_cast<Meshes>();
    EXPECT_EQ(0, Get(meshes, "Count").convert_cast<int>());

    auto first = meshWith({1, 2, 3, 4, 5, 6});
    auto material = boost::make_shared<VXMaterial>();
    Set(material, "Name", std::string("Ziegel"));
    Set(first, "Material", material);
    // Add returns the new index and clears the auto-release flag on both the mesh and its
    // material.
    EXPECT_EQ(0, Call(meshes, "Add", {first}).convert_cast<int>());
    EXPECT_FALSE(first->GetAutoRelease());
    EXPECT_FALSE(material->GetAutoRelease());
    // The box spans only the vertices (1,2,3)-(4,5,6); it does not grow to include (0,0,0).
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6}), boxOf(model)) << "the origin stays out";
    EXPECT_EQ(-1, Call(meshes, "Add", {first}).convert_cast<int>()) << "the same mesh twice";

    // Adding (-1,0,10) lowers min x to -1 and raises max z to 10.
    EXPECT_EQ(1, Call(meshes, "Add", {meshWith({-1, 0, 10})}).convert_cast<int>());
    EXPECT_EQ((std::vector<double>{-1, 0, 3, 4, 5, 10}), boxOf(model));
    // An index past the end appends: the count becomes 3 and (0,-7,0) lowers min y to -7 and min z
    // to 0.
    Call(meshes, "Insert", {99, meshWith({0, -7, 0})});
    EXPECT_EQ(3, Get(meshes, "Count").convert_cast<int>());
    EXPECT_EQ((std::vector<double>{-1, -7, 0, 4, 5, 10}), boxOf(model));
    // A negative index also appends, so GetItem(3) returns this (20,0,0) mesh.
    Call(meshes, "Insert", {-5, meshWith({20, 0, 0})});
    auto last = Call(meshes, "GetItem", {3}).convert_cast<Mesh>();
    EXPECT_EQ((std::vector<double>{20, 0, 0}), numbers(Get(last, "Vertices")));
    // Replacing item 1 with (0,0,-30) widens the box without shrinking it for the replaced mesh.
    // Min x stays -1 and max z stays 10, while min z becomes -30 and max x is already 20.
    Call(meshes, "SetItem", {1, meshWith({0, 0, -30})});
    EXPECT_EQ((std::vector<double>{-1, -7, -30, 20, 5, 10}), boxOf(model));

    // GetItem returns a new view wrapper. Its material wrapper differs from the one set
    // originally, but it shares the same engine material and name.
    auto item = Call(meshes, "GetItem", {0}).convert_cast<Mesh>();
    auto itemMaterial = Get(item, "Material").convert_cast<Material>();
    ASSERT_TRUE(itemMaterial);
    EXPECT_NE(material, itemMaterial);
    EXPECT_EQ(material->GetQZMaterial(), itemMaterial->GetQZMaterial());
    EXPECT_EQ("Ziegel", Get(itemMaterial, "Name").convert_cast<std::string>());
    // Indexes outside 0..Count-1 yield null instead of a mesh.
    EXPECT_TRUE(Call(meshes, "GetItem", {4}).is_null());
    EXPECT_TRUE(Call(meshes, "GetItem", {-1}).is_null());
    EXPECT_FALSE(Get(model, "IsEmpty").convert_cast<bool>());

    // Removing the out-of-range index 7 does nothing; removing index 0 leaves 3 meshes.
    Call(meshes, "Remove", {7});
    Call(meshes, "Remove", {0});
    EXPECT_EQ(3, Get(meshes, "Count").convert_cast<int>());
    EXPECT_TRUE(Get(item, "Vertices").convert_cast<FB::VariantList>().empty())
        << "a view of a removed mesh reads nothing";
    EXPECT_EQ("Ziegel", Get(material, "Name").convert_cast<std::string>())
        << "the material stays in the model";

    // After Clear the original material's name reads empty and the model reports IsEmpty.
    Call(meshes, "Clear");
    EXPECT_EQ(0, Get(meshes, "Count").convert_cast<int>());
    EXPECT_EQ("", Get(material, "Name").convert_cast<std::string>());
    EXPECT_TRUE(Get(model, "IsEmpty").convert_cast<bool>());
}

// A mesh whose wrapper is a view is refused; so is a view material, which the mesh then lacks.
TEST(VXMeshes, TakesOnlyOwningMeshesAndMaterials)
{
    auto model = boost::make_shared<VXGeoModel>();
    auto other = boost::make_shared<VXGeoModel>();
    auto meshes = Get(model, "Meshes").convert_cast<Meshes>();
    auto otherMeshes = Get(other, "Meshes").convert_cast<Meshes>();
    auto mesh = meshWith({1, 1, 1});
    Set(mesh, "Material", boost::make_shared<VXMaterial>());
    ASSERT_EQ(0, Call(meshes, "Add", {mesh}).convert_cast<int>());
    auto view = Call(meshes, "GetItem", {0}).convert_cast<Mesh>();
    // A view taken from one model is refused by another model's collection with -1.
    EXPECT_EQ(-1, Call(otherMeshes, "Add", {view}).convert_cast<int>());
    // The owning mesh already held by the first model is refused too, so the count stays 0.
    Call(otherMeshes, "Insert", {0, mesh});
    EXPECT_EQ(0, Get(otherMeshes, "Count").convert_cast<int>());

    auto second = meshWith({2, 2, 2});
    // The second mesh is given a view material. The mesh itself is accepted, but its engine
    // material index is -1, meaning it has no material.
    Set(second, "Material", Get(view, "Material"));
    ASSERT_EQ(0, Call(otherMeshes, "Add", {second}).convert_cast<int>());
    EXPECT_EQ(-1, second->GetQZMesh()->m_nMaterialIndex);
}

TEST_F(VXMaterialTest, TextureFilesAddUpAndAddressesAreFetched)
{
    // Writes a file that the fixture serves, so url() can point at a fetchable address.
    ASSERT_TRUE(writeFixture("tex/brick.png", "texture bytes"));
    auto material = boost::make_shared<VXMaterial>();
    // Each TextureFile write appends a path, while reading returns only the first one.
    Set(material, "TextureFile", std::string("textures/first.png"));
    Set(material, "TextureFile", std::string("textures/second.png"));
    EXPECT_EQ("textures/first.png", Get(material, "TextureFile").convert_cast<std::string>());
    EXPECT_EQ(2, material->GetQZMaterial()->GetTexPathCount());

    Set(material, "TextureFile", url("/tex/brick.png"));
    // Swaps the first five characters of the address for an upper-case "HTTP:" scheme. The file
    // does not exist, yet the path slot is still added.
    Set(material, "TextureFile", "HTTP:" + url("/tex/missing.png").substr(5));
    const QZR::QZMaterial* engine = material->GetQZMaterial();
    ASSERT_EQ(4, engine->GetTexPathCount());
    // Slot 2 holds the fetched texture, stored directly under the cache's downloads folder.
    const std::filesystem::path fetched = engine->GetTexPath(2).ToStd();
    EXPECT_EQ(m_cache.downloads(), fetched.lexically_normal().parent_path());
    EXPECT_TRUE(std::filesystem::exists(fetched));
    EXPECT_TRUE(engine->GetTexPath(3).IsEmpty()) << "an address that cannot be fetched";

    Set(material, "Diffuse", list({0.5, 0.25, 1, 0.75}));
    // A three-value colour is refused, so the earlier four-value diffuse colour stays.
    Set(material, "Diffuse", list({1, 1, 1}));
    EXPECT_EQ((std::vector<double>{0.5, 0.25, 1, 0.75}), numbers(Get(material, "Diffuse")));
    Set(material, "Shininess", 12.5);
    EXPECT_EQ(12.5, Get(material, "Shininess").convert_cast<double>());
}
