/*
 * Maps element type codes to element classes through one table and creates, copies and clones
 * elements by code. CreateElement looks up a code and builds a default object of that class.
 * CopyElement requires both elements to answer the same code, lets the class's Make fill the
 * target, then copies the style. CloneElement combines the two, creating by the source's code and
 * copying into the new object. Unknown codes, null inputs and mismatched classes give null or
 * false.
 */
#include <KoBase/PltxStyle.h>
#include <KoElement/PltxElemArc.h>
#include <KoElement/PltxElemBSpline.h>
#include <KoElement/PltxElemCardinal.h>
#include <KoElement/PltxElemChord.h>
#include <KoElement/PltxElemCircle.h>
#include <KoElement/PltxElemCompound.h>
#include <KoElement/PltxElemCurve.h>
#include <KoElement/PltxElemEllipse.h>
#include <KoElement/PltxElemEllipticArc.h>
#include <KoElement/PltxElemFactory.h>
#include <KoElement/PltxElemLine.h>
#include <KoElement/PltxElemLine3D.h>
#include <KoElement/PltxElemLineM.h>
#include <KoElement/PltxElemMultiPoint.h>
#include <KoElement/PltxElemMultiPoint3D.h>
#include <KoElement/PltxElemPie.h>
#include <KoElement/PltxElemPoint.h>
#include <KoElement/PltxElemPoint3D.h>
#include <KoElement/PltxElemRect.h>
#include <KoElement/PltxElemRectRound.h>
#include <KoElement/PltxElemRegion.h>
#include <KoElement/PltxElemRegion3D.h>
#include <KoElement/PltxElemText.h>
#include <KoElement/PltxElemUser.h>
#include <KoElement/PltxElement.h>
#include <memory>

namespace PLTX
{
namespace
{
/// What the factory knows of one element class.
struct ElementKind
{
    int type;
    // Builds a new default object of the class; the caller owns it.
    PltxElement* (*create)();
    /// Fills the target from the source with the class's `Make`; false when either is not of
    /// the class.
    bool (*copy)(const PltxElement* source, PltxElement* target);
};

template <class T> PltxElement* createAs()
{
    return new T();
}

template <class T> bool copyAs(const PltxElement* source, PltxElement* target)
{
    // The type codes already match; the casts also refuse a foreign class that answers a
    // code of ours.
    const T* from = dynamic_cast<const T*>(source);
    T* to = dynamic_cast<T*>(target);
    if (!from || !to)
        return false;
    // The result of Make is ignored; only the class check decides success.
    to->Make(from);
    return true;
}

template <class T> constexpr ElementKind kind(int type)
{
    return {type, &createAs<T>, &copyAs<T>};
}

// One line per element class, by type code.
constexpr ElementKind kKinds[] = {
    kind<PltxElemPoint>(1),          kind<PltxElemMultiPoint>(2), kind<PltxElemLine>(3),
    kind<PltxElemRegion>(5),         kind<PltxElemText>(7),       kind<PltxElemRect>(12),
    kind<PltxElemRectRound>(13),     kind<PltxElemCircle>(15),    kind<PltxElemEllipse>(20),
    kind<PltxElemPie>(21),           kind<PltxElemChord>(23),     kind<PltxElemArc>(24),
    kind<PltxElemEllipticArc>(25),   kind<PltxElemCardinal>(27),  kind<PltxElemCurve>(28),
    kind<PltxElemBSpline>(29),       kind<PltxElemLineM>(35),     kind<PltxElemPoint3D>(101),
    kind<PltxElemMultiPoint3D>(102), kind<PltxElemLine3D>(103),   kind<PltxElemRegion3D>(105),
    kind<PltxElemCompound>(1000),    kind<PltxElemUser>(1001),
};

// Linear search of the table; a code with no entry, such as 4 or 999, gives null.
const ElementKind* findKind(int type)
{
    for (const ElementKind& k : kKinds)
    {
        if (k.type == type)
            return &k;
    }
    return nullptr;
}
} // namespace

PltxElemFactory::~PltxElemFactory() = default;

PltxElement* PltxElemFactory::CreateElement(int type)
{
    const ElementKind* k = findKind(type);
    return k ? k->create() : nullptr;
}

bool PltxElemFactory::CopyElement(const PltxElement* source, PltxElement* target)
{
    if (!source || !target)
        return false;
    // The source's code selects the entry, and the target must answer the same code before
    // anything is written.
    const int type = source->GetType();
    if (type != target->GetType())
        return false;
    const ElementKind* k = findKind(type);
    if (!k || !k->copy(source, target))
        return false;
    // A source without a style leaves the target's existing style as it was.
    if (!source->style)
        return true;
    // The target receives a style object of its own, allocated here if it has none, so the two
    // elements never share one pointer.
    if (!target->style)
        target->style = new PltxStyle();
    *target->style = *source->style;
    return true;
}

PltxElement* PltxElemFactory::CloneElement(const PltxElement* source)
{
    if (!source)
        return nullptr;
    // This relies on each table code equalling its class's GetType; otherwise the type check in
    // CopyElement would fail and the clone would be null. On failure the unique_ptr deletes the
    // new element.
    std::unique_ptr<PltxElement> clone(CreateElement(source->GetType()));
    if (!clone || !CopyElement(source, clone.get()))
        return nullptr;
    // Ownership passes to the caller.
    return clone.release();
}

} // namespace PLTX
