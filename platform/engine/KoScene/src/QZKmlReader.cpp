#include "QZKmlReader.h"

#include <KoBase/PltxNumberText.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoScene/QZKmlContainer3D.h>
#include <KoScene/QZKmlFeature3D.h>
#include <KoScene/QZRenderFeature.h>
#include <KoToolkit/QZCompress.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using PLTX::PltxUnicodeString;

namespace QZR
{
namespace
{
bool HasExtension(const PltxUnicodeString& path, const char16_t* ext)
{
    const PltxUnicodeString wanted(ext);
    return path.GetLength() >= wanted.GetLength() &&
           path.Right(wanted.GetLength()).CompareNoCase(wanted) == 0;
}

/// A placemark's "id" as its feature ID: a whole number of at most nine digits, with an optional
/// sign, so that counting on from it stays within an int.
std::optional<int> ReadFeatureId(std::string_view text)
{
    const std::optional<long long> id = PLTX::ReadWholeInteger(text);
    if (!id || *id > 999999999 || *id < -999999999)
        return std::nullopt;
    return static_cast<int>(*id);
}

/// The document of an unpacked KMZ archive: "doc.kml" at its root, else the first ".kml" there
/// in name order (any case).
std::optional<std::filesystem::path> FindKmzDocument(const std::string& folder)
{
    std::vector<std::filesystem::path> documents;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    {
        PltxUnicodeString name;
        name.FromStd(it->path().filename().string());
        if (!it->is_regular_file(ec) || !HasExtension(name, u".kml"))
            continue;
        if (name.CompareNoCase(PltxUnicodeString(u"doc.kml")) == 0)
            return it->path();
        documents.push_back(it->path());
    }
    if (documents.empty())
        return std::nullopt;
    return *std::min_element(documents.begin(), documents.end());
}

bool IsTag(const PltxUnicodeString& tag, const char16_t* name)
{
    return tag.str() == name;
}

/// The white space that separates coordinate tuples: that of the C locale.
bool IsTupleSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// Calls `visit` with each position of a KML "coordinates" text (UTF-8):
/// "longitude,latitude[,altitude]" tuples separated by white space. False, after the positions
/// before it, at the first tuple that is not made of two or three finite numbers.
template <class Visit> bool ForEachCoordinate(std::string_view text, Visit visit)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto endsField = [&](const char* stop)
    { return stop == end || *stop == ',' || IsTupleSpace(*stop); };
    for (;;)
    {
        while (at != end && IsTupleSpace(*at))
            ++at;
        if (at == end)
            return true;
        // Fields between commas up to the white space that ends the tuple; a comma closing the
        // tuple opens no empty field.
        double values[3] = {0.0, 0.0, 0.0};
        int count = 0;
        for (;;)
        {
            // Plain decimals in one pass; any other form of number through the general reader.
            double value = 0.0;
            const char* stop = PLTX::ReadPlainDecimal(at, end, value);
            if (!stop || !endsField(stop))
            {
                stop = at;
                while (!endsField(stop))
                    ++stop;
                const std::optional<double> number =
                    PLTX::ReadWholeNumber(std::string_view(at, static_cast<size_t>(stop - at)));
                if (!number || !std::isfinite(*number))
                    return false;
                value = *number;
            }
            if (count == 3)
                return false;
            values[count++] = value;
            at = stop;
            if (at == end || *at != ',' || ++at == end || IsTupleSpace(*at))
                break;
        }
        if (count < 2)
            return false;
        visit(PLTX::PltxPoint3D(values[0], values[1], values[2]));
    }
}

/// A walk over a KML document: the markup, the next feature ID to give, and buffers that every
/// placemark reuses, so that reading one makes no temporary on the heap.
struct KmlWalk
{
    explicit KmlWalk(QZMarkup& walked) : markup(walked) {}

    QZMarkup& markup;
    int nextId = 1;
    std::string text;
    // The block descriptions are kept in, and how much of it is taken.
    std::shared_ptr<char[]> block;
    size_t blockUsed = 0;
    std::vector<PLTX::PltxPoint3D> points;

    /// The text of the child element in UTF-8, valid until the next text is read.
    std::string_view ChildText() { return markup.GetChildDataUtf8View(text); }

    /// A copy of the text in the block the document's descriptions are kept in, which `store`
    /// then holds: a new block when the text does not fit, one of its own for a long text.
    std::string_view Keep(std::string_view text, std::shared_ptr<const char[]>& store)
    {
        constexpr size_t kBlock = 64 * 1024;
        if (text.size() > kBlock / 4)
        {
            std::shared_ptr<char[]> own(new char[text.size()]);
            std::memcpy(own.get(), text.data(), text.size());
            store = own;
            return std::string_view(own.get(), text.size());
        }
        if (!block || kBlock - blockUsed < text.size())
        {
            block.reset(new char[kBlock]);
            blockUsed = 0;
        }
        char* const at = block.get() + blockUsed;
        std::memcpy(at, text.data(), text.size());
        blockUsed += text.size();
        store = block;
        return std::string_view(at, text.size());
    }

    /// The text of the child element as an engine string, made in one step.
    PltxUnicodeString ChildString()
    {
        PltxUnicodeString text;
        text.FromStd(ChildText());
        return text;
    }

    /// The text of the child element "coordinates" of the element at the main position, in
    /// UTF-8; empty without one.
    std::string_view CoordinatesText()
    {
        markup.ResetChildPos();
        return markup.FindChildElem(u"coordinates") ? ChildText() : std::string_view();
    }

    /// The coordinates of the child element "coordinates" of the element at the main position,
    /// in `points`; empty when a tuple is not made of two or three finite numbers.
    const std::vector<PLTX::PltxPoint3D>& ReadCoordinates()
    {
        points.clear();
        if (!ForEachCoordinate(CoordinatesText(),
                               [&](const PLTX::PltxPoint3D& point) { points.push_back(point); }))
            points.clear();
        return points;
    }

    /// The one position of the child element "coordinates" of the element at the main
    /// position; empty unless it holds exactly one well-made tuple.
    std::optional<PLTX::PltxPoint3D> ReadOnePosition()
    {
        std::optional<PLTX::PltxPoint3D> position;
        int count = 0;
        const bool read = ForEachCoordinate(CoordinatesText(),
                                            [&](const PLTX::PltxPoint3D& point)
                                            {
                                                if (count++ == 0)
                                                    position = point;
                                            });
        return read && count == 1 ? position : std::nullopt;
    }
};

/// A placemark's geometry as read; a null geometry made for none.
using KmlGeometry = QZKmlFeature3D::PlacemarkGeometry;

bool IsNone(const KmlGeometry& geometry)
{
    const auto* made = std::get_if<std::unique_ptr<QZGeometry>>(&geometry);
    return made && !*made;
}

/// The geometry of the KML geometry element at the child position, named `tag` (Point,
/// LineString, LinearRing, Polygon, or the first of these in a MultiGeometry); none for another
/// element or one without usable coordinates. The name stays in the tree while the walk moves
/// into the element.
KmlGeometry ReadKmlGeometry(KmlWalk& walk, std::string_view tag)
{
    QZMarkup& markup = walk.markup;
    KmlGeometry geometry;
    if ((tag != "Point" && tag != "LineString" && tag != "LinearRing" && tag != "Polygon" &&
         tag != "MultiGeometry") ||
        !markup.IntoElem())
        return geometry;
    if (tag == "Point")
    {
        if (const std::optional<PLTX::PltxPoint3D> position = walk.ReadOnePosition())
            geometry = *position;
    }
    else if (tag == "LineString" || tag == "LinearRing")
    {
        // A line of at least one position, made when first asked for.
        const std::vector<PLTX::PltxPoint3D>& points = walk.ReadCoordinates();
        if (!points.empty())
            geometry = points;
    }
    else if (tag == "Polygon")
    {
        // Outer ring first, then the inner rings, each a part of the region.
        auto region = std::make_unique<QZGeoRegion3D>();
        for (const char16_t* boundary : {u"outerBoundaryIs", u"innerBoundaryIs"})
        {
            markup.ResetChildPos();
            while (markup.FindChildElem(boundary) && markup.IntoElem())
            {
                if (markup.FindChildElem(u"LinearRing") && markup.IntoElem())
                {
                    const std::vector<PLTX::PltxPoint3D>& ring = walk.ReadCoordinates();
                    region->AddSub(ring.data(), static_cast<int>(ring.size()));
                    markup.OutOfElem();
                }
                markup.OutOfElem();
            }
        }
        if (region->GetSubCount() > 0)
            geometry = std::move(region);
    }
    else
    {
        while (IsNone(geometry) && markup.FindChildElem())
            geometry = ReadKmlGeometry(walk, markup.GetChildTagNameUtf8());
    }
    markup.OutOfElem();
    return geometry;
}

/// The camera of the KML "LookAt" or "Camera" element at the child position, in degrees.
QZCameraState ReadKmlView(QZMarkup& markup)
{
    const bool lookAt = markup.GetChildTagNameUtf8() == "LookAt";
    QZCameraState state;
    if (!markup.IntoElem())
        return state;
    while (markup.FindChildElem())
    {
        const std::string_view tag = markup.GetChildTagNameUtf8();
        const double value = markup.GetChildData().ToDouble();
        if (tag == "longitude")
            state.dLongitude = value;
        else if (tag == "latitude")
            state.dLatitude = value;
        else if (tag == (lookAt ? "range" : "altitude"))
            state.dAltitude = value;
        else if (lookAt && tag == "altitude")
            state.dSecondAltitude = value;
        else if (tag == "tilt")
            state.dTilt = value;
        else if (tag == "heading")
            state.dHeading = value;
        else if (tag == "altitudeMode")
        {
            const PltxUnicodeString mode = markup.GetChildData();
            state.nAltitudeMode = IsTag(mode, u"clampToGround") ? 0
                                  : IsTag(mode, u"absolute")    ? 2
                                                                : 1;
        }
    }
    markup.OutOfElem();
    return state;
}

/// Gives a folder the description text of the child element.
void ReadDescription(KmlWalk& walk, QZKmlContainer3D& folder)
{
    folder.SetDescription(walk.ChildString());
}

/// Gives a placemark the description text of the child element, kept as read.
void ReadDescription(KmlWalk& walk, QZKmlFeature3D& placemark)
{
    const std::string_view text = walk.ChildText();
    if (text.empty())
    {
        placemark.SetDescriptionUtf8(text);
        return;
    }
    std::shared_ptr<const char[]> store;
    const std::string_view kept = walk.Keep(text, store);
    placemark.SetDescriptionUtf8(std::move(store), kept);
}

/// Reads what a feature element at the main position says of itself (name, description,
/// visibility, view) into `object`, a folder or a placemark; `readOther` is called with the
/// name of every other child.
template <class Object, class ReadOther>
void ReadKmlCommon(KmlWalk& walk, Object& object, ReadOther readOther)
{
    QZMarkup& markup = walk.markup;
    while (markup.FindChildElem())
    {
        const std::string_view tag = markup.GetChildTagNameUtf8();
        if (tag == "name")
            object.SetName(walk.ChildString());
        else if (tag == "description")
            ReadDescription(walk, object);
        else if (tag == "visibility")
            object.SetVisible(markup.GetChildData().ToInt() != 0);
        else if (tag == "LookAt" || tag == "Camera")
        {
            const QZCameraState state = ReadKmlView(markup);
            object.SetCamera(&state);
        }
        else
            readOther(tag);
    }
}

/// Reads the KML placemark at the child position into `container`.
void ReadKmlPlacemark(KmlWalk& walk, QZKmlContainer3D& container)
{
    QZMarkup& markup = walk.markup;
    if (!markup.IntoElem())
        return;
    auto feature = std::make_unique<QZKmlFeature3D>();
    const int id = ReadFeatureId(markup.GetAttribUtf8View("id", walk.text)).value_or(walk.nextId);
    walk.nextId = std::max(walk.nextId, id) + 1;
    KmlGeometry geometry;
    ReadKmlCommon(walk,
                  *feature,
                  [&](std::string_view tag)
                  {
                      if (IsNone(geometry))
                          geometry = ReadKmlGeometry(walk, tag);
                  });
    markup.OutOfElem();
    if (auto* made = std::get_if<std::unique_ptr<QZGeometry>>(&geometry); made && *made)
        (*made)->SetID(id);
    feature->SetPlacemark(id, std::move(geometry));
    feature->SetContainer(&container);
    container.Add(feature.release());
}

/// Reads the placemarks and folders of the KML element at the main position into
/// `container`, in document order.
void ReadKmlFolder(KmlWalk& walk, QZKmlContainer3D& container)
{
    QZMarkup& markup = walk.markup;
    ReadKmlCommon(walk,
                  container,
                  [&](std::string_view tag)
                  {
                      if (tag == "Placemark")
                      {
                          ReadKmlPlacemark(walk, container);
                      }
                      else if (tag == "Folder" || tag == "Document")
                      {
                          if (!markup.IntoElem())
                              return;
                          auto folder = std::make_unique<QZKmlContainer3D>();
                          ReadKmlFolder(walk, *folder);
                          markup.OutOfElem();
                          container.Add(folder.release());
                      }
                  });
}

/// The features of the KML document `markup` read (`read` false when it could not); null when
/// it did not read or is no KML.
std::unique_ptr<QZKmlContainer3D> ReadKmlMarkup(QZMarkup& markup, bool read)
{
    if (!read || !markup.FindElem(u"kml"))
        return nullptr;
    auto features = std::make_unique<QZKmlContainer3D>();
    KmlWalk walk(markup);
    ReadKmlFolder(walk, *features);
    return features;
}

/// The features of the KML document in the file; null when it cannot be read or is no KML.
std::unique_ptr<QZKmlContainer3D> ReadKmlFile(const PltxUnicodeString& path)
{
    QZMarkup markup;
    return ReadKmlMarkup(markup, markup.Load(path));
}

/// Unpacks a KMZ archive into a folder of its own beside it, reads its KML document and removes
/// the folder.
std::unique_ptr<QZKmlContainer3D> ReadKmzFile(const PltxUnicodeString& path)
{
    namespace fs = std::filesystem;
    const std::string archive = path.ToStd();
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec))
    {
        QZ_LOG(400, PltxUnicodeString("no KMZ archive at ") + path);
        return nullptr;
    }
    // A folder of its own beside the archive, so its entries reach nothing else.
    std::string folder = archive + ".XXXXXX";
    if (!::mkdtemp(folder.data()))
    {
        QZ_LOG(400, PltxUnicodeString("no folder to unpack a KMZ archive in: ") + path);
        return nullptr;
    }
    const fs::path copy = fs::path(folder) / "archive.kmz";
    std::unique_ptr<QZKmlContainer3D> features;
    fs::create_hard_link(archive, copy, ec);
    if (ec)
        fs::copy_file(archive, copy, ec);
    PltxUnicodeString copyText;
    copyText.FromStd(copy.string());
    if (!ec && QZCompress::MiniUnZip(copyText, true))
    {
        const std::optional<fs::path> document = FindKmzDocument(folder);
        PltxUnicodeString documentText;
        if (document)
        {
            documentText.FromStd(document->string());
            features = ReadKmlFile(documentText);
        }
        if (!features)
            QZ_LOG(400, PltxUnicodeString("no readable KML document in ") + path);
    }
    fs::remove_all(folder, ec);
    return features;
}
} // namespace

bool QZKmlReader::Reads(const PltxUnicodeString& path)
{
    return HasExtension(path, u".kml") || HasExtension(path, u".kmz");
}

std::unique_ptr<QZKmlContainer3D> QZKmlReader::Read(const PltxUnicodeString& path)
{
    return HasExtension(path, u".kmz") ? ReadKmzFile(path) : ReadKmlFile(path);
}

std::unique_ptr<QZKmlContainer3D> QZKmlReader::ReadBytes(std::string&& bytes,
                                                         const PltxUnicodeString& source)
{
    QZMarkup markup;
    std::unique_ptr<QZKmlContainer3D> features;
    if (!markup.WalkBytes(
            std::move(bytes), source, [&] { features = ReadKmlMarkup(markup, true); }))
        return nullptr;
    return features;
}

bool QZKmlReader::ReadCoordinates(std::string_view text, std::vector<PLTX::PltxPoint3D>& points)
{
    return ForEachCoordinate(
        text, [&points](const PLTX::PltxPoint3D& point) { points.push_back(point); });
}

} // namespace QZR
