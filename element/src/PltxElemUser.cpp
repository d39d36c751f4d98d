/*
 * User element with type code 1001 and style dimension -1, copied by its data.
 */
#include <KoElement/PltxElemUser.h>

namespace PLTX
{
int PltxElemUser::GetType() const
{
    return 1001;
}

int PltxElemUser::GetStyleDimension() const
{
    return -1;
}

bool PltxElemUser::Make(const PltxElemUser* other)
{
    // A null source returns false with the data unchanged.
    if (!other)
        return false;
    data = other->data;
    return true;
}

} // namespace PLTX
