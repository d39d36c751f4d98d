/*
 * Reports whether a server answers, and logs in only when it does, so an unanswering server still
 * yields true.
 */
#include "Services/ServerAccess.h"

#include "Services/VXSupportTools.h"

using PLTX::PltxUnicodeString;

namespace ServerAccess
{
bool Reach(const PltxUnicodeString& server, bool& online, const char* call)
{
    online = Answers(server, call);
    return !online || VXSupportTools::LoginServer(server);
}
} // namespace ServerAccess
