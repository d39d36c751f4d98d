/*
 * Encodes the input three bytes at a time into four characters of six bits each, adds CR LF each
 * time a line reaches 76 characters, then encodes the one or two leftover bytes with "=" padding.
 */
#include "Base64.h"

namespace
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 76;
} // namespace

std::string Base64Encode(const unsigned char* data, int length)
{
    if (!data || length <= 0)
        return std::string();
    const size_t n = static_cast<size_t>(length);
    const size_t groups = n / 3;
    std::string out;
    // Reserves room for every full group, one padded group and one CR LF pair per line; for 6
    // bytes (2 groups) that is 12 characters plus 2 for a break.
    out.reserve((groups + 1) * 4 + (groups * 4 / kLineLength + 1) * 2);
    int column = 0;
    for (size_t g = 0; g < groups; ++g)
    {
        const unsigned b0 = data[3 * g], b1 = data[3 * g + 1], b2 = data[3 * g + 2];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 << 4) | (b1 >> 4)) & 63];
        out += kAlphabet[((b1 << 2) | (b2 >> 6)) & 63];
        out += kAlphabet[b2 & 63];
        column += 4;
        if (column == kLineLength)
        {
            out += "\r\n";
            column = 0;
        }
    }
    const size_t rest = n - groups * 3;
    if (rest == 1)
    {
        const unsigned b0 = data[n - 1];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[(b0 & 3) << 4];
        out += "==";
    }
    else if (rest == 2)
    {
        const unsigned b0 = data[n - 2], b1 = data[n - 1];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        out += kAlphabet[(b1 & 15) << 2];
        out += "=";
    }
    return out;
}
