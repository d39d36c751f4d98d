/*
 * Exposes an engine material to the page as properties: name, texture file, four colours and
 * shininess. Each accessor goes through the material held in m_material, which may be owned or
 * only viewed. Colours cross as four doubles and reach the engine as floats through the shared
 * setColor helper, which refuses a null material or a list of the wrong length. A texture address
 * beginning with "http:" is fetched through the download cache before its path is added.
 */
#include "Models/VXMaterial.h"

#include "Services/DownloadCache.h"

#include <Conversions.h>
#include <KoBase3D/QZMaterial.h>
#include <KoToolkit/QZLogFile.h>

namespace
{
using Color = QZR::QZMaterial::Color;
using SetColor = void (QZR::QZMaterial::*)(float, float, float, float);

// Copies the four channels in index order 0 to 3, so the page sees them in the same order the
// engine holds them.
std::vector<double> toList(const Color& color)
{
    return {color[0], color[1], color[2], color[3]};
}

// Calls the chosen engine setter through the member pointer, so every colour setter shares one
// length check. A three-number list is logged and dropped, and the old colour stays.
void setColor(QZR::QZMaterial* material, SetColor set, const std::vector<double>& color)
{
    if (!material)
        return;
    if (color.size() != 4)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("a material colour takes four numbers"));
        return;
    }
    (material->*set)(static_cast<float>(color[0]),
                     static_cast<float>(color[1]),
                     static_cast<float>(color[2]),
                     static_cast<float>(color[3]));
}
} // namespace

VXMaterial::VXMaterial() : VXMaterial(new QZR::QZMaterial(), true) {}

VXMaterial::VXMaterial(QZR::QZMaterial* material, bool owned) : m_material(material, owned)
{
    using S = VXMaterial;
    using E = QZR::QZMaterial;
    // Name and Shininess go through the Read and Write templates, each with a conversion function;
    // Shininess narrows double to float on write and widens float to double on read.
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Name",
                     &S::Read<&E::GetName, &UnicodeToStdString>,
                     &S::Write<&E::SetName, &StdStringToUnicode>);
            r.GetSet("TextureFile", &S::GetTextureFile, &S::SetTextureFile);
            r.GetSet("Diffuse", &S::Read<&E::GetDiffuse, &toList>, &S::SetDiffuse);
            r.GetSet("Ambient", &S::Read<&E::GetAmbient, &toList>, &S::SetAmbient);
            r.GetSet("Specular", &S::Read<&E::GetSpecular, &toList>, &S::SetSpecular);
            r.GetSet("Emission", &S::Read<&E::GetEmmissive, &toList>, &S::SetEmission);
            r.GetSet("Shininess",
                     &S::Read<&E::GetShininess, &Converted<double, float>>,
                     &S::Write<&E::SetShininess, &Converted<float, double>>);
        });
}

VXMaterial::~VXMaterial() = default;

std::string VXMaterial::GetTextureFile() const
{
    const QZR::QZMaterial* material = m_material.Get();
    return material ? UnicodeToStdString(material->GetTexPath(0)) : std::string();
}

void VXMaterial::SetTextureFile(const std::string& path)
{
    QZR::QZMaterial* material = m_material.Get();
    if (!material)
        return;
    PLTX::PltxUnicodeString file = StdStringToUnicode(path);
    if (file.Left(5).CompareNoCase(PLTX::PltxUnicodeString("http:")) == 0)
    {
        file = DownloadToCache(path).file;
        if (file.IsEmpty())
            QZ_LOG(300, PLTX::PltxUnicodeString("TextureFile: the texture could not be fetched"));
    }
    // The path is added whether or not the fetch gave a file. GetTextureFile reads only path 0, so
    // later additions do not change what it reports.
    material->AddTexturePath(file);
}

void VXMaterial::SetDiffuse(const std::vector<double>& color)
{
    setColor(m_material.Get(), &QZR::QZMaterial::SetDiffuse, color);
}

void VXMaterial::SetAmbient(const std::vector<double>& color)
{
    setColor(m_material.Get(), &QZR::QZMaterial::SetAmbient, color);
}

void VXMaterial::SetSpecular(const std::vector<double>& color)
{
    setColor(m_material.Get(), &QZR::QZMaterial::SetSpecular, color);
}

void VXMaterial::SetEmission(const std::vector<double>& color)
{
    setColor(m_material.Get(), &QZR::QZMaterial::SetEmmissive, color);
}
