#pragma once
// The data file: one JSON document stored as text, plus a one-time backup of the
// document as it was before an upgrade. The service never parses the text.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kivora::datafile {

inline constexpr std::string_view kDataFileName = "kivora-data.json";
inline constexpr std::string_view kBackupFileName = "kivora-data.pre-0.9.7.bak";

// Creates the folder (and its parents); a failure is left to the file operation
// that follows.
void ensureFolder(const std::filesystem::path& dir);

// The whole text, nullopt when no data file exists, or an error when the file
// exists but cannot be read or is not valid UTF-8.
std::expected<std::optional<std::string>, std::string> readData(const std::filesystem::path& dir);

// Replaces the data file with `data` atomically; true when the file now holds it.
bool writeData(const std::filesystem::path& dir, std::string_view data);

// True when the data file was removed; false when it was missing or could not be.
bool deleteData(const std::filesystem::path& dir);

// Writes the backup once: false without writing when anything exists at its path.
bool backupPreMigrationData(const std::filesystem::path& dir, std::string_view data);

// Removes temporary files that writes interrupted by a crash left behind. Call
// only while no write can be running (at start, before commands are served).
void removeStaleTemporaryFiles(const std::filesystem::path& dir);

}  // namespace kivora::datafile
