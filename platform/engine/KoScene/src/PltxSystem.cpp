/*
 * Defines PltxSystem's static reset-current-directory flag, starting at 0.
 */
#include <KoScene/PltxSystem.h>

namespace PLTX
{
int PltxSystem::ms_bNeedResetCurrentDirectory = 0;
} // namespace PLTX
