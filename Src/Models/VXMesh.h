#pragma once

#include "Base/EngineHolder.h"

#include <KoBase3D/QZMesh.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <vector>

class VXMaterial;

/// One mesh of a model over an engine QZMesh: vertex positions, normals and texture
/// coordinates (32-bit floats), 16-bit indexes, packed diffuse colours, and the material that
/// goes with it into a model. A new wrapper makes and owns a mesh until it is handed to a model;
/// wrappers a model hands out are views. Without a live mesh arrays read [] and writes do
/// nothing.
class VXMesh : public FB::JSAPIAuto
{
public:
    VXMesh();
    /// A wrapper over `mesh`, owning it when `owned`.
    VXMesh(QZR::QZMesh* mesh, bool owned);
    ~VXMesh() override;

    /// 3 values per vertex; a set stores every value and counts whole triples.
    std::vector<double> GetVertices() const;
    void SetVertices(const std::vector<double>& values);
    /// "Normals": 3 values per vertex: the vertex normals.
    std::vector<double> GetNormals() const;
    void SetNormals(const std::vector<double>& values);
    /// 2 values per coordinate pair; a set stores every value and counts whole pairs.
    std::vector<double> GetTextureCoords() const;
    void SetTextureCoords(const std::vector<double>& values);
    /// 0 to 65535; a set keeps each value modulo 65536.
    std::vector<int> GetIndexes() const;
    void SetIndexes(const std::vector<double>& values);
    /// Packed colours as 32-bit signed integers.
    std::vector<int> GetDiffuseColors() const;
    void SetDiffuseColors(const std::vector<double>& values);
    /// "Material": the mesh's material object; null when it has none.
    boost::shared_ptr<VXMaterial> GetMaterial() const { return m_material; }
    /// The material goes with the mesh into a model; setting the one held changes nothing.
    void SetMaterial(const boost::shared_ptr<VXMaterial>& material);

    /// The mesh; null when there is none or it no longer exists.
    QZR::QZMesh* GetQZMesh() const { return m_mesh.Get(); }
    bool GetAutoRelease() const { return m_mesh.IsOwned(); }
    void SetAutoRelease(bool owned) { m_mesh.SetOwned(owned); }

private:
    EngineHolder<QZR::QZMesh> m_mesh;
    boost::shared_ptr<VXMaterial> m_material;
};
