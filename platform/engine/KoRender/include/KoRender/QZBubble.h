#pragma once

#include <KoBase/PltxRect.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase3D/QZVector3d.h>
#include <KoRender/QZRenderObject.h>
#include <KoToolkit/QZColorValue3D.h>
#include <KoToolkit/QZTextStyle.h>

namespace QZR
{
/// A screen balloon that a scene draws over its view, tied to a point on the earth. Made on its
/// own; a scene that it is added to keeps it from then on and deletes it with itself.
///
/// Sizes are screen pixels. The client area lies inside the frame, below a title bar of
/// kTitleHeight pixels; changing one size changes the other.
class QZBubble : public QZRenderObject, public QZInstanceCounter<QZBubble>
{
public:
    /// Height of the title bar, in pixels.
    static constexpr int kTitleHeight = 20;

    /// A bubble at (0, 0), 240 by 160 pixels, white with a black frame 1 pixel wide.
    QZBubble();
    ~QZBubble() override;
    QZBubble(const QZBubble&) = delete;
    QZBubble& operator=(const QZBubble&) = delete;

    /// The bubble's number, unique in the process and given when it is made (1 and up).
    int GetID() const { return m_id; }

    /// The bubble's name ("" when made).
    virtual PLTX::PltxUnicodeString GetName() const;
    virtual void SetName(const PLTX::PltxUnicodeString& name);

    /// The point on the earth the bubble points at (longitude, latitude, altitude).
    QZVector3d GetPointerPositionOnEarth() const { return m_pointer; }
    void SetPointerPositionOnEarth(const QZVector3d& position) { m_pointer = position; }
    QZColorValue3D GetBackColor() const { return m_backColor; }
    void SetBackColor(const QZColorValue3D& color) { m_backColor = color; }
    QZColorValue3D GetFrameColor() const { return m_frameColor; }
    void SetFrameColor(const QZColorValue3D& color) { m_frameColor = color; }

    /// The whole bubble on the screen; sizes may be negative when set so.
    PLTX::PltxRect GetBubbleRect() const { return m_rect; }
    /// Places the bubble with its left and top edges and its sizes.
    void SetBubbleRect(int left, int top, int width, int height);
    /// The client area: the bubble inside its frame and below its title bar.
    PLTX::PltxRect GetClientRect() const;
    /// Resizes the bubble so that its client area has these sizes.
    void SetClientSize(int width, int height);
    /// Width of the frame, in pixels.
    unsigned int GetFramePixelWidth() const { return m_frameWidth; }
    void SetFramePixelWidth(unsigned int width) { m_frameWidth = width; }
    /// The body's two drawing options: its shape and the quality of its round corners.
    void GetBubbleBodyOptions(int& shape, int& roundQuality) const;
    void SetBubbleBodyOptions(int shape, int roundQuality);
    /// True while the bubble hides itself when its point is out of view.
    bool IsAutoHide() const { return m_autoHide; }
    void SetAutoHide(bool autoHide) { m_autoHide = autoHide; }
    PLTX::PltxUnicodeString GetTitle() const { return m_title; }
    void SetTitle(const PLTX::PltxUnicodeString& title) { m_title = title; }
    /// The title's text style, which the bubble keeps.
    QZTextStyle* GetTextStyle() { return &m_textStyle; }
    /// Copies the text style into the bubble's own; null changes nothing.
    void SetTextStyle(const QZTextStyle* style);

private:
    int m_id;
    PLTX::PltxUnicodeString m_name;
    QZVector3d m_pointer;
    QZColorValue3D m_backColor;
    QZColorValue3D m_frameColor{0.0f, 0.0f, 0.0f, 1.0f};
    PLTX::PltxRect m_rect{0, 0, 240, 160};
    unsigned int m_frameWidth = 1;
    int m_bodyShape = 0;
    int m_roundQuality = 8;
    bool m_autoHide = false;
    PLTX::PltxUnicodeString m_title;
    QZTextStyle m_textStyle;
};

} // namespace QZR
