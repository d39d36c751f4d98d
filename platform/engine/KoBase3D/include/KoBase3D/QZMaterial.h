#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <array>

namespace QZR
{
/// A surface material: a name, texture file paths in the order added, four colours (red, green,
/// blue and alpha, 0 to 1 by convention, kept as given) and a shininess exponent.
class QZMaterial : public QZObject, public QZInstanceCounter<QZMaterial>
{
public:
    using Color = std::array<float, 4>;

    QZMaterial() = default;
    QZMaterial(const QZMaterial& other) = default;
    QZMaterial& operator=(const QZMaterial& other) = default;
    ~QZMaterial() override = default;

    const PLTX::PltxUnicodeString& GetName() const { return m_name; }
    void SetName(const PLTX::PltxUnicodeString& name) { m_name = name; }

    /// Appends a texture path (empty paths too).
    void AddTexturePath(const PLTX::PltxUnicodeString& path) { m_texturePaths.Add(path); }
    /// The texture path at the index; empty out of range.
    PLTX::PltxUnicodeString GetTexPath(int index) const;
    int GetTexPathCount() const { return static_cast<int>(m_texturePaths.GetSize()); }

    void SetDiffuse(float r, float g, float b, float a) { m_diffuse = {r, g, b, a}; }
    const Color& GetDiffuse() const { return m_diffuse; }
    void SetAmbient(float r, float g, float b, float a) { m_ambient = {r, g, b, a}; }
    const Color& GetAmbient() const { return m_ambient; }
    void SetSpecular(float r, float g, float b, float a) { m_specular = {r, g, b, a}; }
    const Color& GetSpecular() const { return m_specular; }
    void SetEmmissive(float r, float g, float b, float a) { m_emissive = {r, g, b, a}; }
    const Color& GetEmmissive() const { return m_emissive; }
    void SetShininess(float shininess) { m_shininess = shininess; }
    float GetShininess() const { return m_shininess; }

private:
    PLTX::PltxUnicodeString m_name;
    PLTX::PltxArray<PLTX::PltxUnicodeString> m_texturePaths;
    Color m_diffuse{1, 1, 1, 1};
    Color m_ambient{0, 0, 0, 1};
    Color m_specular{0, 0, 0, 1};
    Color m_emissive{0, 0, 0, 1};
    float m_shininess = 0;
};

} // namespace QZR
