#pragma once

namespace PLTX
{
class PltxElement;

/// Creates, copies and clones elements by type code. It has no state; every working operation
/// is static.
class PltxElemFactory
{
public:
    PltxElemFactory() = default;
    PltxElemFactory(const PltxElemFactory&) = default;
    PltxElemFactory& operator=(const PltxElemFactory&) = default;
    virtual ~PltxElemFactory();

    /// A new, default-constructed element of the class with the type code, owned by the
    /// caller; null for a code that names no element class.
    static PltxElement* CreateElement(int type);

    /// Copies the source's data and style into the target, an element of the same type. The
    /// target's tag and bounds stay; a source without a style leaves the target's style as it
    /// is, otherwise the target receives a deep copy (a new style when it had none). False and
    /// no change when either is null, the types differ, or the type names no element class.
    static bool CopyElement(const PltxElement* source, PltxElement* target);

    /// A new element of the source's type with the source's data and style (tag 0, default
    /// bounds), owned by the caller; null when the source is null or cannot be copied.
    static PltxElement* CloneElement(const PltxElement* source);
};

} // namespace PLTX
