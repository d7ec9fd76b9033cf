#pragma once
// A new executable written to a temporary file beside the one it replaces, so
// that the final rename stays within one file system and is atomic. Until
// `commit` succeeds the running executable is untouched; a staged file that is
// never committed is removed.

#include <chrono>
#include <filesystem>

#include "outcome.hpp"
#include "unique_fd.hpp"

namespace kivora::updater {

class StagedExecutable {
public:
    // Fails with a message meant for the user when the folder is not writable
    // (an installation owned by the system's package manager).
    static Outcome<StagedExecutable> create(const std::filesystem::path& target);

    StagedExecutable(StagedExecutable&& other) noexcept;
    StagedExecutable& operator=(StagedExecutable&&) = delete;
    StagedExecutable(const StagedExecutable&) = delete;
    ~StagedExecutable();

    int fd() const { return fd_.get(); }
    const std::filesystem::path& path() const { return path_; }

    // Makes the file executable, syncs it and renames it over the target.
    Outcome<bool> commit();

    // Removes staged files a killed process left beside `target`. A download in
    // progress writes at least every stall period (30 s), so a file unchanged
    // for `quietFor` belongs to no running download.
    static void removeAbandoned(const std::filesystem::path& target,
                                std::chrono::seconds quietFor = std::chrono::hours(1));

private:
    StagedExecutable(std::filesystem::path target, std::filesystem::path path, UniqueFd fd);

    std::filesystem::path target_;
    std::filesystem::path path_;
    UniqueFd fd_;
    bool done_ = false;  // committed or moved from: nothing to remove
};

}  // namespace kivora::updater
