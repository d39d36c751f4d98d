/*
 * Serves the plug-in's fixed identity data: version block, registry scripts, type library entries,
 * cursors and manifest, each list held in a function-local static that is built on the first call.
 * The registry scripts are generated rather than stored. registryTable lists every key with its
 * script number. GetRegistryScript keeps the keys of one script and builds a tree per hive by
 * splitting each path on backslashes. writeKey then prints that tree in the registrar's nested
 * brace syntax, and parents that no table entry names print as NoRemove keys.
 */
#include "PluginIdentity.h"

#include <map>
#include <memory>

namespace
{
// How a key of a registry script behaves on unregistration.
enum class Removal
{
    Normal,      // removed when it was made by the script
    NoRemove,    // never removed (a parent that other programs share)
    ForceRemove, // removed with everything below it
};

// One named value under a key; writeKey prints the type letter as is after "=", followed by the
// quoted data.
struct RegistryValue
{
    const char* name;
    char type; // 's' text, 'd' number
    std::string data;
};

// One key of a registry script: its path below the hive, components separated by "\".
// Parents that the table does not list are shared and never removed.
struct RegistryKey
{
    // The script the key belongs to; GetRegistryScript keeps only the entries whose number equals
    // the requested identifier.
    int script;
    const char* hive;
    std::string path;
    Removal removal;
    // When present, printed as the key's default text value ("= s '...'"); when absent, the key is
    // printed bare.
    std::optional<std::string> defaultValue;
    std::vector<RegistryValue> values;
};

// Gives ClassId as a std::string so the table can build paths with "+".
std::string clsid()
{
    return PluginIdentity::ClassId;
}

// The one table both registry scripts are written from. The control is registered without a
// "PreApproved" entry and without an "AllowedDomains" entry, so the browser keeps asking the
// user before a site first runs it.
const std::vector<RegistryKey>& registryTable()
{
    // These locals are computed on every call, but only the first call reads them, while the
    // static table is being built.
    const std::string progId = std::string("Gavrona.") + PluginIdentity::ProjectName;
    const std::string progIdVersion = progId + ".1";
    const std::string classKey = "CLSID\\" + clsid();
    const std::string extKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\";
    // Order matters: a hive's keys print in the order they first appear here, and a parent created
    // by a longer path takes that path's place.
    static const std::vector<RegistryKey> table = {
        {101, "HKCR", "AppID\\%APPID%", Removal::NoRemove, "FireBreathWin", {}},
        {101,
         "HKCR",
         std::string("AppID\\") + PluginIdentity::ModuleFileName,
         Removal::NoRemove,
         std::nullopt,
         {{"AppID", 's', "%APPID%"}}},

        {103, "HKCR", progIdVersion, Removal::Normal, PluginIdentity::ProjectName, {}},
        {103, "HKCR", progIdVersion + "\\CLSID", Removal::Normal, clsid(), {}},
        {103, "HKCR", progId, Removal::Normal, PluginIdentity::ProjectName, {}},
        {103, "HKCR", progId + "\\CLSID", Removal::Normal, clsid(), {}},
        {103, "HKCR", progId + "\\CurVer", Removal::Normal, progIdVersion, {}},
        {103,
         "HKCR",
         classKey,
         Removal::ForceRemove,
         PluginIdentity::ProjectName,
         {{"AppID", 's', "%APPID%"}}},
        {103, "HKCR", classKey + "\\ProgID", Removal::Normal, progIdVersion, {}},
        {103, "HKCR", classKey + "\\VersionIndependentProgID", Removal::Normal, progId, {}},
        {103, "HKCR", classKey + "\\Programmable", Removal::Normal, std::nullopt, {}},
        {103,
         "HKCR",
         classKey + "\\InprocServer32",
         Removal::Normal,
         "%MODULE%",
         {{"ThreadingModel", 's', "%THREADING%"}}},
        {103, "HKCR", classKey + "\\Control", Removal::Normal, std::nullopt, {}},
        {103, "HKCR", classKey + "\\MiscStatus", Removal::Normal, "0", {}},
        {103, "HKCR", classKey + "\\MiscStatus\\1", Removal::Normal, "131473", {}},
        {103, "HKCR", classKey + "\\TypeLib", Removal::Normal, "%LIBID%", {}},
        {103, "HKCR", classKey + "\\Version", Removal::Normal, "1", {}},
        {103,
         "HKCR",
         std::string("MIME\\Database\\Content Type\\") + PluginIdentity::MimeType,
         Removal::Normal,
         PluginIdentity::ProjectName,
         {{"Extension", 's', ""}, {"CLSID", 's', clsid()}}},
        {103, "HKCU", extKey + "Stats\\" + clsid(), Removal::Normal, std::nullopt, {}},
        {103,
         "HKCU",
         extKey + "Stats\\" + clsid() + "\\iexplore",
         Removal::Normal,
         std::nullopt,
         {{"Count", 'd', "0"}}},
        {103,
         "HKCU",
         std::string("Software\\MozillaPlugins\\") + PluginIdentity::MakerDomain + "/" +
             PluginIdentity::ProjectName,
         Removal::Normal,
         std::nullopt,
         {{"Path", 's', "%MODULE%"}}},
    };
    return table;
}

// A key of the script's tree: the table's entry for it, or none for a shared parent.
struct KeyNode
{
    // One path component, stored unquoted; quoting happens when it is printed.
    std::string name;
    // Points into the static table, so it stays valid. Null marks a shared parent, which writeKey
    // prints as NoRemove with no default.
    const RegistryKey* entry = nullptr;
    std::vector<std::unique_ptr<KeyNode>> children;

    // Returns the child with exactly this name, or appends a new one; the linear search keeps
    // children in insertion order.
    KeyNode& child(const std::string& childName)
    {
        for (auto& existing : children)
        {
            if (existing->name == childName)
                return *existing;
        }
        children.push_back(std::make_unique<KeyNode>());
        children.back()->name = childName;
        return *children.back();
    }
};

// Splits on every backslash and keeps empty components: "a\b" gives "a","b", "a\" gives "a","",
// and "" gives one empty part.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // Using "<=" lets the loop pick up the empty part after a trailing separator, where start
    // equals the size.
    while (start <= path.size())
    {
        const std::string::size_type end = path.find('\\', start);
        parts.push_back(
            path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// A name or text in the registrar's quotes, with its own quotes doubled.
std::string quoted(const std::string& text)
{
    // Doubles each single quote, so "it's" becomes "'it''s'".
    std::string result = "'";
    for (char ch : text)
    {
        result += ch;
        if (ch == '\'')
            result += '\'';
    }
    return result + "'";
}

// Indents by four spaces per level: hive children at depth 1 get 4 spaces, their children 8.
void writeKey(const KeyNode& node, int depth, std::string& out)
{
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    // Nodes without an entry default to NoRemove, so shared parents such as "Software" survive
    // unregistration.
    const Removal removal = node.entry ? node.entry->removal : Removal::NoRemove;
    out += indent;
    if (removal == Removal::NoRemove)
        out += "NoRemove ";
    else if (removal == Removal::ForceRemove)
        out += "ForceRemove ";
    out += quoted(node.name);
    if (node.entry && node.entry->defaultValue)
        out += " = s " + quoted(*node.entry->defaultValue);
    out += "\n";
    const bool hasValues = node.entry && !node.entry->values.empty();
    // A key with no values and no children is a single line without braces.
    if (!hasValues && node.children.empty())
        return;
    out += indent + "{\n";
    if (hasValues)
    {
        for (const RegistryValue& value : node.entry->values)
        {
            // Produces, for example, "val 'Count' = d '0'" for the iexplore statistics key.
            out += indent + "    val " + quoted(value.name) + " = " + value.type + " " +
                   quoted(value.data) + "\n";
        }
    }
    // Child keys follow the key's own values inside the same braces.
    for (const auto& child : node.children)
        writeKey(*child, depth + 1, out);
    out += indent + "}\n";
}
} // namespace

// The initializer follows VersionBlock's field order: file version, product version, file type 2,
// OS 4, language 0x0409, code page 0x04E4, then the text fields.
const PluginIdentity::VersionBlock& PluginIdentity::GetVersionBlock()
{
    static const VersionBlock block = {{1, 0, 0, 0},
                                       {1, 0, 0, 0},
                                       2,
                                       4,
                                       0x0409,
                                       0x04E4,
                                       {{"CompanyName", "Gavrona"},
                                        {"FileDescription", ProjectName},
                                        {"FileVersion", "1.0.0.0"},
                                        {"InternalName", "npGavronaOrvalon"},
                                        {"LegalCopyright", "Copyright (C) Gavrona"},
                                        {"OriginalFilename", "npGavronaOrvalon"},
                                        {"ProductName", ProjectName},
                                        {"ProductVersion", "1.0.0.0"},
                                        {"FileExtents", ""},
                                        {"FileOpenName", ProjectName},
                                        {"MIMEType", MimeType}}};
    return block;
}

// Linear, case-sensitive search; the first field with the name wins.
std::optional<std::string> PluginIdentity::GetVersionString(const std::string& name)
{
    for (const VersionString& field : GetVersionBlock().strings)
    {
        if (field.name == name)
            return field.value;
    }
    return std::nullopt;
}

std::string PluginIdentity::GetPluginDescription()
{
    // The block above holds FileDescription as ProjectName, so the fallback text is reached only
    // if that field is removed.
    return GetVersionString("FileDescription").value_or("Unknown Description");
}

// An identifier that no entry carries matches nothing, leaves hiveOrder empty and returns "".
std::string PluginIdentity::GetRegistryScript(int scriptId)
{
    // The map gives lookup by hive name; hiveOrder keeps the hives in first-seen order, which the
    // map alone would not.
    std::map<std::string, KeyNode> hives;
    std::vector<std::string> hiveOrder;
    for (const RegistryKey& key : registryTable())
    {
        if (key.script != scriptId)
            continue;
        if (!hives.count(key.hive))
            hiveOrder.push_back(key.hive);
        // operator[] creates the hive's root on first use. The root's own name stays empty, and
        // only its children are printed.
        KeyNode* node = &hives[key.hive];
        for (const std::string& part : splitPath(key.path))
            node = &node->child(part);
        // If two entries share a path, the later one replaces the earlier entry on that node.
        node->entry = &key;
    }
    std::string out;
    for (const std::string& hive : hiveOrder)
    {
        out += hive + "\n{\n";
        for (const auto& child : hives[hive].children)
            writeKey(*child, 1, out);
        out += "}\n";
    }
    return out;
}

// The library and control coclass entries take their identifiers from LibraryId and ClassId; the
// other GUIDs are literals.
const std::vector<PluginIdentity::TypeLibraryEntry>& PluginIdentity::GetTypeLibrary()
{
    static const std::vector<TypeLibraryEntry> entries = {
        {TypeLibraryName, "library", LibraryId, "GavronaOrvalon 1.0 Type Library"},
        {"IFBControl",
         "dispinterface",
         "{3F2E69FF-F5F7-4A98-AE9B-9FF81A46D4F0}",
         "GavronaOrvalon Control Interface"},
        {"IFBComJavascriptObject",
         "dispinterface",
         "{837CBE26-7D81-4E97-9A1C-EA3C2A382413}",
         "GavronaOrvalon IComJavascriptObject Interface"},
        {"IFBComEventSource",
         "interface",
         "{7823A951-8739-4F37-A520-5424EAAB95DE}",
         "GavronaOrvalon IFBComEventSource Interface"},
        {"FBControl", "coclass", ClassId, "GavronaOrvalon Control Class"},
        {"FBComJavascriptObject",
         "coclass",
         "{ACC6C329-53BA-4B0A-9588-B08F11483D14}",
         "GavronaOrvalon ComJavascriptObject Class"},
    };
    return entries;
}

const std::vector<std::string>& PluginIdentity::GetTypeLibraryImports()
{
    static const std::vector<std::string> imports = {
        "stdole2.tlb", "IDispatchEx", "IServiceProvider"};
    return imports;
}

// Each row is group identifier, image identifier, bit count, hot spot x, hot spot y. For example,
// {111, 2, 8, 15, 13} is group 111, image 2, 8-bit, hot spot (15, 13). Group identifiers run 110
// to 126.
const std::vector<PluginIdentity::CursorResource>& PluginIdentity::GetCursors()
{
    static const std::vector<CursorResource> cursors = {
        {110, 1, 24, 0, 0},
        {111, 2, 8, 15, 13},
        {112, 3, 24, 8, 8},
        {113, 4, 8, 8, 8},
        {114, 5, 24, 8, 8},
        {115, 6, 24, 10, 10},
        {116, 7, 24, 7, 7},
        {117, 8, 24, 4, 9},
        {118, 9, 24, 7, 7},
        {119, 10, 8, 15, 14},
        {120, 11, 24, 9, 9},
        {121, 12, 24, 3, 4},
        {122, 13, 24, 6, 11},
        {123, 14, 24, 9, 4},
        {124, 15, 1, 1, 29},
        {125, 16, 1, 2, 29},
        {126, 17, 1, 1, 30},
    };
    return cursors;
}

const char* PluginIdentity::GetManifest()
{
    // Returns a string literal with static storage; callers must not free or modify it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
           "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
           "    <security>\n"
           "      <requestedPrivileges>\n"
           "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\n"
           "      </requestedPrivileges>\n"
           "    </security>\n"
           "  </trustInfo>\n"
           "</assembly>\n";
}
