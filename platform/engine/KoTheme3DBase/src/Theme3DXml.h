#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoScene/QZTheme3D.h>
#include <KoToolkit/QZMarkup.h>

namespace QZR
{
class QZStyle;
class QZTextStyle;
class QZTheme3D;
struct QZTheme3DItem;

/// The XML form the thematic maps share (README.md): the root "Theme3D" with the map's kind and
/// format version, its expression and external data, then what the kind adds.
namespace Theme3DXml
{
/// The one format version written and read.
constexpr int kVersion = QZTheme3D::kXmlVersion;

/// Starts a document for the map: the root element, entered, with "Expression" and
/// "ExternalData" written; the kind's elements follow with AddElem.
void Begin(QZMarkup& xml, const char* kind, const QZTheme3D& theme);
/// Adds an element of that name at the current level holding the style as attributes.
void AddStyle(QZMarkup& xml, const char* name, const QZStyle& style);
/// Adds an element of that name at the current level holding the text style as attributes.
void AddTextStyle(QZMarkup& xml, const char* name, const QZTextStyle& style);
/// Sets the attributes of an item record on the main element and adds its "Style" inside it.
void AddItem(QZMarkup& xml, const QZTheme3DItem& item);

/// Parses the text and enters the root of a map of the kind, reading the expression and the
/// external data into `theme`; false for another version or kind, or malformed text.
bool Open(QZMarkup& xml,
          const PLTX::PltxUnicodeString& text,
          int version,
          const char* kind,
          QZTheme3D& theme);
/// Moves the main position to the first element of the name at the current level.
bool Find(QZMarkup& xml, const char* name);
/// Reads the style attributes of the main element; absent ones keep their values. False for a
/// value that does not parse.
bool ReadStyle(const QZMarkup& xml, QZStyle& style);
/// Reads the text style attributes of the main element, as ReadStyle.
bool ReadTextStyle(const QZMarkup& xml, QZTextStyle& style);
/// Reads an item record from the main element and its "Style" child, as ReadStyle.
bool ReadItem(QZMarkup& xml, QZTheme3DItem& item);

/// Attribute readers: true when absent (the value is kept) or parsed whole; false otherwise.
bool ReadBool(const QZMarkup& xml, const char* name, bool& value);
bool ReadInt(const QZMarkup& xml, const char* name, int& value);
bool ReadDouble(const QZMarkup& xml, const char* name, double& value);

/// Text of numbers as written: integers in decimal, doubles with 17 significant digits.
PLTX::PltxUnicodeString Text(int value);
PLTX::PltxUnicodeString Text(double value);
PLTX::PltxUnicodeString Text(bool value);
} // namespace Theme3DXml

} // namespace QZR
