#include "Scene/VXSplitter.h"

#include "Base/InstanceRegistry.h"
#include "Base/PageEvents.h"

#include <KoRender/QZSplitter.h>
#include <KoScene/QZScene3D.h>
#include <firebreath/BrowserThread.h>

// Splitter objects by number, so a ratio callback reaches only an object that is still alive.
using SplitterRegistry = InstanceRegistry<VXSplitter>;

VXSplitter::VXSplitter(const SceneLink& scene, QZR::QZSplitter* splitter)
    : m_scene(scene), m_pQZSplitter(splitter, false),
      m_nCallbackNumber(SplitterRegistry::NextNumber())
{
    using S = VXSplitter;
    using E = QZR::QZSplitter;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("IsVisible", &S::Read<&E::IsVisible>, &S::Write<&E::SetVisible>);
            r.GetSet("SplitRatio", &S::GetSplitRatio, &S::SetSplitRatio);
            r.GetSet("SplitterOrientation",
                     &S::Read<&E::GetOrientation, &Converted<int, QZR::SplitterOrientation>>,
                     &S::Write<&E::SetOrientation, &Converted<QZR::SplitterOrientation, int>>);
            r.Method("CallBack", &S::CallBack);
        });
}

void VXSplitter::addEventListener(const std::string& name, const FB::JSObjectPtr& listener)
{
    if (IsPageEvent({"onSplitterChange"}, name, "the splitter"))
        FB::JSAPIAuto::addEventListener(name, listener);
}

VXSplitter::~VXSplitter()
{
    Unregister();
    SplitterRegistry::Remove(m_nCallbackNumber);
}

QZR::QZSplitter* VXSplitter::GetQZSplitter() const
{
    return m_scene.GetQZScene3D() ? m_pQZSplitter.Get() : nullptr;
}

void VXSplitter::Unregister()
{
    // The splitter may outlive the attachment (a detached scene is destroyed right after), so
    // only its own liveness is asked here.
    QZR::QZSplitter* splitter = m_pQZSplitter.Get();
    if (splitter && splitter->GetSplitRatioChangedFunc() == &VXSplitter::OnSplitterChange &&
        splitter->GetSplitRatioChangedUserValue() == m_nCallbackNumber)
        splitter->SetSplitRatioChangedFunc(nullptr, 0);
}

void VXSplitter::Clear()
{
    Unregister();
    m_pQZSplitter.Reset(nullptr);
}

float VXSplitter::GetSplitRatio() const
{
    const QZR::QZSplitter* splitter = GetQZSplitter();
    return splitter ? splitter->GetSplitRatio() : 0.0f;
}

void VXSplitter::SetSplitRatio(double ratio)
{
    QZR::QZSplitter* splitter = GetQZSplitter();
    if (splitter && ratio >= 0.0 && ratio <= 1.0)
        splitter->SetSplitRatio(static_cast<float>(ratio));
}

void VXSplitter::CallBack()
{
    QZR::QZSplitter* splitter = GetQZSplitter();
    if (!splitter)
        return;
    SplitterRegistry::Add(m_nCallbackNumber, weak_from_this());
    splitter->SetSplitRatioChangedFunc(&VXSplitter::OnSplitterChange, m_nCallbackNumber);
}

boost::shared_ptr<VXSplitter> VXSplitter::FromInstanceNumber(uint64_t number)
{
    return SplitterRegistry::Find(number);
}

void VXSplitter::OnSplitterChange(uint64_t userValue, float)
{
    if (userValue == 0)
        return;
    // The engine calls on a thread of its own: the object is looked up, and the ratio read, on
    // the browser thread, where the page's objects live.
    FB::BrowserThread::Post(
        [userValue]
        {
            if (boost::shared_ptr<VXSplitter> splitter = FromInstanceNumber(userValue))
                splitter->FireOnSplitterChange(splitter->GetSplitRatio());
        });
}

void VXSplitter::FireOnSplitterChange(float ratio)
{
    FireEvent("onSplitterChange", FB::VariantList{static_cast<double>(ratio)});
}
