#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// A screen balloon that a scene draws over its view, tied to a point on the earth. Made on its
/// own; a scene that it is added to keeps it from then on and deletes it with itself.
class QZBubble : public QZRenderObject, public QZInstanceCounter<QZBubble>
{
public:
    QZBubble();
    ~QZBubble() override;

    /// The bubble's number, unique in the process and given when it is made (1 and up).
    int GetID() const { return m_id; }

    /// The bubble's name ("" when made).
    virtual PLTX::PltxUnicodeString GetName() const;
    virtual void SetName(const PLTX::PltxUnicodeString& name);

private:
    int m_id;
    PLTX::PltxUnicodeString m_name;
};

} // namespace QZR
