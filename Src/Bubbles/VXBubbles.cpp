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

VXBubbles::~VXBubbles()
{
    m_pQZScene3D = nullptr;
}

int VXBubbles::GetCount() const
{
    return m_pQZScene3D ? m_pQZScene3D->GetBubbleCount() : 0;
}

int VXBubbles::Add(const boost::shared_ptr<VXBubble>& bubble)
{
    QZR::QZBubble* engineBubble = bubble ? bubble->GetQZBubble() : nullptr;
    if (!m_pQZScene3D || !engineBubble || !bubble->GetAutoRelease())
        return -1;
    if (m_pQZScene3D->AddBubble(engineBubble) < 0)
        return -1;
    bubble->HandOverQZBubble();
    return m_pQZScene3D->GetBubbleCount() - 1;
}

bool VXBubbles::Insert(int index, const boost::shared_ptr<VXBubble>& bubble)
{
    if (!m_pQZScene3D || index < 0 || index > m_pQZScene3D->GetBubbleCount())
        return false;
    QZR::QZBubble* engineBubble = bubble ? bubble->GetQZBubble() : nullptr;
    if (!engineBubble || !bubble->GetAutoRelease())
        return false;
    if (m_pQZScene3D->InsertBubble(index, engineBubble) == -1)
        return false;
    bubble->HandOverQZBubble();
    return true;
}

int VXBubbles::IndexOf(const std::string& name) const
{
    if (!m_pQZScene3D)
        return -1;
    const PLTX::PltxUnicodeString wanted = StdStringToUnicode(name);
    for (int i = 0; i < m_pQZScene3D->GetBubbleCount(); ++i)
    {
        const QZR::QZBubble* bubble = m_pQZScene3D->GetBubble(i);
        if (bubble && bubble->GetName().Compare(wanted) == 0)
            return i;
    }
    return -1;
}

bool VXBubbles::RemoveAt(int index)
{
    if (!m_pQZScene3D)
        return false;
    const int before = m_pQZScene3D->GetBubbleCount();
    m_pQZScene3D->RemoveBubble(index);
    return m_pQZScene3D->GetBubbleCount() == before - 1;
}

void VXBubbles::RemoveAll()
{
    if (m_pQZScene3D)
        m_pQZScene3D->RemoveBubble(-1);
}

boost::shared_ptr<VXBubble> VXBubbles::GetItem(const FB::variant& key) const
{
    if (!m_pQZScene3D)
        return nullptr;
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    if (!parsed)
        return nullptr;
    const int index = parsed->IsName() ? IndexOf(*parsed->name) : parsed->index;
    QZR::QZBubble* bubble = m_pQZScene3D->GetBubble(index);
    return bubble ? ViewOf(bubble) : nullptr;
}

boost::shared_ptr<VXBubble> VXBubbles::ViewOf(QZR::QZBubble* bubble)
{
    auto view = boost::make_shared<VXBubble>();
    view->ReleaseQZBubble();
    view->SetAutoRelease(false);
    view->SetQZBubble(bubble);
    return view;
}
