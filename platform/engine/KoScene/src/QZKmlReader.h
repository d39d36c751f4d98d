#pragma once

#include <KoBase/PltxPoint3D.h>
#include <KoBase/PltxUnicodeString.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QZR
{
class QZKmlContainer3D;

/// Reads the placemarks and folders of KML documents, plain or packed in a KMZ archive, into
/// the feature containers a layer shows.
class QZKmlReader
{
public:
    /// Whether the path names a KML document or a KMZ archive, by its extension in any case.
    static bool Reads(const PLTX::PltxUnicodeString& path);
    /// The features of the document or archive at the path, in document order, folders as
    /// containers of their own; a placemark's "id" that is a whole number of at most nine digits
    /// is its feature ID, the others count on from the largest before them. Null (logged) for a
    /// file that cannot be read, is no KML document, or an archive that does not unpack whole or
    /// holds no KML document at its root ("doc.kml", else the first ".kml" by name).
    static std::unique_ptr<QZKmlContainer3D> Read(const PLTX::PltxUnicodeString& path);
    /// The features of a KML document (not a KMZ archive) given as the bytes of its file, which
    /// it takes over, read as `Read` reads that file; `source` names them in the log record of a
    /// failure.
    static std::unique_ptr<QZKmlContainer3D> ReadBytes(std::string&& bytes,
                                                       const PLTX::PltxUnicodeString& source);
    /// The positions of a coordinates text (UTF-8) as KML writes them: "longitude,latitude" or
    /// "longitude,latitude,altitude" tuples separated by white space, appended to `points`.
    /// False, after the positions before it, at the first tuple that is not two or three finite
    /// numbers.
    static bool ReadCoordinates(std::string_view text, std::vector<PLTX::PltxPoint3D>& points);
};

} // namespace QZR
