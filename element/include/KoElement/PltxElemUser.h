#pragma once

#include <KoBase/PltxArray.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
/// An element of its user's own kind: opaque bytes that the library keeps and copies.
class PltxElemUser : public PltxElement
{
public:
    /// The type code, 1001.
    int GetType() const override;
    /// The style dimension, -1 (no single style kind).
    int GetStyleDimension() const override;

    /// Copies the other element's bytes, grow step included; tag, style and bounds stay.
    /// True, and no change when other is this element; false and no change when other is null.
    bool Make(const PltxElemUser* other);

    /// The bytes, filled by the user directly.
    PltxArray<unsigned char> data;
};

} // namespace PLTX
