#include "NpapiBrowser.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>

namespace FB
{
namespace Npapi
{

namespace
{
NPNetscapeFuncs g_funcs{};
std::atomic<bool> g_set{false};
// Names of the string identifiers met so far: an identifier stands for its name as long as the
// browser lives, so it is asked once. A kept name stays where it is until the browser's table
// changes: a call reads it in place while the page's script, reached from the call, asks for
// others. Used on the browser thread only.
std::deque<std::string> g_names;
AddressTable<const std::string*> g_nameOf;
constexpr std::size_t kMaxKnownNames = 10000;
} // namespace

void Browser::Set(const NPNetscapeFuncs* funcs)
{
    g_set = false;
    g_funcs = NPNetscapeFuncs{};
    g_nameOf.clear();
    g_names.clear();
    if (!funcs)
    {
        return;
    }
    std::memcpy(&g_funcs, funcs, std::min<std::size_t>(funcs->size, sizeof(NPNetscapeFuncs)));
    g_funcs.size = sizeof(NPNetscapeFuncs);
    g_set = true;
}

bool Browser::IsSet()
{
    return g_set;
}

const NPNetscapeFuncs& Browser::Funcs()
{
    return g_funcs;
}

NPIdentifier Browser::Identifier(const std::string& name)
{
    return g_funcs.getstringidentifier ? g_funcs.getstringidentifier(name.c_str()) : nullptr;
}

const std::string* Browser::NameOf(NPIdentifier identifier, std::string& spare)
{
    if (const std::string* known = g_nameOf.find(identifier))
    {
        return known;
    }
    if (!identifier || !g_funcs.identifierisstring || !g_funcs.utf8fromidentifier ||
        !g_funcs.identifierisstring(identifier))
    {
        return nullptr;
    }
    NPUTF8* text = g_funcs.utf8fromidentifier(identifier);
    if (!text)
    {
        return nullptr;
    }
    spare = text;
    if (g_funcs.memfree)
    {
        g_funcs.memfree(text);
    }
    // A page that makes names without end gets the names past the first many asked each time
    // rather than kept without end.
    if (g_names.size() >= kMaxKnownNames)
    {
        return &spare;
    }
    g_names.push_back(std::move(spare));
    g_nameOf.put(identifier, &g_names.back());
    return &g_names.back();
}

char* Browser::CopyString(const std::string& text)
{
    if (!g_funcs.memalloc)
    {
        return nullptr;
    }
    auto* copy = static_cast<char*>(g_funcs.memalloc(static_cast<uint32_t>(text.size() + 1)));
    if (copy)
    {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

void Browser::Release(NPVariant& value)
{
    if (g_funcs.releasevariantvalue)
    {
        g_funcs.releasevariantvalue(&value);
    }
    VOID_TO_NPVARIANT(value);
}

} // namespace Npapi
} // namespace FB
