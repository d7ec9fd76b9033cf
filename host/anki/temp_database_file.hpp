#pragma once
// A private temporary file that holds one extracted collection database while
// it is read. Each reading gets its own file, so readings may run side by side;
// the file is removed when the object goes away, whichever way the reading ends.

#include <filesystem>
#include <optional>
#include <string_view>

namespace kivora::anki {

class TempDatabaseFile {
public:
    // A new empty file in "<temp>/kivora_anki_import", or nullopt when none can be made.
    static std::optional<TempDatabaseFile> create();

    TempDatabaseFile(TempDatabaseFile&& other) noexcept;
    TempDatabaseFile& operator=(TempDatabaseFile&&) = delete;
    TempDatabaseFile(const TempDatabaseFile&) = delete;
    TempDatabaseFile& operator=(const TempDatabaseFile&) = delete;
    ~TempDatabaseFile();

    // Appends `bytes`; false when the write fails.
    bool append(std::string_view bytes);
    // Flushes and closes the file for writing; false when that fails.
    bool finishWriting();

    const std::filesystem::path& path() const { return path_; }

private:
    TempDatabaseFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::filesystem::path path_;
    int fd_ = -1;
};

// The folder the temporary databases live in.
std::filesystem::path tempDatabaseFolder();

}  // namespace kivora::anki
