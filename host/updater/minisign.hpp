#pragma once
// minisign public keys and signatures, verified with libsodium.
//
// A public key is "Ed" + an 8-byte key id + a 32-byte Ed25519 key. A signature
// names its algorithm ("Ed": Ed25519 over the file itself; "ED": Ed25519 over the
// file's 64-byte BLAKE2b hash), the id of the key that made it, and carries a
// trusted comment together with a global signature over the signature and that
// comment, so the comment cannot be changed without the secret key either.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "outcome.hpp"

namespace kivora::updater {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
    KeyId id{};
    std::array<std::uint8_t, 32> key{};
};

struct Signature {
    bool prehashed = false;  // "ED": the signed message is the BLAKE2b-512 hash of the file
    KeyId keyId{};
    std::array<std::uint8_t, 64> signature{};
    std::string trustedComment;  // without its "trusted comment: " label
    std::array<std::uint8_t, 64> globalSignature{};
};

// The key as configured: the base64 of the two-line key file, the file's text,
// or its key line alone.
Outcome<PublicKey> parsePublicKey(std::string_view configured);

// A signature as found in a release manifest: the base64 of the .minisig file,
// or the file's text.
Outcome<Signature> parseSignature(std::string_view text);

// Checks the trusted comment's global signature alone; returns the comment.
Outcome<std::string> verifyTrustedComment(const Signature& signature, const PublicKey& key);

// Checks the signature of `message` (the whole file) and the trusted comment's
// global signature against `key`. Returns the trusted comment.
Outcome<std::string> verifyMessage(std::string_view message, const Signature& signature, const PublicKey& key);

// The same for the file at `path`; a pre-hashed signature reads it in pieces.
Outcome<std::string> verifyFile(const std::filesystem::path& path, const Signature& signature, const PublicKey& key);

}  // namespace kivora::updater
