#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"
#include "Conversions.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZBubble;
}
class VXPoint3D;
class VXTextStyle;

/// The page's object of one bubble, a screen balloon of a scene. Made without arguments it owns
/// a new engine bubble; an object for a bubble the scene holds views that bubble without owning
/// it, and once the scene has deleted the bubble the object reaches none (numbers read 0,
/// texts "", objects null, writes do nothing).
///
/// Sizes are screen pixels; colours are the engine's packed colours.
class VXBubble : public FB::JSAPIAuto, public EngineRows<VXBubble, QZR::QZBubble>
{
public:
    VXBubble();
    /// Deletes the engine bubble when it owns it.
    ~VXBubble() override;

    /// "Pointer": a new point holding the point on the earth the bubble points at.
    boost::shared_ptr<VXPoint3D> GetPointer() const;
    /// Points the bubble at the point; null changes nothing.
    void SetPointer(const boost::shared_ptr<VXPoint3D>& point);
    /// "BackColor": the background colour, a packed colour (read back signed).
    /// "FrameColor": the frame's own colour.
    /// "Left": the bubble's left edge in the window, in pixels.
    int GetLeft() const;
    /// "Top": the bubble's top edge in the window, in pixels.
    int GetTop() const;
    /// "Width": sets the width, keeping left, top and the size of the current height.
    int GetWidth() const;
    void SetWidth(int width);
    /// "Height": sets the height, keeping left, top and the size of the current width.
    int GetHeight() const;
    void SetHeight(int height);
    /// "ID": the bubble's id in the scene's bubbles; 0 before the scene takes it.
    /// "ClientLeft": the left edge of the bubble's content area, in pixels.
    int GetClientLeft() const;
    /// "ClientTop": the top edge of the bubble's content area, in pixels.
    int GetClientTop() const;
    /// "ClientWidth": sets it, keeping the size of the current client height.
    int GetClientWidth() const;
    void SetClientWidth(int width);
    /// "ClientHeight": sets it, keeping the size of the current client width.
    int GetClientHeight() const;
    void SetClientHeight(int height);
    /// "IsVisible": whether the bubble is shown.
    /// "Name": the bubble's name, by which the scene's bubbles find it.
    /// "FrameWidth": the width of the bubble's frame, in pixels.

    /// "RoundQuality": the second body option (the first is written as 0).
    int GetRoundQuality() const;
    void SetRoundQuality(int quality);
    /// "IsAutoHide": whether the bubble hides itself when its point leaves the view.
    /// "Title": the text of the bubble's title bar.

    /// "TitleTextStyle": one object, made on first read, that is a live view of the bubble's
    /// title style; null without a bubble.
    boost::shared_ptr<VXTextStyle> GetTitleTextStyle();
    /// Copies the style into the bubble's title style and makes the given object a live view
    /// of it; null changes nothing.
    void SetTitleTextStyle(const boost::shared_ptr<VXTextStyle>& style);

    /// The engine bubble; null when there is none or it no longer exists.
    QZR::QZBubble* GetQZBubble() const { return m_bubble.Get(); }
    /// Views bubble from now on (null for none); the ownership flag stays as it is. Call
    /// `ReleaseQZBubble` first to let the object's own bubble go.
    void SetQZBubble(QZR::QZBubble* bubble) { m_bubble.Reset(bubble); }
    /// Deletes the engine bubble when the object owns it and leaves the object without one.
    void ReleaseQZBubble();
    /// Whether the object deletes its engine bubble (true when made).
    bool GetAutoRelease() const { return m_bubble.IsOwned(); }
    void SetAutoRelease(bool owned) { m_bubble.SetOwned(owned); }
    /// The scene keeps the engine bubble from now on: the object shows it without owning it.
    void HandOverQZBubble() { m_bubble.HandOver(); }

private:
    EngineHolder<QZR::QZBubble> m_bubble;
    boost::shared_ptr<VXTextStyle> m_titleStyle;

    friend class EngineRows<VXBubble, QZR::QZBubble>;
    QZR::QZBubble* GetEngine() const { return m_bubble.Get(); }
};
