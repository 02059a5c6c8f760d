// Interim scene list of the animation directory (see the header).
#include "anim/AnimDirectoryInterim.h"

#include <cstring>

#include "core/hash/bStringHash.h"

namespace AnimDirectory {
namespace {

// Keeps scene names and their hashes in two parallel fixed arrays, filled in order up to sCount
// and searched linearly by hash.
constexpr int kMaxScenes = 64;
char sNames[kMaxScenes][64];
unsigned int sHashes[kMaxScenes];
int sCount = 0;

}  // namespace

int GetSceneCount() { return sCount; }
unsigned int GetSceneHash(int index) { return index >= 0 && index < sCount ? sHashes[index] : 0; }

bool GetSceneName(unsigned int hash, char* out)
{
    for (int i = 0; i < sCount; ++i) {
        if (sHashes[i] != hash) continue;
        std::strcpy(out, sNames[i]);
        return true;
    }
    out[0] = '\0';
    return false;
}

void AddScene(const char* name)
{
    if (sCount >= kMaxScenes) return;
    std::strncpy(sNames[sCount], name, 63);
    sNames[sCount][63] = '\0';
    // Hashes the stored copy, so a name longer than 63 characters is hashed as cut and the hash
    // matches the text GetSceneName returns.
    sHashes[sCount] = bStringHash(sNames[sCount]);
    ++sCount;
}

void Clear() { sCount = 0; }

}  // namespace AnimDirectory
