// SHA-256 in base64, for the hashes of a page's Content-Security-Policy.
#pragma once

#include <string>
#include <string_view>

// The SHA-256 digest of `text` (FIPS 180-4), encoded in base64 with padding.
std::string sha256Base64(std::string_view text);
// The same digest in lower-case hexadecimal.
std::string sha256Hex(std::string_view text);
