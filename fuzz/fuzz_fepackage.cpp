// Fuzz target: package chunks as a bundle hands them to the front end. The
// first byte picks the chunk id (even: plain, odd: compressed); the rest is
// the payload. The record is made, named, asked for its bytes and unloaded.
#include <vector>

#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "frontend/FEPackageManager.h"

static void Run(const uint8_t* data, size_t size)
{
    if (size < 1) return;
    const unsigned int id = (data[0] & 1) != 0 ? kFEngCompressedPackageChunk : kFEngPackageChunk;
    std::vector<unsigned char> chunkBytes(8 + size - 1);
    bChunk header{id, static_cast<int>(size - 1)};
    std::memcpy(chunkBytes.data(), &header, sizeof(header));
    std::memcpy(chunkBytes.data() + 8, data + 1, size - 1);
    FuzzBuffer block(chunkBytes.data(), chunkBytes.size(), 4);
    bChunk* chunk = reinterpret_cast<bChunk*>(block.Data());
    LoaderFEngPackage(chunk);
    FEPackageManager* packages = FEPackageManager::Get();
    if (FEPackageData* record = packages->FindFEPackageData(chunk)) {
        record->GetNameHash();
        if (record->GetDataChunk("Fuzz.fng") != nullptr) record->GetDataSize();
        record->UnActivate();
    }
    UnloaderFEngPackage(chunk);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
