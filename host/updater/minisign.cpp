/*
 * Turns minisign key and signature text into fixed-size structures and checks a message or file
 * against them with libsodium. Parsing strips the optional outer base64, splits the text into
 * lines and copies the binary fields out by offset. Every verify call first asks whether the key
 * can be used at all, then checks the signature over the message, if there is one, and last the
 * global signature over the trusted comment. Success returns that comment, so a caller gets its
 * text only after it has been verified. Failures come back as messages ready to show, not as
 * exceptions.
 */
#include "minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "file_bytes.hpp"

namespace kivora::updater {

namespace {

// Has no trailing space, unlike the trusted prefix, because it only serves to recognise a file and
// nothing is cut off after it.
constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// Algorithm, key id and key: 42 bytes, which is 56 characters of base64.
constexpr size_t kPublicKeyBytes = 2 + 8 + 32;
constexpr size_t kSignatureBytes = 2 + 8 + 64;

// sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, so anything
// from 0 up counts. The static runs it once, and a failure is remembered for the life of the
// process.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Decoded data is never longer than its base64, so a buffer of the text's size is enough until the
// real length is known. Whitespace inside the text is skipped. With no end pointer given,
// libsodium refuses input it cannot consume completely, so trailing junk gives nullopt, as does
// missing padding.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.size());
    size_t length = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front())) text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
    return text;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line
// ("a\nb\n" gives two), but blank lines in between are kept and count towards the line totals the
// parsers insist on.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// A minisign file given as its text or as the base64 of its text.
std::optional<std::string> fileText(std::string_view given) {
    given = trimmed(given);
    // Plain text is recognised first, since its spaces and colon would only make the base64
    // attempt fail.
    if (given.starts_with(kUntrustedPrefix)) return std::string(given);
    auto decoded = fromBase64(given);
    if (!decoded) return std::nullopt;
    std::string text(decoded->begin(), decoded->end());
    // Valid base64 is not enough: a bare key line decodes too, but to raw key bytes. Returning
    // nullopt here lets parsePublicKey treat it as a key line.
    if (!trimmed(text).starts_with(kUntrustedPrefix)) return std::nullopt;
    return text;
}

// The signed data is the 64 raw signature bytes followed directly by the comment, without its
// label or line end. For "kivora 0.9.8 linux-x86_64" that is 64 + 25 = 89 bytes. A single changed
// byte in the comment makes the check fail.
Outcome<std::string> checkGlobal(const Signature& signature, const PublicKey& key) {
    std::string signedComment(reinterpret_cast<const char*>(signature.signature.data()), signature.signature.size());
    signedComment += signature.trustedComment;
    if (crypto_sign_verify_detached(signature.globalSignature.data(),
                                    reinterpret_cast<const unsigned char*>(signedComment.data()), signedComment.size(),
                                    key.key.data()) != 0)
        return Failure("The update's trusted comment does not match its signature.");
    return signature.trustedComment;
}

// Why the signature cannot be checked against `key` at all, if it cannot.
std::optional<std::string> unusableKey(const Signature& signature, const PublicKey& key) {
    if (!sodiumReady()) return "The signature checker could not start.";
    // Neither signature covers the key id. Comparing it first gives a clearer message than a
    // failed check would.
    if (signature.keyId != key.id) return "The update was signed with a different key.";
    return std::nullopt;
}

// `message` is what was actually signed: the file's bytes, or their hash for a pre-hashed
// signature. The caller makes that choice.
Outcome<std::string> checkSignature(const unsigned char* message, size_t length, const Signature& signature,
                                    const PublicKey& key) {
    if (crypto_sign_verify_detached(signature.signature.data(), message, length, key.key.data()) != 0)
        return Failure("The update's signature is not valid.");
    return checkGlobal(signature, key);
}

}  // namespace

Outcome<PublicKey> parsePublicKey(std::string_view configured) {
    const Failure invalid("No valid public key is configured for updates.");
    configured = trimmed(configured);
    if (configured.empty()) return invalid;
    std::string keyLine;
    if (auto text = fileText(configured)) {
        const auto fileLines = lines(trimmed(*text));
        // Exactly the comment line and the key line; anything more or less is refused.
        if (fileLines.size() != 2) return invalid;
        keyLine = trimmed(fileLines[1]);
    } else {
        keyLine = configured;
    }
    const auto bytes = fromBase64(keyLine);
    // The size is tested before the bytes are indexed. Keys carry "Ed" even when the signatures
    // made with them are pre-hashed "ED" ones.
    if (!bytes || bytes->size() != kPublicKeyBytes || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') return invalid;
    PublicKey key;
    // Bytes 0-1 are the algorithm, 2-9 the id and 10-41 the key.
    std::copy_n(bytes->begin() + 2, 8, key.id.begin());
    std::copy_n(bytes->begin() + 10, 32, key.key.begin());
    return key;
}

Outcome<Signature> parseSignature(std::string_view given) {
    const Failure invalid("The update's signature cannot be read.");
    const auto text = fileText(given);
    if (!text) return invalid;
    const auto fileLines = lines(trimmed(*text));
    // The four lines are the untrusted comment, the signature, the trusted comment and the global
    // signature. The first is not kept, as nothing signs it.
    if (fileLines.size() != 4 || !fileLines[2].starts_with(kTrustedPrefix)) return invalid;
    const auto signatureBytes = fromBase64(fileLines[1]);
    const auto globalBytes = fromBase64(fileLines[3]);
    // The global signature is a bare 64 bytes, with no algorithm or key id in front.
    if (!signatureBytes || signatureBytes->size() != kSignatureBytes || !globalBytes || globalBytes->size() != 64)
        return invalid;
    Signature signature;
    const std::string_view algorithm(reinterpret_cast<const char*>(signatureBytes->data()), 2);
    // The case of the second letter alone decides what verifyMessage and verifyFile feed to the
    // check.
    if (algorithm == "ED")
        signature.prehashed = true;
    else if (algorithm != "Ed")
        return invalid;
    std::copy_n(signatureBytes->begin() + 2, 8, signature.keyId.begin());
    std::copy_n(signatureBytes->begin() + 10, 64, signature.signature.begin());
    // Cut after the label's 17 characters and otherwise left as it is, because checkGlobal needs
    // the exact bytes that were signed.
    signature.trustedComment = fileLines[2].substr(kTrustedPrefix.size());
    std::copy_n(globalBytes->begin(), 64, signature.globalSignature.begin());
    return signature;
}

// Needs no message, so it can run before the file is at hand. It ties the comment to this
// signature, but says nothing about any file.
Outcome<std::string> verifyTrustedComment(const Signature& signature, const PublicKey& key) {
    if (auto unusable = unusableKey(signature, key)) return Failure(*unusable);
    return checkGlobal(signature, key);
}

Outcome<std::string> verifyMessage(std::string_view message, const Signature& signature, const PublicKey& key) {
    if (auto unusable = unusableKey(signature, key)) return Failure(*unusable);
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    if (!signature.prehashed) return checkSignature(bytes, message.size(), signature, key);
    // BLAKE2b mixes the output length into the hash, so it has to be the full 64 bytes here and in
    // verifyFile; a shorter hash is not a prefix of the longer one.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), bytes, message.size(), nullptr, 0);
    return checkSignature(hash.data(), hash.size(), signature, key);
}

Outcome<std::string> verifyFile(const std::filesystem::path& path, const Signature& signature, const PublicKey& key) {
    if (auto unusable = unusableKey(signature, key)) return Failure(*unusable);
    // Plain Ed25519 needs the whole message at once, so the file is loaded into memory.
    if (!signature.prehashed) {
        auto bytes = readFileBytes(path);
        if (!bytes) return Failure("The downloaded update cannot be read: " + bytes.error());
        return verifyMessage(*bytes, signature, key);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure("The downloaded update cannot be read.");
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<char> buffer(1 << 16);
    // The last read usually comes up short and sets the fail state, yet its bytes still count:
    // gcount says how many. A file of 100000 bytes is hashed as 65536 and then 34464.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                  static_cast<unsigned long long>(in.gcount()));
    }
    // Reaching the end also leaves the stream failed, so bad() is what tells a real read error
    // from a normal finish.
    if (in.bad()) return Failure("The downloaded update cannot be read.");
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash_final(&state, hash.data(), hash.size());
    return checkSignature(hash.data(), hash.size(), signature, key);
}

}  // namespace kivora::updater
