// Resolving an asset path to a location. Nothing in the game resolves paths
// yet; the default resolver only copies the path.
#pragma once

#include <cstdint>

namespace Qx::fytaux::runtime {

struct AssetDescriptor {
    static constexpr int kMaxPath = 1023;
    char szPath[kMaxPath + 1] = {};
    int64_t iSize = 0;
    int64_t iOffset = 0;
};

class IAssetResolver {
public:
    virtual ~IAssetResolver() = default;
    virtual bool Resolve(const char* path, AssetDescriptor& desc) = 0;
};

class DefaultAssetResolver : public IAssetResolver {
public:
    // The path (at most 1023 characters), size 0 and offset 0; always true.
    bool Resolve(const char* path, AssetDescriptor& desc) override;
    static DefaultAssetResolver mInstance;
};

}  // namespace Qx::fytaux::runtime
