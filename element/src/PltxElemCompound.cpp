#include <KoElement/PltxElemCompound.h>
#include <KoElement/PltxElemFactory.h>
#include <utility>

namespace PLTX
{
PltxElemCompound::PltxElemCompound(const PltxElemCompound& other) : PltxElement(other)
{
    elements.SetGrowSize(other.elements.GetGrowSize());
    Make(&other);
}

PltxElemCompound& PltxElemCompound::operator=(const PltxElemCompound& other)
{
    if (this == &other)
        return *this;
    // Copy first: the source may be one of this compound's own children, which the copy's
    // destructor deletes together with the other old children only once the copy is done.
    PltxElemCompound copy(other);
    PltxElement::operator=(other);
    std::swap(elements, copy.elements);
    return *this;
}

PltxElemCompound::~PltxElemCompound()
{
    Clear();
}

int PltxElemCompound::GetType() const
{
    return 1000;
}

int PltxElemCompound::GetStyleDimension() const
{
    return -1;
}

bool PltxElemCompound::Make(const PltxElemCompound* other)
{
    if (!other)
        return false;
    // The count is taken first and every child read by index, so a compound made from itself
    // appends clones of its original children only, whatever the appending does to storage.
    const uint32_t count = other->elements.GetSize();
    for (uint32_t i = 0; i < count; ++i)
    {
        const PltxElement* child = other->elements[i];
        elements.Add(child ? PltxElemFactory::CloneElement(child) : nullptr);
    }
    return true;
}

void PltxElemCompound::Clear()
{
    for (PltxElement* child : elements)
        delete child;
    elements.RemoveAll();
    bounds.SetEmpty();
}

} // namespace PLTX
