#pragma once

#include "SystemSupport.h"

#include <KoBase/QZCallJournal.h>
#include <KoScene/QZRoot3D.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZRegistry.h>
#include <Settings/PluginSettings.h>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>
#include <firebreath/BrowserThread.h>
#include <firebreath/JSAPI.h>
#include <firebreath/SimpleJSObject.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <win32/Win32StandIn.h>

namespace gavrona::testsupport
{
/// A fixture that gives the plug-in a world of its own: $HOME, $XDG_DATA_HOME (with an existing
/// "AppData/Local"), $TMPDIR, $GAVRONA_CONFIG_DIR and $GAVRONA_REGISTRY_FILE point into one
/// temporary folder, the process-wide settings and stand-in switches start fresh, and this
/// thread is the browser thread. Everything is put back after the test.
class PluginTestEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.ok());
        for (const char* folder : {"home", "data/AppData/Local", "tmp", "config"})
            std::filesystem::create_directories(m_root / folder);
        setEnv("HOME", (m_root / "home").string());
        setEnv("XDG_DATA_HOME", (m_root / "data").string());
        setEnv("TMPDIR", (m_root / "tmp").string());
        setEnv("GAVRONA_CONFIG_DIR", (m_root / "config").string());
        setEnv("GAVRONA_REGISTRY_FILE", (m_root / "registry.xml").string());
        unsetEnv("GAVRONA_WINDOWS_VERSION");
        resetSwitches();
        QZR::QZRegistry::Reload();
        PluginSettings::Reset();
        QZR::QZCallJournal::Clear();
        QZR::QZLogFile::GetInstance()->ClearRecords();
        FB::BrowserThread::SetCurrentThread();
        FB::BrowserThread::DiscardPending();
    }

    void TearDown() override
    {
        FB::BrowserThread::DiscardPending();
        resetSwitches();
        PluginSettings::Reset();
        for (auto it = m_savedEnv.rbegin(); it != m_savedEnv.rend(); ++it)
        {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
        QZR::QZRegistry::Reload();
    }

    /// Path below the temporary folder.
    std::filesystem::path Path(const std::string& relative) const { return m_root / relative; }

    void WriteFile(const std::filesystem::path& path, const std::string& content) const
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void setEnv(const std::string& name, const std::string& value)
    {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    void unsetEnv(const std::string& name)
    {
        remember(name);
        ::unsetenv(name.c_str());
    }

    /// A page listener of the event on the object that keeps the arguments of every call.
    std::shared_ptr<std::vector<FB::VariantList>> Listen(const FB::JSAPIPtr& object,
                                                         const std::string& event)
    {
        auto calls = std::make_shared<std::vector<FB::VariantList>>();
        object->addEventListener(event,
                                 FB::SimpleJSObject::makeFunction(
                                     [calls](const FB::VariantList& args)
                                     {
                                         calls->push_back(args);
                                         return FB::variant();
                                     }));
        return calls;
    }

    /// Delivers the page events fired so far.
    static void Pump() { FB::BrowserThread::RunPending(); }

    /// The call journal's entries since it was last cleared.
    static std::vector<std::string> Journal() { return QZR::QZCallJournal::GetEntries(); }

private:
    TemporaryFolder m_scratch{"gavrona-plugin"};

protected:
    /// The folder holding the test's world; removed with everything in it after the test.
    const std::filesystem::path& m_root = m_scratch.path();

private:
    static void resetSwitches()
    {
        QZR::QZRoot3D::SetCreateSceneFails(false);
        QZR::QZRegistry::SetSaveFails(false);
        Win32StandIn::SetFolderPathFails(false);
        Win32StandIn::ReleaseAllKeys();
    }

    void remember(const std::string& name)
    {
        for (const auto& saved : m_savedEnv)
        {
            if (saved.first == name)
                return;
        }
        const char* value = std::getenv(name.c_str());
        m_savedEnv.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnv;
};
} // namespace gavrona::testsupport
