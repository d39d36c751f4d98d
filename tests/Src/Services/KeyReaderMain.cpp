// A second process for the tests of stored cache access keys: it settles the cache root and
// "temp.xml" it is given, as start-up would, reads the key stored for a server and answers with
// its exit status whether that key equals the one expected. The key is never printed.
//
//     gavrona_services_keyreader <cache root> <temp.xml> <server address>
//     (expected key in $GAVRONA_TEST_EXPECTED_KEY)
//
// Exit status: 0 equal, 1 different or missing, 2 wrong command line.

#include "GlobalConstants.h"
#include "Services/VXSupportTools.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    const char* expected = std::getenv("GAVRONA_TEST_EXPECTED_KEY");
    if (argc != 4 || expected == nullptr)
        return 2;
    g_strCachePath.Set(PLTX::PltxUnicodeString(argv[1]));
    g_strTempSettingsFile.Set(PLTX::PltxUnicodeString(argv[2]));
    const PLTX::PltxUnicodeString server(argv[3]);

    // Without leave to fetch, the key can only come from the stored file.
    const PLTX::PltxUnicodeString key = VXSupportTools::GetCacheAccessKey(server, false);
    PLTX::PltxUnicodeString remembered;
    g_dictCacheAccessKeys.With([&](auto& dict) { return dict.Lookup(server, remembered); });
    return key == PLTX::PltxUnicodeString(expected) && remembered == key ? 0 : 1;
}
