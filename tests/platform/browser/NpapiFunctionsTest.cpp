/*
 * Exercises the browser side of NPAPI that NpapiFunctions gives plug-ins: identifiers, the window
 * object and its location, properties of browser objects, timers, async calls from other threads,
 * and a loaded plug-in library creating an instance. Browser calls go through the NPNetscapeFuncs
 * table from NpapiFunctions::Table, while NpapiInstanceData stands for one embedded element and
 * supplies the NPP. Tests that create objects compare NpapiFunctions::LiveObjects before and after
 * an inner block, so every object taken has to be released. Timers fire only inside advanceTime
 * and queued async calls run only inside RunAsyncCalls, so the tests drive both by hand.
 */
#include <browser/NpapiFunctions.h>
#include <browser/PluginLibrary.h>
#include <cstring>
#include <firebreath/BrowserThread.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using gavrona::browser::NpapiFunctions;
using gavrona::browser::NpapiInstanceData;
using gavrona::browser::PluginLibrary;

const NPNetscapeFuncs& browser()
{
    return *NpapiFunctions::Table();
}

// Equal names give equal identifiers, so the tests compare identifiers directly.
NPIdentifier id(const char* name)
{
    return browser().getstringidentifier(name);
}

// A non-string value reads as a marker text, so a failed comparison shows a readable value instead
// of reading a wrong union member.
std::string textOf(const NPVariant& value)
{
    return NPVARIANT_IS_STRING(value) ? std::string(NPVARIANT_TO_STRING(value).UTF8Characters,
                                                    NPVARIANT_TO_STRING(value).UTF8Length)
                                      : std::string("<not a string>");
}

TEST(NpapiFunctionsTest, IdentifiersAreOnePerNameOrNumberAndGiveThemBack)
{
    EXPECT_EQ(id("location"), id("location"));
    EXPECT_NE(id("location"), id("href"));
    EXPECT_EQ(browser().getintidentifier(3), browser().getintidentifier(3));
    EXPECT_NE(browser().getintidentifier(3), browser().getintidentifier(4));

    const NPUTF8* names[] = {"a", "b\xC3\xA9"};
    NPIdentifier both[2] = {};
    // Both names are resolved in one call; the second holds a multi-byte UTF-8 character, which
    // utf8fromidentifier must return byte for byte in memory the caller frees.
    browser().getstringidentifiers(names, 2, both);
    EXPECT_EQ(id("a"), both[0]);

    NPUTF8* name = browser().utf8fromidentifier(both[1]);
    ASSERT_NE(nullptr, name);
    EXPECT_STREQ("b\xC3\xA9", name);
    browser().memfree(name);

    EXPECT_TRUE(browser().identifierisstring(both[0]));
    // An integer identifier, even a negative one, is not a string, returns its number and has no
    // UTF-8 name.
    EXPECT_FALSE(browser().identifierisstring(browser().getintidentifier(-7)));
    EXPECT_EQ(-7, browser().intfromidentifier(browser().getintidentifier(-7)));
    EXPECT_EQ(nullptr, browser().utf8fromidentifier(browser().getintidentifier(-7)));
    // A null name yields no identifier.
    EXPECT_EQ(nullptr, browser().getstringidentifier(nullptr));
}

TEST(NpapiFunctionsTest, TheWindowObjectGivesThePageAddressAndEveryObjectIsReleased)
{
    const std::size_t before = NpapiFunctions::LiveObjects();
    {
        // The user agent and page address given here are what uagent and window.location.href
        // return; with no instance, uagent gives an empty string.
        NpapiInstanceData instance("UA/1.0 Firefox/52.0", "https://example.test:8080/page");
        NPP npp = instance.npp();
        EXPECT_STREQ("UA/1.0 Firefox/52.0", browser().uagent(npp));
        EXPECT_STREQ("", browser().uagent(nullptr));

        NPObject* window = nullptr;
        // The window comes back with a reference that the test releases at the end.
        ASSERT_EQ(NPERR_NO_ERROR, browser().getvalue(npp, NPNVWindowNPObject, &window));
        NPVariant location;
        ASSERT_TRUE(browser().getproperty(npp, window, id("location"), &location));
        ASSERT_TRUE(NPVARIANT_IS_OBJECT(location));
        NPVariant href;
        ASSERT_TRUE(browser().getproperty(npp, NPVARIANT_TO_OBJECT(location), id("href"), &href));
        EXPECT_EQ("https://example.test:8080/page", textOf(href));
        browser().releasevariantvalue(&href);

        // A record keeps what it is given in order, and drops what is removed.
        NPVariant number;
        INT32_TO_NPVARIANT(5, number);
        // count is added after location, so enumerate lists location first and count second.
        EXPECT_TRUE(browser().setproperty(npp, window, id("count"), &number));
        EXPECT_TRUE(browser().hasproperty(npp, window, id("count")));
        EXPECT_FALSE(browser().hasmethod(npp, window, id("count")));
        NPIdentifier* names = nullptr;
        uint32_t count = 0;
        ASSERT_TRUE(browser().enumerate(npp, window, &names, &count));
        ASSERT_EQ(2u, count);
        EXPECT_EQ(id("location"), names[0]);
        EXPECT_EQ(id("count"), names[1]);
        browser().memfree(names);
        EXPECT_TRUE(browser().removeproperty(npp, window, id("count")));
        // A second remove of the same name, and a get of it, both return false.
        EXPECT_FALSE(browser().removeproperty(npp, window, id("count")));
        EXPECT_FALSE(browser().getproperty(npp, window, id("count"), &number));
        // location is a property, not a method, so invoking it fails.
        EXPECT_FALSE(browser().invoke(npp, window, id("location"), nullptr, 0, &number));

        browser().releasevariantvalue(&location);
        browser().releaseobject(window);
        // A null instance is refused with NPERR_INVALID_INSTANCE_ERROR.
        EXPECT_EQ(NPERR_INVALID_INSTANCE_ERROR,
                  browser().getvalue(nullptr, NPNVWindowNPObject, &window));
    }
    // Compared after the block, so the instance's own objects count as gone.
    EXPECT_EQ(before, NpapiFunctions::LiveObjects());
}

TEST(NpapiFunctionsTest, TimersFireOncePerElapsedIntervalInTheOrderTheyFallDue)
{
    // Static because the callback is a captureless lambda converted to a plain function pointer.
    static std::vector<std::pair<uint32_t, NPP>> fired;
    fired.clear();
    NpapiInstanceData instance("UA", "");
    NPP npp = instance.npp();
    auto record = [](NPP at, uint32_t timer) { fired.emplace_back(timer, at); };
    // A repeating 20 ms timer and a one-shot 15 ms timer; a timer asked for with no instance gets
    // id 0.
    const uint32_t every20 = browser().scheduletimer(npp, 20, 1, record);
    const uint32_t once15 = browser().scheduletimer(npp, 15, 0, record);
    EXPECT_EQ(0u, browser().scheduletimer(nullptr, 20, 1, record));
    ASSERT_NE(every20, once15);

    // Over 45 ms the one-shot timer falls due at 15 and the repeating one at 20 and 40, giving
    // three calls in that order, each with the instance's NPP; only the repeating timer is left.
    EXPECT_EQ(3u, instance.advanceTime(45));
    const std::vector<std::pair<uint32_t, NPP>> expected = {
        {once15, npp}, {every20, npp}, {every20, npp}};
    EXPECT_EQ(expected, fired);
    EXPECT_EQ(1u, instance.timers().size());

    // Once unscheduled, nothing fires however far time moves, and no timer remains.
    browser().unscheduletimer(npp, every20);
    EXPECT_EQ(0u, instance.advanceTime(100));
    EXPECT_TRUE(instance.timers().empty());
}

TEST(NpapiFunctionsTest, AsyncCallsRunOnlyWhenTheBrowserRunsThemOnItsThread)
{
    // Static for the same reason: the task must be a plain function pointer.
    static std::vector<std::thread::id> ranOn;
    ranOn.clear();
    auto task = [](void* data)
    {
        ranOn.push_back(std::this_thread::get_id());
        ++*static_cast<int*>(data);
    };
    int count = 0;
    // Queuing from another thread runs nothing; the count stays at 0 until RunAsyncCalls runs both
    // calls on the calling thread.
    std::thread worker(
        [&]
        {
            browser().pluginthreadasynccall(nullptr, task, &count);
            browser().pluginthreadasynccall(nullptr, task, &count);
        });
    worker.join();
    EXPECT_EQ(0, count);
    EXPECT_EQ(2u, NpapiFunctions::RunAsyncCalls());
    EXPECT_EQ(2, count);
    EXPECT_EQ(
        (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}),
        ranOn);
    // A second run finds the queue empty.
    EXPECT_EQ(0u, NpapiFunctions::RunAsyncCalls());

    browser().pluginthreadasynccall(nullptr, task, &count);
    // A discarded call never runs, so the count stays at 2.
    EXPECT_EQ(1u, NpapiFunctions::DiscardAsyncCalls());
    EXPECT_EQ(0u, NpapiFunctions::RunAsyncCalls());
    EXPECT_EQ(2, count);
}

// A library found by its MIME type is initialized with the browser's table and makes
// instances whose scripting objects the browser reaches through NPRuntime alone.
TEST(NpapiFunctionsTest, ALoadedLibraryMakesAnInstanceThePageScriptsThroughNpruntime)
{
    // Called on this thread before the plug-in is loaded or called.
    FB::BrowserThread::SetCurrentThread();
    const std::size_t before = NpapiFunctions::LiveObjects();
    // The library is looked up by MIME type in the test plug-in folder; if none is found, the
    // error text is printed.
    PluginLibrary::Found found =
        PluginLibrary::find({BROWSER_TEST_PLUGIN_DIR}, "application/x-browser-test");
    ASSERT_TRUE(found.library) << found.error;
    const NPPluginFuncs& plugin = found.library->functions();
    ASSERT_NE(nullptr, plugin.newp);
    {
        NpapiInstanceData instance("UA", "file:///page.js");
        char type[] = "application/x-browser-test";
        // The instance is created with NP_EMBED and no arguments; afterwards the plug-in has
        // reported itself windowless.
        ASSERT_EQ(NPERR_NO_ERROR,
                  plugin.newp(type, instance.npp(), NP_EMBED, 0, nullptr, nullptr, nullptr));
        EXPECT_TRUE(instance.windowless());
        NPObject* root = nullptr;
        // The root scripting object comes back with a reference that the test releases before
        // destroy.
        ASSERT_EQ(NPERR_NO_ERROR,
                  plugin.getvalue(instance.npp(), NPPVpluginScriptableNPObject, &root));
        ASSERT_NE(nullptr, root);

        NPVariant value;
        ASSERT_TRUE(browser().getproperty(instance.npp(), root, id("Greeting"), &value));
        // The greeting's multi-byte UTF-8 characters have to arrive unchanged.
        EXPECT_EQ("h\xC3\xA9llo \xF0\x9F\x98\x80", textOf(value));
        browser().releasevariantvalue(&value);

        // An object the plug-in hands out is an NPObject of its own, read and called through
        // NPRuntime.
        ASSERT_TRUE(browser().getproperty(instance.npp(), root, id("Child"), &value));
        ASSERT_TRUE(NPVARIANT_IS_OBJECT(value));
        NPObject* child = NPVARIANT_TO_OBJECT(value);
        NPVariant twice;
        // TakeException gives the text of the pending exception, printed if the call fails.
        ASSERT_TRUE(browser().invoke(instance.npp(), child, id("Twice"), nullptr, 0, &twice))
            << NpapiFunctions::TakeException();
        // The number may arrive as an int32 or a double, so both are accepted and compared as 14.
        ASSERT_TRUE(NPVARIANT_IS_INT32(twice) || NPVARIANT_IS_DOUBLE(twice));
        EXPECT_DOUBLE_EQ(
            14, NPVARIANT_IS_INT32(twice) ? NPVARIANT_TO_INT32(twice) : NPVARIANT_TO_DOUBLE(twice));
        // The same scripting object is the same NPObject while the page holds it.
        NPVariant again;
        // A second read of Child gives the same NPObject pointer, and a second getvalue gives the
        // same root.
        ASSERT_TRUE(browser().getproperty(instance.npp(), root, id("Child"), &again));
        ASSERT_TRUE(NPVARIANT_IS_OBJECT(again));
        EXPECT_EQ(child, NPVARIANT_TO_OBJECT(again));
        browser().releasevariantvalue(&again);
        NPObject* rootAgain = nullptr;
        ASSERT_EQ(NPERR_NO_ERROR,
                  plugin.getvalue(instance.npp(), NPPVpluginScriptableNPObject, &rootAgain));
        EXPECT_EQ(root, rootAgain);
        browser().releaseobject(rootAgain);
        browser().releasevariantvalue(&value);

        // An unknown method fails and leaves an exception message to take.
        EXPECT_FALSE(
            browser().invoke(instance.npp(), root, id("NoSuchMethod"), nullptr, 0, &value));
        EXPECT_FALSE(NpapiFunctions::TakeException().empty());

        browser().releaseobject(root);
        // destroy runs while the instance still exists; the library is reset only after the block,
        // so its objects are gone before the count is compared.
        EXPECT_EQ(NPERR_NO_ERROR, plugin.destroy(instance.npp(), nullptr));
    }
    found.library.reset();
    EXPECT_EQ(before, NpapiFunctions::LiveObjects());
}

} // namespace
