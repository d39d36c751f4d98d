#pragma once

#include <KoBase/PltxRect2D.h>
#include <cstdint>

namespace PLTX
{
class PltxStyle;

/// Base of every element: a plain in-memory geometry record with a type code, a style
/// dimension, an optional style and a bounds rectangle.
///
/// An element owns its style object and deletes it with itself. Copy construction and
/// assignment copy the tag, the bounds and a deep copy of the style (no style when the source
/// has none); derived classes add their own data. The library never computes bounds.
class PltxElement
{
public:
    PltxElement() = default;
    PltxElement(const PltxElement& other);
    PltxElement& operator=(const PltxElement& other);
    /// Deletes the style.
    virtual ~PltxElement();

    /// The element's type code (1 point ... 1001 user element).
    virtual int GetType() const = 0;
    /// 0 for point-like, 1 for line-like, 2 for area-like elements, -1 for elements without one
    /// style kind.
    virtual int GetStyleDimension() const = 0;
    /// A copy of `bounds`.
    virtual PltxRect2D GetBounds() const;

    /// A value carried with the element for its user; never read by the library.
    int32_t tag = 0;
    /// The element's style, owned by the element; null when it has none.
    PltxStyle* style = nullptr;
    /// The element's bounds as its user set them.
    PltxRect2D bounds;
};

} // namespace PLTX
