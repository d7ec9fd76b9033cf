// Small wrappers over libsodium: randomness, encodings, hashes and password hashing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivora::services::crypto {

using Bytes = std::vector<unsigned char>;

// Must be called once before any other function here; safe to call again.
void initialise();

Bytes randomBytes(std::size_t count);
std::string randomToken(std::size_t byteCount);  // base64url, no padding
std::string randomDigits(std::size_t count);     // uniformly distributed decimal digits
std::string uuidV4();

std::string base64UrlEncode(std::string_view data);
std::optional<std::string> base64UrlDecode(std::string_view text);
std::string base64Encode(std::string_view data);                 // standard alphabet with padding
std::optional<std::string> base64Decode(std::string_view text);  // standard alphabet with padding
bool isStandardBase64(std::string_view text);                    // standard alphabet, padding allowed
std::string hex(std::string_view data);

std::string sha256(std::string_view data);                               // raw 32 bytes
std::string hmacSha256(std::string_view key, std::string_view message);  // raw 32 bytes
bool constantTimeEqual(std::string_view a, std::string_view b);

// Argon2id in libsodium's self-describing string form.
std::optional<std::string> hashPassword(std::string_view password);
bool verifyPassword(const std::string& hash, std::string_view password);

}  // namespace kivora::services::crypto
