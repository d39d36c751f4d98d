#pragma once

#include <firebreath/FactoryBase.h>

/// The plug-in library's factory: one per process (getFactoryInstance), one core per embedded
/// element.
class PluginFactory : public FB::FactoryBase
{
public:
    PluginFactory();
    ~PluginFactory() override;

    /// A new core for an element; the MIME type is not looked at.
    FB::PluginCorePtr createPlugin(const std::string& mimetype) override;
    /// Runs the core's static set-up hook.
    void globalPluginInitialize() override;
    /// Runs the core's static take-down hook.
    void globalPluginDeinitialize() override;

    /// The plug-in's name for the hostings.
    std::string getPluginName(const std::string& mimetype) override;
    /// The plug-in's description for the hostings.
    std::string getPluginDescription(const std::string& mimetype) override;
    /// The NPAPI MIME description.
    std::string getMIMEDescription() override;
};

/// Sets *factory to the process's factory (getFactoryInstance); the ActiveX hosting's way in
/// (the NPAPI hosting enters through the framework's NP_ entry points).
extern "C" void FB_GetFactoryInstance(boost::shared_ptr<FB::FactoryBase>* factory);
