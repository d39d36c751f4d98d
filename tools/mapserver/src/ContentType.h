#pragma once

#include <string>

namespace gavrona
{
/// The content type answered for a path, by its extension ignoring case: xml, zip, png, jpg,
/// jpeg, txt, json, kml, kmz and html have their own; anything else is
/// "application/octet-stream".
std::string contentTypeFor(const std::string& path);

} // namespace gavrona
