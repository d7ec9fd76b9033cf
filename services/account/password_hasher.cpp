#include "account/password_hasher.hpp"

#include "common/crypto.hpp"

namespace kivora::services {

namespace {

class Slot {
public:
    explicit Slot(std::counting_semaphore<2>& slots) : slots_(slots) { slots_.acquire(); }
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<2>& slots_;
};

}  // namespace

std::optional<std::string> PasswordHasher::hash(const std::string& password) {
    const Slot slot(slots_);
    return crypto::hashPassword(password);
}

bool PasswordHasher::verify(const std::string& hash, const std::string& password) {
    const Slot slot(slots_);
    return crypto::verifyPassword(hash, password);
}

const std::string& PasswordHasher::decoy() {
    // Made on first use: an Argon2 hash touches tens of megabytes, which start-up need not pay.
    std::call_once(decoyOnce_, [this] { decoy_ = hash(crypto::randomToken(16)).value_or(""); });
    return decoy_;
}

}  // namespace kivora::services
