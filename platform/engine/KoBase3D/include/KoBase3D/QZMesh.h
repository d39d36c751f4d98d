#pragma once

#include <KoBase/QZObject.h>
#include <KoBase3D/QZFloatArray.h>
#include <cstdint>
#include <vector>

namespace QZR
{
/// One mesh of a model: vertex positions, normals, texture coordinates, triangle indexes and
/// per-vertex diffuse colours, with the index of its material in the owning model's material
/// list (-1 for none).
///
/// The arrays are the mesh's own; each count field tells how many entries the drawing uses
/// (vertices and normals are x y z triples, texture coordinates u v pairs), which may be fewer
/// than the array holds. Positions and normals may be memory taken over from the reader that made
/// them.
class QZMesh : public QZObject, public QZInstanceCounter<QZMesh>
{
public:
    QZMesh() = default;
    QZMesh(const QZMesh& other) = default;
    QZMesh& operator=(const QZMesh& other) = default;
    ~QZMesh() override = default;

    int32_t m_nMaterialIndex = -1;
    QZFloatArray m_vertices;
    uint32_t m_nVertexCount = 0;
    QZFloatArray m_normals;
    uint32_t m_nNormalCount = 0;
    std::vector<float> m_texCoords;
    uint32_t m_nTexCoordCount = 0;
    std::vector<uint16_t> m_indexes;
    uint32_t m_nIndexCount = 0;
    std::vector<uint32_t> m_diffuseColors;
    uint32_t m_nColorCount = 0;
};

} // namespace QZR
