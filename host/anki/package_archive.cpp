/*
 * Finds the collection database in a zip held in memory and streams it into a temporary file. The
 * archive is opened first, then one database entry, and that entry is copied once in chunks. Plain
 * chunks go straight to the file and zstd chunks pass through the decompressor, but both end in
 * the same write function, which keeps the running size. The size limit applies to unpacked bytes
 * and is checked during the copy, not taken from the zip's own headers.
 */
#include "package_archive.hpp"

#include <zip.h>

#include <array>
#include <string>

#include "zstd_stream.hpp"

namespace kivora::anki {
namespace {

struct ZipError {
    zip_error_t error{};
    ZipError() { zip_error_init(&error); }
    ~ZipError() { zip_error_fini(&error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;
    std::string message() { return zip_error_strerror(&error); }
};

// Shifting by 20 divides by 1048576, so a limit of 2 << 30 bytes reads as 2048 MiB; a part of a
// MiB is rounded down.
Failure tooLarge(std::uint64_t maxBytes) {
    return Failure("Collection database is too large (over " + std::to_string(maxBytes >> 20) + " MiB)");
}

const std::string readFailure = "Failed to read database";
const std::string writeFailure = "Failed to write temp database";

}  // namespace

// Discarding frees the archive without trying to write it back, as zip_close would for changes.
void PackageArchive::ArchiveDeleter::operator()(zip* archive) const { zip_discard(archive); }

Outcome<PackageArchive> PackageArchive::open(std::string_view bytes) {
    ZipError error;
    // The 0 tells libzip not to free the bytes, which stay the caller's.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error.error);
    if (source == nullptr) return Failure("Not a valid zip: " + error.message());
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error.error);
    if (archive == nullptr) {
        // The archive takes over the source only when opening succeeds. After a failure it must be
        // freed here, and after a success it must not be.
        zip_source_free(source);
        return Failure("Not a valid zip: " + error.message());
    }
    return PackageArchive(archive);
}

Outcome<DatabaseEntry> PackageArchive::openDatabase() {
    struct Candidate {
        const char* name;
        DatabaseEntry::Encoding encoding;
    };
    static constexpr std::array<Candidate, 3> candidates{{
        {"collection.anki21b", DatabaseEntry::Encoding::zstd},
        {"collection.anki21", DatabaseEntry::Encoding::plain},
        {"collection.anki2", DatabaseEntry::Encoding::plain},
    }};
    zip_t* archive = archive_.get();
    for (const Candidate& candidate : candidates) {
        const zip_int64_t index = zip_name_locate(archive, candidate.name, 0);
        if (index < 0) continue;
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (entry == nullptr) return Failure(zip_error_strerror(zip_get_error(archive)));
        return DatabaseEntry(entry, candidate.encoding);
    }
    return Failure("No collection database found in apkg");
}

void DatabaseEntry::EntryDeleter::operator()(zip_file* entry) const { zip_fclose(entry); }

Outcome<std::uint64_t> DatabaseEntry::copyTo(TempDatabaseFile& target, std::uint64_t maxDatabaseBytes) {
    std::uint64_t written = 0;
    bool writeFailed = false;
    const auto write = [&](std::string_view bytes) {
        written += bytes.size();
        // The failure is remembered and also returned, so whoever supplies the bytes knows to
        // stop.
        if (!target.append(bytes)) writeFailed = true;
        return !writeFailed;
    };
    ZstdDecompressor decompressor(maxDatabaseBytes, write);
    const auto decompressionFailure = [&](ZstdDecompressor::Status status) -> Failure {
        if (status == ZstdDecompressor::Status::tooLarge) return tooLarge(maxDatabaseBytes);
        if (status == ZstdDecompressor::Status::sinkFailed) return Failure(writeFailure);
        return Failure("Failed to decompress database (damaged or encrypted): " + decompressor.problem());
    };

    std::string buffer(std::size_t{1} << 18, '\0');
    while (true) {
        const zip_int64_t n = zip_fread(entry_.get(), buffer.data(), buffer.size());
        if (n < 0) return Failure(readFailure);  // includes a checksum mismatch at the end
        if (n == 0) break;
        const std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
        if (encoding_ == Encoding::zstd) {
            if (const auto status = decompressor.feed(chunk); status != ZstdDecompressor::Status::ok) {
                return decompressionFailure(status);
            }
        } else {
            // Checked before writing, so the file never passes the limit on this route. With a
            // limit of 100 and 90 written, a chunk of 10 is accepted and one of 11 is refused.
            if (written + chunk.size() > maxDatabaseBytes) return tooLarge(maxDatabaseBytes);
            if (!write(chunk)) return Failure(writeFailure);
        }
    }
    if (encoding_ == Encoding::zstd) {
        // The decompressor has to be told that the input is over, and its final status can still
        // fail the copy.
        if (const auto status = decompressor.finish(); status != ZstdDecompressor::Status::ok) {
            return decompressionFailure(status);
        }
    }
    // Closing can still report a write error, so the size is returned only after it succeeds.
    if (!target.finishWriting()) return Failure(writeFailure);
    return written;
}

}  // namespace kivora::anki
