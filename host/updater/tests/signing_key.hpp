#pragma once
// A minisign key pair made at test time with libsodium, and the signatures it
// writes, in the same formats as the minisign tool.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivora::updater::testing {

class SigningKey {
public:
    SigningKey();

    // The base64 of the two-line public-key file, as Kivora is configured with it.
    std::string publicKeyBase64() const;
    // The base64 of the .minisig file for `message`, as a manifest carries it.
    std::string sign(std::string_view message, std::string_view trustedComment, bool prehashed = true) const;
    // A key with a different secret that claims this key's id.
    SigningKey impostor() const;

private:
    std::array<std::uint8_t, 8> id_{};
    std::array<std::uint8_t, 32> publicKey_{};
    std::array<std::uint8_t, 64> secretKey_{};
};

std::string base64(std::string_view bytes);

}  // namespace kivora::updater::testing
