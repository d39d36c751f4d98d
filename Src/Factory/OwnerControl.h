#pragma once

#include "Base/InstanceRegistry.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>

namespace FB
{
class PluginWindow;
}
class VXScene;

/// What the object factory reaches of the control that owns it: the control's plug-in window
/// and its scene. Controls are known by number, so that a late download reaches only a control
/// that is still alive.
class OwnerControl
{
public:
    /// The plug-in window; null while detached or after shutdown.
    virtual FB::PluginWindow* GetPluginWindow() const = 0;
    /// The scene object; null before the control is attached.
    virtual boost::shared_ptr<VXScene> GetScene() const = 0;

    /// The live control of a number; null for 0 and for a number of no live control.
    static boost::shared_ptr<OwnerControl> FromNumber(uint64_t number)
    {
        return InstanceRegistry<OwnerControl>::Find(number);
    }

protected:
    ~OwnerControl() = default;
};
