#pragma once

#include <string>

/// Base64 of the bytes (standard alphabet, "=" padding), with CR LF after every 76 characters
/// (19 full groups), also after the last full group when it ends such a line. An empty or
/// negative length gives "".
std::string Base64Encode(const unsigned char* data, int length);
