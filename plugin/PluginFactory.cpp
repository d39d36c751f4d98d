/*
 * Implements the FireBreath factory. It makes a fresh GavronaOrvalon core for each createPlugin
 * call and forwards global set-up and take-down to the core's static hooks. The name, description
 * and MIME strings are read from PluginIdentity. getFactoryInstance keeps one factory for the
 * process, and FB_GetFactoryInstance hands that factory out.
 */
#include "PluginFactory.h"

#include "GavronaOrvalon.h"
#include "PluginIdentity.h"

#include <boost/make_shared.hpp>

PluginFactory::PluginFactory() = default;

PluginFactory::~PluginFactory() = default;

FB::PluginCorePtr PluginFactory::createPlugin(const std::string&)
{
    return boost::make_shared<GavronaOrvalon>();
}

void PluginFactory::globalPluginInitialize()
{
    GavronaOrvalon::StaticInitialize();
}

void PluginFactory::globalPluginDeinitialize()
{
    GavronaOrvalon::StaticDeinitialize();
}

std::string PluginFactory::getPluginName(const std::string&)
{
    return PluginIdentity::PluginName;
}

std::string PluginFactory::getPluginDescription(const std::string&)
{
    return PluginIdentity::GetPluginDescription();
}

std::string PluginFactory::getMIMEDescription()
{
    return PluginIdentity::NpapiMimeDescription;
}

FB::FactoryBasePtr getFactoryInstance()
{
    // Made on the first call; every later call returns the same factory.
    static const boost::shared_ptr<PluginFactory> factory = boost::make_shared<PluginFactory>();
    return factory;
}

extern "C" void FB_GetFactoryInstance(boost::shared_ptr<FB::FactoryBase>* factory)
{
    // A null out-pointer is ignored, and nothing is written.
    if (factory)
        *factory = getFactoryInstance();
}
