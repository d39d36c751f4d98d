#pragma once

namespace PLTX
{
namespace PLTXCharset
{
/// Character sets the engine converts between narrow text and `PltxUnicodeString`.
///
/// `UTF8` (250) is UTF-8. Every other code reads and writes ISO-8859-1 (Latin-1): one byte per
/// character, characters above U+00FF written as '?'. `Default` (1) is the code the element
/// library reports for its elements.
enum Charset
{
    ANSI = 0,
    Default = 1,
    Symbol = 2,
    MAC = 77,
    ShiftJIS = 128,
    Hangeul = 129,
    Johab = 130,
    GB18030 = 134,
    ChineseBIG5 = 136,
    Greek = 161,
    Turkish = 162,
    Vietnamese = 163,
    Hebrew = 177,
    Arabic = 178,
    Baltic = 186,
    Russian = 204,
    Thai = 222,
    EastEurope = 238,
    UTF8 = 250,
    OEM = 255
};
} // namespace PLTXCharset
} // namespace PLTX
