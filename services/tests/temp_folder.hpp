// A fresh folder under the system's temporary directory, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

#include "common/crypto.hpp"

namespace kivora::services::test_support {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        crypto::initialise();
        path_ = std::filesystem::temp_directory_path() / (prefix + "-" + crypto::randomToken(6));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kivora::services::test_support
