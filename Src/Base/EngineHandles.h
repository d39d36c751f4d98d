#pragma once

#include <KoBase/QZObject.h>

#include <cstdint>

/// The process-wide registry through which engine objects cross to the page as numbers.
///
/// A page never sees an address: `ToHandle` gives a small positive number for a live engine
/// object (the same number for the same object while it lives), and `FromHandle` gives the
/// object back only while it is alive and of the asked class. An unknown, stale (the object was
/// deleted, even if its address is reused) or wrong-kind handle gives null. Thread-safe.
class EngineHandles
{
public:
    /// Handle of the object; 0 for null.
    static int32_t ToHandle(const QZR::QZObject* object);

    /// The live object behind the handle when it is a T; else null.
    template <class T> static T* FromHandle(int32_t handle)
    {
        return dynamic_cast<T*>(Resolve(handle));
    }

    /// The live object behind the handle; null for 0, unknown or stale handles.
    static QZR::QZObject* Resolve(int32_t handle);
};
