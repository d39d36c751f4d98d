/*
 * Lists the items of an engine KML folder as page objects and keeps that list and the engine
 * folder in step. RefreshItems builds the children: each feature becomes a VXFeature3D view and
 * each sub-folder a VXFeature3Ds view that lists its own items in turn. Add and Insert move an
 * owning feature's engine object into the folder and hand ownership to it, while DetachItem,
 * RemoveAt and RemoveAll give ownership back. Switching folders drops the old children before the
 * new folder is shown and relisted. Lookups go by list index, by name through the engine folder,
 * or by name or ID through Find, which also descends into sub-folder children in mode 0.
 */
#include "Features/VXFeature3Ds.h"

#include "Base/CollectionKey.h"
#include "Camera/VXCamera.h"
#include "Conversions.h"
#include "Geometry/VXGeometry.h"

#include <KoScene/QZKmlContainer3D.h>
#include <KoScene/QZKmlFactory.h>
#include <KoScene/QZKmlFeature3D.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <optional>

namespace
{
/// KML feature type that gets no object of its own.
constexpr int kHiddenFeatureType = 5;
constexpr int kFeatureKind = QZR::QZKmlFeature3D::kKind;
constexpr int kFolderKind = QZR::QZKmlContainer3D::kKind;

/// Two identifiers compared as numbers, equal within rounding.
bool SameNumber(double a, double b)
{
    // The tolerance is relative above magnitude 1 and absolute below it. For example, 3 and
    // 3.0000000000001 differ by 1e-13, which is within 1e-10, so they are equal; for a = 1e12 the
    // allowed gap grows to 100.
    return std::fabs(a - b) <= 1e-10 * std::max(1.0, std::fabs(a));
}

/// The identifier a key other than a name gives; nothing for a key that is no number.
std::optional<double> IdOfKey(const FB::variant& key)
{
    // A key that cannot convert to a number throws bad_variant_cast. Mapping that to nothing lets
    // callers treat the key as neither a name nor an ID instead of failing.
    try
    {
        return key.convert_cast<double>();
    }
    catch (const FB::bad_variant_cast&)
    {
        return std::nullopt;
    }
}

/// True when `folder` is `target` or holds it at any depth.
bool Holds(const QZR::QZKmlContainer3D* folder, const QZR::QZKmlContainer3D* target)
{
    // Recurses depth-first through sub-folders only. Add and Insert use it to refuse putting
    // folder A into folder B when B is A itself or lies somewhere inside A, which would make a
    // cycle.
    if (folder == target)
        return true;
    for (int i = 0; i < folder->GetSize(); ++i)
    {
        const auto* sub = dynamic_cast<const QZR::QZKmlContainer3D*>(folder->GetAt(i));
        if (sub && Holds(sub, target))
            return true;
    }
    return false;
}

/// The position of the item in the folder; -1 when it is not there.
int PositionOf(const QZR::QZKmlContainer3D& folder, const QZR::QZRenderObject* item)
{
    // Compares pointers, so only the very same engine object matches. A null item gives -1 without
    // scanning.
    for (int i = 0; item && i < folder.GetSize(); ++i)
    {
        if (folder.GetAt(i) == item)
            return i;
    }
    return -1;
}
} // namespace

// NoObject keeps the base from making a KML feature; the folder makes a container instead. Without
// a factory there is no engine object and every property reads its failure value.
VXFeature3Ds::VXFeature3Ds() : VXFeature3D(NoObject{})
{
    if (QZR::QZKmlFactory* factory = QZR::QZKmlFactory::GetKmlFactory())
        ResetQZRenderObject(factory->CreateKmlContainer());

    using S = VXFeature3Ds;
    // Adds the list names on top of the feature names that the base registers.
    registerClassMembers<S>(
        [](auto& r)
        {
            // The list of children.
            r.Get("Count", &S::GetCount);
            r.Get("IsEmpty", &S::IsEmpty);
            r.Method("get_Item", &S::GetItem);
            r.Method("Add", &S::Add);
            r.Method("Insert", &S::Insert);
            r.Method("RemoveAll", &S::RemoveAll);
            r.Method("RemoveAt", &S::RemoveAt);
            r.Method("Exchange", &S::Exchange);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("FindFeature3D", &S::FindFeature3D);
        });
}

VXFeature3Ds::~VXFeature3Ds()
{
    m_items.clear();
}

QZR::QZKmlContainer3D* VXFeature3Ds::GetQZContainer() const
{
    // The dynamic_cast makes a non-folder engine object read as no folder, so every folder
    // operation then takes its failure branch.
    return dynamic_cast<QZR::QZKmlContainer3D*>(GetQZRenderObject3D());
}

int VXFeature3Ds::GetID() const
{
    return -1;
}

void VXFeature3Ds::SetID(int) {}

boost::shared_ptr<VXGeometry> VXFeature3Ds::GetGeometry()
{
    // Each read gives a fresh empty object, and writes go nowhere, so changes to it never reach
    // the folder.
    return boost::make_shared<VXGeometry>();
}

void VXFeature3Ds::SetGeometry(const boost::shared_ptr<VXGeometry>&) {}

std::string VXFeature3Ds::GetDescription() const
{
    const QZR::QZKmlContainer3D* container = GetQZContainer();
    return container ? UnicodeToStdString(container->GetDescription()) : std::string();
}

void VXFeature3Ds::SetDescription(const std::string& text)
{
    if (QZR::QZKmlContainer3D* container = GetQZContainer())
        container->SetDescription(StdStringToUnicode(text));
}

boost::shared_ptr<VXCamera> VXFeature3Ds::GetCamera() const
{
    const QZR::QZKmlContainer3D* container = GetQZContainer();
    if (!container || !container->GetCamera())
        return nullptr;
    auto camera = boost::make_shared<VXCamera>();
    // The returned camera holds a copy of the state, so edits to it reach the folder only through
    // SetCamera.
    camera->GetCameraState() = *container->GetCamera();
    return camera;
}

void VXFeature3Ds::SetCamera(const boost::shared_ptr<VXCamera>& camera)
{
    QZR::QZKmlContainer3D* container = GetQZContainer();
    if (camera && container)
        container->SetCamera(&camera->GetCameraState());
}

double VXFeature3Ds::GetVisibleDistance() const
{
    return 0.0;
}

void VXFeature3Ds::SetVisibleDistance(double) {}

void VXFeature3Ds::UpdateData() {}

boost::shared_ptr<VXFeature3D> VXFeature3Ds::Clone()
{
    // Gives a plain feature with its own new KML feature, not a folder and not a copy of any of
    // this folder's values.
    return boost::make_shared<VXFeature3D>();
}

void VXFeature3Ds::SetQZRenderObject(int32_t handle)
{
    QZR::QZKmlContainer3D* container = nullptr;
    // Handle 0 means no folder. A nonzero handle must resolve to a live container; otherwise the
    // method logs and returns before any child is touched, so nothing changes.
    if (handle != 0)
    {
        container = EngineHandles::FromHandle<QZR::QZKmlContainer3D>(handle);
        if (!container)
        {
            QZ_LOG(400,
                   PLTX::PltxUnicodeString("SetQZRenderObject: no live folder behind the handle"));
            return;
        }
    }
    // Children are set to no object while the old folder still exists, so none keeps a pointer
    // into a folder that ResetQZRenderObject may delete when owned.
    DropItems();
    ResetQZRenderObject(container);
    RefreshItems();
}

void VXFeature3Ds::ViewQZRenderObject(QZR::QZRenderObject3D* object)
{
    // Only a change of object detaches the current children. For the same folder, RefreshItems
    // just rebuilds the list with new views.
    if (object != GetQZRenderObject3D())
        DropItems();
    // A non-folder object casts to null, so the object then shows no engine object at all.
    VXFeature3D::ViewQZRenderObject(dynamic_cast<QZR::QZKmlContainer3D*>(object));
    RefreshItems();
}

void VXFeature3Ds::DropItems()
{
    // Swapping first leaves m_items empty before any child runs SetQZRenderObject. A child
    // folder's own override then drops its children in the same way.
    std::vector<boost::shared_ptr<VXFeature3D>> items;
    items.swap(m_items);
    for (const boost::shared_ptr<VXFeature3D>& item : items)
        item->SetQZRenderObject(0);
}

void VXFeature3Ds::RefreshItems()
{
    QZR::QZKmlContainer3D* container = GetQZContainer();
    if (!container)
    {
        m_items.clear();
        return;
    }
    m_items.clear();
    for (int i = 0; i < container->GetSize(); ++i)
    {
        // Items that are neither features nor folders get no child, and neither do features of
        // type 5. A list index can therefore differ from the item's folder position.
        auto* item = dynamic_cast<QZR::QZRenderObject3D*>(container->GetAt(i));
        if (!item)
            continue;
        if (item->GetKind() == kFeatureKind)
        {
            const auto* feature = dynamic_cast<const QZR::QZKmlFeature3D*>(item);
            if (feature && feature->GetFeatureType() == kHiddenFeatureType)
                continue;
            auto child = boost::make_shared<VXFeature3D>();
            child->ViewQZRenderObject(item);
            m_items.push_back(child);
        }
        else if (item->GetKind() == kFolderKind)
        {
            // The sub-folder's ViewQZRenderObject lists that folder's own items, so the whole tree
            // is filled by this one call.
            auto child = boost::make_shared<VXFeature3Ds>();
            child->ViewQZRenderObject(item);
            m_items.push_back(child);
        }
    }
}

int VXFeature3Ds::GetCount() const
{
    // Counts listed children, which can be fewer than the engine folder's items when some items
    // are skipped.
    return static_cast<int>(m_items.size());
}

bool VXFeature3Ds::IsEmpty() const
{
    const QZR::QZKmlContainer3D* container = GetQZContainer();
    // Reads the engine folder, not the list. A folder holding only type-5 features reports not
    // empty, yet its Count is 0.
    return !container || container->GetSize() == 0;
}

boost::shared_ptr<VXFeature3D> VXFeature3Ds::GetItem(const FB::variant& key)
{
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    boost::shared_ptr<VXFeature3D> found;
    if (parsed && parsed->IsName())
    {
        const int index = IndexOf(*parsed->name);
        if (index < 0)
        {
            LogNoEntry("get_Item", "the feature folder", key);
            // A name miss gives a new empty feature, whereas an index miss further down gives
            // null; both are logged.
            return boost::make_shared<VXFeature3D>();
        }
        // The folder position of the name, as the child listed for that item.
        const QZR::QZRenderObject* item = GetQZContainer()->GetAt(index);
        // Folder positions and list indexes can differ, so the child is found by its engine
        // object. An item with no listed child leaves found null.
        const auto child = std::find_if(m_items.begin(),
                                        m_items.end(),
                                        [item](const boost::shared_ptr<VXFeature3D>& listed)
                                        { return listed->GetQZRenderObject3D() == item; });
        if (child != m_items.end())
            found = *child;
    }
    else if (parsed && parsed->index >= 0 && parsed->index < GetCount())
    {
        // Indexes count list entries, from 0 to Count minus 1.
        found = m_items[static_cast<size_t>(parsed->index)];
    }
    if (!found)
        LogNoEntry("get_Item", "the feature folder", key);
    return found;
}

bool VXFeature3Ds::Add(const boost::shared_ptr<VXFeature3D>& feature)
{
    QZR::QZKmlContainer3D* container = GetQZContainer();
    // Listed already comes first: the listed feature no longer owns its object.
    if (feature && std::find(m_items.begin(), m_items.end(), feature) != m_items.end())
        return true;
    // Views are refused because the folder must take over an object that its feature owns.
    if (!feature || !feature->GetAutoRelease())
        return false;
    QZR::QZRenderObject3D* object = feature->GetQZRenderObject3D();
    if (!container || !object)
        return false;
    const auto* folder = dynamic_cast<const QZR::QZKmlContainer3D*>(object);
    if (folder && Holds(folder, container))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Feature3Ds Add: a folder cannot hold itself"));
        return false;
    }
    // Only KML features get a back-pointer to their container; folders added here get none.
    container->Add(object);
    if (object->GetKind() == kFeatureKind)
        object->SetContainer(container);
    // Handing over after the engine add means the feature no longer deletes an object that the
    // folder now keeps.
    feature->HandOverQZRenderObject();
    m_items.push_back(feature);
    return true;
}

bool VXFeature3Ds::Insert(int index, const boost::shared_ptr<VXFeature3D>& feature)
{
    QZR::QZKmlContainer3D* container = GetQZContainer();
    // The index must name an existing item, so inserting at the end position is refused and an
    // empty folder accepts no Insert at all; Add appends instead.
    if (!container || index < 0 || index >= container->GetSize())
        return false;
    if (!feature || !feature->GetAutoRelease())
        return false;
    QZR::QZRenderObject3D* object = feature->GetQZRenderObject3D();
    const auto* folder = dynamic_cast<const QZR::QZKmlContainer3D*>(object);
    if (!object || (folder && Holds(folder, container)) || !container->InsertAt(index, object))
        return false;
    if (object->GetKind() == kFeatureKind)
        object->SetContainer(container);
    feature->HandOverQZRenderObject();
    // The list may be shorter than the folder, so the index is clamped. For example, with 5 items
    // and 3 listed children, index 4 puts the child at list position 3.
    const size_t at = std::min(static_cast<size_t>(index), m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), feature);
    return true;
}

void VXFeature3Ds::DetachItem(int index)
{
    // Precondition: index is a valid list index.
    const boost::shared_ptr<VXFeature3D>& child = m_items[static_cast<size_t>(index)];
    QZR::QZKmlContainer3D* container = GetQZContainer();
    QZR::QZRenderObject3D* object = child->GetQZRenderObject3D();
    const int position = container ? PositionOf(*container, object) : -1;
    if (position < 0)
        return;
    // Emptying the slot keeps the other positions unchanged; the callers then remove the slot
    // themselves.
    container->SetAt(position, nullptr);
    if (object->GetKind() == kFeatureKind)
        object->SetContainer(nullptr);
    child->TakeBackQZRenderObject();
}

void VXFeature3Ds::RemoveAll()
{
    // Every child is detached so that it owns its object again. The engine RemoveAll then clears
    // the emptied slots and any unlisted items.
    for (int i = 0; i < GetCount(); ++i)
        DetachItem(i);
    m_items.clear();
    if (QZR::QZKmlContainer3D* container = GetQZContainer())
        container->RemoveAll();
}

bool VXFeature3Ds::RemoveAt(int index)
{
    if (!IsEntryPosition(index, GetCount(), "RemoveAt"))
        return false;
    QZR::QZKmlContainer3D* container = GetQZContainer();
    const QZR::QZRenderObject3D* object =
        m_items[static_cast<size_t>(index)]->GetQZRenderObject3D();
    // The position is read before DetachItem, because detaching empties the slot and PositionOf
    // would then no longer find the object.
    const int position = container ? PositionOf(*container, object) : -1;
    DetachItem(index);
    if (position < 0 || !container->RemoveAt(position))
        return false;
    // The list entry is erased only after the engine removal succeeds.
    m_items.erase(m_items.begin() + index);
    return true;
}

bool VXFeature3Ds::Exchange(int first, int second)
{
    QZR::QZKmlContainer3D* container = GetQZContainer();
    if (!container || first < 0 || second < 0 || first >= container->GetSize() ||
        second >= container->GetSize())
        return false;
    // Both items are read before the swap so their children can be matched by object afterwards.
    // If either has no listed child, the list order stays as it was.
    const QZR::QZRenderObject* a = container->GetAt(first);
    const QZR::QZRenderObject* b = container->GetAt(second);
    container->Exchange(first, second);
    auto childOf = [this](const QZR::QZRenderObject* item)
    {
        return std::find_if(m_items.begin(),
                            m_items.end(),
                            [item](const boost::shared_ptr<VXFeature3D>& child)
                            { return item && child->GetQZRenderObject3D() == item; });
    };
    const auto ca = childOf(a);
    const auto cb = childOf(b);
    if (ca != m_items.end() && cb != m_items.end())
        std::iter_swap(ca, cb);
    return true;
}

int VXFeature3Ds::IndexOf(const std::string& name) const
{
    const QZR::QZKmlContainer3D* container = GetQZContainer();
    if (!container)
        return -1;
    // Names are compared exactly, so letter case counts here, unlike Find, which ignores case.
    const PLTX::PltxUnicodeString wanted = StdStringToUnicode(name);
    for (int i = 0; i < container->GetSize(); ++i)
    {
        const auto* item = dynamic_cast<const QZR::QZRenderObject3D*>(container->GetAt(i));
        if (item && item->GetName() == wanted)
            return i;
    }
    return -1;
}

boost::shared_ptr<VXFeature3D> VXFeature3Ds::Find(const FB::variant& key, int mode) const
{
    // A string key searches by name, a key that converts to a number searches by ID, and any other
    // key gives null.
    const bool byName = key.is_of_type<std::string>();
    PLTX::PltxUnicodeString name;
    double id = 0.0;
    if (byName)
    {
        name = StdStringToUnicode(key.cast<std::string>());
    }
    else if (const std::optional<double> number = IdOfKey(key))
    {
        id = *number;
    }
    else
    {
        return nullptr;
    }
    for (const boost::shared_ptr<VXFeature3D>& child : m_items)
    {
        const int type = child->GetType();
        // IDs match only features. In mode 0, a folder that does not match itself is searched
        // depth-first, so a match in an earlier sub-folder wins over a later sibling.
        const bool match = byName ? StdStringToUnicode(child->GetName()).CompareNoCase(name) == 0
                                  : type == kFeatureKind && SameNumber(child->GetID(), id);
        if (match)
            return child;
        if (mode == 0 && type == kFolderKind)
        {
            auto folder = boost::dynamic_pointer_cast<VXFeature3Ds>(child);
            if (boost::shared_ptr<VXFeature3D> found = folder ? folder->Find(key, mode) : nullptr)
                return found;
        }
    }
    return nullptr;
}

boost::shared_ptr<VXFeature3D> VXFeature3Ds::FindFeature3D(const FB::variant& key, int mode)
{
    // Only modes 0 and 1 are accepted; any other mode logs and gives an empty feature without
    // searching.
    if (mode != 0 && mode != 1)
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString().Format(
                   "FindFeature3D: mode %d is neither 0 (every depth) nor 1 (the folder's own "
                   "items); an empty feature is given",
                   mode));
        return boost::make_shared<VXFeature3D>();
    }
    if (boost::shared_ptr<VXFeature3D> found = Find(key, mode))
        return found;
    PLTX::PltxUnicodeString wanted;
    if (key.is_of_type<std::string>())
        wanted = PLTX::PltxUnicodeString(u"no item named \"") +
                 LoggablePageText(key.cast<std::string>()) + u"\" (in any letter case)";
    else if (const std::optional<double> id = IdOfKey(key))
        wanted = PLTX::PltxUnicodeString().Format("no placemark with the ID %.17g", *id);
    else
        wanted = u"nothing for a key that is neither a name nor an ID";
    // A folder without a name (the top folder of many documents) is said to be one.
    const std::string name = GetName();
    const PLTX::PltxUnicodeString folder =
        name.empty() ? PLTX::PltxUnicodeString(u"the folder without a name")
                     : PLTX::PltxUnicodeString(u"the folder \"") + LoggablePageText(name) + u"\"";
    QZ_LOG(300,
           PLTX::PltxUnicodeString(u"FindFeature3D: ") + folder +
               (mode == 0 ? u" and its sub-folders hold " : u" holds ") + wanted +
               "; an empty feature is given");
    return boost::make_shared<VXFeature3D>();
}
