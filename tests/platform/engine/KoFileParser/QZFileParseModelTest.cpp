#include "SystemSupport.h"

#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZMesh.h>
#include <KoFileParser/QZModelFileParsers.h>
#include <KoFileParser/QZModelImportParams.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
TEST(QZFileParseModel, PointsAndLinesLeaveTheTrianglesOfAMeshWhole)
{
    gavrona::testsupport::TemporaryFolder folder("gavrona-model");
    ASSERT_TRUE(folder.ok());
    // A point and a line before one triangle, all of one mesh.
    const std::filesystem::path file = folder.path() / "mixed.obj";
    std::ofstream(file) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                           "p 4\nl 1 4\nf 1 2 3\n";

    QZR::QZFileParseOBJ parser;
    QZR::QZModelImportParams params(QZR::QZFileType::ModelOBJ);
    params.SetFilePathName(PLTX::PltxUnicodeString(file.string().c_str()));
    ASSERT_TRUE(parser.Open(&params));
    const std::unique_ptr<QZR::ModelDataInfo> data(parser.GetModelDataInfo());
    ASSERT_TRUE(data);

    std::vector<std::vector<float>> corners;
    for (uint32_t m = 0; m < data->GetMeshes().GetSize(); ++m)
    {
        const QZR::QZMesh& mesh = *data->GetMeshes().GetAt(m);
        ASSERT_EQ(mesh.m_indexes.size(), mesh.m_nIndexCount);
        ASSERT_EQ(0u, mesh.m_nIndexCount % 3);
        for (uint16_t index : mesh.m_indexes)
        {
            ASSERT_LT(index, mesh.m_nVertexCount);
            corners.push_back({mesh.m_vertices[3 * index],
                               mesh.m_vertices[3 * index + 1],
                               mesh.m_vertices[3 * index + 2]});
        }
    }
    EXPECT_EQ((std::vector<std::vector<float>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), corners);
}
} // namespace
