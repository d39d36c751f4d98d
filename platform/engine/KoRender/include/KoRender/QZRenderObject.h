#pragma once

#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <memory>
#include <utility>

namespace QZR
{
/// Base of the engine's render objects that a scene owns (grid, sun light, atmosphere and the
/// like): they can be shown or hidden and drawn only inside a swipe rectangle. Visible when
/// made, with no swipe rectangle in use.
class QZRenderObject : public QZObject
{
public:
    QZRenderObject();
    ~QZRenderObject() override;

    /// Shows (true) or hides (false) the object.
    virtual void SetVisible(bool visible);
    /// True while the object is shown.
    virtual bool IsVisible() const;
    /// The object's name (a tracking-layer item's tag); "" when made.
    const PLTX::PltxUnicodeString& GetName() const { return m_name; }
    void SetName(const PLTX::PltxUnicodeString& name) { m_name = name; }
    void SetName(PLTX::PltxUnicodeString&& name) { m_name = std::move(name); }

    /// The swipe rectangle, in fractions of the view (empty when made).
    virtual PLTX::PltxRect2D GetScissorBox() const;
    /// Sets the swipe rectangle; it is used only while the swipe is enabled.
    virtual void SetScissorBox(const PLTX::PltxRect2D& box);
    /// True while the object is drawn only inside its swipe rectangle.
    virtual bool GetScissorEnable() const;
    virtual void SetScissorEnable(bool enable);

    /// Marks the object as needing (false) or not needing (true) its work done again before
    /// the next frame; true when made.
    virtual void SetInitialized(bool initialized);
    virtual bool IsInitialized() const;

private:
    /// The swipe rectangle and whether it is in use.
    struct Swipe
    {
        PLTX::PltxRect2D box;
        bool enable = false;
    };

    PLTX::PltxUnicodeString m_name;
    // Made when a swipe is first set: the few objects that are swiped carry it, not every
    // object of a document.
    std::unique_ptr<Swipe> m_swipe;
    bool m_visible = true;
    bool m_initialized = true;
};

} // namespace QZR
