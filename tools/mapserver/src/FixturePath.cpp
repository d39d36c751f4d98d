/*
 * Turns a request path into a file below the fixture root. It refuses the path when it holds
 * control bytes, DEL, a backslash or a ".." segment, or when it would land outside the root once
 * links are followed.
 */
#include "FixturePath.h"

#include <algorithm>
#include <system_error>

namespace gavrona
{
namespace
{
bool hasRefusedCharacter(const std::string& path)
{
    return std::any_of(path.begin(),
                       path.end(),
                       [](char c)
                       {
                           const auto byte = static_cast<unsigned char>(c);
                           return byte < 0x20 || byte == 0x7F || c == '\\';
                       });
}

/// True when `inner` is `outer` or lies below it; both canonical.
bool isWithin(const std::filesystem::path& outer, const std::filesystem::path& inner)
{
    // An empty component of outer, such as the one a trailing separator yields, is skipped instead
    // of compared.
    auto innerPart = inner.begin();
    for (auto outerPart = outer.begin(); outerPart != outer.end(); ++outerPart, ++innerPart)
    {
        if (outerPart->empty())
            continue;
        if (innerPart == inner.end() || *innerPart != *outerPart)
            return false;
    }
    return true;
}
} // namespace

std::optional<std::filesystem::path> resolveFixturePath(const std::filesystem::path& root,
                                                        const std::string& path)
{
    if (path.empty() || path.front() != '/' || hasRefusedCharacter(path))
        return std::nullopt;

    // Splits on "/" and drops empty and "." segments, so "/maps//./a.xml" becomes root/maps/a.xml;
    // running until start passes the size also joins the segment after the last slash.
    std::filesystem::path file = root;
    std::size_t start = 1;
    while (start <= path.size())
    {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..")
            return std::nullopt;
        if (!segment.empty() && segment != ".")
            file /= segment;
        start = end + 1;
    }

    std::error_code error;
    // weakly_canonical follows links that exist, so a link leading out of the root resolves
    // outside it and is refused; the joined path, not the resolved one, is returned.
    const auto resolved = std::filesystem::weakly_canonical(file, error);
    if (error || !isWithin(root, resolved))
        return std::nullopt;
    return file;
}

} // namespace gavrona
