// The registry of live track blocks. Each registered block gets its own
// copy of its table's control part; a tuning tool's new control part or
// full table for a block's three ids is handed on through it.
#pragma once

#include <cstdint>
#include <vector>

namespace TMIX {

class TrackBlock;
struct TBLKHDR;

class Sys {
public:
    Sys() = default;
    ~Sys();
    Sys(const Sys&) = delete;
    Sys& operator=(const Sys&) = delete;

    void AddTrackBlock(TrackBlock* block);
    // How many blocks remain.
    int RemoveTrackBlock(TrackBlock* block);
    // `fullTable` null: only the block numbered `instance` (every one for
    // -1) of the data's ids gets a fresh copy of `length` bytes.
    void SetNewControlBinary(const void* data, uint32_t length, void* fullTable, int instance);
    // Disconnects every block with the three ids at `ids`; how many.
    int DisconnectTrackBlocks(const void* ids, bool flag);
    void TMixPrintf(const char*, ...) {}
    void HandleAssert(const char*) {}

    bool mbToolConn = false;
    std::vector<TrackBlock*> mlTrackBlocks;
    std::vector<void*> mlTBHdrBin;  // each listed block's control-part copy, in step
    std::vector<void*> mlTBFullBin;
    std::vector<void*> mlInputs;
    std::vector<void*> mlOutputs;
    void* mpNewCtlBinary = nullptr;
    void* mpNewFullBinary = nullptr;
    int mTempTBCnt = 0;  // copies made

private:
    int IndexOf(const TrackBlock* block) const;
    void DropCopy(int index);
    void FreshCopy(int index, const void* data, uint32_t length);
    void Renumber();
};

extern Sys* mpSys;
Sys* GetSys();
void DestroySys();

// True when the two blocks' tables carry the same three ids.
bool SameIds(const void* a, const void* b);

}  // namespace TMIX
