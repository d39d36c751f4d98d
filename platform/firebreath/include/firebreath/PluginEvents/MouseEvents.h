#pragma once

#include <firebreath/PluginEvent.h>

namespace FB
{

/// A mouse event at a point of the plug-in window, in window pixels from its top left.
class MouseEvent : public PluginEvent
{
public:
    /// Keys held with the mouse, or-ed into m_state.
    enum ModifierState : unsigned int
    {
        ModifierState_None = 0,
        ModifierState_Shift = 1,
        ModifierState_Control = 2,
        ModifierState_Menu = 4
    };

    MouseEvent(int x, int y, unsigned int state) : m_x(x), m_y(y), m_state(state) {}

    int m_x;
    int m_y;
    /// ModifierState flags.
    unsigned int m_state;
};

/// A mouse button pressed, released or double-clicked.
class MouseButtonEvent : public MouseEvent
{
public:
    /// The framework's button numbers.
    enum MouseButton
    {
        MouseButton_Left = 0,
        MouseButton_Right = 1,
        MouseButton_Middle = 2
    };

    MouseButtonEvent(MouseButton button, int x, int y, unsigned int state = ModifierState_None)
        : MouseEvent(x, y, state), m_Btn(button)
    {
    }

    MouseButton m_Btn;
};

/// A mouse button went down.
class MouseDownEvent : public MouseButtonEvent
{
public:
    using MouseButtonEvent::MouseButtonEvent;
};

/// A mouse button went up.
class MouseUpEvent : public MouseButtonEvent
{
public:
    using MouseButtonEvent::MouseButtonEvent;
};

/// A mouse button was double-clicked.
class MouseDoubleClickEvent : public MouseButtonEvent
{
public:
    using MouseButtonEvent::MouseButtonEvent;
};

/// The mouse moved.
class MouseMoveEvent : public MouseEvent
{
public:
    MouseMoveEvent(int x, int y, unsigned int state = ModifierState_None) : MouseEvent(x, y, state)
    {
    }
};

/// The wheel turned: m_dy is the vertical delta (120 per notch, positive away from the user),
/// m_dx the horizontal one.
class MouseScrollEvent : public MouseEvent
{
public:
    MouseScrollEvent(int x, int y, double dx, double dy, unsigned int state = ModifierState_None)
        : MouseEvent(x, y, state), m_dx(dx), m_dy(dy)
    {
    }

    double m_dx;
    double m_dy;
};

} // namespace FB
