#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <firebreath/APITypes.h>
#include <string>

namespace FB
{

/// The plug-in's factory: the one object of the plug-in library that the hostings ask for
/// instances and for the plug-in's identity.
class FactoryBase : public boost::enable_shared_from_this<FactoryBase>
{
public:
    FactoryBase();
    virtual ~FactoryBase();

    /// A new plug-in instance for an element of MIME type mimetype.
    virtual PluginCorePtr createPlugin(const std::string& mimetype) = 0;
    /// Called once when the library is loaded, before the first instance.
    virtual void globalPluginInitialize();
    /// Called once before the library is unloaded, after the last instance.
    virtual void globalPluginDeinitialize();

    /// The plug-in's name for mimetype; "" unless overridden.
    virtual std::string getPluginName(const std::string& mimetype);
    /// The plug-in's description for mimetype; "" unless overridden.
    virtual std::string getPluginDescription(const std::string& mimetype);
    /// The NPAPI MIME description ("type:extensions:description;" per type); "" unless
    /// overridden.
    virtual std::string getMIMEDescription();
};

} // namespace FB

/// The plug-in library's factory, made on the first call; defined by the plug-in.
FB::FactoryBasePtr getFactoryInstance();
