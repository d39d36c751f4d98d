#pragma once

#include <KoBase/QZObject.h>
#include <cstdint>

/// The process-wide registry through which engine objects cross to the page as numbers, and
/// which knows who may delete them.
///
/// A page never sees an address: `ToHandle` gives a small positive number for a live engine
/// object (the same number for the same object while it lives), and `FromHandle` gives the
/// object back only while it is alive and of the asked class. An unknown, stale (the object was
/// deleted, even if its address is reused) or wrong-kind handle gives null.
///
/// Ownership: an object is free-standing when a holder (`EngineHolder`) received it as owned,
/// made by its wrapper or handed over to it; the registry records which holder owns it, or that
/// its owner let it go. Any other object the page has a handle for lives inside another engine
/// object (or is kept by one) and is never owned by a holder. Thread-safe.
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

    /// A number naming one holder as an owner, never 0 and never given twice.
    static uint64_t NewOwnerToken();

    /// Records `owner` as the owner of the live object and gives true when the object is
    /// free-standing and no other holder owns it: let go by its former owner, owned by `owner`
    /// already, or, when `made`, an object the page has never had a handle for (just made by the
    /// owner's wrapper, or handed to it by the product). False, with nothing recorded, for null,
    /// a dead object, an object another holder owns and one that lives inside another.
    static bool Claim(const QZR::QZObject* object, uint64_t owner, bool made);

    /// The owner lets the object go without deleting it; it stays free-standing, so the next
    /// holder that receives it may own it. Nothing happens when `owner` does not own it.
    static void Unclaim(const QZR::QZObject* object, uint64_t owner);

    /// True when the object is free-standing and no holder owns it.
    static bool IsUnowned(const QZR::QZObject* object);

    /// The object lives inside another engine object from now on, which deletes it: no holder
    /// may own it again.
    static void Embed(const QZR::QZObject* object);

    /// The engine object the object lived in has let it go to the product, which hands it to
    /// `owner`: `owner` owns it from now on. False for null or a dead object.
    static bool Adopt(const QZR::QZObject* object, uint64_t owner);
    /// Forgets what is known of the object's ownership (its owner deletes it or gives it back to
    /// the product); its handle stays valid while it lives.
    static void Forget(const QZR::QZObject* object);
};
