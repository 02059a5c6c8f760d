// The game's side of the audio asset manager: a grid of 12 banks of 16 slots,
// banks 2 and 4 permanent; sound-module banks go to the sound-module runtime,
// splice banks to the splice manager.
#pragma once

#include "audio/assets/AudioAssetInterfaces.h"

namespace zyl { namespace Audio {

namespace Splicer {
class SpliceManager;
}

namespace AssetManagement {

// The kinds of data the game loads.
enum eAssetType { eAssetType_Raw = 0, eAssetType_ModuleBank = 1, eAssetType_StreamedModuleBank = 2, eAssetType_SpliceBank = 3 };

class ZylGameInterface : public GameInterface {
public:
    explicit ZylGameInterface(Splicer::SpliceManager* spliceManager);
    Qx::Allocator::ICoreAllocator* GetAllocator() override;
    FileLoader* GetFileLoader() override;
    int GetAlignment(long assetType) override { return assetType >= 1 && assetType <= 3 ? 32 : 16; }
    int ResolveData(void* data, long assetType, int typeData, int dataPathIdx, const Attrib::StringKey& name,
                    int dataSize) override;
    bool UnresolveData(int handle, long assetType) override;
    bool IsDataUnresolved(int handle, long assetType, int attempt) override;
    void GetGameParameters(int& banks, int& slotsPerBank, int& maxAsyncLoads, int& extra) override
    {
        banks = 12, slotsPerBank = 16, maxAsyncLoads = 40, extra = 8;
    }
    bool IsPermanentBank(int bank) override { return bank == 2 || bank == 4; }

    // The stream file of a streamed bank: ".abk" and all after it become ".ast".
    static bool StreamFileName(const char* bankPath, char* out, int outSize);

    Splicer::SpliceManager* mpSpliceManager;
};

}  // namespace AssetManagement
}}  // namespace zyl::Audio
