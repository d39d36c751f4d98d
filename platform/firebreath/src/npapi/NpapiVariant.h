#pragma once

#include "NpapiBrowser.h"

#include <firebreath/variant.h>

namespace FB
{
namespace Npapi
{

/// Script values between FB::variant and NPVariant. Scripting objects and the plug-in's own
/// page objects cross as NPObjects of the plug-in's one class; the browser's objects come in as
/// page objects over their NPObjects; lists and maps go out as new arrays and objects of the
/// page. Used on the browser thread.
class Variant
{
public:
    Variant() = delete;

    /// The value of a browser's NPVariant (which stays the browser's).
    static variant ToVariant(const InstanceLinkPtr& link, const NPVariant& value);

    /// Writes value into out as a new NPVariant that the receiver releases. Throws
    /// script_error when a value cannot be given to the page (no instance, no browser object
    /// to build an array or object on); out is then void.
    static void FromVariant(const InstanceLinkPtr& link, const variant& value, NPVariant& out);
};

} // namespace Npapi
} // namespace FB
