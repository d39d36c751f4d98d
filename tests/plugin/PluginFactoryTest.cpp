/*
 * Tests the plugin factory in two ways: through the test environment's getFactoryInstance, and
 * through the shared library's exported C entry points. They check that the process has a single
 * factory and that each createPlugin call gives a separate core with its own root scripting
 * object. They also drive one core from host and window attachment, through a timer and a mouse
 * click, to teardown, expecting no live root, scene or editor-window instances afterwards. The
 * second test calls things in order: listeners before SetWindow, shutdown and ClearWindow before
 * the core is released, and global deinitialization before dlclose.
 */
#include "PluginTestEnvironment.h"

#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <PluginFactory.h>
#include <PluginIdentity.h>
#include <boost/make_shared.hpp>
#include <cstring>
#include <dlfcn.h>
#include <firebreath/BrowserHost.h>
#include <firebreath/PluginCore.h>
#include <firebreath/PluginEvents/MouseEvents.h>
#include <firebreath/PluginWindowWin.h>

namespace
{
using gavrona::testsupport::PluginTestEnvironment;

class PluginFactoryTest : public PluginTestEnvironment
{
};

TEST_F(PluginFactoryTest, OneFactoryPerProcessAndOneCorePerElement)
{
    const FB::FactoryBasePtr factory = getFactoryInstance();
    ASSERT_TRUE(factory);
    // Two calls return the same pointer, so the factory is shared per process rather than built
    // per call.
    EXPECT_EQ(factory, getFactoryInstance());
    EXPECT_TRUE(boost::dynamic_pointer_cast<PluginFactory>(factory));

    const FB::PluginCorePtr first = factory->createPlugin(PluginIdentity::MimeType);
    // A MIME string unrelated to the plugin still yields a core; createPlugin does not filter by
    // type here.
    const FB::PluginCorePtr second = factory->createPlugin("text/anything-at-all");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // Separate root JSAPI objects show that each element gets its own scripting surface.
    EXPECT_NE(first->getRootJSAPI(), second->getRootJSAPI());
    EXPECT_EQ("GavronaOrvalon", factory->getPluginName(PluginIdentity::MimeType));
    EXPECT_EQ("GavronaOrvalon", factory->getPluginDescription(PluginIdentity::MimeType));
}

// The way the browser stand-in drives the library: by name through dlopen, one element from
// embedding to unembedding.
TEST_F(PluginFactoryTest, BrowserDrivesAnElementThroughTheExportedEntryPoints)
{
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here and
    // dlerror's text is printed.
    void* library = ::dlopen("npGavronaOrvalon.so", RTLD_NOW);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using MimeDescription = const char* (*)();
    using FactoryInstance = void (*)(boost::shared_ptr<FB::FactoryBase>*);
    auto mimeDescription =
        reinterpret_cast<MimeDescription>(::dlsym(library, "NP_GetMIMEDescription"));
    auto factoryInstance =
        reinterpret_cast<FactoryInstance>(::dlsym(library, "FB_GetFactoryInstance"));
    ASSERT_NE(mimeDescription, nullptr);
    ASSERT_NE(factoryInstance, nullptr);
    EXPECT_STREQ("application/x-gavronaorvalon::GavronaOrvalon;", mimeDescription());

    boost::shared_ptr<FB::FactoryBase> factory;
    // FB_GetFactoryInstance fills an out parameter; comparing it with getFactoryInstance shows the
    // library and the test process share one factory.
    factoryInstance(&factory);
    ASSERT_TRUE(factory);
    EXPECT_EQ(getFactoryInstance(), factory);
    factory->globalPluginInitialize();

    FB::PluginCorePtr core = factory->createPlugin("application/x-gavronaorvalon");
    core->setHost(boost::make_shared<FB::Npapi::NpapiBrowserHost>(
        "Mozilla/5.0 (X11; Linux x86_64; rv:52.0) Gecko/20100101 Firefox/52.0"));
    auto window = std::make_unique<FB::PluginWindowWin>(640, 480);
    FB::JSAPIPtr root = core->getRootJSAPI();
    // Listeners are attached before SetWindow so that an onSceneInitialized fired during
    // attachment is not missed.
    auto initialized = Listen(root, "onSceneInitialized");
    auto clicks = Listen(root, "onLButtonDown");
    core->SetWindow(window.get());

    // Advancing the window clock by 100 ms is expected to fire exactly five timer ticks.
    EXPECT_EQ(5u, window->advanceTime(100));
    FB::MouseDownEvent down(FB::MouseButtonEvent::MouseButton_Left, 30, 40);
    EXPECT_TRUE(window->SendEvent(&down));
    // Pump delivers queued events; the listener lists are only checked after it.
    Pump();
    ASSERT_EQ(1u, initialized->size());
    ASSERT_EQ(1u, clicks->size());
    EXPECT_EQ(30, clicks->front().at(0).convert_cast<int>());
    EXPECT_EQ(40, clicks->front().at(1).convert_cast<int>());
    // The event's third argument is expected to be 1 for this single left-button press at (30,
    // 40).
    EXPECT_EQ(1, clicks->front().at(2).convert_cast<int>());

    core->shutdown();
    core->ClearWindow();
    // Resetting the pointer drops the test's last reference to the core, which lets the engine
    // objects be destroyed.
    core.reset();
    window->advanceTime(100); // the timer is never killed; its ticks reach nobody
    // The live-instance counters reaching zero show that releasing the core destroyed the root,
    // scene and editor window.
    EXPECT_EQ(0, QZR::QZRoot3D::GetLiveInstances());
    EXPECT_EQ(0, QZR::QZScene3D::GetLiveInstances());
    EXPECT_EQ(0, QZR::QZSceneEditorWnd::GetLiveInstances());
    // The page may keep its root object; it answers without touching the engine.
    EXPECT_FALSE(root->GetProperty("Identifier").convert_cast<std::string>().empty());

    // Deinitialization runs before dlclose so that the library's code is still mapped while it
    // runs.
    factory->globalPluginDeinitialize();
    ::dlclose(library);
}
} // namespace
