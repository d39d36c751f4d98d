#include "Services/ServerAccess.h"

#include "Services/VXSupportTools.h"

using PLTX::PltxUnicodeString;

namespace ServerAccess
{
bool Reach(const PltxUnicodeString& server, bool& online)
{
    online = IsOnline(server);
    return !online || VXSupportTools::LoginServer(server);
}
} // namespace ServerAccess
