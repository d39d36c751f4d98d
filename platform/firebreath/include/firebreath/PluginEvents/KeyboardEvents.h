#pragma once

#include <firebreath/PluginEvent.h>
#include <firebreath/PluginEvents/KeyCodes.h>

namespace FB
{

/// A key event: the framework's key code and the operating system's (Windows virtual-key)
/// code.
class KeyEvent : public PluginEvent
{
public:
    KeyEvent(FBKeyCode key, unsigned int osKey) : m_key_code(key), m_os_key_code(osKey) {}

    FBKeyCode m_key_code;
    unsigned int m_os_key_code;
};

/// A key went down.
class KeyDownEvent : public KeyEvent
{
public:
    using KeyEvent::KeyEvent;
};

/// A key went up.
class KeyUpEvent : public KeyEvent
{
public:
    using KeyEvent::KeyEvent;
};

} // namespace FB
