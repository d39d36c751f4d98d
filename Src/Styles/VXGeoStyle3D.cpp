#include "Styles/VXGeoStyle3D.h"

#include "Base/EngineHandles.h"
#include "Conversions.h"
#include "Geometry/VXPoint2D.h"
#include "Services/DownloadCache.h"

#include <KoToolkit/QZColorValue3D.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStyle.h>
#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>

namespace
{
using PLTX::PltxUnicodeString;

// The engine keeps these numbers as floats; numbers beyond the float range become infinite.
float toFloat(double value)
{
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value));
    return static_cast<float>(value);
}

// The local file for a page's text, or "" when it cannot be fetched (the download logs why).
PltxUnicodeString resolve(const std::string& file)
{
    return DownloadToCache(file);
}

bool isBlank(const std::string& text)
{
    return StdStringToUnicode(text).Trim().IsEmpty();
}

PltxUnicodeString joinPaths(const PLTX::PltxArray<PltxUnicodeString>& paths)
{
    PltxUnicodeString joined;
    for (uint32_t i = 0; i < paths.GetSize(); ++i)
        joined += paths.ElementAt(i) + PltxUnicodeString(u";");
    return joined;
}
} // namespace

VXGeoStyle3D::VXGeoStyle3D()
{
    using S = VXGeoStyle3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("AltitudeMode", &S::GetAltitudeMode, &S::SetAltitudeMode);
            r.GetSet("BottomAltitude", &S::GetBottomAltitude, &S::SetBottomAltitude);
            r.GetSet("ExtendHeight", &S::GetExtendHeight, &S::SetExtendHeight);
            r.GetSet("FillForeColor", &S::GetFillForeColor, &S::SetFillForeColor);
            r.GetSet("Fill3DMode", &S::GetFill3DMode, &S::SetFill3DMode);
            r.GetSet("LineColor", &S::GetLineColor, &S::SetLineColor);
            r.GetSet("LineWidth", &S::GetLineWidth, &S::SetLineWidth);
            r.GetSet("MarkerColor", &S::GetMarkerColor, &S::SetMarkerColor);
            r.GetSet("MarkerFile", &S::GetMarkerFile, &S::SetMarkerFile);
            r.GetSet("MarkerScale", &S::GetMarkerScale, &S::SetMarkerScale);
            r.GetSet("MarkerSize", &S::GetMarkerSize, &S::SetMarkerSize);
            r.GetSet("TopTextureFile", &S::GetTopTextureFile, &S::SetTopTextureFile);
            r.GetSet("SideTextureFiles", &S::GetSideTextureFiles, &S::SetSideTextureFiles);
            r.GetSet("TilingU", &S::GetTilingU, &S::SetTilingU);
            r.GetSet("TilingV", &S::GetTilingV, &S::SetTilingV);
            r.GetSet("IconAnchorPoint", &S::GetIconAnchorPoint, &S::SetIconAnchorPoint);
            r.GetSet("IsMarkerSizeFixed", &S::GetIsMarkerSizeFixed, &S::SetIsMarkerSizeFixed);
            r.GetSet("MarkerSymbolID", &S::GetMarkerSymbolID, &S::SetMarkerSymbolID);
            r.GetSet("LineSymbolID", &S::GetLineSymbolID, &S::SetLineSymbolID);
            r.GetSet("FillSymbolID", &S::GetFillSymbolID, &S::SetFillSymbolID);
            r.Method("Clone", &S::Clone);
            r.Method("SetAutoRelease", &S::SetAutoRelease);
            r.Method("GetAutoRelease", &S::GetAutoRelease);
            r.Method("GetQZGeoObject", &S::GetQZGeoObject);
            r.Method("SetQZGeoObject", &S::SetQZGeoObject);
            r.Method("RemoveSideTextureFiles", &S::RemoveSideTextureFiles);
            r.Method("AddSideTextureFile", &S::AddSideTextureFile);
            r.Method("CommitSideTextureFiles", &S::CommitSideTextureFiles);
        });
    m_style.Reset(new QZR::QZStyle());
}

VXGeoStyle3D::~VXGeoStyle3D() = default;

int VXGeoStyle3D::GetAltitudeMode() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetAltitudeMode() : 0;
}

void VXGeoStyle3D::SetAltitudeMode(int mode)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetAltitudeMode(static_cast<QZR::AltitudeMode>(mode));
}

double VXGeoStyle3D::GetBottomAltitude() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetBottomAltitude() : 0;
}

void VXGeoStyle3D::SetBottomAltitude(double altitude)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetBottomAltitude(toFloat(altitude));
}

double VXGeoStyle3D::GetExtendHeight() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetExtendHeight() : 0;
}

void VXGeoStyle3D::SetExtendHeight(double height)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetExtendHeight(toFloat(height));
}

int32_t VXGeoStyle3D::GetFillForeColor() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? ColorToPacked(style->GetFillColor()) : 0;
}

void VXGeoStyle3D::SetFillForeColor(ScriptColor color)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetFillColor(PackedToColor(color));
}

int VXGeoStyle3D::GetFill3DMode() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetFill3DMode() : 0;
}

void VXGeoStyle3D::SetFill3DMode(int mode)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetFill3DMode(static_cast<QZR::QZFill3DMode>(mode));
}

int32_t VXGeoStyle3D::GetLineColor() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? ColorToPacked(style->GetLineColor3D()) : 0;
}

void VXGeoStyle3D::SetLineColor(ScriptColor color)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetLineColor3D(PackedToColor(color));
}

double VXGeoStyle3D::GetLineWidth() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetLineWidth() : 0;
}

void VXGeoStyle3D::SetLineWidth(double width)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetLineWidth(width);
}

int32_t VXGeoStyle3D::GetMarkerColor() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? ColorToPacked(style->GetPointColor()) : 0;
}

void VXGeoStyle3D::SetMarkerColor(ScriptColor color)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetPointColor(PackedToColor(color));
}

std::string VXGeoStyle3D::GetMarkerFile()
{
    const QZR::QZStyle* style = GetQZStyle();
    if (m_markerFile.empty() && style)
        m_markerFile = UnicodeToStdString(style->GetIconName());
    return m_markerFile;
}

void VXGeoStyle3D::SetMarkerFile(const std::string& file)
{
    m_markerFile = file;
    QZR::QZStyle* style = GetQZStyle();
    if (!style)
        return;
    if (isBlank(file))
    {
        style->SetIconName(PltxUnicodeString());
        return;
    }
    const PltxUnicodeString local = resolve(file);
    if (!local.IsEmpty())
        style->SetIconName(local);
}

double VXGeoStyle3D::GetMarkerScale() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetIconScale() : 0;
}

void VXGeoStyle3D::SetMarkerScale(double scale)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetIconScale(toFloat(scale));
}

double VXGeoStyle3D::GetMarkerSize() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetPointSize() : 0;
}

void VXGeoStyle3D::SetMarkerSize(double size)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetPointSize(toFloat(size));
}

std::string VXGeoStyle3D::GetTopTextureFile()
{
    const QZR::QZStyle* style = GetQZStyle();
    if (m_topTextureFile.empty() && style && !style->GetTopTexture().IsEmpty())
        m_topTextureFile = UnicodeToStdString(style->GetTopTexture());
    return m_topTextureFile;
}

void VXGeoStyle3D::SetTopTextureFile(const std::string& file)
{
    m_topTextureFile = file;
    QZR::QZStyle* style = GetQZStyle();
    if (!style)
        return;
    if (isBlank(file))
    {
        style->SetTopTexture(PltxUnicodeString());
        return;
    }
    const PltxUnicodeString local = resolve(file);
    if (!local.IsEmpty())
        style->SetTopTexture(local);
}

std::vector<std::string> VXGeoStyle3D::GetSideTextureFiles()
{
    const QZR::QZStyle* style = GetQZStyle();
    if (m_sideTextureFiles.empty() && style && !style->GetSideTexture().IsEmpty())
    {
        PLTX::PltxArray<PltxUnicodeString> parts;
        style->GetSideTexture().Split(PltxUnicodeString(u";"), parts, false);
        for (uint32_t i = 0; i < parts.GetSize(); ++i)
            m_sideTextureFiles.push_back(UnicodeToStdString(parts.ElementAt(i)));
    }
    return m_sideTextureFiles;
}

void VXGeoStyle3D::SetSideTextureFiles(const std::vector<std::string>& files)
{
    m_sideTextureFiles = files;
    QZR::QZStyle* style = GetQZStyle();
    if (files.empty() || !style)
        return;
    PLTX::PltxArray<PltxUnicodeString> paths;
    for (const std::string& file : files)
    {
        const PltxUnicodeString local = resolve(file);
        if (!local.IsEmpty())
            paths.Add(local);
    }
    style->SetSideTexture(joinPaths(paths));
}

double VXGeoStyle3D::GetTilingU() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetTilingU() : 0;
}

void VXGeoStyle3D::SetTilingU(double tiling)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetTilingU(toFloat(tiling));
}

double VXGeoStyle3D::GetTilingV() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetTilingV() : 0;
}

void VXGeoStyle3D::SetTilingV(double tiling)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetTilingV(toFloat(tiling));
}

boost::shared_ptr<VXPoint2D> VXGeoStyle3D::GetIconAnchorPoint() const
{
    const QZR::QZStyle* style = GetQZStyle();
    if (!style)
        return {};
    return boost::make_shared<VXPoint2D>(style->GetIconAnchorPoint());
}

void VXGeoStyle3D::SetIconAnchorPoint(const FB::variant& value)
{
    QZR::QZStyle* style = GetQZStyle();
    if (!style)
        return;
    if (!value.is_of_type<boost::shared_ptr<VXPoint2D>>())
    {
        QZ_LOG(300, PltxUnicodeString("IconAnchorPoint: not a point"));
        return;
    }
    style->SetIconAnchorPoint(value.convert_cast<boost::shared_ptr<VXPoint2D>>()->GetValue());
}

bool VXGeoStyle3D::GetIsMarkerSizeFixed() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style && style->GetFixedPixelSize();
}

void VXGeoStyle3D::SetIsMarkerSizeFixed(bool fixed)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetFixedPixelSize(fixed);
}

int VXGeoStyle3D::GetMarkerSymbolID() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetMarkerStyle() : 0;
}

void VXGeoStyle3D::SetMarkerSymbolID(int id)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetMarkerStyle(id);
}

int VXGeoStyle3D::GetLineSymbolID() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetLineStyle() : 0;
}

void VXGeoStyle3D::SetLineSymbolID(int id)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetLineStyle(id);
}

int VXGeoStyle3D::GetFillSymbolID() const
{
    const QZR::QZStyle* style = GetQZStyle();
    return style ? style->GetFillStyle() : 0;
}

void VXGeoStyle3D::SetFillSymbolID(int id)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetFillStyle(id);
}

boost::shared_ptr<VXGeoStyle3D> VXGeoStyle3D::Clone() const
{
    const QZR::QZStyle* style = GetQZStyle();
    if (!style)
        return {};
    auto copy = boost::make_shared<VXGeoStyle3D>();
    *copy->GetQZStyle() = *style;
    return copy;
}

void VXGeoStyle3D::SetAutoRelease(bool owned)
{
    if (!m_style.SetOwned(owned))
        QZ_LOG(300,
               PltxUnicodeString("SetAutoRelease: a style this object does not own stays a view"));
}

bool VXGeoStyle3D::GetAutoRelease() const
{
    return m_style.IsOwned();
}

int32_t VXGeoStyle3D::GetQZGeoObject() const
{
    return EngineHandles::ToHandle(GetQZStyle());
}

void VXGeoStyle3D::SetQZGeoObject(int32_t handle)
{
    if (handle == 0)
    {
        m_style.Reset(nullptr);
        return;
    }
    QZR::QZStyle* style = EngineHandles::FromHandle<QZR::QZStyle>(handle);
    if (!style)
    {
        QZ_LOG(400, PltxUnicodeString("SetQZGeoObject: no live style behind the handle"));
        return;
    }
    m_style.Reset(style);
}

void VXGeoStyle3D::RemoveSideTextureFiles()
{
    m_pendingSideTextures.RemoveAll();
}

void VXGeoStyle3D::AddSideTextureFile(const std::string& file)
{
    m_pendingSideTextures.Add(resolve(file));
}

void VXGeoStyle3D::CommitSideTextureFiles()
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetSideTexture(joinPaths(m_pendingSideTextures));
}

QZR::QZStyle* VXGeoStyle3D::GetQZStyle() const
{
    return m_style.Get();
}

void VXGeoStyle3D::SetQZStyle(QZR::QZStyle* style)
{
    m_style.View(style);
}
