/*
 * Plays samples from sub-banks held in memory, with a single request slot. Each sub-bank has a
 * record in mSubBanks, free while its number is negative. A record is claimed either by the
 * engine, whose load AddSubBank completes, or by AttachSubBank for memory the game owns, and Play
 * accepts it once bankhandle is set. Play then looks up sample and beat in the table at the head
 * of the sub-bank and starts the request on the track's voice.
 */
#include <cstdint>
#include <cstring>

#include "audio/path/AudioCoreLock.h"
#include "audio/path/PathEngine.h"
#include "audio/path/PathTrackQVAudioCore.h"

namespace Path {

namespace {

// Only resets the fields: memory in filedata must be freed first, as RemoveSubBank does.
void FreeRecord(PATHSUBBANKSTATUS& r) { r = PATHSUBBANKSTATUS{{}, -1, 0, 0, -1, nullptr, 0}; }

// The table entry of sample `index` at beat `subindex`. The table ends where
// the first sample's header starts, and never past the sub-bank's size (its
// two parts, in KB).
const GigaSampleOffsets* FindGigaOffsets(const PATHSUBBANKSTATUS& r, unsigned index, unsigned subindex)
{
    const uint8_t* data = static_cast<const uint8_t*>(r.filedata);
    const uint32_t size = (r.info.aramsize + r.info.mramsize) * 1024u;
    // The first entry has to fit before its snroffset can be read as the table's end.
    if (!data || size < sizeof(GigaSampleOffsets)) return nullptr;
    const GigaSampleOffsets* table = static_cast<const GigaSampleOffsets*>(r.filedata);
    uint32_t end = table[0].snroffset < size ? table[0].snroffset : size;
    // Entry i must lie wholly before the end: with 12-byte entries, a first header at 48 gives
    // four.
    for (uint32_t i = 0; (i + 1) * sizeof(GigaSampleOffsets) <= end; ++i) {
        const GigaSampleOffsets& e = table[i];
        if (e.index == index && e.subindex == subindex)
            return e.snroffset < size && e.snsoffset < size ? &e : nullptr;
    }
    return nullptr;
}

}  // namespace

PathTrackQVAudioCoreBank::PathTrackQVAudioCoreBank(int maxsubbanks, PathVoiceFactory* factory)
    : PathTrackQVAudioCore(1, factory)
{
    if (maxsubbanks > 0)
        mSubBanks = static_cast<PATHSUBBANKSTATUS*>(
            PATHI_memalloc(static_cast<int>(sizeof(PATHSUBBANKSTATUS)) * maxsubbanks));
    mMaxSubBanks = mSubBanks ? maxsubbanks : 0;
    for (int i = 0; i < mMaxSubBanks; ++i) FreeRecord(mSubBanks[i]);
}

PathTrackQVAudioCoreBank::~PathTrackQVAudioCoreBank()
{
    AudioCoreLock lock;
    for (int i = 0; i < mMaxSubBanks; ++i)
        if (mSubBanks[i].subbanknum >= 0) RemoveSubBank(mSubBanks[i].subbanknum);
    PATHI_memfree(mSubBanks);
    mSubBanks = nullptr;
}

PATHSUBBANKSTATUS* PathTrackQVAudioCoreBank::GetSubBankPtr(int n)
{
    // The test on n keeps a lookup of -1 from matching a free record.
    for (int i = 0; i < mMaxSubBanks; ++i)
        if (mSubBanks[i].subbanknum == n && n >= 0) return &mSubBanks[i];
    return nullptr;
}

PATHSUBBANKSTATUS* PathTrackQVAudioCoreBank::GetAvailSubBankPtr()
{
    for (int i = 0; i < mMaxSubBanks; ++i)
        if (mSubBanks[i].subbanknum < 0) return &mSubBanks[i];
    return nullptr;
}

int PathTrackQVAudioCoreBank::RemoveSubBank(int n)
{
    PATHSUBBANKSTATUS* r = GetSubBankPtr(n);
    if (!r) return PATHERR_BADARG;
    // Memory the game attached is only forgotten here; it stays the game's to free.
    if (!r->external) PATHI_memfree(r->filedata);
    FreeRecord(*r);
    return 0;
}

int PathTrackQVAudioCoreBank::AddSubBank(int n, void*)
{
    PATHSUBBANKSTATUS* r = GetSubBankPtr(n);
    if (!r) return PATHERR_BADARG;
    // The engine loaded it: it now holds a bank to play from.
    r->bankhandle = n;
    return 0;
}

int PathTrackQVAudioCoreBank::AttachSubBank(int n, void* data, uint32_t size)
{
    if (GetSubBankPtr(n)) return PATHERR_LOADED;
    PATHSUBBANKSTATUS* r = GetAvailSubBankPtr();
    if (!r) return PATHERR_NOROOM;
    FreeRecord(*r);
    // An attached block of 5000 bytes counts as 4 KB, so entries that point at 4096 or beyond are
    // refused; one under 1024 bytes has no usable table.
    r->info.aramsize = size / 1024;  // whole KB: the table is never read past `size`
    r->info.priority = 100;
    r->subbanknum = n;
    r->ready = 1;
    r->external = 1;
    r->bankhandle = n;
    r->filedata = data;
    return 0;
}

int PathTrackQVAudioCoreBank::Play(int node, unsigned offset, int beat, int, unsigned duration)
{
    AudioCoreLock lock;
    // The high half of offset is the sub-bank and the low half the sample: 0x00020005 is sample 5
    // of sub-bank 2.
    PATHSUBBANKSTATUS* r = GetSubBankPtr(static_cast<int>(offset >> 16));
    if (!r || r->bankhandle < 0 || !r->filedata) return PATHERR_REFUSED;
    const unsigned index = offset & 0xFFFF;
    mPatchNum = beat + static_cast<int>(index) - 1;
    // Beats count from 1 but the table's from 0. Beat 0 wraps to a value no 16-bit subindex can
    // equal, so it is refused.
    const GigaSampleOffsets* e = FindGigaOffsets(*r, index, static_cast<unsigned>(beat - 1));
    if (!e) return PATHERR_REFUSED;
    ReleaseExpelledVoices();
    // A voice still alive is used again and the request joins it; only a new voice is created from
    // the sample's header.
    PathVoice* voice = RecentVoice();
    if (!voice) voice = CreateVoice(static_cast<char*>(r->filedata) + e->snroffset, PathVoice::eRamTrack);
    if (!voice) return PATHERR_NOROOM;
    return StartRequest(voice, 0.001, e->snsoffset, nullptr, nullptr, 0, 1.0f, node, duration);
}

}  // namespace Path
