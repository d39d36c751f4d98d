/*
 * A 3D layer that opens either a KML or KMZ file, kept as a tree of placemark containers, or an
 * XML configuration holding data type, bounds, typed fields, objects by id and sub-layer names.
 * Open picks the route by extension; the configuration is parsed into a fresh Config and swapped
 * in by Opened under m_configMutex, which also drops cached render features. Queries take that
 * mutex and read through Configured, which yields an empty Config before any open. Many view
 * setters only record their call in the call journal. ToXML and FromXML save and restore display
 * properties, and FromXML also accepts a scene-document layer entry.
 */
#include "QZKmlReader.h"

#include <KoBase/PltxNumberText.h>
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
#include <string_view>
#include <unordered_map>
#include <utility>

using PLTX::PltxUnicodeString;
using PLTX::PltxVariant;

namespace QZR
{
/// One object of a configuration: its attribute values in field order and the positions of
/// its line (none for an object without geometry).
struct QZLayer3D::Object
{
    // One value per ovl:Value child in document order; the i-th is parsed with the i-th field's
    // type, and values beyond the field list are parsed as type 0.
    std::vector<PltxVariant> values;
    // Empty when the object has no ovl:Line or its coordinates failed; GetFeatureByID builds a
    // QZGeoLine3D only when this is non-empty.
    std::vector<PLTX::PltxPoint3D> line;
};

/// What a layer learns from the file it was opened on.
struct QZLayer3D::Config
{
    // Set only by Opened, so a Config created by SetSubLayerNames alone still reads as not opened.
    bool opened = false;
    PltxUnicodeString dataPath;
    int dataType = 0;
    // Used for configuration layers only; a KML layer's bounds are computed from its placemarks on
    // each GetBounds.
    PLTX::PltxRect2D bounds;
    std::vector<QZLayerField> fields;
    /// By id; hashed, as a selection looks up every identifier it is given.
    std::unordered_map<int, Object> objects;
    PLTX::PltxArray<PltxUnicodeString> subLayers;
    // Non-null for a KML layer; its objects and fields stay empty, so ID lookups go to the
    // placemark tree instead.
    std::unique_ptr<QZKmlContainer3D> kml;
};

namespace
{
// Root element that ToXML writes and FromXML requires when the document is not a scene entry.
const PltxUnicodeString kLayerRoot(u"Layer3D");
/// Root of a layer entry of a scene document.
const PltxUnicodeString kSceneEntryRoot(u"ovl:Layer");
// UTF-8 form compared against GetTagNameUtf8 in ReadSceneEntry, so the tag needs no conversion.
constexpr std::string_view kSceneEntryRootUtf8 = "ovl:Layer";

/// True when the text is a whole decimal integer of at most nine digits (an optional sign, then
/// digits), which an int holds.
std::optional<int> ReadSmallInteger(const PltxUnicodeString& text)
{
    // Nine digits always fit an int: "123456789" gives 123456789, while "1234567890" or a
    // non-integer text gives nullopt.
    const std::optional<long long> value = PLTX::ReadWholeInteger(text.str());
    if (!value || *value > 999999999 || *value < -999999999)
        return std::nullopt;
    return static_cast<int>(*value);
}

/// An attribute value of the configuration as the engine keeps it: a byte for a boolean field,
/// else an integer, a double or a text by what the text holds.
PltxVariant ParseValue(PltxUnicodeString text, int fieldType)
{
    // Trimmed first, so "  42 " in a non-boolean field becomes Int 42; a boolean field (type 1)
    // gives Byte 1 for any non-zero ToInt, e.g. "7", and Byte 0 otherwise.
    text.Trim();
    if (fieldType == 1)
        return PltxVariant(PltxVariant::Byte, static_cast<int64_t>(text.ToInt() != 0));
    if (const std::optional<int> integer = ReadSmallInteger(text))
        return PltxVariant(PltxVariant::Int, static_cast<int64_t>(*integer));
    // Reached for texts ReadSmallInteger rejects, such as an integer of ten digits; anything
    // neither parser accepts stays text.
    if (const std::optional<double> number = PLTX::ReadWholeNumber(text.str()))
        return PltxVariant(PltxVariant::Double, *number);
    return PltxVariant(text);
}

/// The first placemark of the folder and its sub-folders, in order, for which `stop` is true;
/// null when there is none.
template <class Stop>
QZKmlFeature3D* FindKmlFeature(const QZKmlContainer3D& container, const Stop& stop)
{
    // Depth-first in document order, each folder searched where it stands, so the first match
    // found is the first in the document; a `stop` that always returns false visits every
    // placemark, as HeldObjects uses it.
    for (int i = 0; i < container.GetSize(); ++i)
    {
        QZRenderObject* item = container.GetAt(i);
        // An item that is neither a placemark nor a folder is skipped.
        if (auto* feature = dynamic_cast<QZKmlFeature3D*>(item); feature && stop(*feature))
            return feature;
        if (auto* folder = dynamic_cast<QZKmlContainer3D*>(item))
        {
            if (QZKmlFeature3D* found = FindKmlFeature(*folder, stop))
                return found;
        }
    }
    return nullptr;
}

/// Widens `bounds` (empty for none yet) by the bounds of every placemark of the folder and of
/// the folders within it.
void UniteKmlBounds(const QZKmlContainer3D& container, std::optional<PLTX::PltxRect2D>& bounds)
{
    for (int i = 0; i < container.GetSize(); ++i)
    {
        QZRenderObject* item = container.GetAt(i);
        if (auto* folder = dynamic_cast<QZKmlContainer3D*>(item))
        {
            UniteKmlBounds(*folder, bounds);
            continue;
        }
        auto* feature = dynamic_cast<QZKmlFeature3D*>(item);
        // Placemarks without geometry bounds add nothing.
        const std::optional<PLTX::PltxRect2D> own =
            feature ? feature->GetGeometryBounds() : std::nullopt;
        if (!own)
            continue;
        // The first bounds found seed the result, so a tree without any leaves `bounds` empty and
        // GetBounds falls back to a default rectangle.
        if (!bounds)
        {
            bounds = own;
            continue;
        }
        // E.g. bounds left 0, right 10, bottom 0, top 5 united with own left -2, right 4, bottom
        // 1, top 8 gives left -2, right 10, bottom 0, top 8.
        bounds->left = std::min(bounds->left, own->left);
        bounds->right = std::max(bounds->right, own->right);
        bounds->bottom = std::min(bounds->bottom, own->bottom);
        bounds->top = std::max(bounds->top, own->top);
    }
}

// Searches the whole tree on each call and returns the first placemark whose ID matches.
QZKmlFeature3D* FindKmlFeature(const QZKmlContainer3D& container, int id)
{
    return FindKmlFeature(container,
                          [id](const QZKmlFeature3D& feature) { return feature.GetID() == id; });
}

/// The text of the first child `name` of the main element; false, with `text` untouched, when
/// there is none.
bool ReadChildText(QZMarkup& markup, const char16_t* name, PltxUnicodeString& text)
{
    // The child position is reset first, so each name is found from the first child whatever was
    // read before; FromXML reads its names in any order through this.
    markup.ResetChildPos();
    if (!markup.FindChildElem(name))
        return false;
    text = markup.GetChildData();
    return true;
}

// Text form of a number used by ToXML and by the clip-plane journal entry.
PltxUnicodeString Number(double value)
{
    return PltxUnicodeString::From(value);
}
} // namespace

// The hash of the default name, so the layer can be indexed before any SetName; members initialise
// in declaration order, so this needs m_name declared ahead of m_nameHash.
QZLayer3D::QZLayer3D(int type) : m_type(type), m_nameHash(QZLayer3Ds::HashOf(m_name)) {}

QZLayer3D::~QZLayer3D() = default;

int QZLayer3D::GetType() const
{
    return m_type;
}

// Callers must hold m_configMutex; the static empty Config lets reads before any open answer not
// opened, data type 0, no fields, objects or sub-layers.
const QZLayer3D::Config& QZLayer3D::Configured() const
{
    static const Config empty;
    return m_config ? *m_config : empty;
}

int QZLayer3D::GetDataType() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return Configured().dataType;
}

PLTX::PltxRect2D QZLayer3D::GetBounds() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    const Config& config = Configured();
    if (!config.kml)
        return config.bounds;
    // A KML layer covers its placemarks as they stand now.
    std::optional<PLTX::PltxRect2D> bounds;
    UniteKmlBounds(*config.kml, bounds);
    return bounds.value_or(PLTX::PltxRect2D());
}

PltxUnicodeString QZLayer3D::GetDataPath() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return Configured().dataPath;
}

// A path without a KML or KMZ extension must load as markup; if it does, OpenDocument records the
// journal entry itself, otherwise the call is recorded here and the layer is marked unreadable.
bool QZLayer3D::Open(const PltxUnicodeString& path, const PltxUnicodeString& key)
{
    if (!QZKmlReader::Reads(path))
    {
        QZMarkup markup;
        if (markup.Load(path))
            return OpenDocument(path, markup, key);
        QZCallJournal::Record("QZLayer3D::Open(" + path.ToStd() + ")");
        return Unreadable(path);
    }
    QZCallJournal::Record("QZLayer3D::Open(" + path.ToStd() + ")");
    return OpenedKml(path, QZKmlReader::Read(path), key);
}

// Takes over the reader's result; null means the reader failed, and it has logged why.
bool QZLayer3D::OpenedKml(const PltxUnicodeString& path,
                          std::unique_ptr<QZKmlContainer3D> kml,
                          const PltxUnicodeString& key)
{
    if (!kml)
        return Unreadable(path);
    auto config = std::make_unique<Config>();
    config->dataPath = path;
    config->kml = std::move(kml);
    Opened(std::move(config), nullptr, key);
    return true;
}

// May be given an already loaded document; for a KML or KMZ path it goes through Open, which reads
// the file again and ignores `document`. The new Config is only swapped in after parsing, so a
// failed open leaves the previous one in place.
bool QZLayer3D::OpenDocument(const PltxUnicodeString& path,
                             QZMarkup& document,
                             const PltxUnicodeString& key)
{
    if (QZKmlReader::Reads(path))
        return Open(path, key);
    QZCallJournal::Record("QZLayer3D::Open(" + path.ToStd() + ")");
    auto config = std::make_unique<Config>();
    config->dataPath = path;
    document.ResetPos();
    if (!document.FindElem() || !ReadConfigueFile(document, *config))
        return Unreadable(path);
    Opened(std::move(config), &document, key);
    return true;
}

// Sets m_unreadable so GetStreamingProgress reports 1 although the layer never opened; the
// existing configuration is kept.
bool QZLayer3D::Unreadable(const PltxUnicodeString& path)
{
    // Nothing more will come for this data: the streaming ends, so that a page waiting for its
    // layers to load is not kept waiting.
    QZ_LOG(400,
           PltxUnicodeString("the layer's data could not be read, its streaming ends: ") + path);
    m_unreadable = true;
    return false;
}

// The Config is complete before the lock is taken, so readers see the old one or the new one
// whole. Clearing m_features invalidates pointers GetFeatureByID returned for configuration
// objects before the reopen.
void QZLayer3D::Opened(std::unique_ptr<Config> config,
                       QZMarkup* document,
                       const PltxUnicodeString& key)
{
    config->opened = true;
    std::lock_guard<std::mutex> lock(m_configMutex);
    m_config = std::move(config);
    m_features.clear();
    m_accessKey = key;
    if (!document)
        return;
    // ReadConfigue runs while m_configMutex is held, so an override must not call the layer's
    // locking getters, as std::mutex does not re-enter.
    document->ResetPos();
    if (document->FindElem())
        ReadConfigue(*document);
}

// Each section is looked up afresh after ResetChildPos, so their order in the file does not matter
// and only the first element of each name is read; an absent section leaves its defaults.
bool QZLayer3D::ReadConfigueFile(QZMarkup& markup, Config& config)
{
    if (markup.FindChildElem(u"ovl:DataType"))
        config.dataType = markup.GetChildData().ToInt();
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:Bounds") && markup.IntoElem())
    {
        // Each tag is paired with the rectangle member it fills; an absent edge keeps its previous
        // value.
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
    // Fields are read before objects whatever the file order, as ReadObject types each value by
    // its field's position.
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
        // ReadObject enters and leaves the object element itself, leaving the markup at the
        // ovl:Objects level for the next search.
        while (markup.FindChildElem(u"ovl:Object"))
            ReadObject(markup, config);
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

// The id must pass ReadSmallInteger and be new: of two objects with id "7", the first is kept and
// the second is logged and left out.
void QZLayer3D::ReadObject(QZMarkup& markup, Config& config)
{
    const PltxUnicodeString idText = markup.GetChildAttrib(u"id");
    const std::optional<int> id = ReadSmallInteger(idText);
    if (!id || config.objects.count(*id))
    {
        QZ_LOG(400,
               PltxUnicodeString("an object of the configuration is left out: its id is no "
                                 "whole number of at most nine digits or is taken already: ") +
                   idText);
        return;
    }
    Object object;
    markup.IntoElem();
    // A null name matches any child; tags other than ovl:Value and ovl:Line are ignored.
    while (markup.FindChildElem(nullptr))
    {
        const std::string_view tag = markup.GetChildTagNameUtf8();
        if (tag == "ovl:Value")
        {
            // The value's position picks its field: with two fields, the third ovl:Value gets type
            // 0 and is parsed by its content alone.
            const size_t index = object.values.size();
            const int type = index < config.fields.size() ? config.fields[index].type : 0;
            object.values.push_back(ParseValue(markup.GetChildData(), type));
        }
        else if (tag == "ovl:Line" &&
                 !QZKmlReader::ReadCoordinates(markup.GetChildData().ToStd(), object.line))
        {
            QZ_LOG(400,
                   PltxUnicodeString("the line of object ") + idText +
                       u" is left out: a position is not two or three numbers");
            // ReadCoordinates has already appended the positions before the bad tuple, so the line
            // is cleared to drop them; the object itself is still kept.
            object.line.clear();
        }
    }
    markup.OutOfElem();
    config.objects.emplace(*id, std::move(object));
}

void QZLayer3D::ReadConfigue(QZMarkup&) {}

bool QZLayer3D::IsOpened() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return Configured().opened;
}

PltxUnicodeString QZLayer3D::GetAccessKey() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_accessKey;
}

namespace
{
// Process-wide: it makes SetAccessKey refuse keys for every layer, while Opened assigns its key
// directly without consulting it.
std::atomic<bool> g_layerAccessKeyRefused{false};
} // namespace

// An empty key, or any key while refusal is on, returns false and leaves the current key as it
// was.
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

// Lock order is the collection first, then m_configMutex; unindexing before the change keeps the
// index from holding the old hash, and the new hash is computed before taking the layer lock.
void QZLayer3D::SetName(const PltxUnicodeString& name)
{
    // The collection's name index views the name: its lock comes first, and the layer leaves
    // the index while the name changes.
    SyncLayer3Ds sync(m_layer3Ds);
    if (m_layer3Ds)
        m_layer3Ds->Unindex(this);
    const size_t hash = QZLayer3Ds::HashOf(name);
    {
        std::lock_guard<std::mutex> lock(m_configMutex);
        m_name = name;
        m_nameHash = hash;
    }
    if (m_layer3Ds)
        m_layer3Ds->Index(this);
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

// One bit per viewport in a 16-bit mask, e.g. viewport 3 reads bit 3 (value 8); out-of-range
// viewports read as not visible.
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
    // E.g. mask 0b0101 with viewport 1 made visible becomes 0b0111; made invisible from 0b0111 it
    // returns to 0b0101.
    m_viewports = visible ? (m_viewports | bit) : (m_viewports & ~bit);
}

// Created on first use, so callers always get a style even before SetStyle3D.
QZStyle& QZLayer3D::GetStyle3D()
{
    if (!m_style3D)
        m_style3D = std::make_unique<QZStyle>();
    return *m_style3D;
}

void QZLayer3D::SetStyle3D(const QZStyle& style)
{
    GetStyle3D() = style;
}

QZStyle* QZLayer3D::GetSelectStyle()
{
    if (!m_selectStyle)
        m_selectStyle = std::make_unique<QZStyle>();
    return m_selectStyle.get();
}

void QZLayer3D::SetSelectStyle(const QZStyle& style)
{
    *GetSelectStyle() = style;
}

// Created on first request under m_configMutex, with this layer as its owner.
QZSelection3D* QZLayer3D::GetSelection3D()
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    if (!m_selection)
        m_selection = std::make_unique<QZSelection3D>(this);
    return m_selection.get();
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
    // The entry lists each id, then the flag: ids {3,5} hidden give
    // "QZLayer3D::SetObjectsVisible(3,5,0)".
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
    // Any id not hidden counts as visible, whether or not the layer holds such an object.
    return m_hiddenObjects.count(id) == 0;
}

// False when there are no fields, which is the case before an open and for KML layers.
bool QZLayer3D::GetFieldInfos(std::vector<QZLayerField>& fields) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    fields = Configured().fields;
    return !fields.empty();
}

// Caller must hold m_configMutex. Uses the last entry of the selection; null when nothing is
// selected or that id is no configuration object, as always for KML layers.
const std::vector<PltxVariant>* QZLayer3D::LastSelectedValues() const
{
    if (!m_selection || m_selection->IsEmpty())
        return nullptr;
    const auto& objects = Configured().objects;
    const auto it = objects.find(static_cast<int>(m_selection->GetAt(m_selection->GetSize() - 1)));
    return it == objects.end() ? nullptr : &it->second.values;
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

// The first field with that name gives the index: field "height" at index 2 yields the third value
// of the last selected object; `value` is reset first, so each false return leaves it empty.
bool QZLayer3D::GetFieldValue(const PltxUnicodeString& name, PltxVariant& value) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    value = PltxVariant();
    const std::vector<QZLayerField>& fields = Configured().fields;
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (fields[i].name == name)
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

// A KML placemark is returned from the tree that owns it; a configuration object gets a render
// feature built once and cached in m_features, and a map slot is only made after the id is found.
QZRenderObject3D* QZLayer3D::GetFeatureByID(int id)
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    const Config& config = Configured();
    if (config.kml)
        return FindKmlFeature(*config.kml, id);
    const auto object = config.objects.find(id);
    if (object == config.objects.end())
        return nullptr;
    std::unique_ptr<QZRenderFeature>& feature = m_features[id];
    if (!feature)
    {
        feature = std::make_unique<QZRenderFeature>();
        feature->SetID(id);
        const std::vector<PLTX::PltxPoint3D>& line = object->second.line;
        if (!line.empty())
        {
            auto geometry = std::make_unique<QZGeoLine3D>();
            geometry->AddSub(line.data(), static_cast<int>(line.size()));
            geometry->SetID(id);
            feature->TakeGeometry(geometry.release());
        }
    }
    return feature.get();
}

bool QZLayer3D::HoldsObject(int id) const
{
    // The uint32_t round trip returns the same int, so negative ids are looked up as given.
    return !HeldObjects({static_cast<uint32_t>(id)}).empty();
}

std::vector<uint32_t> QZLayer3D::HeldObjects(const std::vector<uint32_t>& ids) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    const Config& config = Configured();
    // All placemark IDs are collected in one walk, as the lambda never stops it, instead of
    // searching the tree once per requested id.
    if (config.kml)
    {
        std::unordered_set<int> placemarks;
        FindKmlFeature(*config.kml,
                       [&placemarks](const QZKmlFeature3D& feature)
                       {
                           placemarks.insert(feature.GetID());
                           return false;
                       });
        return KeepHeld(ids, placemarks);
    }
    std::vector<uint32_t> held;
    held.reserve(ids.size());
    // Keeps the input order and any duplicates of held ids.
    for (const uint32_t id : ids)
    {
        if (config.objects.count(static_cast<int>(id)) > 0)
            held.push_back(id);
    }
    return held;
}

std::vector<uint32_t> QZLayer3D::KeepHeld(const std::vector<uint32_t>& ids,
                                          const std::unordered_set<int>& held)
{
    std::vector<uint32_t> kept;
    kept.reserve(ids.size());
    for (const uint32_t id : ids)
    {
        if (held.count(static_cast<int>(id)) > 0)
            kept.push_back(id);
    }
    return kept;
}

// The container is owned by the current Config and is destroyed when a later open replaces it; the
// lock covers only this read.
QZKmlContainer3D* QZLayer3D::GetFeatureContainer()
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return Configured().kml.get();
}

void QZLayer3D::GetSubLayerNames(PLTX::PltxArray<PltxUnicodeString>& names) const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    for (const PltxUnicodeString& name : Configured().subLayers)
        names.Add(name);
}

// Until SetVisibleSubLayers is called every configured sub-layer counts as visible; afterwards
// exactly the names given do. Names are appended to `names`, never cleared.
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

// May create a Config before any open; it stays not opened, and a later Open replaces it with its
// own sub-layers.
void QZLayer3D::SetSubLayerNames(const PLTX::PltxArray<PltxUnicodeString>& names)
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    if (!m_config)
        m_config = std::make_unique<Config>();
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
    // No intermediate values: 1 once opened or known unreadable, 0 before.
    return m_unreadable || IsOpened() ? 1.0f : 0.0f;
}

void QZLayer3D::SetCustomClipPlane(const QZVector3d& first,
                                   const QZVector3d& second,
                                   const QZVector3d& third)
{
    std::string entry = "QZLayer3D::SetCustomClipPlane(";
    // Points are separated by commas and their coordinates by spaces, and the entry closes after
    // the third point.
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

// The second and third parameters are unused; only display properties are written, under the same
// element names FromXML reads back.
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

// Expects the markup on the entry element and returns false only when its tag differs. Only
// caption, description and visibility are read, and the walk stops once all three are found.
bool QZLayer3D::ReadSceneEntry(QZMarkup& markup)
{
    if (markup.GetTagNameUtf8() != kSceneEntryRootUtf8)
        return false;
    // One walk over the entry's children, in which the first child of each name counts, as a
    // search for that name would find it.
    bool captionRead = false;
    bool descriptionRead = false;
    bool visibleRead = false;
    markup.ResetChildPos();
    while (!(captionRead && descriptionRead && visibleRead) && markup.FindChildElem(nullptr))
    {
        const std::string_view name = markup.GetChildTagNameUtf8();
        if (!captionRead && name == "ovl:Caption")
        {
            m_caption = markup.GetChildData();
            captionRead = true;
        }
        else if (!descriptionRead && name == "ovl:Description")
        {
            m_description = markup.GetChildData();
            descriptionRead = true;
        }
        else if (!visibleRead && name == "ovl:Visible")
        {
            // Trimmed before ToInt, so " 1 " reads as visible and "0" as hidden.
            m_visible = markup.GetChildData().Trim().ToInt() != 0;
            visibleRead = true;
        }
    }
    return true;
}

// A scene-entry root is tried first; otherwise the document must have a Layer3D root, and each
// absent child leaves its property unchanged. The name goes through SetName so the collection's
// name index follows it.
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
    // Takes ownership and deletes the previous theme; null just removes it.
    m_theme.reset(theme);
}

void QZLayer3D::SetGraphTheme3DMode(int mode)
{
    QZCallJournal::Record("QZLayer3D::SetGraphTheme3DMode(" + std::to_string(mode) + ")");
}

} // namespace QZR
