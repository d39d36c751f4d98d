#include <KoBase/PltxColor.h>
#include <KoBase/QZCallJournal.h>
#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZAnimation.h>
#include <KoBase3D/QZAnimationKey.h>
#include <KoBase3D/QZMaterial.h>
#include <KoBase3D/QZMesh.h>
#include <KoBase3D/QZModelNode.h>
#include <KoBase3D/QZNodeAnimationInfo.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZFileParseModel.h>
#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace QZR
{
namespace
{
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
constexpr int kMaxVerticesPerMesh = 65535;
// Assimp's clips run at 25 ticks a second when the file gives no rate.
constexpr double kDefaultTicksPerSecond = 25.0;

uint32_t channel(float value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

QZMesh* readMesh(const aiMesh& source)
{
    auto* mesh = new QZMesh();
    mesh->m_nMaterialIndex = static_cast<int32_t>(source.mMaterialIndex);
    const uint32_t count = source.mNumVertices;
    mesh->m_nVertexCount = count;
    mesh->m_vertices.reserve(3 * count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const aiVector3D& v = source.mVertices[i];
        mesh->m_vertices.insert(mesh->m_vertices.end(), {v.x, v.y, v.z});
    }
    if (source.HasNormals())
    {
        mesh->m_nNormalCount = count;
        for (uint32_t i = 0; i < count; ++i)
        {
            const aiVector3D& n = source.mNormals[i];
            mesh->m_normals.insert(mesh->m_normals.end(), {n.x, n.y, n.z});
        }
    }
    if (source.HasTextureCoords(0))
    {
        mesh->m_nTexCoordCount = count;
        for (uint32_t i = 0; i < count; ++i)
        {
            const aiVector3D& t = source.mTextureCoords[0][i];
            mesh->m_texCoords.insert(mesh->m_texCoords.end(), {t.x, t.y});
        }
    }
    if (source.HasVertexColors(0))
    {
        mesh->m_nColorCount = count;
        for (uint32_t i = 0; i < count; ++i)
        {
            const aiColor4D& c = source.mColors[0][i];
            mesh->m_diffuseColors.push_back(
                PLTX::PLTXRGBA(channel(c.r), channel(c.g), channel(c.b), channel(c.a)));
        }
    }
    // The index buffer holds triangles only: points and lines, which triangulation leaves as
    // they are, would shift every triangle after them.
    for (uint32_t f = 0; f < source.mNumFaces; ++f)
    {
        const aiFace& face = source.mFaces[f];
        if (face.mNumIndices != 3)
            continue;
        for (uint32_t k = 0; k < face.mNumIndices; ++k)
            mesh->m_indexes.push_back(static_cast<uint16_t>(face.mIndices[k]));
    }
    mesh->m_nIndexCount = static_cast<uint32_t>(mesh->m_indexes.size());
    return mesh;
}

void readColor(const aiMaterial& source,
               const char* key,
               unsigned int type,
               unsigned int index,
               void (QZMaterial::*set)(float, float, float, float),
               QZMaterial& material)
{
    aiColor4D color;
    if (source.Get(key, type, index, color) == aiReturn_SUCCESS)
        (material.*set)(color.r, color.g, color.b, color.a);
}

QZMaterial* readMaterial(const aiMaterial& source)
{
    auto* material = new QZMaterial();
    aiString name;
    if (source.Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS)
        material->SetName(PLTX::PltxUnicodeString(name.C_Str()));
    aiString texture;
    if (source.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == aiReturn_SUCCESS)
        material->AddTexturePath(PLTX::PltxUnicodeString(texture.C_Str()));
    readColor(source, AI_MATKEY_COLOR_DIFFUSE, &QZMaterial::SetDiffuse, *material);
    readColor(source, AI_MATKEY_COLOR_AMBIENT, &QZMaterial::SetAmbient, *material);
    readColor(source, AI_MATKEY_COLOR_SPECULAR, &QZMaterial::SetSpecular, *material);
    readColor(source, AI_MATKEY_COLOR_EMISSIVE, &QZMaterial::SetEmmissive, *material);
    float shininess = 0;
    if (source.Get(AI_MATKEY_SHININESS, shininess) == aiReturn_SUCCESS)
        material->SetShininess(shininess);
    return material;
}

void readAnimation(const aiAnimation& source, ModelDataInfo& data)
{
    const double rate =
        source.mTicksPerSecond > 0 ? source.mTicksPerSecond : kDefaultTicksPerSecond;
    const double seconds = source.mDuration / rate;
    auto* animation = new QZAnimation();
    animation->SetLength(seconds);
    animation->SetEndTime(seconds);
    data.SetAnimationState(animation);

    for (uint32_t c = 0; c < source.mNumChannels; ++c)
    {
        const aiNodeAnim& channel = *source.mChannels[c];
        if (channel.mNumPositionKeys == 0)
            continue;
        PLTX::PltxArray<QZAnimationKey> keys;
        for (uint32_t k = 0; k < channel.mNumPositionKeys; ++k)
        {
            const aiVector3D& p = channel.mPositionKeys[k].mValue;
            QZAnimationKey key;
            key.SetTranslate(QZVector3d(p.x, p.y, p.z));
            keys.Add(key);
        }
        auto* node = new QZNodeAnimationInfo();
        node->SetKeys(keys);
        node->SetLength(seconds);
        data.SetNodeAnimation(node);
        return;
    }
}

// The whole scene as model data; Assimp has checked its structure.
ModelDataInfo* readScene(const aiScene& scene)
{
    auto* data = new ModelDataInfo();
    for (uint32_t i = 0; i < scene.mNumMaterials; ++i)
        data->GetMaterials().Add(readMaterial(*scene.mMaterials[i]));
    for (uint32_t i = 0; i < scene.mNumMeshes; ++i)
        data->GetMeshes().Add(readMesh(*scene.mMeshes[i]));
    if (scene.mNumAnimations > 0)
        readAnimation(*scene.mAnimations[0], *data);
    return data;
}

bool readBytes(const std::filesystem::path& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes.empty();
}
} // namespace

QZFileParseModel::QZFileParseModel() = default;

QZFileParseModel::~QZFileParseModel() = default;

unsigned int QZFileParseModel::ImportSteps()
{
    return aiProcess_Triangulate | aiProcess_SplitLargeMeshes | aiProcess_ValidateDataStructure;
}

bool QZFileParseModel::Open(const QZExchangeParams* params)
{
    const std::string file = params ? params->GetFilePathName().ToStd() : std::string();
    QZCallJournal::Record("QZFileParseModel::Open(" + file + ")");
    if (file.empty())
        return false;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::u8path(file);
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxFileBytes)
        return false;

    Assimp::Importer importer;
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, kMaxVerticesPerMesh);
    const aiScene* scene = nullptr;
    const std::string hint = GetFormatHint();
    if (hint.empty())
        scene = importer.ReadFile(file, ImportSteps());
    else
    {
        std::vector<char> bytes;
        if (!readBytes(path, bytes))
            return false;
        scene =
            importer.ReadFileFromMemory(bytes.data(), bytes.size(), ImportSteps(), hint.c_str());
    }
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0)
        return false;

    std::unique_ptr<ModelDataInfo> data(readScene(*scene));
    if (m_node)
    {
        m_node->GetModelData() = *data;
        m_node->SetFilePathName(params->GetFilePathName());
    }
    else
        m_data = std::move(data);
    return true;
}

ModelDataInfo* QZFileParseModel::GetModelDataInfo()
{
    return m_data.release();
}

} // namespace QZR
