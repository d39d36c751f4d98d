#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/PltxVariant.h>
#include <KoToolkit/QZColorValue3D.h>
#include <cstdint>
#include <firebreath/variant.h>
#include <string>
#include <vector>

// Conversions between script values and engine values. All of them are pure and reentrant:
// the browser thread and the download threads call them at the same time.

/// UTF-8 script text to an engine string (charset 250); invalid bytes become U+FFFD.
PLTX::PltxUnicodeString StdStringToUnicode(const std::string& text);

/// Engine string to UTF-8 script text (charset 250); unpaired surrogates become U+FFFD.
std::string UnicodeToStdString(const PLTX::PltxUnicodeString& text);

/// Engine variant to a script value by its type code: 1 and 2 a 16-bit integer, 3 a 32-bit
/// integer, 4 the low 32 bits of the 64-bit value, 5 and 6 a double, 9 a string, 12 a boolean;
/// any other type an empty value.
FB::variant VariantToScriptValue(const PLTX::PltxVariant& value);

/// Overwrites the array with the values, in order; returns their number.
int VectorToDoubleArray(const std::vector<double>& values, PLTX::PltxArray<double>& array);

/// The array's values as a script array, in order.
std::vector<double> DoubleArrayToVector(const PLTX::PltxArray<double>& array);

/// Overwrites the array with the values, in order.
void VectorToIntArray(const std::vector<int>& values, PLTX::PltxArray<int>& array);

/// The array's values as a script array, in order.
std::vector<int> IntArrayToVector(const PLTX::PltxArray<int>& array);

/// A packed colour as a page passes it to a colour setter: any whole number, signed or not, whose
/// low 32 bits are the colour, so 0xFF0000FF and -16776961 name one colour.
using ScriptColor = int64_t;

/// The 32 bits of a page's packed colour (bits above the low 32 are ignored).
uint32_t PackedColorBits(ScriptColor packed);

/// 32 packed colour bits as the page reads them back: a signed 32-bit integer, negative when the
/// top bit is set.
int32_t PackedColorToScript(uint32_t bits);

/// A script's packed colour (red in the low byte, alpha in the high byte; bits above the low 32
/// are ignored) as an engine colour.
QZR::QZColorValue3D PackedToColor(ScriptColor packed);

/// An engine colour as a script's packed colour (red in the low byte, alpha in the high byte).
int32_t ColorToPacked(const QZR::QZColorValue3D& color);
