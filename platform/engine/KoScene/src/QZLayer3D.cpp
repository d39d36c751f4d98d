#include <KoBase/QZCallJournal.h>
#include <KoBase3D/QZVector3d.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoScene/QZKmlContainer3D.h>
#include <KoScene/QZKmlFeature3D.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZRenderFeature.h>
#include <KoScene/QZSelection3D.h>
#include <KoScene/QZTheme3D.h>
#include <KoToolkit/QZCompress.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using PLTX::PltxUnicodeString;
using PLTX::PltxVariant;

namespace QZR
{
/// What a layer learns from the file it was opened on.
struct QZLayer3D::Config
{
    bool opened = false;
    PltxUnicodeString dataPath;
    int dataType = 0;
    PLTX::PltxRect2D bounds;
    std::vector<QZLayerField> fields;
    std::map<int, std::vector<PltxVariant>> objects;
    PLTX::PltxArray<PltxUnicodeString> subLayers;
    std::unique_ptr<QZKmlContainer3D> kml;
};

namespace
{
const PltxUnicodeString kLayerRoot(u"Layer3D");
/// Root of a layer entry of a scene document.
const PltxUnicodeString kSceneEntryRoot(u"ovl:Layer");

bool HasExtension(const PltxUnicodeString& path, const char16_t* ext)
{
    const PltxUnicodeString wanted(ext);
    return path.GetLength() >= wanted.GetLength() &&
           path.Right(wanted.GetLength()).CompareNoCase(wanted) == 0;
}

/// True when the text is a whole decimal integer (an optional sign, then digits).
bool IsIntegerText(const PltxUnicodeString& text)
{
    const int start = text.GetLength() > 0 && (text.GetAt(0) == u'-' || text.GetAt(0) == u'+');
    if (text.GetLength() <= start || text.GetLength() > start + 9)
        return false;
    for (int i = start; i < text.GetLength(); ++i)
    {
        if (text.GetAt(i) < u'0' || text.GetAt(i) > u'9')
            return false;
    }
    return true;
}

/// The number the whole text spells (as std::stod reads it, so NaN and infinities too); none
/// when any of it is left over or the number is out of range.
std::optional<double> ReadNumber(const std::string& plain)
{
    if (plain.empty())
        return std::nullopt;
    char* used = nullptr;
    errno = 0;
    const double value = std::strtod(plain.c_str(), &used);
    if (errno == ERANGE || used != plain.c_str() + plain.size())
        return std::nullopt;
    return value;
}

/// An attribute value of the configuration as the engine keeps it: a byte for a boolean field,
/// else an integer, a double or a text by what the text holds.
PltxVariant ParseValue(PltxUnicodeString text, int fieldType)
{
    text.Trim();
    if (fieldType == 1)
        return PltxVariant(PltxVariant::Byte, static_cast<int64_t>(text.ToInt() != 0));
    if (IsIntegerText(text))
        return PltxVariant(PltxVariant::Int, static_cast<int64_t>(text.ToInt()));
    if (const std::optional<double> number = ReadNumber(text.ToStd()))
        return PltxVariant(PltxVariant::Double, *number);
    return PltxVariant(text);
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
bool IsTupleSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

/// The number a field of a coordinate tuple spells, read as `ReadNumber` reads it; none for a
/// field with other than plain characters.
std::optional<double> ReadField(const char16_t* begin, const char16_t* end, std::string& field)
{
    field.clear();
    for (const char16_t* c = begin; c != end; ++c)
    {
        if (*c == 0 || *c > 0x7F)
            return std::nullopt;
        field.push_back(static_cast<char>(*c));
    }
    return ReadNumber(field);
}

/// The positions of a KML "coordinates" text: "longitude,latitude[,altitude]" tuples separated
/// by white space; empty when a tuple is not made of two or three finite numbers.
std::vector<PLTX::PltxPoint3D> ParseCoordinates(const PltxUnicodeString& text)
{
    std::vector<PLTX::PltxPoint3D> points;
    std::string field;
    const char16_t* at = text.c_str();
    const char16_t* const end = at + text.GetLength();
    for (;;)
    {
        while (at != end && IsTupleSpace(*at))
            ++at;
        if (at == end)
            break;
        const char16_t* tupleEnd = at;
        while (tupleEnd != end && !IsTupleSpace(*tupleEnd))
            ++tupleEnd;
        // Fields between commas; a comma closing the tuple opens no empty field.
        double values[3] = {0.0, 0.0, 0.0};
        int count = 0;
        while (at != tupleEnd)
        {
            const char16_t* comma = std::find(at, tupleEnd, u',');
            const std::optional<double> number = ReadField(at, comma, field);
            if (count == 3 || !number || !std::isfinite(*number))
                return {};
            values[count++] = *number;
            at = comma == tupleEnd ? tupleEnd : comma + 1;
        }
        if (count < 2)
            return {};
        points.emplace_back(values[0], values[1], values[2]);
    }
    return points;
}

/// The coordinates of the child element "coordinates" of the element at the main position.
std::vector<PLTX::PltxPoint3D> ReadCoordinates(QZMarkup& markup)
{
    markup.ResetChildPos();
    if (!markup.FindChildElem(u"coordinates"))
        return {};
    return ParseCoordinates(markup.GetChildData());
}

/// The geometry of the KML geometry element at the child position (Point, LineString,
/// LinearRing, Polygon, or the first of these in a MultiGeometry); null for another element or
/// one without usable coordinates.
std::unique_ptr<QZGeometry> ReadKmlGeometry(QZMarkup& markup)
{
    const PltxUnicodeString tag = markup.GetChildTagName();
    std::unique_ptr<QZGeometry> geometry;
    if (!IsTag(tag, u"Point") && !IsTag(tag, u"LineString") && !IsTag(tag, u"LinearRing") &&
        !IsTag(tag, u"Polygon") && !IsTag(tag, u"MultiGeometry"))
        return nullptr;
    markup.IntoElem();
    if (IsTag(tag, u"Point"))
    {
        const std::vector<PLTX::PltxPoint3D> points = ReadCoordinates(markup);
        if (points.size() == 1)
        {
            auto point = std::make_unique<QZGeoPoint3D>();
            point->SetPosition(points.front());
            geometry = std::move(point);
        }
    }
    else if (IsTag(tag, u"LineString") || IsTag(tag, u"LinearRing"))
    {
        const std::vector<PLTX::PltxPoint3D> points = ReadCoordinates(markup);
        auto line = std::make_unique<QZGeoLine3D>();
        if (line->AddSub(points.data(), static_cast<int>(points.size())))
            geometry = std::move(line);
    }
    else if (IsTag(tag, u"Polygon"))
    {
        // Outer ring first, then the inner rings, each a part of the region.
        auto region = std::make_unique<QZGeoRegion3D>();
        for (const char16_t* boundary : {u"outerBoundaryIs", u"innerBoundaryIs"})
        {
            markup.ResetChildPos();
            while (markup.FindChildElem(boundary))
            {
                markup.IntoElem();
                if (markup.FindChildElem(u"LinearRing"))
                {
                    markup.IntoElem();
                    const std::vector<PLTX::PltxPoint3D> ring = ReadCoordinates(markup);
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
        while (!geometry && markup.FindChildElem())
            geometry = ReadKmlGeometry(markup);
    }
    markup.OutOfElem();
    return geometry;
}

/// The camera of the KML "LookAt" or "Camera" element at the child position, in degrees.
QZCameraState ReadKmlView(QZMarkup& markup)
{
    const bool lookAt = IsTag(markup.GetChildTagName(), u"LookAt");
    QZCameraState state;
    markup.IntoElem();
    while (markup.FindChildElem())
    {
        const PltxUnicodeString tag = markup.GetChildTagName();
        const double value = markup.GetChildData().ToDouble();
        if (IsTag(tag, u"longitude"))
            state.dLongitude = value;
        else if (IsTag(tag, u"latitude"))
            state.dLatitude = value;
        else if (IsTag(tag, lookAt ? u"range" : u"altitude"))
            state.dAltitude = value;
        else if (lookAt && IsTag(tag, u"altitude"))
            state.dSecondAltitude = value;
        else if (IsTag(tag, u"tilt"))
            state.dTilt = value;
        else if (IsTag(tag, u"heading"))
            state.dHeading = value;
        else if (IsTag(tag, u"altitudeMode"))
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

/// Reads what a feature element at the main position says of itself (name, description,
/// visibility, view) into `object`; `readOther` is called for every other child.
template <class ReadOther>
void ReadKmlCommon(QZMarkup& markup, QZRenderObject3D& object, ReadOther readOther)
{
    while (markup.FindChildElem())
    {
        const PltxUnicodeString tag = markup.GetChildTagName();
        if (IsTag(tag, u"name"))
            object.SetName(markup.GetChildData());
        else if (IsTag(tag, u"description"))
            object.SetDescription(markup.GetChildData());
        else if (IsTag(tag, u"visibility"))
            object.SetVisible(markup.GetChildData().ToInt() != 0);
        else if (IsTag(tag, u"LookAt") || IsTag(tag, u"Camera"))
        {
            const QZCameraState state = ReadKmlView(markup);
            object.SetCamera(&state);
        }
        else
            readOther();
    }
}

/// Reads the placemarks and folders of the KML element at the main position into
/// `container`, in document order.
void ReadKmlFolder(QZMarkup& markup, QZKmlContainer3D& container, int& nextId)
{
    ReadKmlCommon(markup,
                  container,
                  [&]
                  {
                      const PltxUnicodeString tag = markup.GetChildTagName();
                      if (IsTag(tag, u"Placemark"))
                      {
                          auto feature = std::make_unique<QZKmlFeature3D>();
                          const PltxUnicodeString id = markup.GetChildAttrib(u"id");
                          QZRenderFeature* renderFeature = feature->MakeRenderFeature();
                          renderFeature->SetID(IsIntegerText(id) ? id.ToInt() : nextId);
                          nextId = std::max(nextId, renderFeature->GetID()) + 1;
                          markup.IntoElem();
                          ReadKmlCommon(markup,
                                        *feature,
                                        [&]
                                        {
                                            if (renderFeature->GetGeometry())
                                                return;
                                            if (std::unique_ptr<QZGeometry> geometry =
                                                    ReadKmlGeometry(markup))
                                            {
                                                geometry->SetID(renderFeature->GetID());
                                                renderFeature->TakeGeometry(geometry.release());
                                            }
                                        });
                          markup.OutOfElem();
                          renderFeature->SetUpdateState(false);
                          feature->SetContainer(&container);
                          container.Add(feature.release());
                      }
                      else if (IsTag(tag, u"Folder") || IsTag(tag, u"Document"))
                      {
                          auto folder = std::make_unique<QZKmlContainer3D>();
                          markup.IntoElem();
                          ReadKmlFolder(markup, *folder, nextId);
                          markup.OutOfElem();
                          container.Add(folder.release());
                      }
                  });
}

QZKmlFeature3D* FindKmlFeature(const QZKmlContainer3D& container, int id)
{
    for (int i = 0; i < container.GetSize(); ++i)
    {
        QZRenderObject* item = container.GetAt(i);
        if (auto* feature = dynamic_cast<QZKmlFeature3D*>(item); feature && feature->GetID() == id)
            return feature;
        if (auto* folder = dynamic_cast<QZKmlContainer3D*>(item))
        {
            if (QZKmlFeature3D* found = FindKmlFeature(*folder, id))
                return found;
        }
    }
    return nullptr;
}

/// The text of the first child `name` of the main element; false, with `text` untouched, when
/// there is none.
bool ReadChildText(QZMarkup& markup, const char16_t* name, PltxUnicodeString& text)
{
    markup.ResetChildPos();
    if (!markup.FindChildElem(name))
        return false;
    text = markup.GetChildData();
    return true;
}

PltxUnicodeString Number(double value)
{
    return PltxUnicodeString::From(value);
}
} // namespace

QZLayer3D::QZLayer3D(int type)
    : m_type(type), m_config(std::make_unique<Config>()),
      m_selection(std::make_unique<QZSelection3D>(this))
{
}

QZLayer3D::~QZLayer3D() = default;

int QZLayer3D::GetType() const
{
    return m_type;
}

int QZLayer3D::GetDataType() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_config->dataType;
}

PLTX::PltxRect2D QZLayer3D::GetBounds() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_config->bounds;
}

PltxUnicodeString QZLayer3D::GetDataPath() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_config->dataPath;
}

bool QZLayer3D::Open(const PltxUnicodeString& path, const PltxUnicodeString& key)
{
    QZCallJournal::Record("QZLayer3D::Open(" + path.ToStd() + ")");
    auto config = std::make_unique<Config>();
    config->dataPath = path;
    QZMarkup markup;
    bool read = false;
    if (HasExtension(path, u".kml"))
    {
        read = ReadKml(path, *config);
    }
    else if (HasExtension(path, u".kmz"))
    {
        read = ReadKmz(path, *config);
    }
    else
    {
        read = markup.Load(path) && markup.FindElem() && ReadConfigueFile(markup, *config);
    }
    if (!read)
    {
        // Nothing more will come for this data: the streaming ends, so that a page waiting for
        // its layers to load is not kept waiting.
        QZ_LOG(400,
               PltxUnicodeString("the layer's data could not be read, its streaming ends: ") +
                   path);
        m_unreadable = true;
        return false;
    }
    config->opened = true;
    std::lock_guard<std::mutex> lock(m_configMutex);
    m_config = std::move(config);
    m_features.clear();
    m_accessKey = key;
    markup.ResetPos();
    if (markup.FindElem())
        ReadConfigue(markup);
    return true;
}

bool QZLayer3D::ReadKml(const PltxUnicodeString& path, Config& config)
{
    QZMarkup markup;
    if (!markup.Load(path) || !markup.FindElem(u"kml"))
        return false;
    config.kml = std::make_unique<QZKmlContainer3D>();
    int nextId = 1;
    ReadKmlFolder(markup, *config.kml, nextId);
    return true;
}

bool QZLayer3D::ReadKmz(const PltxUnicodeString& path, Config& config)
{
    namespace fs = std::filesystem;
    const std::string archive = path.ToStd();
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec))
    {
        QZ_LOG(400, PltxUnicodeString("no KMZ archive at ") + path);
        return false;
    }
    // A folder of its own beside the archive, so its entries reach nothing else.
    std::string folder = archive + ".XXXXXX";
    if (!::mkdtemp(folder.data()))
    {
        QZ_LOG(400, PltxUnicodeString("no folder to unpack a KMZ archive in: ") + path);
        return false;
    }
    const fs::path copy = fs::path(folder) / "archive.kmz";
    bool read = false;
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
            documentText.FromStd(document->string());
        read = document && ReadKml(documentText, config);
        if (!read)
            QZ_LOG(400, PltxUnicodeString("no readable KML document in ") + path);
    }
    fs::remove_all(folder, ec);
    return read;
}

bool QZLayer3D::ReadConfigueFile(QZMarkup& markup, Config& config)
{
    if (markup.FindChildElem(u"ovl:DataType"))
        config.dataType = markup.GetChildData().ToInt();
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:Bounds") && markup.IntoElem())
    {
        const std::pair<const char16_t*, double*> edges[] = {
            {u"ovl:Left", &config.bounds.left},
            {u"ovl:Top", &config.bounds.top},
            {u"ovl:Right", &config.bounds.right},
            {u"ovl:Bottom", &config.bounds.bottom}};
        for (const auto& [name, edge] : edges)
        {
            markup.ResetChildPos();
            if (markup.FindChildElem(name))
                *edge = markup.GetChildData().ToDouble();
        }
        markup.OutOfElem();
    }
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:Fields") && markup.IntoElem())
    {
        while (markup.FindChildElem(u"ovl:Field"))
            config.fields.push_back(
                {markup.GetChildAttrib(u"name"), markup.GetChildAttrib(u"type").ToInt()});
        markup.OutOfElem();
    }
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:Objects") && markup.IntoElem())
    {
        while (markup.FindChildElem(u"ovl:Object"))
        {
            const int id = markup.GetChildAttrib(u"id").ToInt();
            std::vector<PltxVariant> values;
            markup.IntoElem();
            while (markup.FindChildElem(u"ovl:Value"))
            {
                const size_t index = values.size();
                const int type = index < config.fields.size() ? config.fields[index].type : 0;
                values.push_back(ParseValue(markup.GetChildData(), type));
            }
            markup.OutOfElem();
            config.objects[id] = std::move(values);
        }
        markup.OutOfElem();
    }
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:SubLayers") && markup.IntoElem())
    {
        while (markup.FindChildElem(u"ovl:SubLayer"))
            config.subLayers.Add(markup.GetChildData());
        markup.OutOfElem();
    }
    return true;
}

void QZLayer3D::ReadConfigue(QZMarkup&) {}

bool QZLayer3D::IsOpened() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_config->opened;
}

PltxUnicodeString QZLayer3D::GetAccessKey() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_accessKey;
}

namespace
{
std::atomic<bool> g_layerAccessKeyRefused{false};
} // namespace

bool QZLayer3D::SetAccessKey(const PltxUnicodeString& key)
{
    if (key.IsEmpty() || g_layerAccessKeyRefused.load())
        return false;
    std::lock_guard<std::mutex> lock(m_configMutex);
    m_accessKey = key;
    return true;
}

void QZLayer3D::SetAccessKeyRefused(bool refused)
{
    g_layerAccessKeyRefused.store(refused);
}

PltxUnicodeString QZLayer3D::GetServerURL() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_serverURL;
}

void QZLayer3D::SetServerURL(const PltxUnicodeString& url)
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    m_serverURL = url;
}

PltxUnicodeString QZLayer3D::GetName() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_name;
}

bool QZLayer3D::HasName(const PltxUnicodeString& name) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_name == name;
}

void QZLayer3D::SetName(const PltxUnicodeString& name)
{
    // The collection's name index changes with the name: its lock comes first.
    SyncLayer3Ds sync(m_layer3Ds);
    PltxUnicodeString oldName;
    {
        std::lock_guard<std::mutex> lock(m_configMutex);
        oldName = m_name;
        m_name = name;
    }
    if (m_layer3Ds)
        m_layer3Ds->Renamed(this, oldName);
}

void QZLayer3D::SetVisible(bool visible)
{
    m_visible = visible ? 1 : 0;
}

void QZLayer3D::SetSelectable(bool selectable)
{
    m_selectable = selectable ? 1 : 0;
}

void QZLayer3D::SetEditable(bool editable)
{
    m_editable = editable ? 1 : 0;
}

unsigned char QZLayer3D::GetVisibleInViewport(int16_t viewport) const
{
    if (viewport < 0 || viewport > 15)
        return 0;
    return (m_viewports >> viewport) & 1;
}

void QZLayer3D::SetVisibleInViewprt(int16_t viewport, unsigned char visible)
{
    if (viewport < 0 || viewport > 15)
        return;
    const uint16_t bit = static_cast<uint16_t>(1u << viewport);
    m_viewports = visible ? (m_viewports | bit) : (m_viewports & ~bit);
}

void QZLayer3D::SetStyle3D(const QZStyle& style)
{
    m_style3D = style;
}

void QZLayer3D::SetSelectStyle(const QZStyle& style)
{
    m_selectStyle = style;
}

void QZLayer3D::UpdateSelection()
{
    QZCallJournal::Record("QZLayer3D::UpdateSelection");
}

void QZLayer3D::ReleaseSelection()
{
    QZCallJournal::Record("QZLayer3D::ReleaseSelection");
}

void QZLayer3D::SetObjectsVisible(const std::set<int>& ids, unsigned char visible)
{
    std::string entry = "QZLayer3D::SetObjectsVisible(";
    for (const int id : ids)
    {
        entry += std::to_string(id) + ",";
        if (visible)
            m_hiddenObjects.erase(id);
        else
            m_hiddenObjects.insert(id);
    }
    QZCallJournal::Record(entry + std::to_string(visible) + ")");
}

bool QZLayer3D::GetObjectVisible(int id) const
{
    return m_hiddenObjects.count(id) == 0;
}

bool QZLayer3D::GetFieldInfos(std::vector<QZLayerField>& fields) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    fields = m_config->fields;
    return !fields.empty();
}

const std::vector<PltxVariant>* QZLayer3D::LastSelectedValues() const
{
    if (m_selection->IsEmpty())
        return nullptr;
    const auto it =
        m_config->objects.find(static_cast<int>(m_selection->GetAt(m_selection->GetSize() - 1)));
    return it == m_config->objects.end() ? nullptr : &it->second;
}

bool QZLayer3D::GetLastSelectedValues(std::vector<PltxVariant>& values) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    const std::vector<PltxVariant>* selected = LastSelectedValues();
    if (!selected)
        return false;
    values = *selected;
    return true;
}

bool QZLayer3D::GetFieldValue(const PltxUnicodeString& name, PltxVariant& value) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    value = PltxVariant();
    for (size_t i = 0; i < m_config->fields.size(); ++i)
    {
        if (m_config->fields[i].name == name)
        {
            const std::vector<PltxVariant>* values = LastSelectedValues();
            if (!values || i >= values->size())
                return false;
            value = (*values)[i];
            return true;
        }
    }
    return false;
}

bool QZLayer3D::GetFieldValue(int index, PltxVariant& value) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    value = PltxVariant();
    const std::vector<PltxVariant>* values = LastSelectedValues();
    if (!values || index < 0 || static_cast<size_t>(index) >= values->size())
        return false;
    value = (*values)[static_cast<size_t>(index)];
    return true;
}

QZRenderObject3D* QZLayer3D::GetFeatureByID(int id)
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    if (m_config->kml)
        return FindKmlFeature(*m_config->kml, id);
    if (!m_config->objects.count(id))
        return nullptr;
    std::unique_ptr<QZRenderFeature>& feature = m_features[id];
    if (!feature)
    {
        feature = std::make_unique<QZRenderFeature>();
        feature->SetID(id);
    }
    return feature.get();
}

QZKmlContainer3D* QZLayer3D::GetFeatureContainer()
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_config->kml.get();
}

void QZLayer3D::GetSubLayerNames(PLTX::PltxArray<PltxUnicodeString>& names) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    for (const PltxUnicodeString& name : m_config->subLayers)
        names.Add(name);
}

void QZLayer3D::GetVisibleSubLayerNames(PLTX::PltxArray<PltxUnicodeString>& names) const
{
    if (!m_visibleSubLayersSet)
    {
        GetSubLayerNames(names);
        return;
    }
    for (const PltxUnicodeString& name : m_visibleSubLayers)
        names.Add(name);
}

void QZLayer3D::SetVisibleSubLayers(const PLTX::PltxArray<PltxUnicodeString>& names)
{
    QZCallJournal::Record("QZLayer3D::SetVisibleSubLayers(" + std::to_string(names.GetSize()) +
                          ")");
    m_visibleSubLayers = names;
    m_visibleSubLayersSet = true;
}

void QZLayer3D::SetSubLayerNames(const PLTX::PltxArray<PltxUnicodeString>& names)
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    m_config->subLayers = names;
}

void QZLayer3D::SetLoadTextureLOD(unsigned char first, unsigned char second, unsigned char third)
{
    QZCallJournal::Record("QZLayer3D::SetLoadTextureLOD(" + std::to_string(first) + "," +
                          std::to_string(second) + "," + std::to_string(third) + ")");
}

void QZLayer3D::SetRenderWithoutTexture(unsigned char without)
{
    QZCallJournal::Record("QZLayer3D::SetRenderWithoutTexture(" + std::to_string(without) + ")");
}

float QZLayer3D::GetStreamingProgress() const
{
    return m_unreadable || IsOpened() ? 1.0f : 0.0f;
}

void QZLayer3D::SetCustomClipPlane(const QZVector3d& first,
                                   const QZVector3d& second,
                                   const QZVector3d& third)
{
    std::string entry = "QZLayer3D::SetCustomClipPlane(";
    for (const QZVector3d* point : {&first, &second, &third})
        entry += Number(point->x).ToStd() + " " + Number(point->y).ToStd() + " " +
                 Number(point->z).ToStd() + (point == &third ? ")" : ",");
    QZCallJournal::Record(entry);
}

void QZLayer3D::ClearCustomClipPlanes()
{
    QZCallJournal::Record("QZLayer3D::ClearCustomClipPlanes");
}

void QZLayer3D::ClipByBox(const QZGeometry* box, int mode)
{
    QZCallJournal::Record(std::string("QZLayer3D::ClipByBox(") + (box ? "box" : "null") + "," +
                          std::to_string(mode) + ")");
}

void QZLayer3D::Update(QZRenderParam* param)
{
    QZCallJournal::Record(std::string("QZLayer3D::Update(") + (param ? "param" : "null") + ")");
}

void QZLayer3D::Refresh(bool all)
{
    QZCallJournal::Record(std::string("QZLayer3D::Refresh(") + (all ? "true" : "false") + ")");
}

bool QZLayer3D::ToXML(PltxUnicodeString& xml, int, const PltxUnicodeString&) const
{
    QZMarkup markup;
    markup.AddElem(kLayerRoot);
    markup.AddChildElem(u"Name", GetName());
    markup.AddChildElem(u"Caption", m_caption);
    markup.AddChildElem(u"Description", m_description);
    markup.AddChildElem(u"Visible", PltxUnicodeString::From(static_cast<long long>(m_visible)));
    markup.AddChildElem(u"Selectable",
                        PltxUnicodeString::From(static_cast<long long>(m_selectable)));
    markup.AddChildElem(u"Editable", PltxUnicodeString::From(static_cast<long long>(m_editable)));
    markup.AddChildElem(u"AltitudeMax", Number(m_altitudeMax));
    markup.AddChildElem(u"AltitudeMin", Number(m_altitudeMin));
    markup.AddChildElem(u"DistanceMax", Number(m_distanceMax));
    markup.AddChildElem(u"DistanceMin", Number(m_distanceMin));
    markup.AddChildElem(u"Opacity", Number(m_opacity));
    xml = markup.GetDoc();
    return true;
}

bool QZLayer3D::ReadSceneEntry(QZMarkup& markup)
{
    if (markup.GetTagName() != kSceneEntryRoot)
        return false;
    PltxUnicodeString text;
    if (ReadChildText(markup, u"ovl:Caption", text))
        m_caption = text;
    if (ReadChildText(markup, u"ovl:Description", text))
        m_description = text;
    if (ReadChildText(markup, u"ovl:Visible", text))
        m_visible = text.Trim().ToInt() != 0;
    return true;
}

bool QZLayer3D::FromXML(const PltxUnicodeString& xml, int)
{
    QZMarkup markup;
    if (!markup.SetDoc(xml))
        return false;
    const auto read = [&markup](const char16_t* name, PltxUnicodeString& text)
    { return ReadChildText(markup, name, text); };
    PltxUnicodeString text;
    if (markup.FindElem(kSceneEntryRoot))
        return ReadSceneEntry(markup);
    markup.ResetPos();
    if (!markup.FindElem(kLayerRoot))
        return false;
    if (read(u"Name", text))
        SetName(text);
    if (read(u"Caption", text))
        m_caption = text;
    if (read(u"Description", text))
        m_description = text;
    if (read(u"Visible", text))
        m_visible = text.ToInt() != 0;
    if (read(u"Selectable", text))
        m_selectable = text.ToInt() != 0;
    if (read(u"Editable", text))
        m_editable = text.ToInt() != 0;
    if (read(u"AltitudeMax", text))
        m_altitudeMax = text.ToDouble();
    if (read(u"AltitudeMin", text))
        m_altitudeMin = text.ToDouble();
    if (read(u"DistanceMax", text))
        m_distanceMax = text.ToDouble();
    if (read(u"DistanceMin", text))
        m_distanceMin = text.ToDouble();
    if (read(u"Opacity", text))
        m_opacity = text.ToDouble();
    return true;
}

void QZLayer3D::SetTheme3D(QZTheme3D* theme)
{
    m_theme.reset(theme);
}

void QZLayer3D::SetGraphTheme3DMode(int mode)
{
    QZCallJournal::Record("QZLayer3D::SetGraphTheme3DMode(" + std::to_string(mode) + ")");
}

} // namespace QZR
