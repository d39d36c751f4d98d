#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gavrona
{
/// The file that a decoded request path names under `root`, which must be absolute and
/// canonical; the file need not exist. Nothing when the path does not begin with "/", holds a
/// NUL, a backslash, another control character or a ".." segment, or leads out of the root
/// through a link. Empty and "." segments are skipped, so "/" names the root itself.
std::optional<std::filesystem::path> resolveFixturePath(const std::filesystem::path& root,
                                                        const std::string& path);

} // namespace gavrona
