// The game's splice manager: memory from the audio-temporary category, a stop
// on every failed check, hardware splicer voices, one-shot splices and
// attribute-driven splice loops.
#pragma once

#include "audio/splicer/Splice.h"
#include "audio/splicer/SpliceManager.h"

namespace zyl { namespace Audio { namespace Splicer {

// The bank slots the game uses.
enum eSpliceType : signed char { SPLICE_TYPE_UNKNOWN = -1, MAX_NUM_SPLICE_TYPE = 3 };

// Key of the splice-loop attribute class and of its fields.
constexpr unsigned long kSpliceLoopClassKey = 0x3473EDCD;
constexpr unsigned int kSpliceLoopIndexKey = 0x1553CD23;
constexpr unsigned int kSpliceLoopOverlapKey = 0xAD8C27F5;

// A splice restarted every overlap, with at most two instances sounding.
class ZylSpliceLoop {
public:
    ZylSpliceLoop(signed char type, int index, int overlap);
    virtual ~ZylSpliceLoop();
    ZylSpliceLoop(const ZylSpliceLoop&) = delete;
    ZylSpliceLoop& operator=(const ZylSpliceLoop&) = delete;
    void Update(const SpliceUpdateParams& p);

    unsigned long m_SpliceAttribKey = 0;
    Splice* m_Splice[2] = {nullptr, nullptr};
    signed char m_SpliceType;
    int m_SpliceIndex;
    int m_tOverlap;          // milliseconds between starts
    int m_tTimeBeforeRepeat;  // milliseconds to the next start
};

class ZylSpliceManager : public SpliceManager {
public:
    ~ZylSpliceManager() override {}
    void* Allocate(unsigned long size, const char* name) override;
    void Free(void* p) override;
    void Assert(const char* text) override;
    SpliceVoiceFactory* GetVoiceFactory() override;

    // A splice of bank slot `type` playing silently until its owner's first
    // update; the caller deletes it.
    Splice* StartSplicePlayback(signed char type, int index);
    ZylSpliceLoop* StartSpliceLoop(signed char type, const unsigned long& key);
};

}}}  // namespace zyl::Audio::Splicer
