/*
 * Decompresses a zstd stream piece by piece and hands the output to a callback through one reused
 * buffer. The pieces go to `feed` in stream order and `finish` follows the last one, judging the
 * end of the stream by the flags that `feed` left behind.
 */
#include "zstd_stream.hpp"

#include <zstd.h>

#include <utility>

namespace kivora::anki {

void ZstdDecompressor::ContextDeleter::operator()(void* context) const {
    ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(context));
}

ZstdDecompressor::ZstdDecompressor(std::uint64_t maxOutputBytes, Sink sink)
    : context_(ZSTD_createDCtx()), maxOutputBytes_(maxOutputBytes), sink_(std::move(sink)) {
    // This is the library's recommended size, large enough to flush a complete block.
    output_.resize(ZSTD_DStreamOutSize());
}

ZstdDecompressor::~ZstdDecompressor() = default;

ZstdDecompressor::Status ZstdDecompressor::feed(std::string_view compressed) {
    auto* context = static_cast<ZSTD_DCtx*>(context_.get());
    // The constructor has no status to return, so a failed context allocation is reported here.
    if (context == nullptr) {
        problem_ = "out of memory";
        return Status::damaged;
    }
    if (!compressed.empty()) sawInput_ = true;
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    while (true) {
        ZSTD_outBuffer out{output_.data(), output_.size(), 0};
        const std::size_t hint = ZSTD_decompressStream(context, &out, &in);
        if (ZSTD_isError(hint)) {
            problem_ = ZSTD_getErrorName(hint);
            return Status::damaged;
        }
        frameOpen_ = hint != 0;
        if (out.pos > 0) {
            written_ += out.pos;
            // Checked before the sink is called, so the sink never receives more than the limit in
            // total.
            if (written_ > maxOutputBytes_) return Status::tooLarge;
            // The view points into the reused buffer, so a sink must copy whatever it wants to
            // keep.
            if (!sink_(std::string_view(output_.data(), out.pos))) return Status::sinkFailed;
        }
        // A full output buffer may mean more output is pending even without new input.
        if (in.pos == in.size && out.pos < out.size) return Status::ok;
    }
}

ZstdDecompressor::Status ZstdDecompressor::finish() {
    // A stream that was never fed has no open frame either, so without this test it would pass as
    // complete.
    if (!sawInput_) {
        problem_ = "the compressed data is empty";
        return Status::damaged;
    }
    if (frameOpen_) {
        problem_ = "the compressed data is truncated";
        return Status::damaged;
    }
    return Status::ok;
}

}  // namespace kivora::anki
