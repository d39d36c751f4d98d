#pragma once

// Small model files made by the tests: a glTF triangle whose buffer and picture addresses the
// test chooses, binary glTF around any document, nodes nested to any depth, and the pieces of a
// 3DS file.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gavrona::testsupport
{
/// Nine floats, the three corners of a triangle, as the bytes a buffer holds.
inline std::string TriangleBytes(float first)
{
    std::string bytes(9 * sizeof(float), '\0');
    for (int i = 0; i < 9; ++i)
    {
        const float value = first + static_cast<float>(i);
        std::memcpy(&bytes[i * sizeof(float)], &value, sizeof(float));
    }
    return bytes;
}

/// A glTF 2.0 document of one triangle whose corners are the 36 bytes of the buffer at
/// `bufferUri` (none: the binary chunk); with `imageUri`, its material's picture is that file.
inline std::string TriangleGltf(const std::string& bufferUri, const std::string& imageUri = "")
{
    const std::string uri = bufferUri.empty() ? "" : "\"uri\":\"" + bufferUri + "\",";
    std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
                       R"("nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":)"
                       R"({"POSITION":0})" +
                       std::string(imageUri.empty() ? "" : R"(,"material":0)") +
                       R"(}]}],"buffers":[{)" + uri +
                       R"("byteLength":36}],"bufferViews":[{"buffer":0,"byteLength":36}],)"
                       R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,)"
                       R"("type":"VEC3"}])";
    if (!imageUri.empty())
        json += R"(,"materials":[{"pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}],)"
                R"("textures":[{"source":0}],"images":[{"uri":")" +
                imageUri + R"("}])";
    return json + "}";
}

/// Binary glTF (version 2) of a document and, unless empty, a binary chunk.
inline std::string Glb(std::string json, std::string binary = "")
{
    while (json.size() % 4)
        json += ' ';
    while (binary.size() % 4)
        binary += '\0';
    auto word = [](uint32_t value)
    {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    std::string chunks = word(static_cast<uint32_t>(json.size())) + "JSON" + json;
    if (!binary.empty())
        chunks += word(static_cast<uint32_t>(binary.size())) + std::string("BIN\0", 4) + binary;
    return "glTF" + word(2) + word(static_cast<uint32_t>(12 + chunks.size())) + chunks;
}

/// Binary glTF of the triangle of TriangleGltf whose corners are in a second buffer, the file
/// `bufferUri` names; its binary chunk holds four bytes of a first buffer nobody reads.
inline std::string GlbWithBufferBeside(const std::string& bufferUri)
{
    std::string json = TriangleGltf(bufferUri);
    const std::string buffers = R"("buffers":[{)";
    json.replace(json.find(buffers), buffers.size(), R"("buffers":[{"byteLength":4},{)");
    const std::string view = R"({"buffer":0)";
    json.replace(json.find(view), view.size(), R"({"buffer":1)");
    return Glb(json, std::string(4, '\0'));
}

/// A glTF 2.0 document of `depth` nodes, each the only child of the one before, the last
/// holding the triangle of the binary chunk.
inline std::string NestedNodesGltf(int depth)
{
    std::string nodes;
    for (int i = 0; i < depth; ++i)
    {
        nodes += i ? "," : "";
        nodes += i + 1 < depth ? "{\"children\":[" + std::to_string(i + 1) + "]}" : "{\"mesh\":0}";
    }
    std::string json = TriangleGltf("");
    const std::string one = R"("nodes":[{"mesh":0}])";
    json.replace(json.find(one), one.size(), "\"nodes\":[" + nodes + "]");
    return json;
}

/// A 3DS chunk: its id, its length with the header, then its content.
inline std::string Chunk3ds(uint16_t id, const std::string& content)
{
    std::string bytes(6, '\0');
    const uint32_t length = static_cast<uint32_t>(6 + content.size());
    bytes[0] = static_cast<char>(id & 0xFF);
    bytes[1] = static_cast<char>(id >> 8);
    for (int i = 0; i < 4; ++i)
        bytes[2 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return bytes + content;
}

/// A 3DS file of one triangle whose material's picture is the file `texture` names; with
/// `depth`, its keyframes place that many nodes, each a child of the one before.
inline std::string Triangle3ds(const std::string& texture, int depth = 0)
{
    auto u16 = [](uint16_t value) {
        return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    };
    const std::string name("mat\0", 4);
    const std::string material =
        Chunk3ds(0xAFFF,
                 Chunk3ds(0xA000, name) +
                     Chunk3ds(0xA200, Chunk3ds(0xA300, texture + std::string(1, '\0'))));
    const std::string faces =
        u16(1) + u16(0) + u16(1) + u16(2) + u16(0) + Chunk3ds(0x4130, name + u16(1) + u16(0));
    const std::string mesh = Chunk3ds(0x4110, u16(3) + TriangleBytes(0)) + Chunk3ds(0x4120, faces);
    const std::string object = Chunk3ds(0x4000, std::string("tri\0", 4) + Chunk3ds(0x4100, mesh));
    std::string nodes;
    for (int i = 0; i < depth; ++i)
    {
        const std::string name = "n" + std::to_string(i) + std::string(1, '\0');
        nodes +=
            Chunk3ds(0xB002,
                     Chunk3ds(0xB030, u16(static_cast<uint16_t>(i))) +
                         Chunk3ds(0xB010, name + u16(0) + u16(0) + u16(static_cast<uint16_t>(i))));
    }
    const std::string keyframes = depth ? Chunk3ds(0xB000, nodes) : std::string();
    return Chunk3ds(0x4D4D, Chunk3ds(0x3D3D, material + object) + keyframes);
}

} // namespace gavrona::testsupport
