#pragma once

#include "PluginTestEnvironment.h"

#include <Control/VXSceneControl.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <Scene/VXScene.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <firebreath/PluginWindowWin.h>
#include <memory>
#include <string>
#include <vector>

namespace gavrona::testsupport
{
/// One element of a local page without the core: its control and its window.
struct ControlElement
{
    boost::shared_ptr<VXSceneControl> control =
        boost::make_shared<VXSceneControl>(PageOrigin::Local());
    std::unique_ptr<FB::PluginWindowWin> window = std::make_unique<FB::PluginWindowWin>(800, 600);

    bool Attach() { return control->AttachToWindow(window.get()); }
    QZR::QZScene3D* Scene() const
    {
        auto scene = control->GetScene();
        return scene ? scene->GetQZScene3D() : nullptr;
    }
    QZR::QZSceneEditorWnd* Editor() const
    {
        auto scene = control->GetScene();
        return scene ? scene->GetSceneEditorWnd() : nullptr;
    }
};

/// The plug-in's world of its own (PluginTestEnvironment) with a few journal helpers.
class ControlTest : public PluginTestEnvironment
{
protected:
    static int Count(const std::vector<std::string>& journal, const std::string& entry)
    {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    /// The journal entries that begin with prefix, in order.
    static std::vector<std::string> JournalOf(const std::string& prefix)
    {
        std::vector<std::string> entries;
        for (const std::string& entry : Journal())
        {
            if (entry.compare(0, prefix.size(), prefix) == 0)
                entries.push_back(entry);
        }
        return entries;
    }
};
} // namespace gavrona::testsupport
