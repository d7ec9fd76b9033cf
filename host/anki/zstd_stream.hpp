#pragma once
// Streaming zstd decompression with a bound on the output, so that a small
// hostile package cannot expand into gigabytes on disk.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kivora::anki {

class ZstdDecompressor {
public:
    enum class Status { ok, damaged, tooLarge, sinkFailed };
    using Sink = std::function<bool(std::string_view)>;  // false stops decompression

    ZstdDecompressor(std::uint64_t maxOutputBytes, Sink sink);
    ~ZstdDecompressor();
    ZstdDecompressor(const ZstdDecompressor&) = delete;
    ZstdDecompressor& operator=(const ZstdDecompressor&) = delete;

    // Decompresses the next piece of the compressed stream.
    Status feed(std::string_view compressed);
    // Called after the last piece: fails when the stream stopped mid-frame.
    Status finish();
    // What went wrong, for a status of `damaged`.
    const std::string& problem() const { return problem_; }

private:
    struct ContextDeleter {
        void operator()(void* context) const;
    };

    std::unique_ptr<void, ContextDeleter> context_;
    std::uint64_t maxOutputBytes_;
    std::uint64_t written_ = 0;
    Sink sink_;
    std::string output_;
    std::string problem_;
    bool frameOpen_ = false;
    bool sawInput_ = false;
};

}  // namespace kivora::anki
