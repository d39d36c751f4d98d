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
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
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

/// A placemark's geometry as read; a null geometry made for none.
using KmlGeometry = QZKmlFeature3D::PlacemarkGeometry;

bool IsNone(const KmlGeometry& geometry)
{
    const auto* made = std::get_if<std::unique_ptr<QZGeometry>>(&geometry);
    return made && !*made;
}

/// The KML geometry elements a placemark takes its geometry from.
bool IsGeometryTag(std::string_view tag)
{
    return tag == "Point" || tag == "LineString" || tag == "LinearRing" || tag == "Polygon" ||
           tag == "MultiGeometry";
}

/// A geometry read from a "coordinates" text alone: a point or a line (LineString, LinearRing).
enum class Placed : unsigned char
{
    None,
    Point,
    Line
};

/// The positions of a KML "coordinates" text (UTF-8) in `points`, which are cleared first; none
/// when a tuple is not made of two or three finite numbers.
void ReadPositions(std::string_view text, std::vector<PLTX::PltxPoint3D>& points)
{
    points.clear();
    if (!ForEachCoordinate(text, [&](const PLTX::PltxPoint3D& point) { points.push_back(point); }))
        points.clear();
}

/// The geometry of a "coordinates" text in UTF-8: a point of exactly one well-made tuple, a
/// line of at least one position and every tuple well made; none otherwise. `points` is a
/// buffer the caller keeps from read to read.
KmlGeometry
ReadPlacedGeometry(Placed kind, std::string_view text, std::vector<PLTX::PltxPoint3D>& points)
{
    KmlGeometry geometry;
    if (kind == Placed::Point)
    {
        std::optional<PLTX::PltxPoint3D> position;
        int count = 0;
        const bool read = ForEachCoordinate(text,
                                            [&](const PLTX::PltxPoint3D& point)
                                            {
                                                if (count++ == 0)
                                                    position = point;
                                            });
        if (read && count == 1)
            geometry = *position;
    }
    else if (kind == Placed::Line)
    {
        // A line of at least one position, made when first asked for.
        ReadPositions(text, points);
        if (!points.empty())
            geometry = points;
    }
    return geometry;
}

/// What few placemarks hold beside their name, description and coordinates.
struct PlacemarkExtra
{
    std::optional<bool> visible;
    std::optional<QZCameraState> camera;
    // A geometry read in the walk: a polygon, or the first of a multi-geometry.
    KmlGeometry geometry;
};

/// One step of a KML document's read in document order, as the walk reads it: a folder to add
/// to its container, or a placemark whose feature is still to be made, with its texts as views
/// of the document (or of copies the walk keeps) and its point or line as the coordinates text.
struct PlacemarkRead
{
    QZKmlContainer3D* container = nullptr;
    // A folder, added to `container` in its turn; null for a placemark.
    std::unique_ptr<QZKmlContainer3D> folder;
    // The placemark's "id" attribute, which gives its feature ID.
    std::string_view idText;
    Placed placed = Placed::None;
    bool named = false;
    bool described = false;
    std::string_view name;
    std::string_view description;
    std::string_view coordinates;
    std::unique_ptr<PlacemarkExtra> extra;

    PlacemarkExtra& Extra()
    {
        if (!extra)
            extra = std::make_unique<PlacemarkExtra>();
        return *extra;
    }
    void SetVisible(bool visible) { Extra().visible = visible; }
    void SetCamera(const QZCameraState* state) { Extra().camera = *state; }
};

/// Reads a KML document in two parts at once: a walk through the document, on a thread of its
/// own, notes its folders and placemarks in document order, while the thread that asked for the
/// read makes the placemarks' features from what the walk noted, batch by batch, and adds them
/// and the folders to their containers in that order; the features thus come from the heap of
/// the thread that keeps them. Where no thread can be had, the walk makes each batch as it fills
/// it. What the walk notes (the texts it reads, the containers and folders) must stay valid
/// until `Run` returns.
class PlacemarkBuilder
{
public:
    PlacemarkBuilder() { m_filling.reserve(kBatch); }
    PlacemarkBuilder(const PlacemarkBuilder&) = delete;
    PlacemarkBuilder& operator=(const PlacemarkBuilder&) = delete;

    /// Runs `walk`, which notes steps with `Next`, and makes everything it noted; what either
    /// part threw is thrown here, once both have ended.
    template <class Walk> void Run(Walk walk)
    {
        try
        {
            m_walker = std::thread(
                [this, &walk]
                {
                    try
                    {
                        walk();
                        Hand();
                    }
                    catch (const Stopped&)
                    {
                    }
                    catch (...)
                    {
                        m_walkFailure = std::current_exception();
                    }
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_walked = true;
                    m_wake.notify_one();
                });
        }
        catch (const std::system_error&)
        {
            m_inline = true;
            walk();
            Build(m_filling);
            m_filling.clear();
            return;
        }
        MakeHanded();
        m_walker.join();
        if (m_walkFailure)
            std::rethrow_exception(m_walkFailure);
    }

    /// The next step for the walk to fill, valid until `Next` is called again.
    PlacemarkRead& Next()
    {
        if (m_filling.size() == kBatch)
            Hand();
        return m_filling.emplace_back();
    }

private:
    // Small enough to stay in the caches between the two threads, large enough that handing a
    // batch over costs nothing beside reading it.
    static constexpr size_t kBatch = 256;

    // Ends a walk whose steps are no longer made.
    struct Stopped
    {
    };

    /// Hands the filled batch over for making and takes an empty one.
    void Hand()
    {
        if (m_inline)
        {
            Build(m_filling);
            m_filling.clear();
            return;
        }
        std::vector<PlacemarkRead> next;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopped)
                throw Stopped();
            m_handed.push_back(std::move(m_filling));
            if (!m_spare.empty())
            {
                next = std::move(m_spare.back());
                m_spare.pop_back();
            }
            if (m_waiting)
                m_wake.notify_one();
        }
        m_filling = std::move(next);
        m_filling.clear();
        m_filling.reserve(kBatch);
    }

    /// Makes the batches handed over until the walk has ended. Should making fail, the walk is
    /// stopped and waited for before the steps it may still read go.
    void MakeHanded()
    {
        std::vector<PlacemarkRead> batch;
        try
        {
            for (;;)
            {
                {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    if (batch.capacity() > 0)
                        m_spare.push_back(std::move(batch));
                    m_waiting = true;
                    m_wake.wait(lock, [this] { return !m_handed.empty() || m_walked; });
                    m_waiting = false;
                    if (m_handed.empty())
                        return;
                    batch = std::move(m_handed.front());
                    m_handed.pop_front();
                }
                Build(batch);
                batch.clear();
            }
        }
        catch (...)
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_stopped = true;
            }
            m_walker.join();
            throw;
        }
    }

    void Build(std::vector<PlacemarkRead>& batch)
    {
        for (PlacemarkRead& read : batch)
            Build(read);
    }

    void Build(PlacemarkRead& read)
    {
        if (read.folder)
        {
            read.container->Add(read.folder.release());
            return;
        }
        // Counted on in document order from the ID before, unless the placemark gives its own.
        const int id = ReadFeatureId(read.idText).value_or(m_nextId);
        m_nextId = std::max(m_nextId, id) + 1;
        auto feature = std::make_unique<QZKmlFeature3D>();
        if (read.named)
        {
            PltxUnicodeString name;
            name.FromStd(read.name);
            feature->SetName(std::move(name));
        }
        if (read.described)
            Describe(*feature, read.description);
        KmlGeometry geometry;
        if (read.extra)
        {
            if (read.extra->visible)
                feature->SetVisible(*read.extra->visible);
            if (read.extra->camera)
                feature->SetCamera(&*read.extra->camera);
            geometry = std::move(read.extra->geometry);
        }
        if (read.placed != Placed::None)
            geometry = ReadPlacedGeometry(read.placed, read.coordinates, m_points);
        if (auto* made = std::get_if<std::unique_ptr<QZGeometry>>(&geometry); made && *made)
            (*made)->SetID(id);
        feature->SetPlacemark(id, std::move(geometry));
        feature->SetContainer(read.container);
        read.container->Add(feature.release());
    }

    /// Gives a placemark its description, kept as read in the block the document's
    /// descriptions are kept in: a new block when the text does not fit, one of its own for a
    /// long text.
    void Describe(QZKmlFeature3D& placemark, std::string_view text)
    {
        if (text.empty())
        {
            placemark.SetDescriptionUtf8(text);
            return;
        }
        constexpr size_t kBlock = 64 * 1024;
        if (text.size() > kBlock / 4)
        {
            std::shared_ptr<char[]> own(new char[text.size()]);
            std::memcpy(own.get(), text.data(), text.size());
            const std::string_view kept(own.get(), text.size());
            placemark.SetDescriptionUtf8(std::move(own), kept);
            return;
        }
        if (!m_block || kBlock - m_blockUsed < text.size())
        {
            m_block.reset(new char[kBlock]);
            m_blockUsed = 0;
        }
        char* const at = m_block.get() + m_blockUsed;
        std::memcpy(at, text.data(), text.size());
        m_blockUsed += text.size();
        placemark.SetDescriptionUtf8(m_block, std::string_view(at, text.size()));
    }

    // The walk's: the batch it fills, and whether it makes each batch itself.
    std::vector<PlacemarkRead> m_filling;
    bool m_inline = false;
    std::thread m_walker;
    std::exception_ptr m_walkFailure;
    // Shared under the lock.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::vector<PlacemarkRead>> m_handed;
    std::vector<std::vector<PlacemarkRead>> m_spare;
    bool m_waiting = false;
    bool m_walked = false;
    bool m_stopped = false;
    // The maker's: the next feature ID to give, the block descriptions are kept in, how much
    // of it is taken, and the positions of the line being read.
    int m_nextId = 1;
    std::shared_ptr<char[]> m_block;
    size_t m_blockUsed = 0;
    std::vector<PLTX::PltxPoint3D> m_points;
};

/// Any element, for a search of children.
constexpr const char16_t* kAnyElement = u"";

/// A walk over a KML document: the markup, a buffer that every text read reuses, and the
/// builder of its placemarks' features.
struct KmlWalk
{
    explicit KmlWalk(QZMarkup& walked) : markup(walked) {}

    QZMarkup& markup;
    std::string text;
    std::vector<PLTX::PltxPoint3D> points;
    // Copies of texts the builder reads that the markup gave in `text`; kept until the
    // builder is done, so declared before it.
    std::vector<std::unique_ptr<char[]>> kept;
    PlacemarkBuilder builder;

    /// The text of the child element in UTF-8, valid until the next text is read.
    std::string_view ChildText() { return markup.GetChildDataUtf8View(text); }

    /// The text of the child element in UTF-8, valid until the walk ends: a view of the
    /// document, or a copy when the markup made the text.
    std::string_view KeptChildText() { return Kept(ChildText()); }

    /// `read`, a text the markup gave, valid until the walk ends: a view of the document as it
    /// stands, or a copy of a text made in `text`.
    std::string_view Kept(std::string_view read)
    {
        if (read.empty() || read.data() != text.data())
            return read;
        kept.emplace_back(new char[read.size()]);
        std::memcpy(kept.back().get(), read.data(), read.size());
        return std::string_view(kept.back().get(), read.size());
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
        ReadPositions(CoordinatesText(), points);
        return points;
    }
};

/// The point or line a KML geometry element named `tag` gives from its coordinates alone.
Placed PlacedOf(std::string_view tag)
{
    return tag == "Point"                               ? Placed::Point
           : tag == "LineString" || tag == "LinearRing" ? Placed::Line
                                                        : Placed::None;
}

/// The geometry of the KML geometry element at the child position, named `tag` (Point,
/// LineString, LinearRing, Polygon, or the first of these in a MultiGeometry); none for another
/// element or one without usable coordinates. The name stays in the tree while the walk moves
/// into the element.
KmlGeometry ReadKmlGeometry(KmlWalk& walk, std::string_view tag)
{
    QZMarkup& markup = walk.markup;
    KmlGeometry geometry;
    if (!IsGeometryTag(tag) || !markup.IntoElem())
        return geometry;
    if (const Placed placed = PlacedOf(tag); placed != Placed::None)
    {
        geometry = ReadPlacedGeometry(placed, walk.CoordinatesText(), walk.points);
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
        while (IsNone(geometry) && markup.FindChildElem(kAnyElement))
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
    while (markup.FindChildElem(kAnyElement))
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

/// Gives a folder the name text of the child element.
void ReadName(KmlWalk& walk, QZKmlContainer3D& folder)
{
    folder.SetName(walk.ChildString());
}

/// Notes the name text of the child element for a placemark's feature.
void ReadName(KmlWalk& walk, PlacemarkRead& placemark)
{
    placemark.name = walk.KeptChildText();
    placemark.named = true;
}

/// Gives a folder the description text of the child element.
void ReadDescription(KmlWalk& walk, QZKmlContainer3D& folder)
{
    folder.SetDescription(walk.ChildString());
}

/// Notes the description text of the child element for a placemark's feature, which keeps it
/// as read.
void ReadDescription(KmlWalk& walk, PlacemarkRead& placemark)
{
    placemark.description = walk.KeptChildText();
    placemark.described = true;
}

/// Reads what a feature element at the main position says of itself (name, description,
/// visibility, view) into `object`, a folder or a placemark; `readOther` is called with the
/// name of every other child.
template <class Object, class ReadOther>
void ReadKmlCommon(KmlWalk& walk, Object& object, ReadOther readOther)
{
    QZMarkup& markup = walk.markup;
    while (markup.FindChildElem(kAnyElement))
    {
        const std::string_view tag = markup.GetChildTagNameUtf8();
        if (tag == "name")
            ReadName(walk, object);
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

/// Reads the KML placemark at the child position for a feature of `container`. A point or line
/// is noted as its coordinates text, which the builder reads; should another geometry element
/// follow, the text is read here first, as whether that element is read depends on it.
void ReadKmlPlacemark(KmlWalk& walk, QZKmlContainer3D& container)
{
    QZMarkup& markup = walk.markup;
    if (!markup.IntoElem())
        return;
    PlacemarkRead& placemark = walk.builder.Next();
    placemark.container = &container;
    placemark.idText = walk.Kept(markup.GetAttribUtf8View("id", walk.text));
    ReadKmlCommon(walk,
                  placemark,
                  [&](std::string_view tag)
                  {
                      if (!IsGeometryTag(tag))
                          return;
                      if (placemark.placed != Placed::None)
                      {
                          placemark.Extra().geometry = ReadPlacedGeometry(
                              placemark.placed, placemark.coordinates, walk.points);
                          placemark.placed = Placed::None;
                      }
                      if (placemark.extra && !IsNone(placemark.extra->geometry))
                          return;
                      const Placed placed = PlacedOf(tag);
                      if (placed == Placed::None)
                      {
                          placemark.Extra().geometry = ReadKmlGeometry(walk, tag);
                      }
                      else if (markup.IntoElem())
                      {
                          markup.ResetChildPos();
                          placemark.coordinates = markup.FindChildElem(u"coordinates")
                                                      ? walk.KeptChildText()
                                                      : std::string_view();
                          placemark.placed = placed;
                          markup.OutOfElem();
                      }
                  });
    markup.OutOfElem();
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
                          // Added in its turn: what it holds goes into it, nothing into
                          // `container` meanwhile.
                          PlacemarkRead& added = walk.builder.Next();
                          added.container = &container;
                          added.folder = std::make_unique<QZKmlContainer3D>();
                          QZKmlContainer3D& folder = *added.folder;
                          ReadKmlFolder(walk, folder);
                          markup.OutOfElem();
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
    walk.builder.Run([&] { ReadKmlFolder(walk, *features); });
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
