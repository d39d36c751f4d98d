/*
 * Base factory hooks: global initialize and deinitialize do nothing, and the plug-in name,
 * description and MIME description all come back as empty strings.
 */
#include <firebreath/FactoryBase.h>

namespace FB
{

FactoryBase::FactoryBase() = default;

FactoryBase::~FactoryBase() = default;

void FactoryBase::globalPluginInitialize() {}

void FactoryBase::globalPluginDeinitialize() {}

std::string FactoryBase::getPluginName(const std::string&)
{
    return std::string();
}

std::string FactoryBase::getPluginDescription(const std::string&)
{
    return std::string();
}

std::string FactoryBase::getMIMEDescription()
{
    return std::string();
}

} // namespace FB
