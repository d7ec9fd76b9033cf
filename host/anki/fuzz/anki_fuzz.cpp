// libFuzzer target for the Anki package reader. The first input byte picks
// what the rest is, so that mutations reach past the zip checksums:
//   0  a whole package
//   1  a collection database, zipped stored as "collection.anki21"
//   2  a collection database, zstd-compressed and zipped as "collection.anki21b"
//   3  a zstd stream, zipped as "collection.anki21b" as it is
//   4  field text for the text helpers

#include <zip.h>
#include <zstd.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "anki_package.hpp"
#include "field_text.hpp"
#include "unicode_text.hpp"
#include "utf8.hpp"

namespace {

using namespace kivora;
using namespace kivora::anki;

// A zip archive holding `bytes` stored under `name`, built in memory.
std::string zipped(const char* name, std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (buffer == nullptr) return {};
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    std::string out;
    if (archive != nullptr) {
        zip_source_t* entry = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = entry != nullptr ? zip_file_add(archive, name, entry, 0) : -1;
        if (index < 0) zip_source_free(entry);
        if (index >= 0) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        if (zip_close(archive) != 0) zip_discard(archive);
        if (zip_source_open(buffer) == 0) {
            char chunk[65536];
            for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) {
                out.append(chunk, static_cast<std::size_t>(n));
            }
            zip_source_close(buffer);
        }
    }
    zip_source_free(buffer);
    return out;
}

std::string compressed(std::string_view bytes) {
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t n = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 1);
    out.resize(ZSTD_isError(n) ? 0 : n);
    return out;
}

void readPackage(std::string_view package) {
    const ReadLimits limits{std::uint64_t{64} << 20};
    const Outcome<Deck> deck = readAnkiPackageBytes(package, "fuzz.apkg", limits);
    // Whatever the package holds, the record is JSON text.
    if (!nlohmann::json::accept(ankiResultJson(deck))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0: readPackage(rest); break;
        case 1: readPackage(zipped("collection.anki21", rest)); break;
        case 2: readPackage(zipped("collection.anki21b", compressed(rest))); break;
        case 3: readPackage(zipped("collection.anki21b", rest)); break;
        default:
            if (isValidUtf8(rest)) {
                const std::string front = cleanFieldText(rest);
                const std::string cloze = convertAnkiCloze(front);
                if (cloze.size() > front.size()) __builtin_trap();  // conversion only removes text
                splitAtWhiteSpace(rest);
                classifyNoteType(rest);
            }
            break;
    }
    return 0;
}
