#pragma once

#include <firebreath/APITypes.h>
#include <firebreath/PluginEvents/KeyCodes.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <optional>
#include <string>

namespace gavrona::browser
{

/// One window event as a page describes it: {type, button, x, y, delta, deltaX, key, shift, ctrl,
/// alt, width, height}.
class InputEvent
{
public:
    /// What happens to the window.
    enum class Kind
    {
        MouseDown,
        MouseUp,
        DoubleClick,
        MouseMove,
        Wheel,
        KeyDown,
        KeyUp,
        Focus,
        Blur,
        Resize,
        SetCursor
    };

    /// The event described by fields; empty with the reason in error when a type, button or key
    /// is unknown, a needed field is missing or a field has the wrong type.
    static std::optional<InputEvent> fromScript(const FB::VariantMap& fields, std::string& error);

    Kind kind = Kind::MouseMove;
    /// Button of a button event ("left", "right", "middle" or the framework's 0, 1, 2).
    FB::MouseButtonEvent::MouseButton button = FB::MouseButtonEvent::MouseButton_Left;
    /// Mouse position in window pixels.
    int x = 0;
    int y = 0;
    /// Wheel turn: vertical (120 per notch, positive away from the user) and horizontal.
    double delta = 0;
    double deltaX = 0;
    /// Key of a key event: the framework's code and the Windows virtual-key code.
    FB::FBKeyCode key = FB::FBKEY_UNKNOWN;
    unsigned int osKey = 0;
    /// FB::MouseEvent::ModifierState flags of shift, ctrl and alt.
    unsigned int modifiers = 0;
    /// New window size of a resize, in pixels.
    int width = 0;
    int height = 0;
};

} // namespace gavrona::browser
