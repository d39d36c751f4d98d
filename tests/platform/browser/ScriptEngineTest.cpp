/*
 * Runs JavaScript pages through ScriptEngine with a Browser that loads the test plug-in, and
 * checks how plug-in objects, values, events, timers, input and files look from the page. Each
 * page is prefixed with kPrelude, whose expect turns a failed check into a call to fail, so most
 * tests pass only when run returns kPassed with nothing on standard error. expectPasses also
 * requires that the plug-in, NpapiFunctions and NpapiBridge hold no live objects afterwards. It
 * then reruns any page that uses plain embed(MIME) in the ActiveX hosting. Output goes to string
 * streams, not a process, so each run gives its code and text directly.
 */
#include <browser/Browser.h>
#include <browser/NpapiBridge.h>
#include <browser/ScriptEngine.h>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using gavrona::browser::Browser;
using gavrona::browser::NpapiBridge;
using gavrona::browser::NpapiFunctions;
using gavrona::browser::ScriptEngine;

// Helpers every page of these tests starts with.
const std::string kPrelude = R"JS(
var MIME = "application/x-browser-test";
function expect(actual, expected, what) {
    if (actual !== expected) {
        fail(what + ": got " + actual + ", expected " + expected);
    }
}
function thrown(f) {
    try { f(); } catch (e) { return e; }
    fail("nothing thrown by " + f);
}
// The period of a window's only timer, whatever its id.
function onlyTimer(info) {
    var ids = Object.keys(info.timers);
    return ids.length === 1 ? info.timers[ids[0]] : ids.length + " timers";
}
)JS";

class ScriptEngineTest : public ::testing::Test
{
protected:
    struct Outcome
    {
        int code;
        std::string out;
        std::string err;
    };

    // The test process holds the test plug-in open too, so that its live-object counter can
    // be read after the browser has unloaded it.
    static void SetUpTestSuite()
    {
        // RTLD_NOW resolves every symbol at once, so a broken library fails here rather than at a
        // later call.
        s_plugin = dlopen(BROWSER_TEST_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, s_plugin) << dlerror();
        // The counter is an exported function returning int; its pointer stays valid while
        // s_plugin is open.
        s_liveObjects =
            reinterpret_cast<int (*)()>(dlsym(s_plugin, "BrowserTestPlugin_LiveObjects"));
        ASSERT_NE(nullptr, s_liveObjects);
    }

    // Closed only after the last test, so the counter pointer is valid in every test.
    static void TearDownTestSuite() { dlclose(s_plugin); }

    // Runs page (after the prelude), named fileName, as the executable does: the engine goes
    // before the browser.
    static Outcome run(const std::string& page,
                       const std::vector<std::string>& args = {},
                       const std::string& fileName = "page.js")
    {
        std::ostringstream out;
        std::ostringstream err;
        int code = -1;
        {
            Browser browser({BROWSER_TEST_PLUGIN_DIR});
            ScriptEngine engine(browser, args, out, err);
            // The inner block ends both before the streams are read, so anything written while
            // they shut down is captured too.
            code = engine.run(kPrelude + page, fileName);
        }
        return {code, out.str(), err.str()};
    }

    // Runs page and expects it to pass and to leave no object of the plug-in or the browser
    // behind. A page whose elements are plain "embed(MIME)" runs in both hostings.
    static void expectPasses(const std::string& page)
    {
        // The counters are read after run returns, when the engine and the browser are already
        // destroyed.
        const Outcome outcome = run(page);
        EXPECT_EQ(ScriptEngine::kPassed, outcome.code) << outcome.err;
        EXPECT_EQ("", outcome.err);
        EXPECT_EQ(0, s_liveObjects());
        EXPECT_EQ(0u, NpapiFunctions::LiveObjects());
        EXPECT_EQ(0u, NpapiBridge::LivePageObjects());
        const std::string plain = "embed(MIME)";
        std::string activeX = page;
        // The replacement text does not contain "embed(MIME)", so searching from at + 1 moves on
        // to the next plain call.
        for (auto at = activeX.find(plain); at != std::string::npos;
             at = activeX.find(plain, at + 1))
        {
            activeX.replace(at, plain.size(), "embed(MIME, {hosting: 'activex'})");
        }
        // A page with no plain embed(MIME) is left unchanged and runs once only; the ActiveX rerun
        // checks only its code and the plug-in's counter.
        if (activeX != page)
        {
            SCOPED_TRACE("the ActiveX hosting");
            const Outcome other = run(activeX);
            EXPECT_EQ(ScriptEngine::kPassed, other.code) << other.err;
            EXPECT_EQ(0, s_liveObjects());
        }
    }

    static void* s_plugin;
    static int (*s_liveObjects)();
};

// Static members defined outside the class, filled by SetUpTestSuite.
void* ScriptEngineTest::s_plugin = nullptr;
int (*ScriptEngineTest::s_liveObjects)() = nullptr;

TEST_F(ScriptEngineTest, PropertiesReadAndWriteByScriptName)
{
    // Big reads as 5000000000, beyond an int32, so a 64-bit value must reach the page as a number;
    // writing a read-only property, a wrong type or an unknown name throws.
    expectPasses(R"JS(
        var e = embed(MIME);
        expect(e.Name, "sample", "initial name");
        e.Name = "renamed";
        expect(e.Name, "renamed", "name");
        e.Count = 42;
        expect(e.Count, 42, "count");
        e.Ratio = 0.25;
        expect(e.Ratio, 0.25, "ratio");
        e.IsOn = true;
        expect(e.IsOn, true, "boolean");
        expect(e.Big, 5000000000, "64-bit integer");
        expect("Count" in e && "Describe" in e && "addEventListener" in e, true, "has");
        expect("Missing" in e, false, "has a missing name");
        expect(e.Missing, undefined, "a missing name");
        expect(typeof e.Describe, "function", "a method");
        expect(thrown(function () { e.Big = 1; }) instanceof Error, true, "read-only");
        expect(thrown(function () { e.Count = "many"; }) instanceof Error, true, "wrong type");
        expect(thrown(function () { e.Missing = 1; }) instanceof Error, true, "unknown name");
    )JS");
}

TEST_F(ScriptEngineTest, TextCrossesAsUtf8BothWays)
{
    // Six characters plus one surrogate pair give a length of 8; Hex shows the UTF-8 bytes that
    // the plug-in received.
    expectPasses(R"JS(
        var e = embed(MIME);
        expect(e.Greeting, "h\u00e9llo \ud83d\ude00", "text from the plug-in");
        expect(e.Greeting.length, 8, "a surrogate pair counts two");
        expect(e.Hex("\u00e9\ud83d\ude00"), "c3a9f09f9880", "text to the plug-in");
        e.Name = "\ud83d\ude00";
        expect(e.Name, "\ud83d\ude00", "round trip");
    )JS");
}

TEST_F(ScriptEngineTest, ArgumentsArriveWithTheFrameworksTypes)
{
    // 1 and -7 arrive as int, 2147483648 (beyond an int32) and 2.5 as double, undefined as empty,
    // arrays and plain objects as JSObject, and a plug-in object as JSAPI.
    expectPasses(R"JS(
        var e = embed(MIME);
        var got = e.Describe(1, -7, 2147483648, 2.5, "s", true, null, undefined, [1, 2, 3],
                             {a: 1}, e.Child);
        expect(got.join("|"),
               "int:1|int:-7|double:2147483648|double:2.5|string:s|bool:true|null:|empty:|" +
               "JSObject:array of 3|JSObject:object|JSAPI:", "argument types");
        expect(Array.isArray(got), true, "a list arrives as an array");
    )JS");
}

TEST_F(ScriptEngineTest, ArraysAndObjectsCrossBothWays)
{
    // Arrays and maps made by the plug-in must be the page's own kinds: prototype Object.prototype
    // and real arrays. Keys has to keep the page object's insertion order, b before a.
    expectPasses(R"JS(
        var e = embed(MIME);
        expect(e.Sum([1, 2.5, 3]), 6.5, "page array to a vector");
        expect(e.Range(4).join(), "0,1,2,3", "vector to a page array");
        var list = e.MakeList();
        expect(Array.isArray(list) && list.length === 3, true, "plug-in array");
        expect(list[1] + list[2][1], "two4", "plug-in array elements");
        var record = e.MakeRecord("x");
        expect(JSON.stringify(record), '{"nested":{},"x":[1,"two"]}', "plug-in map to an object");
        expect(Object.getPrototypeOf(record) === Object.prototype &&
               Array.isArray(record.x), true, "the page's own object and array");
        expect(e.Read([5, 6], 1), 6, "index of a page array");
        expect(e.Read({x: "y"}, "x"), "y", "property of a page object");
        expect(e.Keys({b: 1, a: 2}).join(), "b,a", "names of a page object");
        var page = {};
        e.Write(page, "k", [3]);
        expect(page.k[0], 3, "written into a page object");
        expect(thrown(function () { e.Sum("x"); }) instanceof Error, true, "not an array");
    )JS");
}

TEST_F(ScriptEngineTest, FunctionsCrossBothWays)
{
    // An error thrown by a page callback comes back through the plug-in with its message intact.
    expectPasses(R"JS(
        var e = embed(MIME);
        expect(e.Call(function (a, b) { return a + b; }, 2, 3), 5, "page function called");
        var doubler = e.MakeDoubler();
        expect(typeof doubler, "function", "plug-in function");
        expect(doubler(21), 42, "plug-in function called by the page");
        expect(e.Call(doubler, 4), 8, "plug-in function back to the plug-in");
        var inner = thrown(function () { e.Call(function () { throw new Error("inner"); }); });
        expect(inner.message, "inner", "a page callback's error through the plug-in");
    )JS");
}

TEST_F(ScriptEngineTest, ScriptingObjectsAreWrappedAndRecognised)
{
    // The same plug-in object has to give the same wrapper on each read; a method taken off its
    // object throws when called alone. The 200 NewItem calls make short-lived objects that
    // expectPasses then requires to be released.
    expectPasses(R"JS(
        var e = embed(MIME);
        var child = e.Child;
        expect(sameObject(child, e.Child), true, "same object on two reads");
        expect(sameObject(child, e.NewItem(7)), false, "another object");
        expect(sameObject(e, e), true, "itself");
        expect(child.Value, 7, "child property");
        child.Value = 8;
        expect(e.Child.Twice(), 16, "child method");
        expect(e.IsItem(e.NewItem(3)), true, "a wrapper goes back as its object");
        expect(e.IsItem(e), false, "an object of another class");
        expect(String(child), "<JSAPI-Auto Javascript Object>", "text of an object");
        expect(members(child).join(), "Value,Twice", "script names");
        expect(callMethod(e, "Range", 2).join(), "0,1", "callMethod");
        var method = e.Range;
        expect(thrown(function () { method(2); }).message.indexOf("not a plug-in object") >= 0,
               true, "a method needs its object");
        for (var i = 0; i < 200; ++i) { e.NewItem(i); }
    )JS");
}

TEST_F(ScriptEngineTest, PluginErrorsBecomePageErrors)
{
    // A script error, a C++ exception, too few arguments, an unknown type, a refused instance and
    // an unknown embed option each reach the page as a thrown error, which the page catches so it
    // still passes.
    expectPasses(R"JS(
        var e = embed(MIME);
        var error = thrown(function () { e.Fail("broken"); });
        expect(error instanceof Error, true, "an Error");
        expect(error.message, "broken", "script error message");
        expect(thrown(function () { e.OutOfRange(); }).message.indexOf("index 7 is out of range") >= 0,
               true, "C++ exception message");
        expect(thrown(function () { e.Range(); }) instanceof Error, true, "too few arguments");
        expect(thrown(function () { embed("application/x-nothing"); }).message
                   .indexOf("no plug-in offers application/x-nothing") >= 0, true, "unknown type");
        expect(thrown(function () { embed("application/x-browser-test-refused"); }).message
                   .indexOf("no instance") >= 0, true, "refused element");
        expect(thrown(function () { embed(MIME, {colour: 1}); }).message,
               "unknown embed option colour", "unknown option");
    )JS");
}

TEST_F(ScriptEngineTest, ListenersRunOnPumpOnly)
{
    // Fire only queues the event, and pump delivers it. The listeners added under "onPing" and
    // "Ping" are the same function and are called once, so both names reach one listener. After
    // removing "Ping", nothing further arrives.
    expectPasses(R"JS(
        var e = embed(MIME);
        pump(0);
        var got = [];
        function onPing(a, b) { got.push(a + ":" + b); }
        e.addEventListener("onPing", onPing);
        e.addEventListener("Ping", onPing);
        e.Fire("onPing", 1, "x");
        expect(got.length, 0, "before the pump");
        expect(pump(0), 1, "events delivered");
        expect(got.join(), "1:x", "after the pump, once");
        e.removeEventListener("Ping", onPing);
        e.Fire("Ping", 2, "y");
        pump(10);
        expect(got.length, 1, "after removal");
        expect(thrown(function () { e.addEventListener("onPing"); }) instanceof Error, true,
               "a listener needs a function");
    )JS");
}

TEST_F(ScriptEngineTest, EventFiredOnAWorkerThreadArrivesOnPump)
{
    // waitFor pumps until the condition holds or 5000 ms pass, so an event fired on a worker
    // thread is delivered to the page's listener.
    expectPasses(R"JS(
        var e = embed(MIME);
        var got = null;
        e.addEventListener("onWorker", function (value, from) { got = value + from; });
        e.FireFromThread("onWorker", 5);
        expect(waitFor(function () { return got !== null; }, 5000), true, "waited");
        expect(got, "5worker", "event arguments");
    )JS");
}

TEST_F(ScriptEngineTest, WaitForReturnsWhichCameFirst)
{
    const auto start = std::chrono::steady_clock::now();
    // A time-out of 50 advances browser time by exactly 50, and the condition, met on its third
    // check, ends at 70, 20 ms later.
    expectPasses(R"JS(
        var t0 = now();
        expect(waitFor(function () { return false; }, 50), false, "time-out");
        expect(now() - t0, 50, "browser time of a time-out");
        var calls = 0;
        expect(waitFor(function () { return ++calls === 3; }, 1000), true, "condition");
        expect(now() - t0, 70, "browser time of a met condition");
        expect(thrown(function () { waitFor(function () { throw new Error("cond"); }, 10); })
                   .message, "cond", "an error of the condition");
    )JS");
    // While nothing is delivered, browser time keeps pace with real time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST_F(ScriptEngineTest, EmbedOrderSizeTimerAndUnembed)
{
    // Elements default to an 800x600 window at 96 dpi, and windowFirst reverses the order of the
    // two log entries. A 15 ms timer over 100 ms of pump ticks at 15, 30, 45, 60, 75 and 90, six
    // times. The given Firefox user agent gets a 20 ms period in the NPAPI hosting but 15 under
    // ActiveX. Unembedding removes an NPAPI element's objects, while an ActiveX element's stay and
    // report IsShutDown.
    expectPasses(R"JS(
        var a = embed(MIME, {width: 320, height: 200, dpi: 120});
        var b = embed(MIME, {windowFirst: true});
        expect(a.Log.join("|"), "createJSAPI|attached 320x200 dpi 120", "root first");
        expect(b.Log.join("|"), "attached 800x600 dpi 96|createJSAPI", "window first");
        var ready = [];
        a.addEventListener("onReady", function (id) { ready.push(id); });
        b.addEventListener("onReady", function (id) { ready.push(id); });
        pump(100);
        expect(ready.join(), a.Identifier + "," + b.Identifier, "fired at attach, delivered later");
        expect(a.Identifier !== b.Identifier, true, "two elements");
        expect(a.Ticks, 6, "15 ms timer over 100 ms");
        expect(onlyTimer(windowInfo(a)), 15, "timer period");
        expect(windowInfo(a).dpiX + "x" + windowInfo(a).width, "120x320", "the window's DPI, size");
        expect(windowInfo(embed(MIME, {hosting: "activex"})).eraseBackgroundSuppressed, true,
               "window seen by the plug-in");
        var firefox = "Mozilla/5.0 (Windows NT 6.1; rv:40.0) Gecko/20100101 Firefox/40.0";
        expect(onlyTimer(windowInfo(embed(MIME, {userAgent: firefox}))), 20, "Firefox");
        expect(onlyTimer(windowInfo(embed(MIME, {userAgent: firefox, hosting: "activex"}))), 15,
               "ActiveX hosting");
        expect(unembed(a), true, "unembed");
        expect(a.IsShutDown, undefined, "an NPAPI element's objects are gone with it");
        expect(thrown(function () { a.Range(1); }) instanceof Error, true, "a call after it left");
        var x = embed(MIME, {hosting: "activex"});
        expect(unembed(x), true, "unembed in the ActiveX hosting");
        expect(x.IsShutDown, true, "shut down");
        expect(x.Log.slice(-2).join("|"), "shutdown|detached", "shutdown, then detach");
        expect(unembed(a), false, "second unembed");
        expect(windowInfo(a), null, "no window");
        var ticks = x.Ticks;
        pump(50);
        expect(x.Ticks, ticks, "no ticks after unembed");
        expect(b.Ticks > 6, true, "the other element still ticks");
    )JS");
}

// The NPAPI hosting sends X events: a double click is a press within the double click interval
// of the last one (after a press and release of its own when there was none), a wheel turns in
// whole notches; its browser sees no cursor.
TEST_F(ScriptEngineTest, InputReachesTheWindowWithItsFields)
{
    struct Case
    {
        const char* hosting;
        const char* log;
        const char* cursor;
    };
    // The NPAPI log shows a press and a release before the double click and two wheel events,
    // while the ActiveX log has one wheel event carrying both deltas; the hostings also differ in
    // the cursor the page reads.
    const Case cases[] = {
        {"npapi",
         "mousedown right 10 20 3|mouseup left 1 2 0|mousedown middle 3 4 4|"
         "mouseup middle 3 4 4|dblclick middle 3 4 4|mousemove 5 6 0|"
         "wheel 7 8 0 -120 0|wheel 7 8 120 0 0|keydown 52 13|keyup 73 65|keydown 63 37|"
         "focus|blur|resize 640x480|cursor|mousedown left 9 9 0|mousedown left 9 9 0",
         "null"},
        {"activex",
         "mousedown right 10 20 3|mouseup left 1 2 0|dblclick middle 3 4 4|mousemove 5 6 0|"
         "wheel 7 8 30 -120 0|keydown 52 13|keyup 73 65|keydown 63 37|focus|blur|"
         "resize 640x480|cursor|mousedown left 9 9 0|mousedown left 9 9 0",
         "32512"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hosting);
        // The hosting, log and cursor become page variables ahead of the shared text; CURSOR is
        // inserted unquoted, so it stays a JavaScript value rather than a string.
        expectPasses(std::string("var HOSTING = '") + c.hosting + "', LOG = '" + c.log +
                     "', CURSOR = " + c.cursor + ";\n" + R"JS(
        var e = embed(MIME, {hosting: HOSTING});
        var events = [
            [{type: "mousedown", button: "right", x: 10, y: 20, shift: true, ctrl: true}, true],
            [{type: "mouseup", x: 1, y: 2}, true],
            [{type: "dblclick", button: "middle", x: 3, y: 4, alt: true}, true],
            [{type: "mousemove", x: 5, y: 6}, false],
            [{type: "wheel", x: 7, y: 8, delta: -120, deltaX: 30}, true],
            [{type: "keydown", key: "Enter"}, true],
            [{type: "keyup", key: "a"}, true],
            [{type: "keydown", key: 0x25}, true],
            [{type: "focus"}, true],
            [{type: "blur"}, false],
            [{type: "resize", width: 640, height: 480}, true],
            [{type: "resize", width: 640, height: 480}, false],
            [{type: "setcursor"}, true],
            [{type: "mousedown", x: 9, y: 9}, true],
            [{type: "mousedown", x: 9, y: 9}, true]
        ];
        for (var i = 0; i < events.length; ++i) {
            expect(input(e, events[i][0]), events[i][1], "handled " + events[i][0].type);
        }
        expect(e.Log.slice(2).join("|"), LOG, "window events");
        expect(windowInfo(e).width, 640, "resized window");
        expect(windowInfo(e).cursor, CURSOR, "cursor set by the plug-in");
        var bad = [[{type: "tap"}, 'unknown input type "tap"'],
                   [{type: "keydown", key: "NoSuchKey"}, 'unknown key "NoSuchKey"'],
                   [{type: "mousedown", button: "fourth"}, 'unknown mouse button "fourth"'],
                   [{type: "resize", width: 5}, "a resize needs width and height"]];
        for (var j = 0; j < bad.length; ++j) {
            expect(thrown(function () { input(e, bad[j][0]); }).message, bad[j][1], "bad input");
        }
        unembed(e);
        expect(thrown(function () { input(e, {type: "focus"}); }).message,
               "input needs an embedded element", "input after unembed");
    )JS");
    }
}

TEST_F(ScriptEngineTest, PageObjectsHeldByThePluginOutliveThePage)
{
    // When the page ends, the plug-in still holds a function, an array and a listener, and a fired
    // event is never pumped; expectPasses still requires that no object is left once the engine
    // and the browser are gone.
    expectPasses(R"JS(
        var e = embed(MIME);
        e.Hold(function () {});
        e.Hold([1, 2]);
        e.addEventListener("onLater", function () {});
        e.Fire("onLater");
    )JS");
}

TEST_F(ScriptEngineTest, FailuresAndUncaughtErrorsFailThePage)
{
    struct Case
    {
        const char* page;
        const char* message;
    };
    // A fail caught by the page still fails it. Catching the error from pump does not clear an
    // error thrown in a listener. Calling pump inside a listener fails the page.
    const Case cases[] = {
        {"fail('why');", "page failed: why"},
        {"try { fail('caught'); } catch (e) {}", "page failed: caught"},
        {"throw new Error('boom');", "uncaught error: Error: boom"},
        {"var e = embed(MIME); e.Fail('plug-in says no');",
         "uncaught error: Error: plug-in says no"},
        {"var e = embed(MIME);\n"
         "e.addEventListener('onPing', function () { throw new Error('in listener'); });\n"
         "e.Fire('onPing'); try { pump(0); } catch (x) {}",
         "uncaught error in a page event listener: Error: in listener"},
        {"var e = embed(MIME);\n"
         "e.addEventListener('onPing', function () { pump(10); });\n"
         "e.Fire('onPing'); pump(0);",
         "pump and waitFor cannot run inside a page event listener"},
        {"syntax error here", "uncaught error: SyntaxError"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        const Outcome outcome = run(c.page);
        EXPECT_EQ(ScriptEngine::kFailed, outcome.code);
        EXPECT_NE(std::string::npos, outcome.err.find(c.message)) << outcome.err;
        // Even a failed page has to leave no plug-in objects alive.
        EXPECT_EQ(0, s_liveObjects());
    }
}

TEST_F(ScriptEngineTest, PageReadsItsArgumentsAndPrints)
{
    // print and console.log join their arguments with spaces and end with a newline; null prints
    // as null and an array as its comma join.
    const Outcome outcome = run(R"JS(
        print("args", args.length, args.join("+"));
        console.log("\u00e9", 1.5, null, [1, 2]);
    )JS",
                                {"one", "t\xC3\xA9"});
    EXPECT_EQ(ScriptEngine::kPassed, outcome.code) << outcome.err;
    EXPECT_EQ("args 2 one+t\xC3\xA9\n\xC3\xA9 1.5 null 1,2\n", outcome.out);
}

TEST_F(ScriptEngineTest, LoadRunsAScriptOfThePagesFolderInItsGlobalScope)
{
    namespace fs = std::filesystem;
    // Page paths name this folder, so load resolves relative names against it.
    const fs::path folder = fs::path(::testing::TempDir()) / "load-page";
    fs::create_directories(folder / "lib");
    const auto write = [&folder](const char* name, const char* text)
    { std::ofstream(folder / name, std::ios::binary) << text; };
    // shared.js defines a global and a function, throws.js sets a global before it throws, and
    // broken.js cannot be parsed.
    write("lib/shared.js",
          "var SHARED = {answer: 42};\n"
          "function twice(x) { return 2 * x; }\n");
    write("lib/throws.js", "var before = 1;\nthrow new Error('from the loaded file');\n");
    write("lib/broken.js", "var = ;\n");
    // The page file itself is never written; only its path is passed to run as the file name.
    const std::string page = (folder / "page.js").string();

    struct Case
    {
        const char* page;
        const char* message; // "" when the page passes
    };
    const Case cases[] = {
        // Relative to the page's folder, whatever the working folder; the loaded file's names
        // are the page's globals.
        {"load('lib/shared.js'); expect(twice(SHARED.answer), 84, 'loaded names');", ""},
        {"load('lib/missing.js');", "load cannot read"},
        {"load(7);", "load needs a path"},
        {"load('lib');", "load cannot read"},
        // An error of the loaded file reaches the page as it was thrown.
        {"load('lib/throws.js');", "uncaught error: Error: from the loaded file"},
        {"load('lib/broken.js');", "uncaught error: SyntaxError"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        const Outcome outcome = run(c.page, {}, page);
        // An empty message means the page must pass; any other message must appear in standard
        // error of a failed page.
        if (*c.message == '\0')
        {
            EXPECT_EQ(ScriptEngine::kPassed, outcome.code) << outcome.err;
        }
        else
        {
            EXPECT_EQ(ScriptEngine::kFailed, outcome.code);
            EXPECT_NE(std::string::npos, outcome.err.find(c.message)) << outcome.err;
        }
    }
    // ... and the page can catch it.
    const Outcome caught =
        run("try { load('lib/throws.js'); } catch (e) { print(before, e.message); }", {}, page);
    // The global set by throws.js before its throw survives, so the catching page prints it with
    // the error's message.
    EXPECT_EQ("1 from the loaded file\n", caught.out);
    fs::remove_all(folder);
}

} // namespace

// Every byte of a file reaches the page: text files as their text, other files (a JPEG's first
// byte, 0xFF, would otherwise make the text a symbol) one character per byte, and "readBytes"
// as a Uint8Array whatever the file holds.
TEST_F(ScriptEngineTest, FilesReadBackEveryByte)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "read-files";
    fs::create_directories(folder);
    const auto write = [&folder](const char* name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    };
    // Lengths are given explicitly because the bytes contain zeros, which would end a plain C
    // string.
    const std::string jpeg =
        write("picture.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11));
    const std::string png = write("picture.png", std::string("\x89PNG\r\n\x1A\n\x00\x80\xC3", 11));
    const std::string text = write("text.txt", "t\xC3\xA9\xF0\x9F\x98\x80");
    const std::string empty = write("empty.bin", "");

    // The paths reach the page through args, and args[4] names a file that was never written, so
    // readFile and readBytes both give null for it.
    const Outcome outcome = run(R"JS(
        function codes(s) {
            var out = [];
            for (var i = 0; i < s.length; ++i) { out.push(s.charCodeAt(i)); }
            return out.join(",");
        }
        function bytes(a) {
            var out = [];
            for (var i = 0; i < a.length; ++i) { out.push(a[i]); }
            return out.join(",");
        }
        var jpeg = readFile(args[0]);
        expect(typeof jpeg, "string", "a JPEG reads as a string");
        expect(codes(jpeg), "255,216,255,224,0,16,74,70,73,70,0", "the JPEG's bytes");
        expect(codes(readFile(args[1])), "137,80,78,71,13,10,26,10,0,128,195", "the PNG's bytes");
        expect(readFile(args[2]), "t\u00e9\ud83d\ude00", "UTF-8 text reads as its text");
        expect(readFile(args[3]), "", "an empty file");
        var raw = readBytes(args[0]);
        expect(raw instanceof Uint8Array, true, "readBytes gives a Uint8Array");
        expect(bytes(raw), "255,216,255,224,0,16,74,70,73,70,0", "readBytes of the JPEG");
        expect(bytes(readBytes(args[2])), "116,195,169,240,159,152,128", "readBytes of the text");
        expect(readBytes(args[3]).length, 0, "readBytes of an empty file");
        expect(readFile(args[4]), null, "readFile of a missing file");
        expect(readBytes(args[4]), null, "readBytes of a missing file");
    )JS",
                                {jpeg, png, text, empty, (folder / "missing").string()});
    // Every check is made inside the page, so passing means that each expected byte list matched.
    EXPECT_EQ(ScriptEngine::kPassed, outcome.code) << outcome.err;
}
