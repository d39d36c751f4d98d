#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct aiScene;

namespace QZR
{
class ModelFolderIOSystem;

/// The limits every model is held to, and their checks: of the document before the importer
/// reads it (nesting, declared counts, declared data inside the data that is there) and of the
/// imported scene before it is processed further. Each check gives the reason for a refusal,
/// or nothing.
class ModelBounds
{
public:
    ModelBounds() = delete;

    /// Deepest node below the root, the root being 1.
    static constexpr int kMaxNodeDepth = 256;
    static constexpr uint64_t kMaxNodes = 65536;
    static constexpr uint64_t kMaxMeshes = 65536;
    /// Vertices of all meshes together.
    static constexpr uint64_t kMaxVertices = 4u * 1024u * 1024u;
    /// Faces (or triangles a list of indexes declares) of all meshes together.
    static constexpr uint64_t kMaxFaces = 4u * 1024u * 1024u;
    /// Keyframe nodes of a 3DS file.
    static constexpr uint64_t kMaxTrackNodes = 4096;
    /// Deepest nesting of objects and arrays (JSON) or elements (XML) in a document.
    static constexpr int kMaxDocumentNesting = 512;

    /// The first bytes of a glTF file of `size` bytes the check reads, told from its first
    /// kGltfHeaderBytes (or all, when it has fewer): all of a document, the header, document
    /// and the binary chunk's header of binary glTF.
    static uint64_t GltfHeadBytes(const char* head, std::size_t headSize, uint64_t size);
    static constexpr std::size_t kGltfHeaderBytes = 20;
    /// Checks glTF content: a ".gltf" document or binary glTF (".glb", ".ggm") of either
    /// version, of `size` bytes of which `head` holds the first GltfHeadBytes at least.
    /// External buffers are measured through `files`.
    static std::optional<std::string>
    CheckGltf(const char* head, std::size_t headSize, uint64_t size, ModelFolderIOSystem& files);
    /// Checks a 3DS file: its objects and its keyframe nodes, which the importer places in its
    /// hierarchy each by a search through all the nodes before it.
    static std::optional<std::string> Check3ds(const char* bytes, std::size_t size);
    /// Checks an XML model document (".dae").
    static std::optional<std::string> CheckXml(const char* bytes, std::size_t size);
    /// Checks the scene as the importer read it, before any processing step.
    static std::optional<std::string> CheckScene(const aiScene& scene);
};

} // namespace QZR
