/*
 * Maps logged message codes to English text by a linear search of a fixed table, returning the
 * code itself when it is unknown, and hashes strings with 32-bit FNV-1a.
 */
#include <KoToolkit/QZStringEx.h>
#include <cstring>

namespace QZR
{
namespace
{
struct Message
{
    const char* code;
    const char* text;
};

// Texts of the message codes the product logs.
const Message kMessages[] = {
    {"EAb001", "The layer refused the cache access key of layer "},
    {"EAc006", "A service entry has an empty field"},
    {"EAe004", "No layer could be made from the configuration "},
    {"EAf013", "The update server address is empty or its host is not valid"},
    {"EAf016", "A plug-in version text is missing"},
    {"EAg028", "The package could not be unpacked: "},
    {"EAg034", "Download failed: "},
    {"EJc001", "Login to the server failed"},
    {"ELe014", "The plug-in's own version file is missing"},
};
} // namespace

PLTX::PltxUnicodeString QZStringEx::LoadResString(const PLTX::PltxUnicodeString& code)
{
    // The match is exact and case-sensitive: "EAg034" gives "Download failed: ", while "eag034"
    // comes back unchanged.
    const std::string narrow = code.ToStd();
    for (const Message& message : kMessages)
    {
        if (narrow == message.code)
            return PLTX::PltxUnicodeString(message.text);
    }
    return code;
}

uint32_t QZStringEx::HashVal(const PLTX::PltxUnicodeString& text)
{
    // FNV-1a over the UTF-16 code units, low byte first.
    uint32_t hash = 2166136261u;
    // An empty string returns the offset basis. The high byte is mixed in even when it is zero, so
    // ASCII text does not hash as its plain bytes would.
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const char16_t ch = text.GetAt(i);
        hash = (hash ^ (ch & 0xFFu)) * 16777619u;
        hash = (hash ^ (ch >> 8)) * 16777619u;
    }
    return hash;
}

} // namespace QZR
