// gavrona-browser: runs one page script against the plug-ins it finds.
#include <browser/Browser.h>
#include <browser/ScriptEngine.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Exit status for a command line that cannot be used (an unknown option, no page, an empty --url
// value) and for a page file that cannot be read.
constexpr int kUsageError = 2;

void printUsage(std::ostream& out)
{
    out << "usage: gavrona-browser [--plugins DIR[:DIR...]]... [--url ADDRESS] PAGE.js [ARG...]\n"
           "Runs the page script PAGE.js; the page reads ARG... from \"args\".\n"
           "The page's address (\"location.href\", which the plug-in is given) is ADDRESS, else\n"
           "the page file's own \"file:\" address: a local page.\n"
           "Plug-ins are looked for in the --plugins folders, else in $GAVRONA_PLUGIN_PATH,\n"
           "else in $MOZ_PLUGIN_PATH (the Linux browsers' variable), else in the folder of\n"
           "this program. Exit status: 0 when the page ran to its end,\n"
           "1 when it threw or failed, 2 for a wrong command line or an unreadable page.\n";
}

// Splits a colon-separated list and appends each non-empty piece, so "a::b:" adds a and b, and
// repeated --plugins options add up.
void appendFolders(const std::string& list, std::vector<std::filesystem::path>& folders)
{
    std::istringstream parts(list);
    std::string folder;
    while (std::getline(parts, folder, ':'))
    {
        if (!folder.empty())
        {
            folders.emplace_back(folder);
        }
    }
}

// The "file:" address of a local page file: its absolute path, every byte but ASCII letters,
// digits, "-", ".", "_", "~" and "/" written as "%XX".
std::string fileAddress(const std::filesystem::path& page)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(page, error);
    static const char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char c : (error ? page : absolute).lexically_normal().string())
    {
        // Going through unsigned char keeps bytes 0x80 to 0xFF from turning negative. Each byte of
        // a multi-byte UTF-8 character is escaped on its own.
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~' || byte == '/')
        {
            address += c;
        }
        else
        {
            address += '%';
            // The high four bits pick the first hex digit and the low four the second, so a space
            // (0x20) gives "%20".
            address += kHex[byte >> 4];
            address += kHex[byte & 0x0F];
        }
    }
    return address;
}

std::filesystem::path programFolder(const char* argv0)
{
    std::error_code error;
    // On Linux this link names the running executable after any symlinks are followed. Elsewhere,
    // argv0 is made absolute against the current folder. If both fail, the result is an empty
    // path.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
    {
        self = std::filesystem::absolute(argv0, error);
    }
    return self.parent_path();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> folders;
    std::optional<std::string> address;
    int next = 1;
    // Parsing stops at the first argument that is not an option, which is the page. Every later
    // argument goes to the page, even one starting with "--".
    for (; next < argc; ++next)
    {
        const std::string arg = argv[next];
        if (arg == "--help" || arg == "-h")
        {
            printUsage(std::cout);
            return 0;
        }
        // A "--plugins" or "--url" with no value after it falls through to the "--" prefix branch
        // and is reported as an unknown option.
        if (arg == "--plugins" && next + 1 < argc)
        {
            appendFolders(argv[++next], folders);
        }
        else if (arg.compare(0, 10, "--plugins=") == 0)
        {
            appendFolders(arg.substr(10), folders);
        }
        else if (arg == "--url" && next + 1 < argc)
        {
            address = argv[++next];
        }
        else if (arg.compare(0, 6, "--url=") == 0)
        {
            address = arg.substr(6);
        }
        else if (arg == "--")
        {
            // "--" ends the options, so a page whose name starts with "--" can still be given.
            ++next;
            break;
        }
        else if (arg.compare(0, 2, "--") == 0)
        {
            std::cerr << "gavrona-browser: unknown option " << arg << '\n';
            printUsage(std::cerr);
            return kUsageError;
        }
        else
        {
            break;
        }
    }
    if (next >= argc || (address && address->empty()))
    {
        printUsage(std::cerr);
        return kUsageError;
    }
    // The environment is consulted only when no --plugins option gave a non-empty folder. An empty
    // variable counts as unset.
    if (folders.empty())
    {
        const char* path = std::getenv("GAVRONA_PLUGIN_PATH");
        if (!path || !*path)
        {
            path = std::getenv("MOZ_PLUGIN_PATH");
        }
        if (path && *path)
        {
            appendFolders(path, folders);
        }
        else
        {
            folders.push_back(programFolder(argv[0]));
        }
    }

    const std::string pagePath = argv[next];
    std::ifstream pageFile(pagePath, std::ios::binary);
    std::ostringstream source;
    std::error_code error;
    // is_regular_file turns away folders, which an ifstream may still open.
    if (!std::filesystem::is_regular_file(pagePath, error) || !pageFile)
    {
        std::cerr << "gavrona-browser: cannot read " << pagePath << '\n';
        return kUsageError;
    }
    // An empty page is a page too: streaming it sets the fail bit, which does not matter.
    source << pageFile.rdbuf();
    // The arguments after the page become the page's "args".
    const std::vector<std::string> args(argv + next + 1, argv + argc);

    // The browser outlives the engine: the page's heap holds plug-in objects, which must be gone
    // before the plug-in libraries are unloaded.
    gavrona::browser::Browser browser(folders, address ? *address : fileAddress(pagePath));
    gavrona::browser::ScriptEngine engine(browser, args, std::cout, std::cerr);
    // The engine's result becomes the program's exit status.
    return engine.run(source.str(), pagePath);
}
