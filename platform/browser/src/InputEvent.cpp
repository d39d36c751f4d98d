/*
 * Builds an InputEvent from a map of named script values, returning the event or leaving a message
 * in error. fromScript matches the "type" string against kKinds, then reads coordinates, wheel
 * deltas and modifier flags with defaults. It reads the button, key and size only where present or
 * required, using readButton and readKey, which translate names or numbers through fixed tables.
 * field treats a missing, empty or null entry alike, so fieldOr falls back in all three cases.
 * Exceptions thrown by variant casts are caught and become an error message instead of escaping.
 */
#include <algorithm>
#include <browser/InputEvent.h>
#include <cctype>
#include <firebreath/variant.h>
#include <iterator>

namespace gavrona::browser
{

namespace
{

// Pairs a script type name with its kind; fromScript searches kKinds linearly by exact,
// case-sensitive match.
struct NamedKind
{
    const char* name;
    InputEvent::Kind kind;
};

constexpr NamedKind kKinds[] = {
    {"mousedown", InputEvent::Kind::MouseDown},
    {"mouseup", InputEvent::Kind::MouseUp},
    {"dblclick", InputEvent::Kind::DoubleClick},
    {"mousemove", InputEvent::Kind::MouseMove},
    {"wheel", InputEvent::Kind::Wheel},
    {"keydown", InputEvent::Kind::KeyDown},
    {"keyup", InputEvent::Kind::KeyUp},
    {"focus", InputEvent::Kind::Focus},
    {"blur", InputEvent::Kind::Blur},
    {"resize", InputEvent::Kind::Resize},
    {"setcursor", InputEvent::Kind::SetCursor},
};

// One key per entry; readKey searches by name for strings and by osKey for numbers, so for numbers
// the first entry with a matching osKey wins.
struct NamedKey
{
    const char* name;
    FB::FBKeyCode key;
    unsigned int osKey;
};

// Keys by page name, with the framework's code and the Windows virtual-key code.
constexpr NamedKey kKeys[] = {
    {"Backspace", FB::FBKEY_BACKSPACE, 0x08},
    {"Tab", FB::FBKEY_TAB, 0x09},
    {"Enter", FB::FBKEY_RETURN, 0x0D},
    {"Shift", FB::FBKEY_SHIFT, 0x10},
    {"Control", FB::FBKEY_CONTROL, 0x11},
    {"Alt", FB::FBKEY_ALT, 0x12},
    {"Pause", FB::FBKEY_PAUSE, 0x13},
    {"CapsLock", FB::FBKEY_CAPSLOCK, 0x14},
    {"Escape", FB::FBKEY_ESCAPE, 0x1B},
    {"Space", FB::FBKEY_SPACE, 0x20},
    {"PageUp", FB::FBKEY_PAGEUP, 0x21},
    {"PageDown", FB::FBKEY_PAGEDOWN, 0x22},
    {"End", FB::FBKEY_END, 0x23},
    {"Home", FB::FBKEY_HOME, 0x24},
    {"Left", FB::FBKEY_LEFT, 0x25},
    {"Up", FB::FBKEY_UP, 0x26},
    {"Right", FB::FBKEY_RIGHT, 0x27},
    {"Down", FB::FBKEY_DOWN, 0x28},
    {"Insert", FB::FBKEY_INSERT, 0x2D},
    {"Delete", FB::FBKEY_DELETE, 0x2E},
    {"Numpad0", FB::FBKEY_NUMPAD0, 0x60},
    {"Numpad1", FB::FBKEY_NUMPAD1, 0x61},
    {"Numpad2", FB::FBKEY_NUMPAD2, 0x62},
    {"Numpad3", FB::FBKEY_NUMPAD3, 0x63},
    {"Numpad4", FB::FBKEY_NUMPAD4, 0x64},
    {"Numpad5", FB::FBKEY_NUMPAD5, 0x65},
    {"Numpad6", FB::FBKEY_NUMPAD6, 0x66},
    {"Numpad7", FB::FBKEY_NUMPAD7, 0x67},
    {"Numpad8", FB::FBKEY_NUMPAD8, 0x68},
    {"Numpad9", FB::FBKEY_NUMPAD9, 0x69},
    {"Multiply", FB::FBKEY_MULTIPLY, 0x6A},
    {"Add", FB::FBKEY_ADD, 0x6B},
    {"Subtract", FB::FBKEY_SUBTRACT, 0x6D},
    {"Decimal", FB::FBKEY_DECIMAL, 0x6E},
    {"Divide", FB::FBKEY_DIVIDE, 0x6F},
    {"F1", FB::FBKEY_F1, 0x70},
    {"F2", FB::FBKEY_F2, 0x71},
    {"F3", FB::FBKEY_F3, 0x72},
    {"F4", FB::FBKEY_F4, 0x73},
    {"F5", FB::FBKEY_F5, 0x74},
    {"F6", FB::FBKEY_F6, 0x75},
    {"F7", FB::FBKEY_F7, 0x76},
    {"F8", FB::FBKEY_F8, 0x77},
    {"F9", FB::FBKEY_F9, 0x78},
    {"F10", FB::FBKEY_F10, 0x79},
    {"F11", FB::FBKEY_F11, 0x7A},
    {"F12", FB::FBKEY_F12, 0x7B},
    {"NumLock", FB::FBKEY_NUMLOCK, 0x90},
    {"ScrollLock", FB::FBKEY_SCROLL, 0x91},
};

// The pointer points into the map and stays valid only while fields is unchanged; absent, empty
// and null entries all give null.
const FB::variant* field(const FB::VariantMap& fields, const char* name)
{
    auto found = fields.find(name);
    if (found == fields.end() || found->second.empty() || found->second.is_null())
    {
        return nullptr;
    }
    return &found->second;
}

// The fallback applies only when field gives null; a present value of another kind goes through
// convert_cast, which may throw, and fromScript catches that.
template <class T> T fieldOr(const FB::VariantMap& fields, const char* name, T fallback)
{
    const FB::variant* value = field(fields, name);
    return value ? value->convert_cast<T>() : fallback;
}

// A string must be exactly "left", "right" or "middle"; any other value is converted to int and
// must be 0, 1 or 2. "Left" or 3 return false and leave event.button as it was.
bool readButton(const FB::variant& value, InputEvent& event)
{
    if (value.is_of_type<std::string>())
    {
        static constexpr const char* kNames[] = {"left", "right", "middle"};
        const std::string& name = value.cast<std::string>();
        for (int i = 0; i < 3; ++i)
        {
            if (name == kNames[i])
            {
                // The position in kNames is cast directly, so "middle" becomes button value 2.
                event.button = static_cast<FB::MouseButtonEvent::MouseButton>(i);
                return true;
            }
        }
        return false;
    }
    const int number = value.convert_cast<int>();
    if (number < 0 || number > 2)
    {
        return false;
    }
    event.button = static_cast<FB::MouseButtonEvent::MouseButton>(number);
    return true;
}

// A non-string is taken as the OS key code as given and always succeeds. 0x70 yields FBKEY_F1 with
// osKey 0x70, while a code outside kKeys, such as 0x41, yields FBKEY_UNKNOWN with osKey 0x41.
bool readKey(const FB::variant& value, InputEvent& event)
{
    if (!value.is_of_type<std::string>())
    {
        event.osKey = value.convert_cast<unsigned int>();
        auto known = std::find_if(std::begin(kKeys),
                                  std::end(kKeys),
                                  [&event](const NamedKey& k) { return k.osKey == event.osKey; });
        event.key = known == std::end(kKeys) ? FB::FBKEY_UNKNOWN : known->key;
        return true;
    }
    const std::string& name = value.cast<std::string>();
    auto known = std::find_if(
        std::begin(kKeys), std::end(kKeys), [&name](const NamedKey& k) { return name == k.name; });
    if (known != std::end(kKeys))
    {
        event.key = known->key;
        event.osKey = known->osKey;
        return true;
    }
    // Letters and digits have no code of the framework's own; Windows names them by their
    // upper-case character.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    {
        event.key = FB::FBKEY_UNKNOWN;
        // Both "q" and "Q" give the osKey of 'Q'; digits keep their own character.
        event.osKey = static_cast<unsigned int>(std::toupper(static_cast<unsigned char>(name[0])));
        return true;
    }
    // Longer names missing from kKeys fail, and matching is case-sensitive, so "escape" is
    // rejected while "Escape" is accepted.
    return false;
}

} // namespace

// On failure, returns nullopt with error set; error is left untouched on success.
std::optional<InputEvent> InputEvent::fromScript(const FB::VariantMap& fields, std::string& error)
{
    InputEvent event;
    try
    {
        // A missing type reads as "", which matches no kind and is reported as unknown input type
        // "".
        const std::string type = fieldOr<std::string>(fields, "type", "");
        auto kind = std::find_if(std::begin(kKinds),
                                 std::end(kKinds),
                                 [&type](const NamedKind& k) { return type == k.name; });
        if (kind == std::end(kKinds))
        {
            error = "unknown input type \"" + type + "\"";
            return std::nullopt;
        }
        event.kind = kind->kind;
        // These default to 0 for every kind, so a key event still carries x, y and deltas.
        event.x = fieldOr(fields, "x", 0);
        event.y = fieldOr(fields, "y", 0);
        event.delta = fieldOr(fields, "delta", 0.0);
        event.deltaX = fieldOr(fields, "deltaX", 0.0);
        if (fieldOr(fields, "shift", false))
        {
            event.modifiers |= FB::MouseEvent::ModifierState_Shift;
        }
        if (fieldOr(fields, "ctrl", false))
        {
            event.modifiers |= FB::MouseEvent::ModifierState_Control;
        }
        if (fieldOr(fields, "alt", false))
        {
            event.modifiers |= FB::MouseEvent::ModifierState_Menu;
        }
        // A button is read for any kind whenever the field is present, and a bad one fails the
        // whole event.
        const FB::variant* button = field(fields, "button");
        if (button && !readButton(*button, event))
        {
            error = "unknown mouse button \"" + button->toString() + "\"";
            return std::nullopt;
        }
        // Only key events require key; for other kinds a key field is ignored.
        if (event.kind == Kind::KeyDown || event.kind == Kind::KeyUp)
        {
            const FB::variant* key = field(fields, "key");
            if (!key || !readKey(*key, event))
            {
                error = key ? "unknown key \"" + key->toString() + "\"" : "a key event needs key";
                return std::nullopt;
            }
        }
        if (event.kind == Kind::Resize)
        {
            // Presence is checked with field first, because fieldOr alone would silently give 0
            // for a missing size.
            if (!field(fields, "width") || !field(fields, "height"))
            {
                error = "a resize needs width and height";
                return std::nullopt;
            }
            event.width = fieldOr(fields, "width", 0);
            event.height = fieldOr(fields, "height", 0);
            // A size of zero is accepted; only negative values are rejected.
            if (event.width < 0 || event.height < 0)
            {
                error = "a window size cannot be negative";
                return std::nullopt;
            }
        }
    }
    catch (const std::exception& e)
    {
        // This covers conversion failures, for example a field whose value convert_cast cannot
        // turn into a number.
        error = std::string("bad input event: ") + e.what();
        return std::nullopt;
    }
    return event;
}

} // namespace gavrona::browser
