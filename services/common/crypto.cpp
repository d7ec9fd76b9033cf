/*
 * Adapts libsodium's buffer-and-length calls to strings and byte vectors. The encoders size a
 * buffer, let the library fill it and cut off the terminating zero; the decoders accept the whole
 * input or return nullopt. Tokens and UUIDs are both random bytes passed through one of these
 * encoders. Hashes and MACs come back as raw bytes, so a caller that needs text has to encode
 * them.
 */
#include "common/crypto.hpp"

#include <stdexcept>

#include <sodium.h>

namespace kivora::services::crypto {

void initialise() {
    // sodium_init returns 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

Bytes randomBytes(std::size_t count) {
    Bytes out(count);
    randombytes_buf(out.data(), out.size());
    return out;
}

std::string randomToken(std::size_t byteCount) {
    // `byteCount` measures randomness, not length: 32 bytes become 43 characters.
    const Bytes bytes = randomBytes(byteCount);
    return base64UrlEncode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string randomDigits(std::size_t count) {
    std::string out;
    out.reserve(count);
    // randombytes_uniform avoids the bias that a plain remainder would give. The result stays
    // text, so leading zeros survive.
    for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + randombytes_uniform(10)));
    return out;
}

std::string uuidV4() {
    Bytes b = randomBytes(16);
    // The high half of byte 6 holds the version, 4: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    // The top two bits of byte 8 are the variant, 10: 0xFF becomes 0xBF, so this group starts with
    // 8, 9, a or b.
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    const std::string h = hex(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    // Cuts the 32 hex digits into groups of 8, 4, 4, 4 and 12.
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

std::string base64UrlEncode(std::string_view data) {
    const auto variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The encoded length includes a terminating zero, which the resize below removes.
    std::string out(sodium_base64_ENCODED_LEN(data.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                      variant);
    out.resize(out.find('\0'));
    return out;
}

std::optional<std::string> base64UrlDecode(std::string_view text) {
    // Decoded data is shorter than its base64 text, so the text's size is room enough.
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // No characters are set to be ignored, so a space or line break stops the decoder. Because
    // `end` is passed, stopping early is not reported as an error; only comparing `end` with the
    // end of the text reveals trailing characters.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, &end, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

std::string base64Encode(std::string_view data) {
    const auto variant = sodium_base64_VARIANT_ORIGINAL;
    std::string out(sodium_base64_ENCODED_LEN(data.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                      variant);
    out.resize(out.find('\0'));
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    // Four characters carry three bytes, and the extra 3 covers an incomplete last group: 10
    // characters reserve 2 * 3 + 3 = 9 bytes.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

// Checks the form without decoding. "QQ==" and the unpadded "QQ" pass, "QQ=" fails because padded
// text must be a multiple of four long, and empty text passes.
bool isStandardBase64(std::string_view text) {
    std::size_t padding = 0;
    for (char c : text) {
        const bool alphabet =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            ++padding;
        } else if (!alphabet || padding > 0) {
            return false;
        }
    }
    return padding <= 2 && (padding == 0 || text.size() % 4 == 0);
}

std::string hex(std::string_view data) {
    // sodium_bin2hex also writes a terminating zero; the extra byte makes room for it and pop_back
    // drops it.
    std::string out(data.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size());
    out.pop_back();
    return out;
}

std::string sha256(std::string_view data) {
    std::string out(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(out.data()),
                       reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return out;
}

std::string hmacSha256(std::string_view key, std::string_view message) {
    crypto_auth_hmacsha256_state state;
    // The init, update and final calls take a key of any length, whereas libsodium's one-call form
    // expects exactly 32 bytes.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    std::string out(crypto_auth_hmacsha256_BYTES, '\0');
    crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
    // sodium_memcmp compares equal lengths only, so different sizes are settled here; the constant
    // time applies to the contents.
    if (a.size() != b.size()) return false;
    return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> hashPassword(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    // Fails when the memory that the hash demands cannot be had, hence the optional. A fresh salt
    // goes into each result, so hashing one password twice gives different strings; compare with
    // verifyPassword, not with ==.
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(out);
}

bool verifyPassword(const std::string& hash, std::string_view password) {
    // The salt and cost settings are read from `hash` itself, so hashes made with other limits
    // still verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace kivora::services::crypto
