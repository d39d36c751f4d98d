/*
 * Implements the page's bubble collection as calls into the engine scene reached through the scene
 * link; each script call fetches the scene first and gives its failure value when there is none.
 * Add and Insert pass a bubble object's engine bubble to the scene and, only once the scene
 * accepts it, turn the object into a non-owning view, so the scene alone deletes that bubble.
 * GetItem resolves a position or a name to a scene bubble and wraps it in a fresh view from
 * ViewOf.
 */
#include "VXBubbles.h"

#include "Base/CollectionKey.h"
#include "Bubbles/VXBubble.h"
#include "Conversions.h"

#include <KoRender/QZBubble.h>
#include <KoScene/QZScene3D.h>
#include <boost/make_shared.hpp>

VXBubbles::VXBubbles()
{
    using S = VXBubbles;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Count", &S::GetCount);
            r.Method("Add", &S::Add);
            r.Method("Insert", &S::Insert);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("RemoveAt", &S::RemoveAt);
            r.Method("RemoveAll", &S::RemoveAll);
            r.Method("GetItem", &S::GetItem);
        });
}

VXBubbles::~VXBubbles() = default;

int VXBubbles::GetCount() const
{
    QZR::QZScene3D* scene = GetQZScene3D();
    return scene ? scene->GetBubbleCount() : 0;
}

int VXBubbles::Add(const boost::shared_ptr<VXBubble>& bubble)
{
    QZR::QZScene3D* scene = GetQZScene3D();
    QZR::QZBubble* engineBubble = bubble ? bubble->GetQZBubble() : nullptr;
    // An object that does not own its bubble is refused, so a bubble is only ever handed over by
    // the object that owns it.
    if (!scene || !engineBubble || !bubble->GetAutoRelease())
        return -1;
    if (scene->AddBubble(engineBubble) < 0)
        return -1;
    // Ownership moves only after the scene accepted the bubble; on refusal the object keeps its
    // bubble and still deletes it itself.
    bubble->HandOverQZBubble();
    // The position is reported as the last index: with 3 bubbles after the add, the result is 2.
    return scene->GetBubbleCount() - 1;
}

bool VXBubbles::Insert(int index, const boost::shared_ptr<VXBubble>& bubble)
{
    QZR::QZScene3D* scene = GetQZScene3D();
    // Count itself is allowed and means the end: with 2 bubbles, 0, 1 and 2 pass and 3 fails.
    if (!scene || index < 0 || index > scene->GetBubbleCount())
        return false;
    QZR::QZBubble* engineBubble = bubble ? bubble->GetQZBubble() : nullptr;
    if (!engineBubble || !bubble->GetAutoRelease())
        return false;
    if (scene->InsertBubble(index, engineBubble) == -1)
        return false;
    bubble->HandOverQZBubble();
    return true;
}

int VXBubbles::IndexOf(const std::string& name) const
{
    QZR::QZScene3D* scene = GetQZScene3D();
    if (!scene)
        return -1;
    // Converted once for the whole loop; Compare giving 0 is an exact match, and the first match
    // wins.
    const PLTX::PltxUnicodeString wanted = StdStringToUnicode(name);
    for (int i = 0; i < scene->GetBubbleCount(); ++i)
    {
        const QZR::QZBubble* bubble = scene->GetBubble(i);
        if (bubble && bubble->GetName().Compare(wanted) == 0)
            return i;
    }
    return -1;
}

bool VXBubbles::RemoveAt(int index)
{
    QZR::QZScene3D* scene = GetQZScene3D();
    if (!scene)
        return false;
    // Success is judged from the count, so it is read before removing.
    const int before = scene->GetBubbleCount();
    // The engine takes -1 for every bubble.
    if (!IsEntryPosition(index, before, "RemoveAt"))
        return false;
    scene->RemoveBubble(index);
    // True only when exactly one bubble went: 4 before, 3 after.
    return scene->GetBubbleCount() == before - 1;
}

void VXBubbles::RemoveAll()
{
    QZR::QZScene3D* scene = GetQZScene3D();
    if (scene)
        scene->RemoveBubble(-1);
}

boost::shared_ptr<VXBubble> VXBubbles::GetItem(const FB::variant& key) const
{
    QZR::QZScene3D* scene = GetQZScene3D();
    if (!scene)
        return nullptr;
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    if (!parsed)
        return nullptr;
    // An unmatched name gives -1, which goes to GetBubble like any other index; its result is
    // null-checked below.
    const int index = parsed->IsName() ? IndexOf(*parsed->name) : parsed->index;
    QZR::QZBubble* bubble = scene->GetBubble(index);
    return bubble ? ViewOf(bubble) : nullptr;
}

boost::shared_ptr<VXBubble> VXBubbles::ViewOf(QZR::QZBubble* bubble)
{
    // The new object starts out owning a bubble of its own; releasing it before clearing the
    // ownership flag deletes that bubble, and only then is the scene's bubble set, so the view
    // never deletes a bubble of the scene.
    auto view = boost::make_shared<VXBubble>();
    view->ReleaseQZBubble();
    view->SetAutoRelease(false);
    view->SetQZBubble(bubble);
    return view;
}
