#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZGeometry;
}
class VXGeometry;

/// The object factory: makes the value, geometry and style objects of the page, and brings the
/// files that pages name by address into the download cache.
class VXObjectManager : public FB::JSAPIAuto
{
public:
    VXObjectManager();
    ~VXObjectManager() override;

    /// A new owning geometry wrapper of the class for the type code, over a new empty engine
    /// geometry; null for a code without a wrapper class.
    static boost::shared_ptr<VXGeometry> CreateGeometryByType(int type);

    /// A wrapper of the class for the geometry's type code that shows `geometry` without owning
    /// it (the wrapper's own new engine geometry is deleted); null for null or a code without a
    /// wrapper class. Something else keeps `geometry`.
    static boost::shared_ptr<VXGeometry> WrapGeometry(QZR::QZGeometry* geometry);

    /// The local path of the file that the web address names, fetched into the cache folder
    /// "./resource/downloads/" of the cache root on the first call and taken from there later;
    /// "" on any failure. Blocks the calling thread for the whole download.
    ///
    /// The file is named by the hash of the trimmed address and the address's extension, which
    /// must be 1 to 8 ASCII letters or digits of a supported image or model type or "fpf". A zip
    /// archive whose extension is spelt as in the model list goes into a folder of its own,
    /// is unpacked there, and gives its first file of a model type (model list order). A failed
    /// or short transfer leaves no file behind, and an archive that cannot be unpacked (one whose
    /// entries would leave its folder among them) is deleted.
    static PLTX::PltxUnicodeString DownloadToCache(const std::string& url);
};
