#pragma once

#include <browser/ScriptHeap.h>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace gavrona::browser
{

class Browser;

/// Runs page scripts against a browser: the page's global functions (embed, unembed, pump,
/// waitFor, input, print, fail and the helpers of README.md) over the page's JavaScript heap.
/// Used on the browser's thread.
class ScriptEngine
{
public:
    /// Exit code of a page that ran to its end.
    static constexpr int kPassed = 0;
    /// Exit code of a page that threw, failed, or whose elements failed to shut down.
    static constexpr int kFailed = 1;

    /// An engine for pages on browser; args become the page's "args"; print writes to out,
    /// errors and failures go to err.
    ScriptEngine(Browser& browser,
                 std::vector<std::string> args,
                 std::ostream& out,
                 std::ostream& err);
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;
    /// Takes the page's elements off the page, then frees the heap.
    ~ScriptEngine();

    /// Runs the page source (UTF-8) named fileName, then takes its elements off the page. The
    /// page's "load" finds relative paths in the folder of fileName.
    /// Returns kPassed, or kFailed after writing the reason to err.
    int run(const std::string& source, const std::string& fileName);

    /// Runs one script of the page (UTF-8) named fileName in the page's global scope and leaves
    /// the page as it is, so that later scripts go on with its globals and elements.
    /// Returns kPassed, or kFailed (also when the page failed before) after writing the reason
    /// to err.
    int runScript(const std::string& source, const std::string& fileName);

private:
    static ScriptEngine& of(duk_context* ctx);

    // The page's globals; they run guarded (ScriptHeap::native) and may throw.

    static duk_ret_t embed(duk_context* ctx);
    static duk_ret_t unembed(duk_context* ctx);
    static duk_ret_t pump(duk_context* ctx);
    static duk_ret_t waitFor(duk_context* ctx);
    static duk_ret_t input(duk_context* ctx);
    static duk_ret_t print(duk_context* ctx);
    static duk_ret_t fail(duk_context* ctx);
    static duk_ret_t sameObject(duk_context* ctx);
    static duk_ret_t members(duk_context* ctx);
    static duk_ret_t callMethod(duk_context* ctx);
    static duk_ret_t windowInfo(duk_context* ctx);
    static duk_ret_t now(duk_context* ctx);
    static duk_ret_t readFile(duk_context* ctx);
    static duk_ret_t readBytes(duk_context* ctx);
    static duk_ret_t load(duk_context* ctx);

    void defineGlobals(const std::vector<std::string>& args);
    // One round of ms browser time; throws when a page event listener threw.
    std::size_t runRound(unsigned int ms);
    // Writes the failure, once, and marks the page failed.
    void reportFailure(const std::string& message);

    Browser& m_browser;
    std::ostream& m_out;
    std::ostream& m_err;
    std::filesystem::path m_pageFolder;
    bool m_failed = false;
    bool m_inRound = false;
    ScriptHeap m_heap;
};

} // namespace gavrona::browser
