#pragma once
// The interface's files, compressed into the executable at build time.

#include <cstddef>
#include <span>

namespace kivora {

struct EmbeddedAsset {
    const char* path;  // URL path, "/index.html"
    const char* mime;
    std::size_t offset;  // into embeddedAssetBlob()
    std::size_t compressedSize;
    std::size_t size;
};

std::span<const EmbeddedAsset> embeddedAssets();
const unsigned char* embeddedAssetBlob();

}  // namespace kivora
