#include "ModelBounds.h"
#include "ModelFolderIOSystem.h"
#include "OwnStackRunner.h"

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
#include <KoFileParser/QZFileType.h>
#include <KoFileParser/QZImportParams.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/config.h>
#include <assimp/importerdesc.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QZR
{
namespace
{
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
// The stack of the thread an import runs on: room for the importer's recursion over a model
// at the depth bounds, whatever the stack of the asking thread.
constexpr std::size_t kImportStackBytes = 64u * 1024u * 1024u;
constexpr int kMaxVerticesPerMesh = 65535;
// Assimp's clips run at 25 ticks a second when the file gives no rate.
constexpr double kDefaultTicksPerSecond = 25.0;

uint32_t channel(float value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Copies the first two components of each vector into `target`, two floats a vertex.
void copyPairs(const aiVector3D* source, uint32_t count, std::vector<float>& target)
{
    target.resize(static_cast<size_t>(2) * count);
    float* out = target.data();
    for (uint32_t i = 0; i < count; ++i, out += 2)
    {
        out[0] = source[i].x;
        out[1] = source[i].y;
    }
}

// Frees vectors the importer made, taken over by an engine mesh.
void releaseVectors(float* vectors)
{
    delete[] reinterpret_cast<aiVector3D*>(vectors);
}

// The importer's vectors of three floats as an engine array that takes them over; the mesh no
// longer holds them.
QZFloatArray takeVectors(aiVector3D*& vectors, uint32_t count)
{
    static_assert(sizeof(aiVector3D) == 3 * sizeof(float), "vectors of three packed floats");
    QZFloatArray taken = QZFloatArray::Adopt(
        reinterpret_cast<float*>(vectors), static_cast<size_t>(3) * count, &releaseVectors);
    vectors = nullptr;
    return taken;
}

// The engine mesh of an imported mesh, which takes over its positions and normals.
QZMesh* readMesh(aiMesh& source)
{
    auto* mesh = new QZMesh();
    mesh->m_nMaterialIndex = static_cast<int32_t>(source.mMaterialIndex);
    const uint32_t count = source.mNumVertices;
    mesh->m_nVertexCount = count;
    if (source.HasNormals())
    {
        mesh->m_nNormalCount = count;
        mesh->m_normals = takeVectors(source.mNormals, count);
    }
    mesh->m_vertices = takeVectors(source.mVertices, count);
    if (source.HasTextureCoords(0))
    {
        mesh->m_nTexCoordCount = count;
        copyPairs(source.mTextureCoords[0], count, mesh->m_texCoords);
    }
    if (source.HasVertexColors(0))
    {
        mesh->m_nColorCount = count;
        mesh->m_diffuseColors.resize(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            const aiColor4D& c = source.mColors[0][i];
            mesh->m_diffuseColors[i] =
                PLTX::PLTXRGBA(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
        }
    }
    // The index buffer holds triangles only: points and lines, which triangulation leaves as
    // they are, would shift every triangle after them.
    // Written through a small buffer a block of faces at a time, so that the list is written
    // once: a list sized first would be filled with zeros and then written again.
    std::vector<uint16_t>& indexes = mesh->m_indexes;
    indexes.reserve(static_cast<size_t>(3) * source.mNumFaces);
    constexpr uint32_t kBlockFaces = 256;
    uint16_t block[3 * kBlockFaces];
    for (uint32_t f = 0; f < source.mNumFaces;)
    {
        const uint32_t end = std::min(source.mNumFaces, f + kBlockFaces);
        uint16_t* index = block;
        for (; f < end; ++f)
        {
            const aiFace& face = source.mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            index[0] = static_cast<uint16_t>(face.mIndices[0]);
            index[1] = static_cast<uint16_t>(face.mIndices[1]);
            index[2] = static_cast<uint16_t>(face.mIndices[2]);
            index += 3;
        }
        indexes.insert(indexes.end(), block, index);
    }
    if (indexes.size() != indexes.capacity())
        indexes.shrink_to_fit();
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

// The whole scene as model data, and the box around its vertices; Assimp has checked its
// structure. The model data takes over the meshes' positions and normals.
ModelDataInfo* readScene(aiScene& scene, QZBoundingBox& box)
{
    auto* data = new ModelDataInfo();
    for (uint32_t i = 0; i < scene.mNumMaterials; ++i)
        data->GetMaterials().Add(readMaterial(*scene.mMaterials[i]));
    QZMeshCorners corners;
    for (uint32_t i = 0; i < scene.mNumMeshes; ++i)
    {
        QZMesh* mesh = readMesh(*scene.mMeshes[i]);
        data->GetMeshes().Add(mesh);
        corners.Take(*mesh);
    }
    box = corners.Box();
    if (scene.mNumAnimations > 0)
        readAnimation(*scene.mAnimations[0], *data);
    return data;
}

void logRefusal(const std::string& file, const std::string& why)
{
    QZ_LOG(400,
           PLTX::PltxUnicodeString(("a model file is not read, " + why + ": " + file).c_str()));
}

// The extension the importer that read the file must claim: the model type's own, or the
// content's for a type read from memory.
std::string expectedExtension(const std::string& file, const std::string& hint)
{
    if (!hint.empty())
        return hint;
    std::string extension = std::filesystem::u8path(file).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    std::transform(extension.begin(),
                   extension.end(),
                   extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool readByExpectedImporter(const Assimp::Importer& importer, const std::string& extension)
{
    // Assimp keeps the index of the importer that read the file as a property.
    const int index = importer.GetPropertyInteger("importerIndex", -1);
    const aiImporterDesc* description =
        index >= 0 ? importer.GetImporterInfo(static_cast<size_t>(index)) : nullptr;
    if (!description || !description->mFileExtensions)
        return false;
    const std::string extensions = std::string(" ") + description->mFileExtensions + " ";
    return extensions.find(" " + extension + " ") != std::string::npos;
}

// Drops every picture the materials name that the model may not read, as if the material
// named none; a picture missing from the folder keeps its name, as the importer gives it.
void dropUnreadablePictures(aiScene& scene, ModelFolderIOSystem& files)
{
    for (unsigned int m = 0; m < scene.mNumMaterials; ++m)
    {
        aiMaterial& material = *scene.mMaterials[m];
        // One walk of the material's properties finds every picture of every type; they are
        // dropped after it, since a dropped one leaves the list.
        std::vector<std::pair<unsigned int, unsigned int>> unreadable;
        for (unsigned int p = 0; p < material.mNumProperties; ++p)
        {
            const aiMaterialProperty* property = material.mProperties[p];
            if (!property || property->mSemantic > static_cast<unsigned int>(AI_TEXTURE_TYPE_MAX) ||
                std::strcmp(property->mKey.C_Str(), _AI_MATKEY_TEXTURE_BASE) != 0)
                continue;
            aiString path;
            if (material.GetTexture(static_cast<aiTextureType>(property->mSemantic),
                                    property->mIndex,
                                    &path) == aiReturn_SUCCESS &&
                !files.CheckNamedFile(path.C_Str()))
                unreadable.emplace_back(property->mSemantic, property->mIndex);
        }
        for (const auto& [semantic, index] : unreadable)
            material.RemoveProperty(_AI_MATKEY_TEXTURE_BASE, semantic, index);
    }
}

// Imports the model on the calling thread: checks of the document, the import (the model file
// itself, held, and its companion files from `companions`), checks of the scene, then the
// processing steps. The processed scene; null when any step refuses the file, the reason
// logged.
std::unique_ptr<aiScene> importModel(const std::string& file,
                                     const std::string& companions,
                                     int type,
                                     const std::string& hint)
{
    auto* files = new ModelFolderIOSystem(std::filesystem::u8path(companions));
    auto owner = std::make_unique<Assimp::Importer>();
    Assimp::Importer& importer = *owner;
    importer.SetIOHandler(files);
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, kMaxVerticesPerMesh);

    // The model file is opened once and held: the importer reads the very bytes checked, and
    // what the check does not read (the binary chunk of binary glTF) through the same
    // descriptor.
    const bool gltf = type == QZFileType::ModelGLTF || type == QZFileType::ModelGLB ||
                      type == QZFileType::ModelGGM;
    const bool checked =
        gltf || type == QZFileType::ModelDAE || type == QZFileType::Model3DS || !hint.empty();
    const std::shared_ptr<HeldFile> held =
        ModelFolderIOSystem::OpenModel(std::filesystem::u8path(file));
    if (!held || held->Size() == 0)
    {
        logRefusal(file, "it cannot be read");
        return nullptr;
    }
    if (checked)
    {
        const bool readable = held->ReadHead(gltf ? ModelBounds::kGltfHeaderBytes : held->Size()) &&
                              (!gltf || held->ReadHead(ModelBounds::GltfHeadBytes(
                                            held->Head(), held->HeadSize(), held->Size())));
        if (!readable)
        {
            logRefusal(file, "it cannot be read");
            return nullptr;
        }
        const char* head = held->Head();
        const std::size_t size = held->HeadSize();
        const std::optional<std::string> refusal =
            gltf ? ModelBounds::CheckGltf(head, size, held->Size(), *files)
            : type == QZFileType::ModelDAE ? ModelBounds::CheckXml(head, size)
            : type == QZFileType::Model3DS ? ModelBounds::Check3ds(head, size)
                                           : std::nullopt;
        if (refusal)
        {
            logRefusal(file, files->Refusal().empty() ? *refusal : files->Refusal());
            return nullptr;
        }
    }

    // The structure is validated first; the other steps wait until the scene is within bounds.
    // A checked file is given to the importer under the name it gives content read from
    // memory, which carries the extension to read it as; any other under its own name.
    const unsigned int firstSteps = aiProcess_ValidateDataStructure;
    const std::string extension = expectedExtension(file, hint);
    const std::string served =
        checked ? std::string(AI_MEMORYIO_MAGIC_FILENAME) + "." + extension : file;
    files->Serve(served, held);
    const aiScene* scene = importer.ReadFile(served, firstSteps);
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0)
    {
        // A file the model cannot do without tells more than the importer's complaint.
        logRefusal(file,
                   files->Refusal().empty()
                       ? std::string("the importer refuses it: ") + importer.GetErrorString()
                       : files->Refusal());
        return nullptr;
    }
    if (!readByExpectedImporter(importer, extension))
    {
        logRefusal(file, "its content is not of its type");
        return nullptr;
    }
    if (const std::optional<std::string> refusal = ModelBounds::CheckScene(*scene))
    {
        logRefusal(file, *refusal);
        return nullptr;
    }
    scene = importer.ApplyPostProcessing(QZFileParseModel::ImportSteps() & ~firstSteps);
    if (!scene)
    {
        logRefusal(file, std::string("the importer refuses it: ") + importer.GetErrorString());
        return nullptr;
    }
    std::unique_ptr<aiScene> taken(importer.GetOrphanedScene());
    dropUnreadablePictures(*taken, *files);
    return taken;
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
    // Every refusal leaves one record of why, naming the file.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxFileBytes)
    {
        logRefusal(file,
                   error       ? std::string("it cannot be read")
                   : size == 0 ? std::string("it is empty")
                               : "it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return false;
    }

    // The import, the model data made of its scene and the freeing of the importer run where
    // deep recursion has room, on the asking thread, whose memory keeps the model data.
    const int type = GetFileType();
    const std::string hint = GetFormatHint();
    const auto* import = dynamic_cast<const QZImportParams*>(params);
    const std::string companions = import ? import->GetCompanionFolder().ToStd() : std::string();
    std::unique_ptr<ModelDataInfo> data;
    QZBoundingBox box;
    bool refused = false;
    const auto read = [&]
    {
        const std::unique_ptr<aiScene> scene = importModel(file, companions, type, hint);
        refused = !scene;
        if (scene)
            data.reset(readScene(*scene, box));
    };
    const bool ran = OwnStackRunner::Run(kImportStackBytes, read);
    if (refused)
        return false;
    if (!ran || !data)
    {
        logRefusal(file, "the import could not run");
        return false;
    }
    if (m_node)
    {
        m_node->GetModelData() = *data;
        m_node->SetFilePathName(params->GetFilePathName());
    }
    else
    {
        m_data = std::move(data);
        m_box = box;
    }
    return true;
}

ModelDataInfo* QZFileParseModel::GetModelDataInfo()
{
    return m_data.release();
}

} // namespace QZR
