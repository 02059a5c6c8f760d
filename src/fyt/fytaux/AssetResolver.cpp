/*
 * Answers a path with itself: the text is copied into the descriptor, and a null or empty path
 * gives an empty one.
 */
#include "fyt/fytaux/AssetResolver.h"

#include <cstring>

namespace Qx::fytaux::runtime {

DefaultAssetResolver DefaultAssetResolver::mInstance;

bool DefaultAssetResolver::Resolve(const char* path, AssetDescriptor& desc)
{
    desc.szPath[0] = '\0';
    if (path && path[0]) {
        // strncpy writes no terminator when the path has 1023 characters or more, hence the next
        // line.
        std::strncpy(desc.szPath, path, AssetDescriptor::kMaxPath);
        desc.szPath[AssetDescriptor::kMaxPath] = '\0';
    }
    desc.iSize = 0;
    desc.iOffset = 0;
    return true;
}

}  // namespace Qx::fytaux::runtime
