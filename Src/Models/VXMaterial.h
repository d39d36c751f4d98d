#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"

#include <KoBase3D/QZMaterial.h>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <vector>

/// A surface material over an engine QZMaterial: name, texture files, four colours (red,
/// green, blue, alpha) and shininess. A new wrapper makes and owns a material until a mesh
/// carrying it is handed to a model; wrappers a model hands out are views. Without a live
/// material texts read "", colours [] and numbers 0, and writes do nothing.
class VXMaterial : public FB::JSAPIAuto, public EngineRows<VXMaterial, QZR::QZMaterial>
{
public:
    VXMaterial();
    /// A wrapper over `material`, owning it when `owned`.
    VXMaterial(QZR::QZMaterial* material, bool owned);
    ~VXMaterial() override;

    /// "Name": the material's name.

    /// The first texture path added; "" for none.
    std::string GetTextureFile() const;
    /// Adds a texture path; an address beginning "http:" is fetched into the cache first and
    /// its local path added ("" when it cannot be fetched).
    void SetTextureFile(const std::string& path);
    /// "Diffuse": the diffuse colour as four numbers red, green, blue, alpha, each 0 to 1; other
    /// counts written change nothing.

    /// Takes exactly four numbers; other counts change nothing.
    void SetDiffuse(const std::vector<double>& color);
    /// "Ambient": the ambient colour as four numbers red, green, blue, alpha, each 0 to 1.
    void SetAmbient(const std::vector<double>& color);
    /// "Specular": the specular colour as four numbers red, green, blue, alpha, each 0 to 1; other
    /// counts written change nothing.
    void SetSpecular(const std::vector<double>& color);
    /// "Emission": the emitted colour as four numbers red, green, blue, alpha, each 0 to 1; other
    /// counts written change nothing.
    void SetEmission(const std::vector<double>& color);
    /// "Shininess": the specular exponent.

    /// The material; null when there is none or it no longer exists.
    QZR::QZMaterial* GetQZMaterial() const { return m_material.Get(); }
    bool GetAutoRelease() const { return m_material.IsOwned(); }
    void SetAutoRelease(bool owned) { m_material.SetOwned(owned); }

private:
    EngineHolder<QZR::QZMaterial> m_material;

    friend class EngineRows<VXMaterial, QZR::QZMaterial>;
    QZR::QZMaterial* GetEngine() const { return m_material.Get(); }
};
