#include "Services/ServerAccess.h"

#include "Base/MessageLog.h"
#include "Services/VXSupportTools.h"

#include <KoNetToolkit/QZHttpHelper.h>

using PLTX::PltxUnicodeString;
using QZR::QZHttpHelper;

namespace ServerAccess
{
bool IsOnline(const PltxUnicodeString& url)
{
    return QZHttpHelper::IsHostValide(url, PltxUnicodeString(), PltxUnicodeString());
}

bool Reach(const PltxUnicodeString& server, bool& online)
{
    online = IsOnline(server);
    return !online || VXSupportTools::LoginServer(server);
}

bool Fetch(const PltxUnicodeString& url, const PltxUnicodeString& path)
{
    if (QZHttpHelper::RequestFile2(
            url, path, PltxUnicodeString(), PltxUnicodeString(), QZHttpHelper::kMethodGet, 1))
        return true;
    LOG_MESSAGE_CODE(400, u"EAg034", QZHttpHelper::LoggableAddress(url));
    return false;
}
} // namespace ServerAccess
