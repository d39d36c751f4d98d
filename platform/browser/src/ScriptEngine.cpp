/*
 * Gives a page script its global functions (embed, unembed, pump, waitFor, input, print, fail,
 * file reading and others) on a Duktape heap, runs the script, and reports failures to the error
 * stream with a pass or fail result. The constructor defines the globals and installs an evaluator
 * on the browser. run executes the source, then unembeds every element still embedded and reports
 * what each one returns. pump and waitFor move browser time forward in rounds of at most kRoundMs
 * through runRound, which refuses to run inside a listener and turns a pending listener error into
 * a failure. fail marks the error it throws with a hidden key so that runScript does not report it
 * again.
 */
#include <algorithm>
#include <browser/Browser.h>
#include <browser/ElementHost.h>
#include <browser/InputEvent.h>
#include <browser/NpapiBridge.h>
#include <browser/ScriptEngine.h>
#include <browser/ScriptText.h>
#include <browser/ValueBridge.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <firebreath/BrowserThread.h>
#include <firebreath/JSAPI.h>
#include <firebreath/variant.h>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace gavrona::browser
{

namespace
{

// Marks the error that fail() throws, so that it is not reported a second time.
constexpr const char* kFailureKey = DUK_HIDDEN_SYMBOL("failure");

// Browser time per round: the shortest period a window timer can have.
constexpr unsigned int kRoundMs = 10;
// Real time a pump gives other threads after a round in which nothing was delivered.
constexpr std::chrono::microseconds kIdlePause(500);
// The longest a single pump or wait may last, in browser time.
constexpr double kLongestMs = 24.0 * 3600 * 1000;

// Reads a regular file whole; nullopt when it is no regular file or cannot be opened.
std::optional<std::string> readWhole(const std::filesystem::path& path)
{
    // With an error_code, is_regular_file reports a missing or unreadable path by returning false
    // instead of throwing, so the file stays closed and nullopt follows.
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error))
    {
        // Binary mode returns the bytes exactly as stored, with no newline translation.
        file.open(path, std::ios::binary);
    }
    if (!file.is_open())
    {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Reads an optional time argument. Undefined gives 0. A number from 0 to kLongestMs is rounded up,
// so 2.1 becomes 3. Any other value throws with the function's name, including a string, a
// negative number or NaN.
unsigned int millisecondsAt(duk_context* ctx, duk_idx_t idx, const char* function)
{
    if (duk_is_undefined(ctx, idx))
    {
        return 0;
    }
    // A value that is not a number becomes -1 so that it fails the range check. NaN fails too,
    // because both comparisons are false for it.
    const double ms = duk_is_number(ctx, idx) ? duk_get_number(ctx, idx) : -1;
    if (!(ms >= 0 && ms <= kLongestMs))
    {
        throw std::invalid_argument(std::string(function) +
                                    " needs a time in milliseconds from 0 to one day");
    }
    return static_cast<unsigned int>(std::ceil(ms));
}

// Builds EmbedOptions from the page's optional options object. Undefined or null keeps the
// defaults. Every key must be one of the six known names or invalid_argument is thrown, and values
// are converted with convert_cast.
EmbedOptions embedOptions(const FB::variant& given)
{
    EmbedOptions options;
    if (given.empty() || given.is_null())
    {
        return options;
    }
    for (const auto& [name, value] : given.toMap())
    {
        if (name == "width")
        {
            options.width = value.convert_cast<int>();
        }
        else if (name == "height")
        {
            options.height = value.convert_cast<int>();
        }
        else if (name == "dpi")
        {
            options.dpi = value.convert_cast<int>();
        }
        else if (name == "userAgent")
        {
            options.userAgent = value.convert_cast<std::string>();
        }
        else if (name == "windowFirst")
        {
            options.windowFirst = value.convert_cast<bool>();
        }
        else if (name == "hosting")
        {
            const std::string hosting = value.convert_cast<std::string>();
            if (hosting != "npapi" && hosting != "activex")
            {
                throw std::invalid_argument("hosting is \"npapi\" or \"activex\", not \"" +
                                            hosting + "\"");
            }
            // Only "npapi" and "activex" get past the check above, so anything other than
            // "activex" means NPAPI.
            options.hosting = hosting == "activex" ? EmbedOptions::Hosting::ActiveX
                                                   : EmbedOptions::Hosting::Npapi;
        }
        else
        {
            throw std::invalid_argument("unknown embed option " + name);
        }
    }
    // Checks the final values, whether the page gave them or they are defaults.
    if (options.width < 0 || options.height < 0 || options.dpi <= 0)
    {
        throw std::invalid_argument("embed needs a window size of 0 or more and a DPI above 0");
    }
    return options;
}

// What the plug-in object at idx stands for: its scripting object or its NPObject; null for
// any other value.
const void* objectIdentity(duk_context* ctx, duk_idx_t idx)
{
    // A wrapper made by pushApi carries a hidden scripting-object pointer, and that is tried
    // first. Failing that, the NPAPI bridge's NPObject is returned, which may be null.
    if (FB::JSAPIPtr api = ValueBridge::apiAt(ctx, idx))
    {
        return api.get();
    }
    return NpapiBridge::objectAt(ctx, idx);
}

// Same identity as objectIdentity, but throws when the value is neither kind of plug-in object.
// Callers use it before reading apiAt or objectAt.
const void* requireObject(duk_context* ctx, duk_idx_t idx, const char* function)
{
    const void* object = objectIdentity(ctx, idx);
    if (!object)
    {
        throw std::invalid_argument(std::string(function) + " needs a plug-in object");
    }
    return object;
}

// [value] -> [string]
duk_ret_t safeToString(duk_context* ctx, void*)
{
    // duk_to_string can run a page toString method that throws, so this runs only under
    // duk_safe_call.
    duk_to_string(ctx, -1);
    return 1;
}

// The page's text of the value at idx, as String(value) gives it.
std::string textAt(duk_context* ctx, duk_idx_t idx)
{
    // Plain strings are converted directly. Symbols and every other value go through String()
    // under a safe call.
    if (duk_is_string(ctx, idx) && !duk_is_symbol(ctx, idx))
    {
        return ScriptHeap::stringAt(ctx, idx);
    }
    ScriptHeap::StackMark mark(ctx);
    duk_dup(ctx, idx);
    // A throwing conversion becomes FB::script_error carrying the thrown value's message.
    if (duk_safe_call(ctx, safeToString, nullptr, 1, 1) != DUK_EXEC_SUCCESS)
    {
        throw FB::script_error(ScriptHeap::messageOf(ctx, -1));
    }
    return ScriptHeap::stringAt(ctx, -1);
}

// True only for an object whose hidden failure key is true, which is what fail() builds.
// Primitives and any other error give false.
bool isFailure(duk_context* ctx, duk_idx_t idx)
{
    if (!duk_is_object(ctx, idx))
    {
        return false;
    }
    duk_get_prop_string(ctx, idx, kFailureKey);
    const bool failure = duk_get_boolean(ctx, -1);
    duk_pop(ctx);
    return failure;
}

} // namespace

// m_heap gets the engine as its user data, which `of` recovers later. The evaluator captures this,
// so the browser evaluates script text on this engine's heap until the destructor clears it.
ScriptEngine::ScriptEngine(Browser& browser,
                           std::vector<std::string> args,
                           std::ostream& out,
                           std::ostream& err)
    : m_browser(browser), m_out(out), m_err(err), m_heap(this)
{
    defineGlobals(args);
    m_browser.setEvaluator([this](const std::string& script, NPVariant& result)
                           { return NpapiBridge::evaluate(m_heap, script, result); });
}

// Failures from elements still embedded at destruction are written to the error stream only. The
// evaluator is cleared before the members, the heap among them, are destroyed.
ScriptEngine::~ScriptEngine()
{
    for (const std::string& failure : m_browser.unembedAll())
    {
        m_err << failure << std::endl;
    }
    m_browser.setEvaluator({});
}

// The heap's user data is the engine pointer passed in the constructor.
ScriptEngine& ScriptEngine::of(duk_context* ctx)
{
    return *static_cast<ScriptEngine*>(ScriptHeap::of(ctx).userData());
}

// With a fixed argumentCount, Duktape pads missing arguments with undefined and drops extra ones,
// so each native reads exactly that many. DUK_VARARGS passes all of them.
void ScriptEngine::defineGlobals(const std::vector<std::string>& args)
{
    struct Native
    {
        const char* name;
        duk_c_function function;
        duk_idx_t argumentCount;
    };
    static constexpr Native kNatives[] = {
        {"embed", ScriptHeap::native<embed>, 2},
        {"unembed", ScriptHeap::native<unembed>, 1},
        {"pump", ScriptHeap::native<pump>, 1},
        {"waitFor", ScriptHeap::native<waitFor>, 2},
        {"input", ScriptHeap::native<input>, 2},
        {"print", ScriptHeap::native<print>, DUK_VARARGS},
        {"fail", ScriptHeap::native<fail>, 1},
        {"sameObject", ScriptHeap::native<sameObject>, 2},
        {"members", ScriptHeap::native<members>, 1},
        {"callMethod", ScriptHeap::native<callMethod>, DUK_VARARGS},
        {"windowInfo", ScriptHeap::native<windowInfo>, 1},
        {"now", ScriptHeap::native<now>, 0},
        {"readFile", ScriptHeap::native<readFile>, 1},
        {"readBytes", ScriptHeap::native<readBytes>, 1},
        {"load", ScriptHeap::native<load>, 1},
    };
    duk_context* ctx = m_heap.context();
    ScriptHeap::StackMark mark(ctx);
    for (const Native& native : kNatives)
    {
        duk_push_c_function(ctx, native.function, native.argumentCount);
        duk_put_global_string(ctx, native.name);
    }
    // args becomes an array of the command-line strings, converted to the engine's text form.
    duk_push_array(ctx);
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        ScriptHeap::pushString(ctx, args[i]);
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
    duk_put_global_string(ctx, "args");
    // console.log is the same function object as print.
    duk_push_object(ctx);
    duk_get_global_string(ctx, "print");
    duk_put_prop_string(ctx, -2, "log");
    duk_put_global_string(ctx, "console");
    // The page's address, which the page reads and cannot change.
    duk_push_object(ctx);
    duk_push_string(ctx, "href");
    ScriptHeap::pushString(ctx, m_browser.pageAddress());
    // configurable is not set, so it is false on this new property and href cannot be deleted or
    // redefined either.
    duk_def_prop(
        ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_WRITABLE | DUK_DEFPROP_SET_ENUMERABLE);
    duk_put_global_string(ctx, "location");
}

// After the script, each element still embedded is unembedded and each failure it returns counts
// toward the result. Queued releases are then applied. m_failed also reflects anything reported
// before this call.
int ScriptEngine::run(const std::string& source, const std::string& fileName)
{
    runScript(source, fileName);
    for (const std::string& failure : m_browser.unembedAll())
    {
        reportFailure(failure);
    }
    m_heap.releasePending();
    return m_failed ? kFailed : kPassed;
}

int ScriptEngine::runScript(const std::string& source, const std::string& fileName)
{
    // load resolves relative paths against this folder. For a bare file name it is empty, so such
    // paths stay relative to the working directory.
    m_pageFolder = std::filesystem::path(fileName).parent_path();
    duk_context* ctx = m_heap.context();
    {
        ScriptHeap::StackMark mark(ctx);
        ScriptHeap::pushString(ctx, source);
        ScriptHeap::pushString(ctx, fileName);
        // duk_pcompile takes [source, fileName] and leaves a function to call. Either step leaves
        // its error on the stack top when it fails.
        if (duk_pcompile(ctx, 0) != DUK_EXEC_SUCCESS || duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS)
        {
            // fail() has already reported its message, so its marked error is not reported a
            // second time.
            if (!isFailure(ctx, -1))
            {
                reportFailure("uncaught error: " + ScriptHeap::describe(ctx, -1));
            }
        }
    }
    // A listener error still pending when the script ends is reported here. runRound takes the
    // ones raised during rounds.
    if (auto uncaught = m_heap.takeUncaught())
    {
        reportFailure("uncaught error in a page event listener: " + *uncaught);
    }
    return m_failed ? kFailed : kPassed;
}

// m_inRound stops a listener from starting pump or waitFor while a round runs, and it is cleared
// on both return and exception. After the round, queued releases are applied. A pending listener
// error is reported and then thrown, so the page's pump or waitFor call fails.
std::size_t ScriptEngine::runRound(unsigned int ms)
{
    if (m_inRound)
    {
        throw std::logic_error("pump and waitFor cannot run inside a page event listener");
    }
    m_inRound = true;
    std::size_t delivered = 0;
    try
    {
        delivered = m_browser.runRound(ms);
    }
    catch (...)
    {
        m_inRound = false;
        throw;
    }
    m_inRound = false;
    m_heap.releasePending();
    if (auto uncaught = m_heap.takeUncaught())
    {
        reportFailure("uncaught error in a page event listener: " + *uncaught);
        throw std::runtime_error("a page event listener threw");
    }
    return delivered;
}

// m_failed is never cleared, so run and runScript return kFailed from the first report on.
void ScriptEngine::reportFailure(const std::string& message)
{
    m_failed = true;
    m_err << message << std::endl;
}

// Argument 0 must be a MIME type string, and argument 1 holds the options. An ActiveX root is
// returned as a scripting-object wrapper, an NPAPI root as an NPObject.
duk_ret_t ScriptEngine::embed(duk_context* ctx)
{
    ScriptEngine& engine = of(ctx);
    if (!duk_is_string(ctx, 0))
    {
        throw std::invalid_argument("embed needs a MIME type");
    }
    const std::string mimeType = ScriptHeap::stringAt(ctx, 0);
    const EmbedOptions options = embedOptions(ValueBridge::get(ctx, 1));
    ElementHost* element = nullptr;
    {
        ScriptHeap::PluginCall call(engine.m_heap);
        // The element is taken from the reference Browser::embed returns and is used after the
        // PluginCall scope ends.
        element = &engine.m_browser.embed(mimeType, options);
    }
    if (element->hosting() == EmbedOptions::Hosting::ActiveX)
    {
        ValueBridge::pushApi(ctx, element->root());
    }
    else
    {
        NpapiBridge::pushObject(ctx, element->npRoot());
    }
    return 1;
}

// Returns whether the browser removed an element with that identity. Releases queued meanwhile are
// applied at once instead of at the next round.
duk_ret_t ScriptEngine::unembed(duk_context* ctx)
{
    ScriptEngine& engine = of(ctx);
    const void* root = requireObject(ctx, 0, "unembed");
    bool removed = false;
    {
        ScriptHeap::PluginCall call(engine.m_heap);
        removed = engine.m_browser.unembed(root);
    }
    engine.m_heap.releasePending();
    duk_push_boolean(ctx, removed);
    return 1;
}

// Runs rounds of at most kRoundMs until the requested time is used up, so pump(25) runs rounds of
// 10, 10 and 5 ms. The do-while means pump() and pump(0) still run one round of 0 ms. Returns the
// total that the rounds delivered.
duk_ret_t ScriptEngine::pump(duk_context* ctx)
{
    ScriptEngine& engine = of(ctx);
    unsigned int remaining = millisecondsAt(ctx, 0, "pump");
    double delivered = 0;
    do
    {
        const unsigned int step = std::min(kRoundMs, remaining);
        const std::size_t ran = engine.runRound(step);
        delivered += static_cast<double>(ran);
        remaining -= step;
        // The pause comes only after an empty round and never after the last one. It gives
        // real-time threads a chance to post work.
        if (ran == 0 && remaining > 0)
        {
            std::this_thread::sleep_for(kIdlePause);
        }
    } while (remaining > 0);
    duk_push_number(ctx, delivered);
    return 1;
}

// Calls the predicate before every round and once more at the end. Returns true as soon as it is
// truthy, or false once limit ms of browser time have passed. waitFor(f, 25) checks at 0, 10, 20
// and 25 ms. With no limit, f is called once and no round runs.
duk_ret_t ScriptEngine::waitFor(duk_context* ctx)
{
    ScriptEngine& engine = of(ctx);
    if (!duk_is_callable(ctx, 0))
    {
        throw std::invalid_argument("waitFor needs a function");
    }
    const unsigned int limit = millisecondsAt(ctx, 1, "waitFor");
    const auto realStart = std::chrono::steady_clock::now();
    unsigned int elapsed = 0;
    for (;;)
    {
        duk_dup(ctx, 0);
        // The predicate's error stays on the stack top, and PendingError passes that same value on
        // to the page.
        if (duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS)
        {
            throw ScriptHeap::PendingError();
        }
        const bool done = duk_to_boolean(ctx, -1);
        duk_pop(ctx);
        if (done || elapsed >= limit)
        {
            duk_push_boolean(ctx, done);
            return 1;
        }
        const unsigned int step = std::min(kRoundMs, limit - elapsed);
        const std::size_t ran = engine.runRound(step);
        elapsed += step;
        // While nothing happens, browser time keeps pace with real time, so that
        // download threads get the time the page waits for; work posted meanwhile (a
        // download's event) ends the wait at once.
        const auto due = realStart + std::chrono::milliseconds(elapsed);
        const auto now = std::chrono::steady_clock::now();
        if (ran == 0 && now < due)
        {
            // Rounding up means a wait of less than 1 ms still lasts 1 ms rather than 0.
            FB::BrowserThread::WaitForPending(
                std::chrono::ceil<std::chrono::milliseconds>(due - now));
        }
    }
}

// Argument 0 must be the root of an embedded element, found by identity. Argument 1 must be a page
// object, which InputEvent::fromScript parses, and its error text becomes the thrown message.
// Returns whether the element handled the event.
duk_ret_t ScriptEngine::input(duk_context* ctx)
{
    ScriptEngine& engine = of(ctx);
    ElementHost* element = engine.m_browser.find(objectIdentity(ctx, 0));
    if (!element)
    {
        throw std::invalid_argument("input needs an embedded element");
    }
    const FB::variant description = ValueBridge::get(ctx, 1);
    // Page objects and the plug-in's own function objects arrive as JSObjectPtr. Primitives and
    // plug-in scripting objects are rejected.
    if (!description.is_of_type<FB::JSObjectPtr>())
    {
        throw std::invalid_argument("input needs an event object");
    }
    std::string error;
    const std::optional<InputEvent> event = InputEvent::fromScript(description.toMap(), error);
    if (!event)
    {
        throw std::invalid_argument(error);
    }
    bool handled = false;
    {
        ScriptHeap::PluginCall call(engine.m_heap);
        handled = element->send(*event);
    }
    duk_push_boolean(ctx, handled);
    return 1;
}

// Joins every argument's String() form with single spaces, so print() writes an empty line. endl
// flushes each line.
duk_ret_t ScriptEngine::print(duk_context* ctx)
{
    std::string line;
    const duk_idx_t count = duk_get_top(ctx);
    for (duk_idx_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            line += ' ';
        }
        line += textAt(ctx, i);
    }
    of(ctx).m_out << line << std::endl;
    return 0;
}

// The failure is reported before the throw, so it counts even if the page catches the error. If
// the marked error stays uncaught, runScript does not report it again.
duk_ret_t ScriptEngine::fail(duk_context* ctx)
{
    const std::string message = duk_is_undefined(ctx, 0) ? "fail() called" : textAt(ctx, 0);
    of(ctx).reportFailure("page failed: " + message);
    // The message is turned back into the engine's text form before it becomes the Error's
    // message.
    const std::string text = ScriptText::fromUtf8(message);
    duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", text.c_str());
    duk_push_true(ctx);
    duk_put_prop_string(ctx, -2, kFailureKey);
    throw ScriptHeap::PendingError();
}

// When either argument is a plug-in object, identities are compared, so two wrappers of one
// scripting object are equal. Otherwise it is ===, so sameObject(1, 1) is true and sameObject({},
// {}) is false.
duk_ret_t ScriptEngine::sameObject(duk_context* ctx)
{
    const void* first = objectIdentity(ctx, 0);
    const void* second = objectIdentity(ctx, 1);
    const bool same = (first || second) ? first == second : duk_strict_equals(ctx, 0, 1);
    duk_push_boolean(ctx, same);
    return 1;
}

// NPObject member names come from the NPAPI bridge. A scripting object lists its own names inside
// a PluginCall scope. Either list is returned as a page value through ValueBridge::push.
duk_ret_t ScriptEngine::members(duk_context* ctx)
{
    requireObject(ctx, 0, "members");
    std::vector<std::string> names;
    if (NPObject* object = NpapiBridge::objectAt(ctx, 0))
    {
        names = NpapiBridge::members(ctx, object);
    }
    else
    {
        const FB::JSAPIPtr api = ValueBridge::apiAt(ctx, 0);
        ScriptHeap::PluginCall call(ScriptHeap::of(ctx));
        names = api->getMemberNames();
    }
    ValueBridge::push(ctx, FB::variant(names));
    return 1;
}

// Arguments from index 2 on are passed to the method. The NPAPI bridge is given that start index
// and pushes its own result. A scripting object goes through ValueBridge::invoke, which also
// handles the listener methods and toString.
duk_ret_t ScriptEngine::callMethod(duk_context* ctx)
{
    requireObject(ctx, 0, "callMethod");
    if (!duk_is_string(ctx, 1))
    {
        throw std::invalid_argument("callMethod needs an object and a method name");
    }
    const std::string name = ScriptHeap::stringAt(ctx, 1);
    if (NPObject* object = NpapiBridge::objectAt(ctx, 0))
    {
        NpapiBridge::invoke(ctx, object, name, 2);
        return 1;
    }
    const FB::JSAPIPtr api = ValueBridge::apiAt(ctx, 0);
    FB::VariantList args;
    for (duk_idx_t i = 2; i < duk_get_top(ctx); ++i)
    {
        args.push_back(ValueBridge::get(ctx, i));
    }
    const FB::variant result = ValueBridge::invoke(ctx, api, name, args);
    ValueBridge::push(ctx, result);
    return 1;
}

// Null when the argument is no embedded element or the element gives no information.
duk_ret_t ScriptEngine::windowInfo(duk_context* ctx)
{
    ElementHost* element = of(ctx).m_browser.find(objectIdentity(ctx, 0));
    const std::optional<FB::VariantMap> info =
        element ? element->windowInfo() : std::optional<FB::VariantMap>();
    if (!info)
    {
        duk_push_null(ctx);
        return 1;
    }
    ValueBridge::push(ctx, *info);
    return 1;
}

duk_ret_t ScriptEngine::now(duk_context* ctx)
{
    duk_push_number(ctx, static_cast<double>(of(ctx).m_browser.time()));
    return 1;
}

// A relative path resolves against the running page's folder, and an absolute path is used as it
// is. The file is compiled as a program and run, its result is dropped, and load returns
// undefined.
duk_ret_t ScriptEngine::load(duk_context* ctx)
{
    if (!duk_is_string(ctx, 0))
    {
        throw std::invalid_argument("load needs a path");
    }
    std::filesystem::path path = ScriptHeap::stringAt(ctx, 0);
    if (path.is_relative())
    {
        path = of(ctx).m_pageFolder / path;
    }
    const std::optional<std::string> source = readWhole(path);
    if (!source)
    {
        throw std::runtime_error("load cannot read " + path.string());
    }
    ScriptHeap::pushString(ctx, *source);
    ScriptHeap::pushString(ctx, path.string());
    // A syntax error, or an error the script throws, reaches the page unchanged.
    if (duk_pcompile(ctx, 0) != DUK_EXEC_SUCCESS || duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS)
    {
        throw ScriptHeap::PendingError();
    }
    return 0;
}

namespace
{
// The whole file the page names as the first argument of `function`; null pushed, and nothing
// given, when it cannot be read.
std::optional<std::string> readNamedFile(duk_context* ctx, const char* function)
{
    if (!duk_is_string(ctx, 0))
    {
        throw std::invalid_argument(std::string(function) + " needs a path");
    }
    // Unlike load, the path is used as given, so a relative path is relative to the working
    // directory.
    std::optional<std::string> content = readWhole(ScriptHeap::stringAt(ctx, 0));
    if (!content)
    {
        duk_push_null(ctx);
    }
    return content;
}
} // namespace

// Valid UTF-8 is converted to the engine's text form. Any other content is read as one character
// per byte, so the byte E9 becomes U+00E9. Null when the file cannot be read.
duk_ret_t ScriptEngine::readFile(duk_context* ctx)
{
    const std::optional<std::string> content = readNamedFile(ctx, "readFile");
    if (!content)
    {
        return 1;
    }
    if (ScriptText::isUtf8(*content))
    {
        ScriptHeap::pushString(ctx, *content);
    }
    else
    {
        const std::string text = ScriptText::fromBytes(*content);
        // fromBytes already yields the engine's form, so pushString's UTF-8 conversion is skipped.
        duk_push_lstring(ctx, text.data(), text.size());
    }
    return 1;
}

// Returns a Uint8Array over a fixed buffer holding the file's bytes, or null when the file cannot
// be read.
duk_ret_t ScriptEngine::readBytes(duk_context* ctx)
{
    const std::optional<std::string> content = readNamedFile(ctx, "readBytes");
    if (!content)
    {
        return 1;
    }
    void* buffer = duk_push_fixed_buffer(ctx, content->size());
    // For a size of zero Duktape may return a null pointer, which memcpy must not be given.
    if (!content->empty())
    {
        std::memcpy(buffer, content->data(), content->size());
    }
    // The view covers the whole buffer from offset 0. The plain buffer stays below it, and
    // returning 1 gives the page only the view on top.
    duk_push_buffer_object(ctx, -1, 0, content->size(), DUK_BUFOBJ_UINT8ARRAY);
    return 1;
}

} // namespace gavrona::browser
