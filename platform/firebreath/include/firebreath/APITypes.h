#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace FB
{

class variant;
class JSAPI;
class JSObject;
class BrowserHost;
class PluginCore;
class FactoryBase;

/// Arguments of a script call, and the script form of an array.
using VariantList = std::vector<variant>;
/// The script form of a plain object: property name to value, ordered by name.
using VariantMap = std::map<std::string, variant>;

/// A scripting object the plug-in hands to the page.
using JSAPIPtr = boost::shared_ptr<JSAPI>;
using JSAPIWeakPtr = boost::weak_ptr<JSAPI>;
/// An object that belongs to the page (array, plain object or function).
using JSObjectPtr = boost::shared_ptr<JSObject>;
using BrowserHostPtr = boost::shared_ptr<BrowserHost>;
using PluginCorePtr = boost::shared_ptr<PluginCore>;
using FactoryBasePtr = boost::shared_ptr<FactoryBase>;

/// Script method as registered: takes the page's arguments, returns the result (empty for none).
using CallMethodFunctor = std::function<variant(const VariantList&)>;
/// Property getter as registered.
using GetPropFunctor = std::function<variant()>;
/// Property setter as registered.
using SetPropFunctor = std::function<void(const variant&)>;

/// Last parameter of a registered method that collects every remaining argument.
struct CatchAll
{
    VariantList value;
};

/// The one error that crosses to the page: a failed script call, carrying its message.
class script_error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A script value that cannot be converted to the requested type.
class bad_variant_cast : public script_error
{
public:
    using script_error::script_error;
};

/// A script call with the wrong number of arguments or an argument of the wrong type.
class invalid_arguments : public script_error
{
public:
    using script_error::script_error;
};

/// A script name that the object does not have, or that cannot be used that way.
class invalid_member : public script_error
{
public:
    using script_error::script_error;
};

} // namespace FB
