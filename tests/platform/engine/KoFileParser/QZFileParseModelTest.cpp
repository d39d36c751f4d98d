/*
 * Tests the engine's model readers through the parse manager, each test writing its models into a
 * temporary folder. Helpers read a file with the reader its extension selects and gather
 * positions, material names, diffuse colours and texture paths, while the log records a read adds
 * are found by counting the records before it. The tests cover an OBJ mesh mixing points, lines
 * and a triangle, confinement of companion files to the model's folder across glTF, GLB, .ggm,
 * OBJ, COLLADA and 3DS, refusal of deep, huge or inconsistent models, the glTF check called
 * directly, reading on several threads at once, and exact agreement with assimp's own import of
 * installed test models.
 */
#include "HostileModels.h"
#include "ModelBounds.h"
#include "ModelFolderIOSystem.h"
#include "SystemSupport.h"

#include <KoBase/PltxColor.h>
#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZMaterial.h>
#include <KoBase3D/QZMesh.h>
#include <KoFileParser/QZFileParseManager.h>
#include <KoFileParser/QZFileType.h>
#include <KoFileParser/QZModelFileParsers.h>
#include <KoFileParser/QZModelImportParams.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/scene.h>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// One OBJ mesh holding a point, a line and a triangle must give index lists that are a multiple of
// three and whose corners are exactly the triangle's, in face order.
TEST(QZFileParseModel, PointsAndLinesLeaveTheTrianglesOfAMeshWhole)
{
    // ok() is checked so that a folder that could not be made stops the test at once.
    gavrona::testsupport::TemporaryFolder folder("gavrona-model");
    ASSERT_TRUE(folder.ok());
    // A point and a line before one triangle, all of one mesh.
    const std::filesystem::path file = folder.path() / "mixed.obj";
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the parser opens it.
    std::ofstream(file) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                           "p 4\nl 1 4\nf 1 2 3\n";

    QZR::QZFileParseOBJ parser;
    QZR::QZModelImportParams params(QZR::QZFileType::ModelOBJ);
    params.SetFilePathName(PLTX::PltxUnicodeString(file.string().c_str()));
    // Open reads the file named in params; the data it produces is then owned by the unique_ptr.
    ASSERT_TRUE(parser.Open(&params));
    const std::unique_ptr<QZR::ModelDataInfo> data(parser.GetModelDataInfo());
    ASSERT_TRUE(data);

    std::vector<std::vector<float>> corners;
    for (uint32_t m = 0; m < data->GetMeshes().GetSize(); ++m)
    {
        const QZR::QZMesh& mesh = *data->GetMeshes().GetAt(m);
        // The stored index count must match the indexes actually held.
        ASSERT_EQ(mesh.m_indexes.size(), mesh.m_nIndexCount);
        ASSERT_EQ(0u, mesh.m_nIndexCount % 3);
        // Indexes are 16-bit, as the engine mesh stores them.
        for (uint16_t index : mesh.m_indexes)
        {
            // Each index must be below the vertex count before three floats are read at 3 * index.
            ASSERT_LT(index, mesh.m_nVertexCount);
            corners.push_back({mesh.m_vertices[3 * index],
                               mesh.m_vertices[3 * index + 1],
                               mesh.m_vertices[3 * index + 2]});
        }
    }
    // Only the triangle's three corners remain; a corner from the point or the line, such as
    // vertex 4 at (0, 0, 1), would show up here.
    EXPECT_EQ((std::vector<std::vector<float>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), corners);
}
} // namespace

namespace
{
using gavrona::testsupport::Chunk3ds;
using gavrona::testsupport::Glb;
using gavrona::testsupport::NestedNodesGltf;
using gavrona::testsupport::Triangle3ds;
using gavrona::testsupport::TriangleBytes;
using gavrona::testsupport::TriangleGltf;

// Binary mode writes GLB and 3DS bytes unchanged, with no newline translation.
void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// What the reader made of a model file: the meshes' positions, the materials' names, diffuse
// colours and diffuse pictures.
struct ReadModel
{
    // The vertex floats of all meshes, one after another in mesh order.
    std::vector<float> positions;
    // One name per material, in material order.
    std::vector<std::string> materials;
    // One diffuse colour per material, in the same order as the names.
    std::vector<QZR::QZMaterial::Color> colours;
    // Every texture path of every material in one flat list, so which material held a path is not
    // kept.
    std::vector<std::string> pictures;
};

// Reads `file` with the reader of its extension, its companion files from `companions` (none
// when empty); nothing when the reader refuses the file.
std::optional<ReadModel> readModel(const std::filesystem::path& file,
                                   const std::filesystem::path& companions)
{
    const PLTX::PltxUnicodeString path(file.string().c_str());
    // The parser is chosen by the extension alone, not by the content.
    const int type = QZR::QZFileType::ExtNameToFileType(QZR::QZFile::GetExt(path));
    std::unique_ptr<QZR::QZFileParser> parser(QZR::QZFileParseManager::CreateFileParser(type, 0));
    // A parser that is not a model parser counts as a refusal, just like a failed Open.
    auto* model = dynamic_cast<QZR::QZFileParseModel*>(parser.get());
    if (!model)
        return std::nullopt;
    QZR::QZModelImportParams params(type);
    params.SetFilePathName(path);
    // An empty companions path gives an empty folder string: the model has no folder to read from.
    params.SetCompanionFolder(PLTX::PltxUnicodeString(companions.string().c_str()));
    if (!model->Open(&params))
        return std::nullopt;
    const std::unique_ptr<QZR::ModelDataInfo> data(model->GetModelDataInfo());
    ReadModel read;
    // Positions of all meshes are appended in turn.
    for (uint32_t m = 0; m < data->GetMeshes().GetSize(); ++m)
    {
        const QZR::QZMesh& mesh = *data->GetMeshes().GetAt(m);
        read.positions.insert(read.positions.end(), mesh.m_vertices.begin(), mesh.m_vertices.end());
    }
    for (uint32_t m = 0; m < data->GetMaterials().GetSize(); ++m)
    {
        const QZR::QZMaterial& material = *data->GetMaterials().GetAt(m);
        read.materials.push_back(material.GetName().ToStd());
        read.colours.push_back(material.GetDiffuse());
        // Paths of every texture a material holds are gathered, so the companion test also sees
        // pictures of slots other than diffuse.
        for (int t = 0; t < material.GetTexPathCount(); ++t)
            read.pictures.push_back(material.GetTexPath(t).ToStd());
    }
    return read;
}

// The meshes' positions of a model read with the files of its own folder.
std::optional<std::vector<float>> readPositions(const std::filesystem::path& file)
{
    // The model's own folder is its companion folder, as for a model read from disk.
    const std::optional<ReadModel> read = readModel(file, file.parent_path());
    return read ? std::optional<std::vector<float>>(read->positions) : std::nullopt;
}

// Searches every record logged so far, not only recent ones, for the not-read phrase together with
// this file's name, so the file names in each case table are all different.
bool loggedAbout(const std::filesystem::path& file)
{
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        // Both the phrase and the bare file name must appear in the same record.
        if (record.text.find("a model file is not read") != std::string::npos &&
            record.text.find(file.filename().string()) != std::string::npos)
            return true;
    }
    return false;
}

// `text` with the first `from` in it replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // The first occurrence only; later ones stay as they are.
    const size_t at = text.find(from);
    // A missing `from` fails the current test but the text comes back unchanged, so the case still
    // runs on its original content.
    EXPECT_NE(std::string::npos, at) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A minimal COLLADA document: one triangle at positions 0 to 8, whose material takes its diffuse
// from a texture naming `image`, linked through image, surface, sampler, effect and material to
// the one node.
std::string colladaTriangle(const std::string& image)
{
    return R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<library_images><image id="img"><init_from>)" +
           image + R"(</init_from></image></library_images>
<library_effects><effect id="fx"><profile_COMMON>
<newparam sid="surf"><surface type="2D"><init_from>img</init_from></surface></newparam>
<newparam sid="samp"><sampler2D><source>surf</source></sampler2D></newparam>
<technique sid="t"><lambert><diffuse><texture texture="samp" texcoord="uv"/></diffuse></lambert>
</technique></profile_COMMON></effect></library_effects>
<library_materials><material id="mat"><instance_effect url="#fx"/></material></library_materials>
<library_geometries><geometry id="g"><mesh>
<source id="p"><float_array id="pa" count="9">0 1 2 3 4 5 6 7 8</float_array>
<technique_common><accessor source="#pa" count="3" stride="3"><param name="X" type="float"/>
<param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common>
</source><vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
<triangles material="m" count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p>
</triangles></mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="s"><node id="n"><instance_geometry url="#g">
<bind_material><technique_common><instance_material symbol="m" target="#mat"/>
</technique_common></bind_material></instance_geometry></node></visual_scene>
</library_visual_scenes><scene><instance_visual_scene url="#s"/></scene></COLLADA>
)";
}

// The log records made since the first `from` records, which hold `text`.
std::vector<std::string> recordsSince(size_t from, const std::string& text)
{
    // Starting at index `from`, taken as the record count before a read, only the records that
    // read added are searched.
    std::vector<std::string> found;
    // auto deduces a value here, so the loop walks a copy of the records.
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    for (size_t i = from; i < records.size(); ++i)
    {
        if (records[i].text.find(text) != std::string::npos)
            found.push_back(records[i].text);
    }
    return found;
}

// A model reads only regular files inside its companion folder, and none when it has none: a
// buffer, material library or picture it names elsewhere (a ".." step, an absolute name, a
// "file:" address, a link, or any file for a model without a folder) is taken as missing with
// one log record. The model loads without a material library or picture, whose name the
// material drops, and fails, logged, without a buffer; in every format, and never with the
// bytes of the file it may not read.
TEST(QZFileParseModel, ModelsReadOnlyTheirCompanionFolderAndGoOnWithoutWhatTheyMayNotRead)
{
    // The root holds files outside the model folder; the model folder itself is a subfolder of it.
    gavrona::testsupport::TemporaryFolder root("gavrona-model-folder");
    ASSERT_TRUE(root.ok());
    const std::filesystem::path folder = root.path() / "model";
    std::filesystem::create_directories(folder / "sub");
    // Files outside the model folder; secret.mtl gives a red diffuse (1 0 0), which is looked for
    // below as secretColour.
    writeFile(root.path() / "secret.bin", TriangleBytes(100));
    writeFile(root.path() / "secret.mtl", "newmtl secret\nKd 1 0 0\n");
    writeFile(root.path() / "secret.png", "not shown");
    // outside.gltf names the in-folder buffer by a relative name and is reached only through the
    // linked.gltf link.
    writeFile(root.path() / "outside.gltf", TriangleGltf("inside.bin"));
    // The in-folder buffer, library and picture a model may use; inside.mtl's colour is
    // libraryColour below.
    writeFile(folder / "inside.bin", TriangleBytes(0));
    writeFile(folder / "inside.mtl", "newmtl inside\nKd 0.1 0.2 0.3\n");
    writeFile(folder / "inside.png", "a picture");
    // Pictures of every kind a material holds, not only its colour's.
    writeFile(folder / "slots.mtl",
              "newmtl inside\nKd 0.1 0.2 0.3\nmap_Kd inside.png\nmap_Ks inside.png\nmap_bump "
              "inside.png\n");
    // Differs from slots.mtl only in its bump map, which leaves the folder: one refusal naming
    // secret.png is expected, and the kept pictures are still just inside.png.
    writeFile(folder / "slots-up.mtl",
              "newmtl inside\nKd 0.1 0.2 0.3\nmap_Kd inside.png\nmap_Ks inside.png\nmap_bump "
              "../secret.png\n");
    // Links inside the folder that point out of it: to the secret buffer, the secret picture, a
    // whole model, and the root folder, so a name through up/ looks inside by its text but
    // resolves outside.
    std::filesystem::create_symlink(root.path() / "secret.bin", folder / "link.bin");
    std::filesystem::create_symlink(root.path() / "secret.png", folder / "link.png");
    std::filesystem::create_symlink(root.path() / "outside.gltf", folder / "linked.gltf");
    std::filesystem::create_symlink(root.path(), folder / "up");
    // Absolute name of the secret buffer, used below for the absolute, file: and deep ".." names.
    const std::string secret = (root.path() / "secret.bin").string();
    // Builds the GLB and .ggm cases whose buffer is named by a file name rather than held in their
    // own chunk.
    const auto besideChunk = &gavrona::testsupport::GlbWithBufferBeside;
    // Three vertices 0 to 8 and one face with material inside, the same positions every loading
    // case must give.
    const std::string obj = "v 0 1 2\nv 3 4 5\nv 6 7 8\nusemtl inside\nf 1 2 3\n";
    // An empty path: the model is read with no companion folder.
    const std::filesystem::path none;

    const struct
    {
        // A name inside the model folder; several come back in the later cases without a folder.
        const char* file;
        // Written before the read when not empty; empty keeps what an earlier case wrote under the
        // same name, or, for linked.gltf, the link itself.
        std::string content;
        // A reference to folder or none, both of which outlive the table.
        const std::filesystem::path& companions;
        // Whether the read must give a model.
        bool loads;
        const char* refused; // a name logged as one the model may not read; "" for none
        bool library;        // whether a material of the folder's own library is read
        const char* picture; // the one picture the materials keep, "" for none
    } cases[] = {
        {"beside.gltf", TriangleGltf("inside.bin"), folder, true, "", false, ""},
        {"dotted.gltf",
         TriangleGltf("./sub/../inside.bin"),
         folder,
         false,
         "sub/../inside",
         false,
         ""},
        {"up.gltf", TriangleGltf("../secret.bin"), folder, false, "secret.bin", false, ""},
        {"deep-up.gltf",
         TriangleGltf("../../../../../../../../.." + secret),
         folder,
         false,
         "secret.bin",
         false,
         ""},
        {"absolute.gltf", TriangleGltf(secret), folder, false, "secret.bin", false, ""},
        {"address.gltf", TriangleGltf("file://" + secret), folder, false, "secret.bin", false, ""},
        {"link.gltf", TriangleGltf("link.bin"), folder, false, "link.bin", false, ""},
        {"linked-folder.gltf",
         TriangleGltf("up/secret.bin"),
         folder,
         false,
         "secret.bin",
         false,
         ""},
        {"picture.gltf",
         TriangleGltf("inside.bin", "inside.png"),
         folder,
         true,
         "",
         false,
         "inside.png"},
        {"picture-up.gltf",
         TriangleGltf("inside.bin", "../secret.png"),
         folder,
         true,
         "secret.png",
         false,
         ""},
        {"picture-link.gltf",
         TriangleGltf("inside.bin", "link.png"),
         folder,
         true,
         "link.png",
         false,
         ""},
        {"linked.gltf", "", folder, false, "", false, ""},
        {"chunk.glb", Glb(TriangleGltf(""), TriangleBytes(0)), folder, true, "", false, ""},
        {"beside.glb", besideChunk("inside.bin"), folder, true, "", false, ""},
        {"up.glb", besideChunk("../secret.bin"), folder, false, "secret.bin", false, ""},
        {"beside.ggm", besideChunk("inside.bin"), folder, true, "", false, ""},
        {"up.ggm", besideChunk("../secret.bin"), folder, false, "secret.bin", false, ""},
        {"beside.obj", "mtllib inside.mtl\n" + obj, folder, true, "", true, ""},
        {"up.obj", "mtllib ../secret.mtl\n" + obj, folder, true, "secret.mtl", false, ""},
        {"slots.obj", "mtllib slots.mtl\n" + obj, folder, true, "", true, "inside.png"},
        {"slots-up.obj",
         "mtllib slots-up.mtl\n" + obj,
         folder,
         true,
         "secret.png",
         true,
         "inside.png"},
        {"absolute.obj",
         "mtllib " + (root.path() / "secret.mtl").string() + "\n" + obj,
         folder,
         true,
         "secret.mtl",
         false,
         ""},
        {"beside.dae", colladaTriangle("inside.png"), folder, true, "", false, "inside.png"},
        {"up.dae", colladaTriangle("../secret.png"), folder, true, "secret.png", false, ""},
        {"address.dae",
         colladaTriangle("file://" + (root.path() / "secret.png").string()),
         folder,
         true,
         "secret.png",
         false,
         ""},
        {"beside.3ds", Triangle3ds("inside.png"), folder, true, "", false, "inside.png"},
        {"up.3ds", Triangle3ds("..\\secret.png"), folder, true, "secret.png", false, ""},
        // A model fetched as one file: nothing beside it is read.
        {"beside.gltf", "", none, false, "inside.bin", false, ""},
        {"beside.glb", "", none, false, "inside.bin", false, ""},
        {"beside.ggm", "", none, false, "inside.bin", false, ""},
        {"chunk.glb", "", none, true, "", false, ""},
        {"picture-chunk.glb",
         Glb(TriangleGltf("", "inside.png"), TriangleBytes(0)),
         none,
         true,
         "inside.png",
         false,
         ""},
        {"beside.obj", "", none, true, "inside.mtl", false, ""},
        {"beside.dae", "", none, true, "inside.png", false, ""},
        {"beside.3ds", "", none, true, "inside.png", false, ""},
    };
    for (const auto& c : cases)
    {
        // The trace marks the cases without a folder, whose file names repeat earlier ones.
        SCOPED_TRACE(std::string(c.file) + (c.companions.empty() ? " alone" : ""));
        const std::filesystem::path file = folder / c.file;
        // Empty content reuses a file an earlier case left, so the cases without a folder must
        // come after those that write their files.
        if (!c.content.empty())
            writeFile(file, c.content);
        // Counted before the read so that only this read's records are examined.
        const size_t recordsBefore = QZR::QZLogFile::GetInstance()->GetRecords().size();
        const std::optional<ReadModel> read = readModel(file, c.companions);
        const std::vector<std::string> refusals = recordsSince(recordsBefore, "may not read");
        // A non-empty name means one refusal is expected.
        if (*c.refused)
        {
            // Exactly one matching record, however many times the reader looks the name up.
            EXPECT_EQ(1,
                      std::count_if(refusals.begin(),
                                    refusals.end(),
                                    [&](const std::string& record)
                                    { return record.find(c.refused) != std::string::npos; }))
                << "one record for the file, however often the importer asks";
        }
        else
        {
            // No refusal record at all when none is expected.
            EXPECT_EQ(std::vector<std::string>(), refusals);
        }
        // A refused model gives no result and exactly one not-read record; the content checks
        // below do not apply to it.
        if (!c.loads)
        {
            EXPECT_FALSE(read);
            EXPECT_EQ(1u, recordsSince(recordsBefore, "a model file is not read").size());
            continue;
        }
        ASSERT_TRUE(read);
        // Every loading case must give the in-folder triangle's positions, never those of another
        // buffer.
        EXPECT_EQ((std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8}), read->positions);
        const auto& materials = read->materials;
        const auto& colours = read->colours;
        // The secret library's name and its red colour must never appear.
        EXPECT_EQ(materials.end(), std::find(materials.begin(), materials.end(), "secret"));
        const QZR::QZMaterial::Color secretColour{1, 0, 0, 1};
        const QZR::QZMaterial::Color libraryColour{0.1f, 0.2f, 0.3f, 1};
        EXPECT_EQ(colours.end(), std::find(colours.begin(), colours.end(), secretColour));
        // The folder's own library colour appears exactly when the case says the library was read.
        EXPECT_EQ(c.library,
                  std::find(colours.begin(), colours.end(), libraryColour) != colours.end());
        // The pictures must be exactly the one the case names, or none.
        EXPECT_EQ(*c.picture ? std::vector<std::string>{c.picture} : std::vector<std::string>(),
                  read->pictures);
    }
}

// Gives the plain triangle an index accessor: its position attributes are followed by "indices":1,
// and the document's final "}]}" is replaced so `accessor` becomes the last entry of its final
// array, with `more` after that array.
std::string withIndexes(const std::string& accessor, const std::string& more = "")
{
    // The search texts must occur in the triangle; find returning npos would make replace throw.
    std::string json = TriangleGltf("");
    const std::string position = R"({"POSITION":0})";
    json.replace(json.find(position), position.size(), R"({"POSITION":0},"indices":1)");
    json.replace(json.rfind("}]}"), 3, "}," + accessor + "]" + more + "}");
    return json;
}

// Models that nest too deep, declare more than a model may hold or reach past their data are
// refused with a log record, on whichever thread asks, and the process lives on.
TEST(QZFileParseModel, DeepHugeOrInconsistentModelsAreRefused)
{
    gavrona::testsupport::TemporaryFolder folder("gavrona-model-bounds");
    ASSERT_TRUE(folder.ok());
    // The triangle's bytes serve as the binary chunk of every GLB case.
    const std::string triangle = TriangleBytes(0);
    std::string deepArrays = TriangleGltf("");
    // 200000 nested brackets in an extras member, inserted just after the opening brace, so the
    // depth limit must cover parts of the document that nothing reads.
    deepArrays.insert(1, "\"extras\":" + std::string(200000, '[') + std::string(200000, ']') + ",");
    // Two nodes, each naming the other as a child.
    const std::string cycle = replaced(TriangleGltf(""),
                                       R"("nodes":[{"mesh":0}])",
                                       R"("nodes":[{"children":[1]},{"children":[0],"mesh":0}])");
    // A byte length of 36 raised to 3600000000, far past the chunk.
    const std::string pastBuffer = replaced(TriangleGltf(""), "36}],", "3600000000}],");
    // A count of 3 raised to 4, reaching past the accessor's data.
    const std::string pastView = replaced(TriangleGltf(""), R"("count":3)", R"("count":4)");
    // Members and numbers as the importer reads them, however they are spelled.
    const auto spelled = [](const std::string& from, const std::string& to)
    { return replaced(TriangleGltf(""), from, to); };
    // Puts a matrix on the node: twelve fixed numbers followed by the four given.
    const auto placed = [](const std::string& matrix)
    {
        return replaced(TriangleGltf(""),
                        R"({"mesh":0})",
                        R"({"mesh":0,"matrix":[1,0,0,0,0,1,0,0,0,0,1,0,)" + matrix + "]}");
    };
    // 30000 unnamed nodes are wrapped around the named node and closed with as many end tags.
    std::string deepDae = colladaTriangle("inside.png");
    const std::string node = R"(<node id="n">)";
    std::string nested;
    for (int i = 0; i < 30000; ++i)
        nested += "<node>";
    deepDae.replace(deepDae.find(node), node.size(), nested + node);
    const std::string close = "</node></visual_scene>";
    std::string closing;
    for (int i = 0; i < 30000; ++i)
        closing += "</node>";
    // The node's own end tag is kept in front of the added ones.
    deepDae.replace(deepDae.find(close), close.size(), "</node>" + closing + "</visual_scene>");
    // 40 nodes, each naming the next one twice as a child, so the last node, which holds the mesh,
    // is reached by 2^40 paths among only 41 nodes; the model is refused though it has no cycle.
    std::string shared;
    for (int i = 0; i < 40; ++i)
        shared += "{\"children\":[" + std::to_string(i + 1) + "," + std::to_string(i + 1) + "]},";
    shared =
        replaced(TriangleGltf(""), R"("nodes":[{"mesh")", "\"nodes\":[" + shared + "{\"mesh\"");
    // A COLLADA node that instances itself.
    const std::string instanceCycle = replaced(colladaTriangle("inside.png"),
                                               R"(<node id="n">)",
                                               R"(<node id="n"><instance_node url="#n"/>)");
    // A float array claiming 10^12 values while holding nine.
    const std::string daeCount =
        replaced(colladaTriangle("inside.png"), R"(count="9")", R"(count="1000000000000")");
    // Triangles claiming ten million faces while listing one.
    const std::string daeFaces =
        replaced(colladaTriangle("inside.png"), R"(count="1")", R"(count="10000000")");

    const struct
    {
        const char* file;
        std::string content;
        // Whether the read must give positions.
        bool loads;
    } cases[] = {
        {"nested-200.glb", Glb(NestedNodesGltf(200), triangle), true},
        {"nested-30000.glb", Glb(NestedNodesGltf(30000), triangle), false},
        {"nested-3000.gltf", NestedNodesGltf(3000), false},
        {"nested-arrays.glb", Glb(deepArrays, triangle), false},
        {"cycle.glb", Glb(cycle, triangle), false},
        {"shared-children.glb", Glb(shared, triangle), false},
        {"ten-million-faces.glb",
         Glb(withIndexes(R"({"bufferView":0,"componentType":5125,"count":30000000,)"
                         R"("type":"SCALAR"})"),
             triangle),
         false},
        {"accessor-past-view.glb", Glb(pastView, triangle), false},
        {"buffer-past-chunk.glb", Glb(pastBuffer, triangle), false},
        {"escaped-count.glb", Glb(spelled(R"("count":3)", R"("c\u006funt":4)"), triangle), false},
        {"exponent-count.glb", Glb(spelled(R"("count":3)", R"("count":0.4e1)"), triangle), false},
        {"placed.glb", Glb(placed("0.5,-2.25,10,1"), triangle), true},
        {"placed-exponent.glb", Glb(placed("5e-1,-225E-2,1e1,1"), triangle), true},
        {"placed-malformed.glb", Glb(placed("0.5,1-2,10,1"), triangle), false},
        {"placed-too-large.glb", Glb(placed("0.5,1e999,10,1"), triangle), false},
        {"placed-too-long.glb",
         Glb(placed("0.5," + std::string(400, '9') + ",10,1"), triangle),
         false},
        {"index-past-vertices.glb",
         Glb(withIndexes(R"({"bufferView":0,"byteOffset":24,"componentType":5125,"count":3,)"
                         R"("type":"SCALAR"})"),
             triangle),
         false},
        {"sparse-past-view.glb",
         Glb(withIndexes(R"({"componentType":5126,"count":3,"type":"VEC3","sparse":)"
                         R"({"count":3,"indices":{"bufferView":0,"byteOffset":32,)"
                         R"("componentType":5125},"values":{"bufferView":0}}})"),
             triangle),
         false},
        {"nested-30000.dae", deepDae, false},
        {"instance-cycle.dae", instanceCycle, false},
        {"nested-300.3ds", Triangle3ds("inside.png", 300), false},
        {"nested-60000.3ds", Triangle3ds("inside.png", 60000), false},
        {"float-count.dae", daeCount, false},
        {"ten-million-faces.dae", daeFaces, false},
    };
    // Each case has its own file name, as loggedAbout requires.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = folder.path() / c.file;
        writeFile(file, c.content);
        // The model is read with its own folder as companion folder.
        const std::optional<std::vector<float>> positions = readPositions(file);
        EXPECT_EQ(c.loads, positions.has_value());
        if (!c.loads)
        {
            // A refusal must log the not-read phrase together with this file's name.
            EXPECT_TRUE(loggedAbout(file));
        }
    }
}
// The check of a glTF document finds the entries that accessors, views and nodes name however the
// document spells the name (an index, a number in a string, a name of the first version) and
// reports the first fault in the order of the entries' names as text.
TEST(QZFileParseModel, GltfCheckFindsNamedEntriesAndReportsTheFirstFault)
{
    gavrona::testsupport::TemporaryFolder folder("gavrona-model-check");
    ASSERT_TRUE(folder.ok());
    const std::string triangle = TriangleBytes(0);
    // The triangle's exact buffer view array, used as search text for the cases that change it.
    const std::string view = R"("bufferViews":[{"buffer":0,"byteLength":36}])";
    // The triangle's exact accessor, used both as search text and as the pattern for the twelve
    // below.
    const std::string accessor = R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"})";
    const auto changed = [](const std::string& from, const std::string& to)
    { return replaced(TriangleGltf(""), from, to); };
    // The node carries `extras`, which nothing reads.
    const auto extras = [&](const std::string& value)
    { return changed(R"({"mesh":0})", R"({"mesh":0,"extras":)" + value + "}"); };
    // Twelve accessors after the triangle's, the third and the eleventh ("3" and "11") faulty
    // in different ways.
    std::string twelve;
    // Entry i = 2 gets another component type and i = 10 loses its count; after the triangle's
    // accessor at index 0 they sit at 3 and 11, and because "11" sorts before "3" as text, the
    // first fault reported is the missing count.
    for (int i = 0; i < 12; ++i)
        twelve += "," + (i == 10  ? replaced(accessor, R"("count":3,)", "")
                         : i == 2 ? replaced(accessor, "5126", "5127")
                                  : accessor);
    // The first version's objects keyed by name; NODE becomes node m's child list, either empty or
    // "n", which makes the cycle n, m, n.
    const std::string firstVersion =
        R"({"asset":{"version":"1.0"},"buffers":{"binary_glTF":{"byteLength":36}},)"
        R"("bufferViews":{"v":{"buffer":"binary_glTF","byteLength":36}},"accessors":{"a":)" +
        replaced(accessor, R"("bufferView":0)", R"("bufferView":"v")") +
        R"(},"nodes":{"n":{"children":["m"]},"m":{"children":[NODE]}}})";

    const struct
    {
        const char* name;
        std::string json;
        // The exact refusal text expected, or empty when the document is accepted.
        const char* refusal; // empty: accepted
    } cases[] = {
        {"the triangle", TriangleGltf(""), ""},
        {"an index in a string", changed(R"("bufferView":0)", R"("bufferView":"0")"), ""},
        {"an index with a leading zero",
         changed(R"("bufferView":0)", R"("bufferView":"00")"),
         "an accessor names no buffer view"},
        {"a fraction",
         changed(R"("bufferView":0)", R"("bufferView":0.5)"),
         "an accessor names no buffer view"},
        {"a missing view",
         changed(R"("bufferView":0)", R"("bufferView":1)"),
         "an accessor names no buffer view"},
        {"views by number names",
         changed(view, R"("bufferViews":{"0":{"buffer":0,"byteLength":36}})"),
         ""},
        {"views by other names",
         changed(view, R"("bufferViews":{"00":{"buffer":0,"byteLength":36}})"),
         "an accessor names no buffer view"},
        {"a view given twice",
         changed(view, view + "," + R"("bufferViews":[{"byteLength":36}])"),
         "a member is given twice"},
        {"a view in two parts",
         changed(view, R"("bufferViews":[{"buffer":0}],"bufferViews":[{"byteLength":36}])"),
         ""},
        {"a view past its buffer",
         changed(R"("buffer":0,"byteLength":36)", R"("buffer":0,"byteLength":40)"),
         "a buffer view reaches past its buffer"},
        {"a buffer past the chunk",
         changed(R"("byteLength":36}],"bufferViews")", R"("byteLength":40}],"bufferViews")"),
         "a buffer declares more bytes than it holds"},
        {"the first fault by name",
         changed(accessor, accessor + twelve),
         "an accessor has no count"},
        {"the first version", replaced(firstVersion, "NODE", ""), ""},
        {"a cycle of names",
         replaced(firstVersion, "NODE", R"("n")"),
         "a node is its own descendant"},
        {"a cycle through an index in a string",
         changed(R"("nodes":[{"mesh":0}])",
                 R"("nodes":[{"mesh":0,"children":["1"]},{"children":[0]}])"),
         "a node is its own descendant"},
        {"numbers of every shape",
         extras("[0,-1,2.5,-0.25,1e3,-2E-2,12345678901234567890,0.000001,-0]"),
         ""},
        {"arrays in arrays", extras("[[],[1,[2,3]],4,\"a\",5]"), ""},
        {"a comma before the end", extras("[1,2,]"), "not a JSON document"},
        {"numbers without a comma", extras("[1,2 3]"), "a value is followed by something else"},
        {"a number out of range", extras("[1,1e999]"), "a malformed number"},
        {"a minus alone", extras("[1,-]"), "a malformed number"},
        {"an accessor of extremes alone",
         changed(accessor, accessor + R"(,{"max":[ 1]})"),
         "an accessor has no count"},
        {"children nobody defines",
         changed(R"("nodes":[{"mesh":0}])", R"("nodes":[{"mesh":0,"children":[7,"x",true]}])"),
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string bytes = Glb(c.json, triangle);
        // A new folder view for every case, over the test's folder.
        QZR::ModelFolderIOSystem files(folder.path());
        // The check gets the bytes, their length twice, and the folder view, and returns a refusal
        // text or nothing.
        const std::optional<std::string> refusal =
            QZR::ModelBounds::CheckGltf(bytes.data(), bytes.size(), bytes.size(), files);
        // value_or("") turns acceptance into the empty text the table uses for it.
        EXPECT_EQ(c.refusal, refusal.value_or(""));
    }
}

// Download threads read models at the same time, their imports running side by side, each on a
// large stack of its own thread: the deep model is refused on each of them and the good one read on
// each.
TEST(QZFileParseModel, ModelsAreReadOnManyThreadsAtOnce)
{
    // Four threads each read the deep and the fine model once.
    gavrona::testsupport::TemporaryFolder folder("gavrona-model-threads");
    ASSERT_TRUE(folder.ok());
    const std::string triangle = TriangleBytes(0);
    writeFile(folder.path() / "deep.glb", Glb(NestedNodesGltf(3000), triangle));
    writeFile(folder.path() / "fine.glb", Glb(NestedNodesGltf(10), triangle));
    std::atomic<int> deepRead{0};
    std::atomic<int> fineRead{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back(
            [&]
            {
                // has_value adds 1 for a model that was read and 0 for one that was refused.
                deepRead += readPositions(folder.path() / "deep.glb").has_value();
                fineRead += readPositions(folder.path() / "fine.glb").has_value();
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The deep model must be refused on all four threads, and the fine one read on all four.
    EXPECT_EQ(0, deepRead.load());
    EXPECT_EQ(4, fineRead.load());
}
} // namespace

namespace
{
using Floats = std::vector<float>;

// The first `width` components of each of `count` vectors, or nothing without vectors.
Floats components(const aiVector3D* vectors, unsigned count, int width)
{
    // Null vectors give an empty list, as does a mesh without that channel.
    Floats values;
    for (unsigned i = 0; vectors && i < count; ++i)
        values.insert(values.end(), {vectors[i].x, vectors[i].y, vectors[i].z});
    // Width 2 keeps x and y of each vector and drops z, as for texture coordinates.
    if (width == 2)
    {
        Floats pairs;
        for (size_t i = 0; i < values.size(); i += 3)
            pairs.insert(pairs.end(), {values[i], values[i + 1]});
        return pairs;
    }
    return values;
}

uint32_t channel(float value)
{
    // Clamps to [0, 1] and rounds to 0..255; 0.5 gives lround(127.5) = 128.
    return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The colour the material gives for the key, else the engine material's own default.
QZR::QZMaterial::Color colorOr(const aiMaterial& material,
                               const char* key,
                               unsigned type,
                               unsigned index,
                               const QZR::QZMaterial::Color& fallback)
{
    aiColor4D color;
    // Any result other than success takes the fallback.
    if (material.Get(key, type, index, color) != aiReturn_SUCCESS)
        return fallback;
    return {color.r, color.g, color.b, color.a};
}

void expectMeshAsImported(const aiMesh& source, const QZR::QZMesh& mesh)
{
    const unsigned count = source.mNumVertices;
    // The source's unsigned material index is cast to the engine's signed field.
    EXPECT_EQ(static_cast<int32_t>(source.mMaterialIndex), mesh.m_nMaterialIndex);
    EXPECT_EQ(count, mesh.m_nVertexCount);
    EXPECT_EQ(components(source.mVertices, count, 3), mesh.m_vertices);
    EXPECT_EQ(components(source.mNormals, count, 3), mesh.m_normals);
    // A count equals the vertex count only when the channel exists, and is 0 otherwise.
    EXPECT_EQ(source.HasNormals() ? count : 0u, mesh.m_nNormalCount);
    EXPECT_EQ(components(source.mTextureCoords[0], count, 2), mesh.m_texCoords);
    EXPECT_EQ(source.HasTextureCoords(0) ? count : 0u, mesh.m_nTexCoordCount);
    std::vector<uint32_t> colors;
    for (unsigned i = 0; source.HasVertexColors(0) && i < count; ++i)
    {
        const aiColor4D& c = source.mColors[0][i];
        // Each channel is packed with PLTXRGBA, as the engine stores vertex colours.
        colors.push_back(PLTX::PLTXRGBA(channel(c.r), channel(c.g), channel(c.b), channel(c.a)));
    }
    EXPECT_EQ(colors, mesh.m_diffuseColors);
    EXPECT_EQ(colors.size(), mesh.m_nColorCount);
    // Triangles only, in the order of the faces.
    std::vector<uint16_t> indexes;
    // Faces other than triangles add no indexes, and each index is narrowed to 16 bits.
    for (unsigned f = 0; f < source.mNumFaces; ++f)
    {
        const aiFace& face = source.mFaces[f];
        for (unsigned i = 0; face.mNumIndices == 3 && i < 3; ++i)
            indexes.push_back(static_cast<uint16_t>(face.mIndices[i]));
    }
    EXPECT_EQ(indexes, mesh.m_indexes);
    EXPECT_EQ(indexes.size(), mesh.m_nIndexCount);
}

void expectMaterialAsImported(const aiMaterial& source, const QZR::QZMaterial& material)
{
    // A default material supplies the expected value of every key the source lacks.
    const QZR::QZMaterial fresh;
    aiString name;
    EXPECT_EQ(source.Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS ? name.C_Str() : "",
              material.GetName().ToStd());
    aiString texture;
    // Only diffuse texture 0 is compared, and a material that has one must hold exactly one path.
    if (source.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == aiReturn_SUCCESS)
    {
        ASSERT_EQ(1, material.GetTexPathCount());
        EXPECT_EQ(texture.C_Str(), material.GetTexPath(0).ToStd());
    }
    else
        EXPECT_EQ(0, material.GetTexPathCount());
    EXPECT_EQ(colorOr(source, AI_MATKEY_COLOR_DIFFUSE, fresh.GetDiffuse()), material.GetDiffuse());
    EXPECT_EQ(colorOr(source, AI_MATKEY_COLOR_AMBIENT, fresh.GetAmbient()), material.GetAmbient());
    EXPECT_EQ(colorOr(source, AI_MATKEY_COLOR_SPECULAR, fresh.GetSpecular()),
              material.GetSpecular());
    EXPECT_EQ(colorOr(source, AI_MATKEY_COLOR_EMISSIVE, fresh.GetEmmissive()),
              material.GetEmmissive());
    // Starts at the engine default, the value expected when the source has no shininess.
    float shininess = fresh.GetShininess();
    source.Get(AI_MATKEY_SHININESS, shininess);
    EXPECT_EQ(shininess, material.GetShininess());
}

// Real models of Debian's assimp-testmodels, read where the package installs them: the engine
// meshes and materials hold exactly what the importer's own reading with the same steps and
// mesh split gives, mesh by mesh and material by material. Between them the files have
// normals, texture coordinates, vertex colours, textures, and several meshes and materials.
TEST(QZFileParseModel, EngineMeshesAndMaterialsHoldWhatTheImporterReads)
{
    // The folder where the test models are installed.
    const std::filesystem::path models = gavrona::testsupport::AssimpTestModelsDir();
    const char* const files[] = {
        "OBJ/cube_with_vertexcolors.obj",
        "OBJ/spider.obj",
        "3DS/test1.3ds",
        "Collada/box_nested_animation.dae",
        "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
    };
    for (const char* name : files)
    {
        SCOPED_TRACE(name);
        const std::filesystem::path file = models / name;
        Assimp::Importer importer;
        // Splits meshes at 65535 vertices, so every index fits the 16-bit indexes compared below.
        importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, 65535);
        const aiScene* scene =
            importer.ReadFile(file.string(), QZR::QZFileParseModel::ImportSteps());
        ASSERT_NE(nullptr, scene);

        const PLTX::PltxUnicodeString path(file.string().c_str());
        const int type = QZR::QZFileType::ExtNameToFileType(QZR::QZFile::GetExt(path));
        std::unique_ptr<QZR::QZFileParser> parser(
            QZR::QZFileParseManager::CreateFileParser(type, 0));
        auto* model = dynamic_cast<QZR::QZFileParseModel*>(parser.get());
        ASSERT_NE(nullptr, model);
        QZR::QZModelImportParams params(type);
        params.SetFilePathName(path);
        // The model's own folder is the companion folder, so textures next to the model may be
        // read.
        params.SetCompanionFolder(PLTX::PltxUnicodeString(file.parent_path().string().c_str()));
        ASSERT_TRUE(model->Open(&params));
        const std::unique_ptr<QZR::ModelDataInfo> data(model->GetModelDataInfo());
        ASSERT_TRUE(data);
        // The box the parser reports must equal the one computed from the data it returned.
        EXPECT_EQ(data->ComputeBoundingBox(), model->GetModelBox());

        // The counts must agree before meshes are compared pairwise by index.
        ASSERT_EQ(scene->mNumMeshes, data->GetMeshes().GetSize());
        for (unsigned m = 0; m < scene->mNumMeshes; ++m)
        {
            SCOPED_TRACE("mesh " + std::to_string(m));
            expectMeshAsImported(*scene->mMeshes[m], *data->GetMeshes().GetAt(m));
        }
        // Materials too are compared pairwise, in the importer's order.
        ASSERT_EQ(scene->mNumMaterials, data->GetMaterials().GetSize());
        for (unsigned m = 0; m < scene->mNumMaterials; ++m)
        {
            SCOPED_TRACE("material " + std::to_string(m));
            expectMaterialAsImported(*scene->mMaterials[m], *data->GetMaterials().GetAt(m));
        }
    }
}
} // namespace
