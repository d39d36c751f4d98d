/*
 * Exposes one engine terrain accessor to the page as a script object. The constructor maps each
 * script name onto a method, or straight onto an accessor getter and setter through the Read and
 * Write templates. Every method first asks the holder for the accessor and gives an empty, zero or
 * unchanged result when none is bound. Bounds come back in one kept rectangle object, and the
 * cache method totals what compacting each tile file frees and reports it in KiB.
 */
#include "Layers/VXTerrainLayer.h"

#include "Conversions.h"
#include "Geometry/VXRectangle2D.h"
#include "Layers/LoadingEnds.h"
#include "Services/VXSupportTools.h"

#include <KoBase/PltxList.h>
#include <KoStream/QZFile.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

VXTerrainLayer::VXTerrainLayer() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    using S = VXTerrainLayer;
    using E = QZR::QZTerrainAccessor;
    // Caption and Description pass through the string converters given as the second template
    // argument, while IsVisible goes through unconverted.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Names and display.
            r.Get("Name", &S::GetName);
            r.Get("DataName", &S::GetDataName);
            r.GetSet("Caption",
                     &S::Read<&E::GetCaption, &UnicodeToStdString>,
                     &S::Write<&E::SetCaption, &StdStringToUnicode>);
            r.GetSet("Description",
                     &S::Read<&E::GetDescription, &UnicodeToStdString>,
                     &S::Write<&E::SetDescription, &StdStringToUnicode>);
            r.GetSet("IsVisible", &S::Read<&E::GetVisible>, &S::Write<&E::SetVisible>);
            r.Get("Bounds", &S::GetBounds);
            // Data.
            r.Method("UpdateCacheFile", &S::UpdateCacheFile);
            r.Method("GetDataStreamingProgress", &S::GetDataStreamingProgress);
        });
}

// The holder deletes an owned accessor.
VXTerrainLayer::~VXTerrainLayer() = default;

void VXTerrainLayer::SetQZTerrainAccessor(QZR::QZTerrainAccessor* accessor)
{
    // The holder's ownership flag is not touched here, so callers binding an accessor the engine
    // keeps turn ownership off first, as AddFromServer and AddSTK do.
    m_accessor.Reset(accessor);
}

std::string VXTerrainLayer::GetName() const
{
    const QZR::QZTerrainAccessor* accessor = m_accessor.Get();
    return accessor ? UnicodeToStdString(accessor->GetName()) : std::string();
}

boost::shared_ptr<VXRectangle2D> VXTerrainLayer::GetBounds()
{
    // The rectangle is made on the first read and then reused, so the page sees the same object on
    // every read; while unbound it keeps whatever values it last had.
    if (!m_bounds)
        m_bounds = boost::make_shared<VXRectangle2D>();
    if (const QZR::QZTerrainAccessor* accessor = m_accessor.Get())
        m_bounds->SetValue(accessor->GetBounds());
    return m_bounds;
}

float VXTerrainLayer::GetDataStreamingProgress() const
{
    const QZR::QZTerrainAccessor* accessor = m_accessor.Get();
    if (!accessor)
        return 0.0f;
    // Once loading has ended the progress reads 1, whatever figure the accessor itself reports.
    return LoadingEnds::HasEnded(*accessor) ? 1.0f : accessor->GetStreamingProgress();
}

int VXTerrainLayer::UpdateCacheFile()
{
    const QZR::QZTerrainAccessor* accessor = m_accessor.Get();
    if (!accessor)
        return 0;
    // Tile files are searched for in the folder of the data path, which is the folder holding the
    // cache configuration.
    const PLTX::PltxUnicodeString folder = QZR::QZFile::GetDir(accessor->GetDataPath());
    if (folder.IsEmpty())
        return 0;
    PLTX::PltxList<PLTX::PltxUnicodeString> paths;
    QZR::QZFile::FindFileExtPaths(folder, u".gc", paths, true);
    const PLTX::PltxUnicodeString key = accessor->GetAccessKey();
    // The sum is kept in 64 bits because many files' results are added before any clamping.
    int64_t total = 0;
    for (const PLTX::PltxUnicodeString& path : paths.List())
        total += VXSupportTools::CompactCacheFile(path, key);
    // A file that grew frees nothing; the page's number stays within an int.
    const float kib = std::ceil(static_cast<float>(std::max<int64_t>(total, 0)) / 1024.0f);
    // Example: a total of 1500 bytes gives 1500 / 1024 ≈ 1.46, rounded up to 2; a negative total
    // gives 0, and anything at or beyond the int limit returns that limit.
    return kib >= static_cast<float>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(kib);
}
