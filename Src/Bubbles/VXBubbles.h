#pragma once

#include "Base/SceneLink.h"

#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/variant.h>
#include <string>

namespace QZR
{
class QZBubble;
class QZScene3D;
} // namespace QZR
class VXBubble;

/// The page's collection of the bubbles of one engine scene; the scene's own bubble list is the
/// only list. The scene control makes it on the first read of "Bubbles" and links it to itself,
/// which gives the scene from attach until shutdown; without a scene it counts 0 and changes
/// nothing.
class VXBubbles : public FB::JSAPIAuto
{
public:
    VXBubbles();
    ~VXBubbles() override;

    /// "Count": the number of bubbles in the scene.
    int GetCount() const;
    /// "Add": hands the bubble to the scene, which keeps it; its position, or -1 when the scene
    /// refuses it (null, a view, or a bubble it holds already).
    int Add(const boost::shared_ptr<VXBubble>& bubble);
    /// "Insert": hands the bubble to the scene before the position (0 to Count); false outside
    /// or when the scene refuses it (the bubble object then keeps its bubble).
    bool Insert(int index, const boost::shared_ptr<VXBubble>& bubble);
    /// "IndexOf": the position of the first bubble with exactly this name; -1 when none has it.
    int IndexOf(const std::string& name) const;
    /// "RemoveAt": deletes the bubble at the position; false when none was deleted.
    bool RemoveAt(int index);
    /// "RemoveAll": deletes every bubble of the scene.
    void RemoveAll();
    /// "GetItem": a new object viewing the bubble at the position or with the name; null when
    /// there is none.
    boost::shared_ptr<VXBubble> GetItem(const FB::variant& key) const;

    /// The engine scene whose bubbles the collection fronts (not owned); null while it has none.
    QZR::QZScene3D* GetQZScene3D() const { return m_scene.GetQZScene3D(); }
    /// Links the collection to what gives it its engine scene (an empty link for none).
    void SetScene(const SceneLink& scene) { m_scene = scene; }

    /// A new object viewing the scene's bubble, which it never deletes.
    static boost::shared_ptr<VXBubble> ViewOf(QZR::QZBubble* bubble);

private:
    SceneLink m_scene;
};
