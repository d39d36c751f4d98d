/*
 * Exposes one engine selection to scripts through a non-owning holder that the layer object sets
 * and Unbind clears. Counts, identifiers and removals go straight to the engine selection. The
 * layer object and the two style objects are made lazily and then kept. The style objects are
 * re-pointed at the selection's current styles on each read, which is why Unbind must also point
 * them at nothing when the selection goes away.
 */
#include "Layers/VXSelection3D.h"

#include "Base/CollectionKey.h"
#include "Styles/VXGeoStyle3D.h"
#include "Styles/VXTextStyle.h"

#include <KoBase/PltxArray.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZSelection3D.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

namespace
{
/// A style object that shows styles it does not own: its own new style is deleted.
template <class Style, class Setter> boost::shared_ptr<Style> MakeView(Setter clear)
{
    // The setter is called with null right after construction, so the new object shows no style
    // until a getter points it at the selection's.
    auto style = boost::make_shared<Style>();
    ((*style).*clear)(nullptr);
    return style;
}
} // namespace

VXSelection3D::VXSelection3D()
{
    using S = VXSelection3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Count", &S::GetCount);
            r.Get("IsEmpty", &S::GetIsEmpty);
            r.Get("Layer3D", &S::GetLayer3D);
            r.GetSet("Style3D", &S::GetStyle3D, &S::SetStyle3D);
            r.GetSet("TextStyle", &S::GetTextStyle, &S::SetTextStyle);
            r.Method("get_Item", &S::get_Item);
            r.Method("Add", &S::Add);
            r.Method("RemoveAll", &S::RemoveAll);
            r.Method("RemoveAt", &S::RemoveAt);
            r.Method("Remove", &S::Remove);
            r.Method("Append", &S::Append);
        });
}

VXSelection3D::~VXSelection3D() = default;

void VXSelection3D::SetQZSelection3D(QZR::QZSelection3D* selection)
{
    m_selection.Reset(selection);
}

QZR::QZSelection3D* VXSelection3D::GetQZSelection3D() const
{
    return m_selection.Get();
}

bool VXSelection3D::InitLayer3D()
{
    // A second call changes nothing and reports false, so the layer object is made at most once,
    // even when it was first made over no layer.
    if (m_layer)
        return false;
    QZR::QZSelection3D* selection = m_selection.Get();
    m_layer = MakeLayer3DView(selection ? selection->GetLayer3D() : nullptr);
    return selection != nullptr;
}

void VXSelection3D::Unbind()
{
    m_selection.Reset(nullptr);
    if (m_style)
        m_style->SetQZStyle(nullptr);
    if (m_textStyle)
        m_textStyle->SetQZTextStyle(nullptr);
}

int VXSelection3D::GetCount() const
{
    QZR::QZSelection3D* selection = m_selection.Get();
    return selection ? selection->GetSize() : 0;
}

bool VXSelection3D::GetIsEmpty() const
{
    QZR::QZSelection3D* selection = m_selection.Get();
    return selection ? selection->IsEmpty() : true;
}

boost::shared_ptr<VXLayer3D> VXSelection3D::GetLayer3D()
{
    // Made on the first read and reused afterwards, whatever the selection is by then.
    if (!m_layer)
        InitLayer3D();
    return m_layer;
}

boost::shared_ptr<VXGeoStyle3D> VXSelection3D::GetStyle3D()
{
    if (!m_style)
        m_style = MakeView<VXGeoStyle3D>(&VXGeoStyle3D::SetQZStyle);
    QZR::QZSelection3D* selection = m_selection.Get();
    // Re-pointed on every read, so the same style object follows a selection changed through
    // SetQZSelection3D.
    m_style->SetQZStyle(selection ? &selection->GetStyle3D() : nullptr);
    return m_style;
}

void VXSelection3D::SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    QZR::QZSelection3D* selection = m_selection.Get();
    if (!selection || !style || !style->GetQZStyle())
        return;
    // The engine copies the style; the following GetStyle3D call re-points the cached view at the
    // selection's updated style, and its result is not needed.
    selection->SetStyle3D(*style->GetQZStyle());
    GetStyle3D();
}

boost::shared_ptr<VXTextStyle> VXSelection3D::GetTextStyle()
{
    if (!m_textStyle)
        m_textStyle = MakeView<VXTextStyle>(&VXTextStyle::SetQZTextStyle);
    QZR::QZSelection3D* selection = m_selection.Get();
    m_textStyle->SetQZTextStyle(selection ? &selection->GetTextStyle() : nullptr);
    return m_textStyle;
}

void VXSelection3D::SetTextStyle(const boost::shared_ptr<VXTextStyle>& style)
{
    QZR::QZSelection3D* selection = m_selection.Get();
    if (selection && style && style->GetQZTextStyle())
        selection->SetTextStyle(*style->GetQZTextStyle());
}

int VXSelection3D::get_Item(int index) const
{
    // GetCount is 0 without a selection, so the range test rejects every index then and the holder
    // is dereferenced only when a selection exists.
    if (index < 0 || index >= GetCount())
        return -1;
    return static_cast<int>(m_selection->GetAt(index));
}

int VXSelection3D::Add(int id)
{
    QZR::QZSelection3D* selection = m_selection.Get();
    if (!selection)
        return -1;
    // A negative result means the engine refused the identifier.
    if (selection->Add(static_cast<uint32_t>(id)) < 0)
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("Add: the layer holds no object ") +
                   PLTX::PltxUnicodeString::From(static_cast<long long>(id)) +
                   u"; the selection is unchanged");
        return -1;
    }
    // Only a layer object that already exists is redrawn; none is made here.
    if (m_layer)
        UpdateLayer3DSelection(*m_layer);
    // Taken as the last position: with two entries selected, a successful Add returns 2.
    return GetCount() - 1;
}

void VXSelection3D::RemoveAll()
{
    QZR::QZSelection3D* selection = m_selection.Get();
    if (!selection)
        return;
    // The layer releases what it draws for the selection before the identifiers are cleared.
    if (QZR::QZLayer3D* layer = selection->GetLayer3D())
        layer->ReleaseSelection();
    selection->RemoveAll();
}

void VXSelection3D::RemoveAt(int index, int count)
{
    // Only the index is checked against the count; count goes to the engine as given.
    if (!IsEntryPosition(index, GetCount(), "RemoveAt"))
        return;
    m_selection->RemoveAt(index, count);
}

void VXSelection3D::Remove(int id)
{
    QZR::QZSelection3D* selection = m_selection.Get();
    if (!selection || id < 0)
        return;
    // Only the first occurrence from position 0 is removed.
    const int index = selection->FindID(static_cast<uint32_t>(id), 0);
    if (index >= 0)
        selection->RemoveAt(index, 1);
}

int VXSelection3D::Append(const std::vector<unsigned int>& ids)
{
    QZR::QZSelection3D* selection = m_selection.Get();
    if (!selection)
        return -1;
    const int taken = selection->Append(PLTX::PltxArray<unsigned int>(ids));
    // The shortfall is logged: for five identifiers with three taken, the log names 2.
    if (taken < static_cast<int>(ids.size()))
        QZ_LOG(400,
               PLTX::PltxUnicodeString("Append: ") +
                   PLTX::PltxUnicodeString::From(static_cast<long long>(ids.size()) - taken) +
                   u" of the identifiers name no object of the layer and are not selected");
    return taken;
}
