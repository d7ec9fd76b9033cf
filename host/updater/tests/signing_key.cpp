/*
 * Makes minisign-format public keys and signatures with libsodium, so that tests can sign their
 * own releases. The constructor draws a random id and key pair; `publicKeyBase64` and `sign` put
 * that id and a two-letter algorithm mark before the raw bytes, encode that line, then encode the
 * whole file text again.
 */
#include "signing_key.hpp"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace kivora::updater::testing {

namespace {

std::string bytesOf(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

std::string signDetached(std::string_view message, const std::array<std::uint8_t, 64>& secretKey) {
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secretKey.data());
    return bytesOf(signature.data(), signature.size());
}

}  // namespace

std::string base64(std::string_view bytes) {
    // The length macro counts the terminating null, so the result can be read back as a C string.
    std::vector<char> text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL));
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    return std::string(text.data());
}

SigningKey::SigningKey() {
    // A repeated start returns 1, so a second key in one process is no error.
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    crypto_sign_keypair(publicKey_.data(), secretKey_.data());
    randombytes_buf(id_.data(), id_.size());
}

std::string SigningKey::publicKeyBase64() const {
    const std::string key = "Ed" + bytesOf(id_.data(), id_.size()) + bytesOf(publicKey_.data(), publicKey_.size());
    return base64("untrusted comment: minisign public key\n" + base64(key) + "\n");
}

std::string SigningKey::sign(std::string_view message, std::string_view trustedComment, bool prehashed) const {
    std::string signed_;
    if (prehashed) {
        // The prehashed form signs the 64-byte BLAKE2b hash and is marked "ED"; the other signs
        // the message itself under "Ed".
        std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
        crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(message.data()),
                           message.size(), nullptr, 0);
        signed_ = signDetached(bytesOf(hash.data(), hash.size()), secretKey_);
    } else {
        signed_ = signDetached(message, secretKey_);
    }
    const std::string signatureLine = base64((prehashed ? "ED" : "Ed") + bytesOf(id_.data(), id_.size()) + signed_);
    // Covers the raw signature followed by the comment, so changing either one invalidates it.
    const std::string global = signDetached(signed_ + std::string(trustedComment), secretKey_);
    return base64("untrusted comment: signature from minisign secret key\n" + signatureLine + "\ntrusted comment: " +
                  std::string(trustedComment) + "\n" + base64(global) + "\n");
}

// Copies the id over a fresh key pair: the ids match, but verification with this public key fails.
SigningKey SigningKey::impostor() const {
    SigningKey other;
    other.id_ = id_;
    return other;
}

}  // namespace kivora::updater::testing
