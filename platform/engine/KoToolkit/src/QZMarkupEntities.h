#pragma once

#include <cstddef>
#include <string>

// Entities a document declares in its own DTD, for a parser that knows only the five predefined
// ones and character references.
namespace QZR
{
namespace detail
{
/// Most bytes of replacement text one document may expand to (1 MiB).
constexpr size_t kEntityExpansionLimit = 1 << 20;
/// Deepest chain of entities referring to entities that is expanded.
constexpr int kEntityNestingLimit = 16;

/// Replaces every reference to a general entity declared in the internal DTD subset of `text`
/// (UTF-8) with its replacement text, in content and attribute values, leaving character
/// references, the five predefined entities, comments, CDATA sections, processing instructions
/// and the document type as written. Returns true with `expanded` empty when `text` holds no such
/// reference. False, with the reason in `why`, for a reference to an entity that is not declared
/// there, is external or unparsed, refers to itself, nests deeper than kEntityNestingLimit or
/// expands beyond kEntityExpansionLimit bytes, or puts '<' into an attribute value.
bool ExpandDeclaredEntities(const std::string& text, std::string& expanded, std::string& why);

} // namespace detail
} // namespace QZR
