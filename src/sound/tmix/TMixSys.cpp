/*
 * Keeps a list of track blocks and, at the same index in a second list, a heap copy of each one's
 * control part. Adding a block or supplying new data ends in FreshCopy, which replaces the copy
 * and attaches the block to it. Sys owns the copies but not the blocks.
 */
#include "sound/tmix/TMixSys.h"

#include <cstring>
#include <new>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "sound/tmix/TMix.h"

namespace TMIX {

Sys* mpSys = nullptr;

Sys* GetSys()
{
    if (mpSys == nullptr) mpSys = new (kMemCategory_Audio, "TMIX::Sys", 0) Sys();
    return mpSys;
}

void DestroySys()
{
    delete mpSys;
    mpSys = nullptr;
}

// The 12 bytes are the first three words of TBLKHDR, so tables that differ only in BD_VERSION
// still match.
bool SameIds(const void* a, const void* b) { return std::memcmp(a, b, 12) == 0; }

Sys::~Sys()
{
    for (size_t i = 0; i < mlTrackBlocks.size(); ++i) DropCopy(int(i));
}

int Sys::IndexOf(const TrackBlock* block) const
{
    for (size_t i = 0; i < mlTrackBlocks.size(); ++i)
        if (mlTrackBlocks[i] == block) return int(i);
    return -1;
}

void Sys::DropCopy(int index)
{
    delete[] static_cast<unsigned char*>(mlTBHdrBin[size_t(index)]);
    mlTBHdrBin[size_t(index)] = nullptr;
}

// The old copy is freed before the new one is filled, so `data` must not point into it.
void Sys::FreshCopy(int index, const void* data, uint32_t length)
{
    DropCopy(index);
    auto* copy = new (kMemCategory_AudioTemp, "TMIX::TBLKHDR *", 0) unsigned char[length];
    if (copy == nullptr) {
        mlTrackBlocks[size_t(index)]->m_bAttached = false;  // its old copy is gone
        return;
    }
    std::memcpy(copy, data, length);
    ++mTempTBCnt;
    mlTBHdrBin[size_t(index)] = copy;
    mlTrackBlocks[size_t(index)]->AttachControlData(copy);
}

// Each block's number among the listed blocks with its ids.
void Sys::Renumber()
{
    // Blocks with ids X, Y, X get the numbers 0, 0, 1; once the first X is removed, the other
    // becomes 0.
    for (size_t i = 0; i < mlTrackBlocks.size(); ++i) {
        int n = 0;
        for (size_t j = 0; j < i; ++j) n += SameIds(mlTrackBlocks[j]->m_pTmxBin, mlTrackBlocks[i]->m_pTmxBin);
        mlTrackBlocks[i]->mInst = n;
    }
}

void Sys::AddTrackBlock(TrackBlock* block)
{
    const int at = IndexOf(block);
    if (at >= 0) {
        DropCopy(at);
    } else {
        mlTrackBlocks.push_back(block);
        mlTBHdrBin.push_back(nullptr);
    }
    // Must come before the call below, which picks this block out by its mInst.
    Renumber();
    const auto* offsets = reinterpret_cast<const TBLKOFFSETS*>(static_cast<unsigned char*>(block->m_pTmxBin) + kOffsetsAt);
    SetNewControlBinary(block->m_pTmxBin, offsets->sampledataoffset, nullptr, block->mInst);
}

int Sys::RemoveTrackBlock(TrackBlock* block)
{
    const int at = IndexOf(block);
    if (at >= 0) {
        DropCopy(at);
        mlTrackBlocks.erase(mlTrackBlocks.begin() + at);
        mlTBHdrBin.erase(mlTBHdrBin.begin() + at);
        Renumber();
    }
    return int(mlTrackBlocks.size());
}

void Sys::SetNewControlBinary(const void* data, uint32_t length, void* fullTable, int instance)
{
    if (instance == -1) DisconnectTrackBlocks(data, false);
    for (size_t i = 0; i < mlTrackBlocks.size(); ++i) {
        TrackBlock* b = mlTrackBlocks[i];
        if (!SameIds(b->m_pTmxBin, data)) continue;
        // A full table goes to every block with these ids, whatever `instance` says.
        if (fullTable != nullptr) {
            b->m_pTmxBin = fullTable;
            FreshCopy(int(i), data, length);
        } else if (instance == -1 || b->mInst == instance) {
            FreshCopy(int(i), data, length);
        }
    }
}

int Sys::DisconnectTrackBlocks(const void* ids, bool flag)
{
    int n = 0;
    for (TrackBlock* b : mlTrackBlocks) {
        if (!SameIds(b->m_pTmxBin, ids)) continue;
        b->Disconnect(ids, flag);
        ++n;
    }
    return n;
}

}  // namespace TMIX
