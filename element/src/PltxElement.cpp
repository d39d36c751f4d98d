/*
 * Base element state: a tag, bounds and an owned style pointer, which the copy operations
 * duplicate deeply and the destructor deletes.
 */
#include <KoBase/PltxStyle.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
PltxElement::PltxElement(const PltxElement& other)
    : tag(other.tag), style(other.style ? new PltxStyle(*other.style) : nullptr),
      bounds(other.bounds)
{
}

PltxElement& PltxElement::operator=(const PltxElement& other)
{
    if (this == &other)
        return *this;
    tag = other.tag;
    bounds = other.bounds;
    // The source having no style deletes ours; both having one assigns in place; only the source
    // having one allocates a copy.
    if (!other.style)
    {
        delete style;
        style = nullptr;
    }
    else if (style)
    {
        *style = *other.style;
    }
    else
    {
        style = new PltxStyle(*other.style);
    }
    return *this;
}

PltxElement::~PltxElement()
{
    delete style;
    style = nullptr;
}

PltxRect2D PltxElement::GetBounds() const
{
    return bounds;
}

} // namespace PLTX
