/*
 * Binds a page object to a volume layer and feeds that layer's volume its ground rectangle, bottom
 * and top heights and texture files. The setters keep a value only while a layer is bound.
 * ApplyWhenReady holds every value back until texture files exist, so the first non-empty
 * FileNames set sends them all together through ApplyToVolume, and later changes go out at once.
 * Web texture addresses pass through the download cache before they are kept.
 */
#include "Layers/VXVolume3D.h"

#include "Conversions.h"
#include "Geometry/VXRectangle2D.h"
#include "Services/DownloadCache.h"
#include "Services/SceneDocument.h"

#include <KoBase/PltxArray.h>
#include <KoLayer3DFile/QZLayer3DVolumeFile.h>
#include <KoLayer3DFile/QZVolume.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

namespace
{
PLTX::PltxArray<PLTX::PltxUnicodeString> ToTextures(const std::vector<std::string>& names)
{
    PLTX::PltxArray<PLTX::PltxUnicodeString> textures;
    for (const std::string& name : names)
        textures.Add(StdStringToUnicode(name));
    return textures;
}

/// The texture files with web addresses replaced by their local copies; an address that cannot
/// be fetched is left out and logged.
std::vector<std::string> ResolveFiles(const std::vector<std::string>& names)
{
    std::vector<std::string> files;
    for (const std::string& name : names)
    {
        if (!SceneDocument::IsWebAddress(StdStringToUnicode(name)))
        {
            files.push_back(name);
            continue;
        }
        // An empty local path marks a failed fetch: the address is logged in its loggable form and
        // dropped, so the kept list can be shorter than the page's.
        const PLTX::PltxUnicodeString local = DownloadToCache(name).file;
        if (local.IsEmpty())
        {
            QZ_LOG(400,
                   PLTX::PltxUnicodeString("a volume texture was not fetched: ") +
                       QZR::QZHttpHelper::LoggableAddress(StdStringToUnicode(name)));
            continue;
        }
        files.push_back(UnicodeToStdString(local));
    }
    return files;
}
} // namespace

VXVolume3D::VXVolume3D() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    using S = VXVolume3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Body.
            r.GetSet("Top", &S::GetTop, &S::SetTop);
            r.GetSet("Bottom", &S::GetBottom, &S::SetBottom);
            r.GetSet("Bounds", &S::GetBounds, &S::SetBounds);
            // Data.
            r.GetSet("FileNames", &S::GetFileNames, &S::SetFileNames);
        });
}

VXVolume3D::~VXVolume3D() = default;

void VXVolume3D::SetLayer(QZR::QZLayer3D* layer)
{
    m_layer.Reset(layer);
}

QZR::QZLayer3D* VXVolume3D::GetLayer() const
{
    return m_layer.Get();
}

void VXVolume3D::SetTop(double top)
{
    // When no layer is bound the value is dropped rather than kept for a later layer, so GetTop
    // keeps its old value.
    if (!m_layer)
        return;
    m_top = top;
    ApplyWhenReady();
}

void VXVolume3D::SetBottom(double bottom)
{
    if (!m_layer)
        return;
    m_bottom = bottom;
    ApplyWhenReady();
}

boost::shared_ptr<VXRectangle2D> VXVolume3D::GetBounds() const
{
    return boost::make_shared<VXRectangle2D>(m_bounds);
}

void VXVolume3D::SetBounds(const boost::shared_ptr<VXRectangle2D>& bounds)
{
    if (!m_layer || !bounds)
        return;
    m_bounds = bounds->GetValue();
    ApplyWhenReady();
}

void VXVolume3D::SetFileNames(const std::vector<std::string>& names)
{
    QZR::QZLayer3D* layer = m_layer.Get();
    if (!layer)
        return;
    auto* volumeLayer = dynamic_cast<QZR::QZLayer3DVolumeFile*>(layer);
    // An empty list forgets the kept files, so the next non-empty set counts as the first again
    // and sends every value.
    if (names.empty())
    {
        m_fileNames.clear();
        if (volumeLayer)
            volumeLayer->ClearVolume();
        layer->Refresh(false);
        return;
    }
    // This is read before the names are replaced. It is also true when every address of an earlier
    // set failed to resolve and left nothing kept.
    const bool first = m_fileNames.empty();
    m_fileNames = ResolveFiles(names);
    if (first)
    {
        ApplyToVolume();
        return;
    }
    // Later sets only swap the textures and mark the data to be read again. The bounds and heights
    // already sent stay as they are, and the layer is not refreshed here.
    if (QZR::QZVolume* volume = volumeLayer ? volumeLayer->GetVolume() : nullptr)
    {
        volume->SetTextures(ToTextures(m_fileNames));
        volume->SetNeedLoadData();
    }
}

void VXVolume3D::ApplyWhenReady()
{
    // Before files exist the values are only kept. For example, SetTop(50) followed by
    // SetFileNames({"a.raw"}) sends top 50 together with the textures in one ApplyToVolume.
    if (!m_fileNames.empty())
        ApplyToVolume();
}

void VXVolume3D::ApplyToVolume()
{
    QZR::QZLayer3D* layer = m_layer.Get();
    // The cast gives null for a layer that is not a volume file layer, and then nothing is sent.
    auto* volumeLayer = dynamic_cast<QZR::QZLayer3DVolumeFile*>(layer);
    QZR::QZVolume* volume = volumeLayer ? volumeLayer->GetVolume() : nullptr;
    if (!volume)
        return;
    volume->SetBounds(m_bounds);
    volume->SetBottom(m_bottom);
    volume->SetTop(m_top);
    volume->SetTextures(ToTextures(m_fileNames));
    layer->Refresh(false);
}
