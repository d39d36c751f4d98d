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

/// Starts and ends a reference kept unexpanded in expanded text: U+FFFF and U+FFFE, which no
/// XML text holds, around the entity's name.
constexpr char kKeptReferenceStart[] = "\xEF\xBF\xBF";
constexpr char kKeptReferenceEnd[] = "\xEF\xBF\xBE";

/// Replaces every reference to a general entity declared in the internal DTD subset of `text`
/// (UTF-8) with its replacement text, in content and attribute values, leaving character
/// references, the five predefined entities, comments, CDATA sections, processing instructions
/// and the document type as written. A reference the reader cannot expand is kept, marked with
/// kKeptReferenceStart and kKeptReferenceEnd, and nothing is fetched or read for it: one to an
/// external entity in content, or to an undeclared one where declarations may lie outside the
/// document (an external subset, or a parameter entity reference in the internal subset, after
/// which further declarations are left unread unless the document stands alone). Returns true
/// with `expanded` empty when `text` holds no reference to expand or keep. False, with the reason
/// in `why`, for a reference to an entity that is undeclared otherwise, unparsed, external in an
/// attribute value, refers to itself, nests deeper than kEntityNestingLimit or expands beyond
/// kEntityExpansionLimit bytes, puts '<' into an attribute value, or whose value refers to U+FFFE
/// or U+FFFF. `marks` tells whether the text parsed may hold kKeptReferenceStart: false only when
/// nothing was expanded or kept and the text holds no character reference (which may stand for
/// U+FFFF).
bool ExpandDeclaredEntities(const std::string& text,
                            std::string& expanded,
                            std::string& why,
                            bool& marks);

/// Whether `text`, as the parser gets it (after ExpandDeclaredEntities), refers to U+FFFE or
/// U+FFFF by a character reference in content or an attribute value, the reason then in `why`.
/// The parser would put into the tree a character that no XML text holds, one that reads as the
/// mark of a reference kept. Comments, CDATA sections, processing instructions and the document
/// type hold no such references; an entity value's references are refused by
/// ExpandDeclaredEntities where the entity is used.
bool RefersToNonCharacter(const std::string& text, std::string& why);

/// Reads the references ExpandDeclaredEntities kept in `text` as a reader that does not expand
/// them reports them: as "&name;" when `asReferences` (in text), else as nothing (in attribute
/// values).
void ReadKeptReferences(std::string& text, bool asReferences);

} // namespace detail
} // namespace QZR
