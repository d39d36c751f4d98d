// A small plug-in library for the browser's tests: a factory, a core with an event map, and a
// root scripting object with properties of each type, methods taking and giving arrays,
// objects and functions, failing methods, and events fired on the browser thread and on a
// worker thread. The core writes every window event it gets into the root's "Log".
#include <atomic>
#include <boost/make_shared.hpp>
#include <cstdio>
#include <firebreath/BrowserHost.h>
#include <firebreath/FactoryBase.h>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/PluginCore.h>
#include <firebreath/PluginEventMap.h>
#include <firebreath/PluginEvents/KeyboardEvents.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginEvents/WindowEvents.h>
#include <firebreath/PluginWindowWin.h>
#include <firebreath/SimpleJSObject.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Scripting objects and cores alive in the library, for the tests' leak checks.
std::atomic<int> g_liveObjects{0};

// Each instance adds one to g_liveObjects while it exists, so a count above zero after teardown
// means a scripting object or core is still alive.
struct Counted
{
    Counted() { ++g_liveObjects; }
    // Copies count as well, so the destructor's decrement always has a matching increment.
    Counted(const Counted&) { ++g_liveObjects; }
    ~Counted() { --g_liveObjects; }
};

// Formats a pointer with %p, so Identifier differs between roots that are alive at the same time.
std::string addressText(const void* address)
{
    char text[32];
    // snprintf truncates to fit the 32-byte buffer and always writes a terminating null.
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

// A child object handed to the page.
class SampleItem : public FB::JSAPIAuto, private Counted
{
public:
    explicit SampleItem(int value) : m_value(value)
    {
        registerProperty("Value",
                         FB::make_property(this, &SampleItem::GetValue, &SampleItem::SetValue));
        // Twice reads the current Value, so after Value is set to 5 it returns 10.
        registerMethod("Twice", FB::make_method(this, &SampleItem::Twice));
    }

    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    int Twice() const { return 2 * m_value; }

private:
    int m_value;
};

// The root object given to the page. The core creates it lazily and writes every window event it
// handles into m_log; the page reads that list back through Log.
class SampleRoot : public FB::JSAPIAuto, private Counted
{
public:
    // One SampleItem is built per root, so every read of Child returns the same object with Value
    // starting at 7.
    SampleRoot() : m_child(boost::make_shared<SampleItem>(7))
    {
        // Properties.
        registerProperty("Identifier", FB::make_property(this, &SampleRoot::GetIdentifier));
        registerProperty("Name",
                         FB::make_property(this, &SampleRoot::GetName, &SampleRoot::SetName));
        registerProperty("Count",
                         FB::make_property(this, &SampleRoot::GetCount, &SampleRoot::SetCount));
        registerProperty("Ratio",
                         FB::make_property(this, &SampleRoot::GetRatio, &SampleRoot::SetRatio));
        registerProperty("IsOn", FB::make_property(this, &SampleRoot::IsOn, &SampleRoot::SetOn));
        registerProperty("Big", FB::make_property(this, &SampleRoot::GetBig));
        registerProperty("Greeting", FB::make_property(this, &SampleRoot::GetGreeting));
        registerProperty("Child", FB::make_property(this, &SampleRoot::GetChild));
        registerProperty("Log", FB::make_property(this, &SampleRoot::GetLog));
        registerProperty("Ticks", FB::make_property(this, &SampleRoot::GetTicks));
        registerProperty("IsShutDown", FB::make_property(this, &SampleRoot::IsShutDown));
        // Methods.
        registerMethod("Describe", FB::make_method(this, &SampleRoot::Describe));
        registerMethod("Sum", FB::make_method(this, &SampleRoot::Sum));
        registerMethod("Range", FB::make_method(this, &SampleRoot::Range));
        registerMethod("MakeList", FB::make_method(this, &SampleRoot::MakeList));
        registerMethod("MakeRecord", FB::make_method(this, &SampleRoot::MakeRecord));
        registerMethod("MakeDoubler", FB::make_method(this, &SampleRoot::MakeDoubler));
        registerMethod("Call", FB::make_method(this, &SampleRoot::Call));
        registerMethod("Read", FB::make_method(this, &SampleRoot::Read));
        registerMethod("Write", FB::make_method(this, &SampleRoot::Write));
        registerMethod("Keys", FB::make_method(this, &SampleRoot::Keys));
        registerMethod("NewItem", FB::make_method(this, &SampleRoot::NewItem));
        registerMethod("IsItem", FB::make_method(this, &SampleRoot::IsItem));
        registerMethod("Hex", FB::make_method(this, &SampleRoot::Hex));
        registerMethod("Fail", FB::make_method(this, &SampleRoot::Fail));
        registerMethod("OutOfRange", FB::make_method(this, &SampleRoot::OutOfRange));
        registerMethod("Fire", FB::make_method(this, &SampleRoot::Fire));
        registerMethod("FireFromThread", FB::make_method(this, &SampleRoot::FireFromThread));
        registerMethod("Hold", FB::make_method(this, &SampleRoot::Hold));
    }

    // Worker threads capture this, so they must finish before the members they touch are
    // destroyed.
    ~SampleRoot() override { joinWorkers(); }

    // The workers are joined before m_shutDown is set, so once IsShutDown reads true no
    // FireFromThread event is still pending.
    void shutdown() override
    {
        joinWorkers();
        m_shutDown = true;
    }

    void log(const std::string& entry) { m_log.push_back(entry); }
    void tick() { ++m_ticks; }

    std::string GetIdentifier() const { return addressText(this); }
    std::string GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetCount() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    double GetRatio() const { return m_ratio; }
    void SetRatio(double ratio) { m_ratio = ratio; }
    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }
    // The value is larger than a 32-bit int can hold.
    std::int64_t GetBig() const { return 5000000000LL; }
    std::string GetGreeting() const { return "h\xC3\xA9llo \xF0\x9F\x98\x80"; }
    FB::JSAPIPtr GetChild() const { return m_child; }
    std::vector<std::string> GetLog() const { return m_log; }
    int GetTicks() const { return m_ticks; }
    bool IsShutDown() const { return m_shutDown; }

    // "type:text" of every argument, as the plug-in receives them.
    std::vector<std::string> Describe(const FB::CatchAll& args) const
    {
        std::vector<std::string> described;
        for (const FB::variant& arg : args.value)
        {
            std::string text;
            // Page objects are reported as "array of N", where N is read from their length
            // property, or as "object". Empty values, nulls and plug-in objects keep empty text
            // after the colon.
            if (arg.is_of_type<FB::JSObjectPtr>())
            {
                const FB::JSObjectPtr object = arg.toJSObject();
                text = object->isArray() ? "array of " + object->GetProperty("length").toString()
                                         : "object";
            }
            else if (!arg.empty() && !arg.is_null() && !arg.is_of_type<FB::JSAPIPtr>())
            {
                text = arg.toString();
            }
            // Each entry is the variant's type name, a colon and the text, so a number 3 gives the
            // type name followed by ":3".
            described.push_back(std::string(arg.typeName()) + ":" + text);
        }
        return described;
    }

    double Sum(const std::vector<double>& values) const
    {
        // An empty list sums to 0.
        double sum = 0;
        for (double value : values)
        {
            sum += value;
        }
        return sum;
    }

    std::vector<int> Range(int count) const
    {
        std::vector<int> values;
        // If count is zero or negative the loop never runs and an empty list is returned; Range(3)
        // gives 0, 1, 2.
        for (int i = 0; i < count; ++i)
        {
            values.push_back(i);
        }
        return values;
    }

    FB::JSObjectPtr MakeList() const
    {
        // The result has three elements, and the third is itself a two-element list.
        return FB::SimpleJSObject::makeArray({1, "two", FB::VariantList{3, 4}});
    }

    FB::VariantMap MakeRecord(const std::string& name) const
    {
        // If name is "nested", both entries share one key and only one of them survives.
        return FB::VariantMap{{name, FB::VariantList{1, "two"}}, {"nested", FB::VariantMap{}}};
    }

    FB::JSObjectPtr MakeDoubler() const
    {
        // at(0) checks the bound, so calling the doubler with no arguments throws instead of
        // reading past the end; calling it with 4 gives 8.
        return FB::SimpleJSObject::makeFunction([](const FB::VariantList& args)
                                                { return FB::variant(2 * args.at(0).toDouble()); });
    }

    FB::variant Call(const FB::JSObjectPtr& function, const FB::CatchAll& args)
    {
        // An empty method name invokes the object itself, so function must be callable; the extra
        // arguments are passed through unchanged.
        return function->Invoke("", args.value);
    }

    FB::variant Read(const FB::JSObjectPtr& object, const FB::variant& key) const
    {
        // Integer keys use the indexed overload, so Read(list, 1) reads the second element. Any
        // other key is converted to a string, as in Read(obj, "length").
        if (key.is_of_type<int>())
        {
            return object->GetProperty(key.cast<int>());
        }
        return object->GetProperty(key.convert_cast<std::string>());
    }

    void Write(const FB::JSObjectPtr& object, const std::string& name, const FB::variant& value)
    {
        object->SetProperty(name, value);
    }

    std::vector<std::string> Keys(const FB::JSObjectPtr& object) const
    {
        return object->getMemberNames();
    }

    FB::JSAPIPtr NewItem(int value) const { return boost::make_shared<SampleItem>(value); }

    bool IsItem(const FB::variant& value) const
    {
        // This is true only when the conversion yields a non-null SampleItem pointer, so it is
        // true for objects made by NewItem or read from Child.
        return static_cast<bool>(value.convert_cast<boost::shared_ptr<SampleItem>>());
    }

    // The bytes of text in hexadecimal.
    std::string Hex(const std::string& text) const
    {
        std::string hex;
        // The buffer holds two hex digits plus the terminating null.
        char byte[3];
        // Iterating as unsigned char keeps bytes at 0x80 and above from being sign-extended before
        // they are formatted.
        for (unsigned char c : text)
        {
            // Each byte becomes exactly two lowercase digits, so "AB" becomes "4142" and empty
            // text gives an empty string.
            std::snprintf(byte, sizeof byte, "%02x", c);
            hex += byte;
        }
        return hex;
    }

    // script_error carries the message back to the page as a script exception.
    void Fail(const std::string& message) { throw FB::script_error(message); }

    // This throws a standard-library exception rather than script_error, so it exercises how other
    // exception types reach the page.
    int OutOfRange() const { throw std::out_of_range("index 7 is out of range"); }

    void Fire(const std::string& name, const FB::CatchAll& args) { FireEvent(name, args.value); }

    // Fires name with (value, "worker") from a thread of its own, as a download would.
    void FireFromThread(const std::string& name, int value)
    {
        // The lock keeps a new thread from being added to m_workers while joinWorkers walks and
        // clears the list.
        std::lock_guard<std::mutex> lock(m_workersMutex);
        // The thread fires the event with the arguments value and "worker", away from the browser
        // thread. It is joined only in shutdown or in the destructor.
        m_workers.emplace_back([this, name, value] { FireEvent(name, {value, "worker"}); });
    }

    // Keeps a page object until the root dies, as a plug-in keeps a callback.
    void Hold(const FB::JSObjectPtr& object) { m_held.push_back(object); }

private:
    // The destructor and shutdown both call this; clearing the list makes the second call a no-op.
    void joinWorkers()
    {
        std::lock_guard<std::mutex> lock(m_workersMutex);
        for (std::thread& worker : m_workers)
        {
            // A std::thread destroyed while still joinable terminates the process, so every worker
            // is joined before the vector is cleared.
            worker.join();
        }
        m_workers.clear();
    }

    boost::shared_ptr<SampleItem> m_child;
    std::string m_name = "sample";
    int m_count = 0;
    double m_ratio = 0.5;
    bool m_on = false;
    // Filled by SampleCore's event handlers and by its shutdown, and read back by the page through
    // Log.
    std::vector<std::string> m_log;
    // Incremented once per timer event that onTimer receives.
    int m_ticks = 0;
    bool m_shutDown = false;
    // Page objects stay referenced here until the root is destroyed.
    std::vector<FB::JSObjectPtr> m_held;
    std::mutex m_workersMutex;
    std::vector<std::thread> m_workers;
};

// The button must be one of the first three enumerators, because the name is chosen by its
// position in kNames.
const char* buttonName(FB::MouseButtonEvent::MouseButton button)
{
    static const char* const kNames[] = {"left", "right", "middle"};
    return kNames[button];
}

class SampleCore : public FB::PluginCore, private Counted
{
public:
    ~SampleCore() override
    {
        // The root is released first, and then the host is asked to free the objects it retained.
        releaseRootJSAPI();
        if (m_host)
        {
            m_host->freeRetainedObjects();
        }
    }

    bool HandleEvent(FB::PluginEvent* evt, FB::PluginEventSource* source) override
    {
        // The map is a function-local static, so it is built once on the first event and shared by
        // every core.
        static const FB::PluginEventMap<SampleCore> map = FB::PluginEventMap<SampleCore>()
                                                              .on(&SampleCore::onSetCursor)
                                                              .on(&SampleCore::onMouseDown)
                                                              .on(&SampleCore::onMouseDoubleClick)
                                                              .on(&SampleCore::onMouseUp)
                                                              .on(&SampleCore::onMouseMove)
                                                              .on(&SampleCore::onMouseScroll)
                                                              .on(&SampleCore::onAttached)
                                                              .on(&SampleCore::onDetached)
                                                              .on(&SampleCore::onTimer)
                                                              .on(&SampleCore::onResized)
                                                              .on(&SampleCore::onKeyDown)
                                                              .on(&SampleCore::onKeyUp)
                                                              .on(&SampleCore::onFocusChanged);
        // dispatch calls the handler whose event type matches evt; the handler's return value
        // reports whether the event was handled.
        return map.dispatch(*this, evt, source);
    }

    void shutdown() override
    {
        // If no event or script request ever created the root, shutdown has nothing to log or
        // stop.
        if (m_root)
        {
            // "shutdown" is logged before the root joins its workers and sets IsShutDown.
            m_root->log("shutdown");
            m_root->shutdown();
        }
    }

protected:
    FB::JSAPIPtr createJSAPI() override
    {
        // root() creates the object if no event has done so yet, so events and the page share one
        // root.
        root()->log("createJSAPI");
        return m_root;
    }

private:
    // The root is created on first use and kept in m_root for the core's lifetime.
    const boost::shared_ptr<SampleRoot>& root()
    {
        if (!m_root)
        {
            m_root = boost::make_shared<SampleRoot>();
        }
        return m_root;
    }

    bool logButton(const char* what, FB::MouseButtonEvent* evt)
    {
        // Mouse buttons log as, for example, "mousedown left 10 20 0": the action, button name, x,
        // y and state.
        root()->log(std::string(what) + " " + buttonName(evt->m_Btn) + " " +
                    std::to_string(evt->m_x) + " " + std::to_string(evt->m_y) + " " +
                    std::to_string(evt->m_state));
        return true;
    }

    bool onSetCursor(FB::CursorEvents*, FB::PluginWindow* window)
    {
        // The cursor is set before the entry is logged.
        window->setCursor(32512);
        root()->log("cursor");
        return true;
    }
    bool onMouseDown(FB::MouseDownEvent* evt, FB::PluginWindow*)
    {
        return logButton("mousedown", evt);
    }
    bool onMouseDoubleClick(FB::MouseDoubleClickEvent* evt, FB::PluginWindow*)
    {
        return logButton("dblclick", evt);
    }
    bool onMouseUp(FB::MouseUpEvent* evt, FB::PluginWindow*) { return logButton("mouseup", evt); }
    bool onMouseMove(FB::MouseMoveEvent* evt, FB::PluginWindow*)
    {
        root()->log("mousemove " + std::to_string(evt->m_x) + " " + std::to_string(evt->m_y) + " " +
                    std::to_string(evt->m_state));
        // The move is logged but returned as not handled.
        return false;
    }
    bool onMouseScroll(FB::MouseScrollEvent* evt, FB::PluginWindow*)
    {
        // The deltas are cast to int, which truncates toward zero: 1.5 logs as 1 and -0.5 logs as
        // 0.
        root()->log("wheel " + std::to_string(evt->m_x) + " " + std::to_string(evt->m_y) + " " +
                    std::to_string(static_cast<int>(evt->m_dx)) + " " +
                    std::to_string(static_cast<int>(evt->m_dy)) + " " +
                    std::to_string(evt->m_state));
        return true;
    }
    // Starts the render timer as a real plug-in does: 20 ms under an NPAPI Firefox, else 15 ms.
    bool onAttached(FB::AttachedEvent*, FB::PluginWindow* window)
    {
        // The cast gives null for window classes other than PluginWindowWin, and then the erase
        // setting is skipped.
        auto* win = dynamic_cast<FB::PluginWindowWin*>(window);
        if (win)
        {
            win->setSuppressEraseBackground(true);
        }
        // Both conditions must hold for the 20 ms interval: the host is an NPAPI host and its user
        // agent contains "Firefox".
        const bool firefox = dynamic_cast<FB::Npapi::NpapiBrowserHost*>(m_host.get()) &&
                             m_host->getUserAgent().find("Firefox") != std::string::npos;
        window->setTimer(0, firefox ? 20 : 15);
        root()->log("attached " + std::to_string(window->getWindowWidth()) + "x" +
                    std::to_string(window->getWindowHeight()) + " dpi " +
                    std::to_string(window->getDpiX()));
        // onReady carries the root's Identifier, so the page can match the event to this instance.
        root()->FireEvent("onReady", {root()->GetIdentifier()});
        return true;
    }
    bool onDetached(FB::DetachedEvent*, FB::PluginWindow*)
    {
        root()->log("detached");
        // Detaching is logged but reported as not handled.
        return false;
    }
    bool onTimer(FB::TimerEvent*, FB::PluginWindow*)
    {
        root()->tick();
        return true;
    }
    bool onResized(FB::ResizedEvent*, FB::PluginWindow* window)
    {
        root()->log("resize " + std::to_string(window->getWindowWidth()) + "x" +
                    std::to_string(window->getWindowHeight()));
        return true;
    }
    bool onKeyDown(FB::KeyDownEvent* evt, FB::PluginWindow*)
    {
        root()->log("keydown " + std::to_string(evt->m_key_code) + " " +
                    std::to_string(evt->m_os_key_code));
        return true;
    }
    bool onKeyUp(FB::KeyUpEvent* evt, FB::PluginWindow*)
    {
        root()->log("keyup " + std::to_string(evt->m_key_code) + " " +
                    std::to_string(evt->m_os_key_code));
        return true;
    }
    bool onFocusChanged(FB::FocusChangedEvent* evt, FB::PluginWindow*)
    {
        root()->log(evt->hasFocus() ? "focus" : "blur");
        // A focus change returns true, but losing focus is reported as not handled.
        return evt->hasFocus();
    }

    boost::shared_ptr<SampleRoot> m_root;
};

class SampleFactory : public FB::FactoryBase
{
public:
    // Any MIME string other than the refused type, including unknown ones, gets a new SampleCore.
    FB::PluginCorePtr createPlugin(const std::string& mimetype) override
    {
        // The second MIME type of the library stands for a plug-in that refuses an element.
        if (mimetype == "application/x-browser-test-refused")
        {
            // An empty pointer is how the factory refuses to create a plug-in for the element.
            return FB::PluginCorePtr();
        }
        return boost::make_shared<SampleCore>();
    }
    std::string getMIMEDescription() override
    {
        // Each entry has the form type::description and ends with ";".
        return "application/x-browser-test::Browser test plug-in;"
               "application/x-browser-test-refused::Refusing test plug-in;";
    }
};

} // namespace

FB::FactoryBasePtr getFactoryInstance()
{
    // The factory is created once on first call; initialisation of a function-local static is
    // thread-safe in C++11.
    static FB::FactoryBasePtr factory = boost::make_shared<SampleFactory>();
    return factory;
}

// C linkage and default visibility export this symbol under its plain name. The factory is
// returned through the out parameter.
extern "C" __attribute__((visibility("default"))) void
FB_GetFactoryInstance(FB::FactoryBasePtr* factory)
{
    *factory = getFactoryInstance();
}

// Scripting objects and cores of the library still alive.
extern "C" __attribute__((visibility("default"))) int BrowserTestPlugin_LiveObjects(void)
{
    // This is the number of SampleItem, SampleRoot and SampleCore instances still alive.
    return g_liveObjects.load();
}
