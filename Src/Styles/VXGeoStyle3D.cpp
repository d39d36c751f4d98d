/*
 * Exposes an engine QZStyle to scripts. The constructor binds each script property to a getter and
 * setter, and most of them pass through the Read and Write templates to a QZStyle member with a
 * conversion. File-valued properties keep the text the page gave and hand the style the local path
 * that the download cache fetched for it. Side textures can be set in one step, or collected in a
 * pending list and then committed. Methods that touch the style get it through GetQZStyle and skip
 * that work when it gives null; m_style either owns the style or only views it.
 */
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
    // A plain cast of a finite double beyond the float range is undefined, so such values map to
    // infinity with their sign kept: 1e39 gives +inf and -1e39 gives -inf. NaN, infinities and
    // in-range values go through the cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value));
    return static_cast<float>(value);
}

// The local file for a page's text, or "" when it cannot be fetched (the download logs why); a
// blank text is no file and no failure.
PltxUnicodeString resolve(const std::string& file)
{
    // Only the emptiness test trims. Any non-blank text is passed untrimmed to DownloadToCache.
    if (StdStringToUnicode(file).Trim().IsEmpty())
        return PltxUnicodeString();
    return DownloadToCache(file).file;
}

// Every path is followed by ";", the last one too: {"a", "b"} gives "a;b;", and an empty array
// gives "".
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
    using E = QZR::QZStyle;
    // A property name is bound to a read and a write. For example, BottomAltitude reads
    // GetBottomAltitude through Converted<double, float> and writes SetBottomAltitude through
    // toFloat.
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("AltitudeMode",
                     &S::Read<&E::GetAltitudeMode, &Converted<int, QZR::AltitudeMode>>,
                     &S::Write<&E::SetAltitudeMode, &Converted<QZR::AltitudeMode, int>>);
            r.GetSet("BottomAltitude",
                     &S::Read<&E::GetBottomAltitude, &Converted<double, float>>,
                     &S::Write<&E::SetBottomAltitude, &toFloat>);
            r.GetSet("ExtendHeight",
                     &S::Read<&E::GetExtendHeight, &Converted<double, float>>,
                     &S::Write<&E::SetExtendHeight, &toFloat>);
            r.GetSet("FillForeColor",
                     &S::Read<&E::GetFillColor, &ColorToPacked>,
                     &S::Write<&E::SetFillColor, &PackedToColor>);
            r.GetSet("Fill3DMode",
                     &S::Read<&E::GetFill3DMode, &Converted<int, QZR::QZFill3DMode>>,
                     &S::Write<&E::SetFill3DMode, &Converted<QZR::QZFill3DMode, int>>);
            r.GetSet("LineColor",
                     &S::Read<&E::GetLineColor3D, &ColorToPacked>,
                     &S::Write<&E::SetLineColor3D, &PackedToColor>);
            r.GetSet("LineWidth", &S::Read<&E::GetLineWidth>, &S::SetLineWidth);
            r.GetSet("MarkerColor",
                     &S::Read<&E::GetPointColor, &ColorToPacked>,
                     &S::Write<&E::SetPointColor, &PackedToColor>);
            r.GetSet("MarkerFile", &S::GetMarkerFile, &S::SetMarkerFile);
            r.GetSet("MarkerScale",
                     &S::Read<&E::GetIconScale, &Converted<double, float>>,
                     &S::Write<&E::SetIconScale, &toFloat>);
            r.GetSet("MarkerSize",
                     &S::Read<&E::GetPointSize, &Converted<double, float>>,
                     &S::Write<&E::SetPointSize, &toFloat>);
            r.GetSet("TopTextureFile", &S::GetTopTextureFile, &S::SetTopTextureFile);
            r.GetSet("SideTextureFiles", &S::GetSideTextureFiles, &S::SetSideTextureFiles);
            r.GetSet("TilingU",
                     &S::Read<&E::GetTilingU, &Converted<double, float>>,
                     &S::Write<&E::SetTilingU, &toFloat>);
            r.GetSet("TilingV",
                     &S::Read<&E::GetTilingV, &Converted<double, float>>,
                     &S::Write<&E::SetTilingV, &toFloat>);
            r.GetSet("IconAnchorPoint", &S::GetIconAnchorPoint, &S::SetIconAnchorPoint);
            r.GetSet("IsMarkerSizeFixed",
                     &S::Read<&E::GetFixedPixelSize>,
                     &S::Write<&E::SetFixedPixelSize>);
            r.GetSet("MarkerSymbolID", &S::Read<&E::GetMarkerStyle>, &S::Write<&E::SetMarkerStyle>);
            r.GetSet("LineSymbolID", &S::Read<&E::GetLineStyle>, &S::Write<&E::SetLineStyle>);
            r.GetSet("FillSymbolID", &S::Read<&E::GetFillStyle>, &S::Write<&E::SetFillStyle>);
            r.Method("Clone", &S::Clone);
            r.Method("SetAutoRelease", &S::SetAutoRelease);
            r.Method("GetAutoRelease", &S::GetAutoRelease);
            r.Method("GetQZGeoObject", &S::GetQZGeoObject);
            r.Method("SetQZGeoObject", &S::SetQZGeoObject);
            r.Method("RemoveSideTextureFiles", &S::RemoveSideTextureFiles);
            r.Method("AddSideTextureFile", &S::AddSideTextureFile);
            r.Method("CommitSideTextureFiles", &S::CommitSideTextureFiles);
        });
    // A fresh object gets a style of its own, and Clone relies on this to copy into it.
    m_style.Reset(new QZR::QZStyle());
}

VXGeoStyle3D::~VXGeoStyle3D() = default;

void VXGeoStyle3D::SetLineWidth(double width)
{
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetLineWidth(width);
}

std::string VXGeoStyle3D::GetMarkerFile()
{
    const QZR::QZStyle* style = GetQZStyle();
    // The engine's icon name is read only while the cached text is empty. Once set, the text as
    // the page gave it is returned instead of the engine's local path, and later engine changes
    // are not seen.
    if (m_markerFile.empty() && style)
        m_markerFile = UnicodeToStdString(style->GetIconName());
    return m_markerFile;
}

void VXGeoStyle3D::SetMarkerFile(const std::string& file)
{
    m_markerFile = file;
    // The text is stored even when there is no style or the fetch fails. In that case the style
    // gets "" while the getter still returns the text.
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetIconName(resolve(file));
}

std::string VXGeoStyle3D::GetTopTextureFile()
{
    const QZR::QZStyle* style = GetQZStyle();
    // As with the marker, an empty engine texture leaves the cache empty, so the style is asked
    // again on the next read.
    if (m_topTextureFile.empty() && style && !style->GetTopTexture().IsEmpty())
        m_topTextureFile = UnicodeToStdString(style->GetTopTexture());
    return m_topTextureFile;
}

void VXGeoStyle3D::SetTopTextureFile(const std::string& file)
{
    m_topTextureFile = file;
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetTopTexture(resolve(file));
}

std::vector<std::string> VXGeoStyle3D::GetSideTextureFiles()
{
    const QZR::QZStyle* style = GetQZStyle();
    // The engine's side textures fill the cache only while the cached list is empty. An earlier
    // SetSideTextureFiles call takes precedence.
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
    // An empty list clears only the cache and leaves the style's side textures unchanged. Files
    // whose fetch fails are dropped, so the style can get fewer paths than the list holds.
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
    // The type is checked first, so anything that is not a VXPoint2D is logged and ignored instead
    // of being converted.
    if (!value.is_of_type<boost::shared_ptr<VXPoint2D>>())
    {
        QZ_LOG(300, PltxUnicodeString("IconAnchorPoint: not a point"));
        return;
    }
    style->SetIconAnchorPoint(value.convert_cast<boost::shared_ptr<VXPoint2D>>()->GetValue());
}

boost::shared_ptr<VXGeoStyle3D> VXGeoStyle3D::Clone() const
{
    const QZR::QZStyle* style = GetQZStyle();
    if (!style)
        return {};
    // The copy's fresh style takes the engine style by assignment. The cached file texts are not
    // copied, so the clone's getters read the engine's local paths.
    auto copy = boost::make_shared<VXGeoStyle3D>();
    *copy->GetQZStyle() = *style;
    return copy;
}

void VXGeoStyle3D::SetAutoRelease(bool owned)
{
    // The log text says a false result leaves a style not owned by this object as a view.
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
    // Handle 0 drops the style, and every later accessor then finds null.
    if (handle == 0)
    {
        m_style.Reset(nullptr);
        return;
    }
    // An unknown handle is logged and the current style stays in place.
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
    // The pending list is separate from the cached list that SetSideTextureFiles fills.
    m_pendingSideTextures.RemoveAll();
}

void VXGeoStyle3D::AddSideTextureFile(const std::string& file)
{
    // Each file is fetched as soon as it is added, and the result is kept even when it is "".
    m_pendingSideTextures.Add(resolve(file));
}

void VXGeoStyle3D::CommitSideTextureFiles()
{
    // The pending paths replace the style's side textures. The cached list is untouched, so a
    // non-empty cache is still what GetSideTextureFiles returns.
    if (QZR::QZStyle* style = GetQZStyle())
        style->SetSideTexture(joinPaths(m_pendingSideTextures));
}

QZR::QZStyle* VXGeoStyle3D::GetQZStyle() const
{
    return m_style.Get();
}

void VXGeoStyle3D::SetQZStyle(QZR::QZStyle* style)
{
    // The style given here is only viewed, and stays in its caller's keeping.
    m_style.View(style);
}
