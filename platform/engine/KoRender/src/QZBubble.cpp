/*
 * Holds a bubble's id, name, outer rectangle, body options and text style. The client rectangle is
 * the outer one less the frame on every side and the title bar on top, and every edge sum is done
 * in 64 bits and clamped into int range.
 */
#include <KoRender/QZBubble.h>
#include <algorithm>
#include <atomic>
#include <cstdint>

namespace QZR
{
namespace
{
// Ids start at 1 and are atomic, so bubbles made on different threads get distinct ids.
std::atomic<int> g_nextBubbleId{1};

// Saturates instead of wrapping: INT32_MAX + 10 becomes INT32_MAX.
int Clamp(int64_t value)
{
    return static_cast<int>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}
} // namespace

QZBubble::QZBubble() : m_id(g_nextBubbleId++) {}

QZBubble::~QZBubble() = default;

PLTX::PltxUnicodeString QZBubble::GetName() const
{
    return m_name;
}

void QZBubble::SetName(const PLTX::PltxUnicodeString& name)
{
    m_name = name;
}

void QZBubble::SetBubbleRect(int left, int top, int width, int height)
{
    // Width and height become the right and bottom edges; left INT32_MAX - 5 with width 10 gives
    // right INT32_MAX.
    m_rect = PLTX::PltxRect(left, top, Clamp(int64_t{left} + width), Clamp(int64_t{top} + height));
}

PLTX::PltxRect QZBubble::GetClientRect() const
{
    const int64_t frame = m_frameWidth;
    const int64_t left = int64_t{m_rect.left} + frame;
    const int64_t top = int64_t{m_rect.top} + kTitleHeight + frame;
    // Right and bottom never fall below left and top, so a frame thicker than the bubble yields an
    // empty rectangle, not an inverted one.
    return PLTX::PltxRect(Clamp(left),
                          Clamp(top),
                          Clamp(std::max(left, int64_t{m_rect.right} - frame)),
                          Clamp(std::max(top, int64_t{m_rect.bottom} - frame)));
}

void QZBubble::SetClientSize(int width, int height)
{
    const int64_t frame = m_frameWidth;
    // The inverse of GetClientRect: the frame is added on both sides and the title once, with the
    // top-left corner kept.
    SetBubbleRect(m_rect.left,
                  m_rect.top,
                  Clamp(int64_t{width} + 2 * frame),
                  Clamp(int64_t{height} + kTitleHeight + 2 * frame));
}

void QZBubble::GetBubbleBodyOptions(int& shape, int& roundQuality) const
{
    shape = m_bodyShape;
    roundQuality = m_roundQuality;
}

void QZBubble::SetBubbleBodyOptions(int shape, int roundQuality)
{
    m_bodyShape = shape;
    m_roundQuality = roundQuality;
}

void QZBubble::SetTextStyle(const QZTextStyle* style)
{
    // Null leaves the current style as it is.
    if (style)
        m_textStyle = *style;
}

} // namespace QZR
