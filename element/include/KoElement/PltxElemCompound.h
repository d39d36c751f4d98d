#pragma once

#include <KoBase/PltxArray.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
/// An ordered list of child elements that the compound owns.
///
/// Callers add children to `elements` directly (`PltxArray::Add`); from then on the compound
/// deletes them in `Clear` and in its destructor. A null entry is allowed and skipped. Copy
/// construction and assignment give the copy clones of the children, made as `Make` makes them.
class PltxElemCompound : public PltxElement
{
public:
    PltxElemCompound() = default;
    PltxElemCompound(const PltxElemCompound& other);
    PltxElemCompound& operator=(const PltxElemCompound& other);
    /// Deletes the children, then the style.
    ~PltxElemCompound() override;

    /// The type code, 1000.
    int GetType() const override;
    /// The style dimension, -1 (no single style kind).
    int GetStyleDimension() const override;

    /// Appends clones of the other compound's children (`PltxElemFactory::CloneElement`) after
    /// the children this one has; a null child, or one that cannot be cloned, is appended as
    /// null. Tag, style and bounds stay. The other compound may be this one: its children are
    /// then doubled. True; false and no change when other is null.
    bool Make(const PltxElemCompound* other);
    /// Deletes every child, empties the array, releases its storage and empties `bounds`.
    void Clear();

    /// The children in order, owned by the compound; entries may be null.
    PltxArray<PltxElement*> elements;
};

} // namespace PLTX
