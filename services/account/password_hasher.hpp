// Argon2id password hashing, at most two runs at a time since each holds 64 MiB.
#pragma once

#include <mutex>
#include <optional>
#include <semaphore>
#include <string>

namespace kivora::services {

class PasswordHasher {
public:
    std::optional<std::string> hash(const std::string& password);
    bool verify(const std::string& hash, const std::string& password);

    // A hash of a random password, verified against for unknown addresses so that timing reveals nothing.
    const std::string& decoy();

private:
    std::counting_semaphore<2> slots_{2};
    std::once_flag decoyOnce_;
    std::string decoy_;
};

}  // namespace kivora::services
