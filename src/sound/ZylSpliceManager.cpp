/*
 * Starts single splices and repeating loops, and supplies the splice code with memory, voices and
 * failure reports. A loop reaches the manager through the global SpliceManager::spSpliceManager,
 * which must be set before a loop is made. Each splice starts silent; the loop's Update then gives
 * it level and pitch, deletes it when it ends and starts the next one in a free place.
 */
#include "sound/ZylSpliceManager.h"

#include <new>

#include "attrib/AttribSupport.h"
#include "attrib/Instance.h"
#include "attrib/TypeDesc.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/qx/QxAllocator.h"
#include "sound/voice/HwSplicerVoice.h"

namespace zyl { namespace Audio { namespace Splicer {

namespace {
Qx::Allocator::ICoreAllocator* TempAllocator()
{
    return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_AudioTemp);
}

int ReadInt(const Attrib::Instance& instance, unsigned int key)
{
    // A field the collection lacks is read from the default data area instead of through a null
    // pointer.
    const void* p = instance.GetAttributePointer(key, 0);
    return *static_cast<const int*>(p ? p : Attrib::DefaultDataArea(sizeof(int)));
}
}  // namespace

void* ZylSpliceManager::Allocate(unsigned long size, const char* name) { return TempAllocator()->Alloc(size, name, 0); }

void ZylSpliceManager::Free(void* p)
{
    if (p) TempAllocator()->Free(p, 0);
}

void ZylSpliceManager::Assert(const char*) { bAssertFail("false", KORB_FILE, __LINE__); }

SpliceVoiceFactory* ZylSpliceManager::GetVoiceFactory() { return ZylSpliceVoiceFactory::Instance(); }

Splice* ZylSpliceManager::StartSplicePlayback(signed char type, int index)
{
    // The cast turns -1 into 255, so one comparison refuses values at both ends; 0, 1 and 2 pass.
    bAssertMsg(static_cast<unsigned char>(type) <= 2, "%s",
               "SpliceType > SPLICE_TYPE_UNKNOWN && SpliceType < MAX_NUM_SPLICE_TYPE");
    Splice* splice = new Splice(type, index);
    if (!splice) return nullptr;
    // Silent until the owner's first update gives the level and pitch.
    SpliceUpdateParams p;
    p.mfVol = 0.0f;
    p.mfPitch = 0.0f;
    splice->Play(p);
    return splice;
}

ZylSpliceLoop* ZylSpliceManager::StartSpliceLoop(signed char, const unsigned long& key)
{
    Attrib::Instance instance(Attrib::FindCollection(kSpliceLoopClassKey, key), 0);
    const int index = ReadInt(instance, kSpliceLoopIndexKey);
    const int overlap = ReadInt(instance, kSpliceLoopOverlapKey);
    return new (kMemCategory_AudioTemp, "ZylSpliceLoop", 0) ZylSpliceLoop(0, index, overlap);
}

ZylSpliceLoop::ZylSpliceLoop(signed char type, int index, int overlap)
    : m_SpliceType(type), m_SpliceIndex(index), m_tOverlap(overlap), m_tTimeBeforeRepeat(overlap)
{
    auto* manager = static_cast<ZylSpliceManager*>(SpliceManager::spSpliceManager);
    m_Splice[0] = manager->StartSplicePlayback(type, index);
}

ZylSpliceLoop::~ZylSpliceLoop()
{
    for (Splice*& s : m_Splice) {
        delete s;
        s = nullptr;
    }
}

void ZylSpliceLoop::Update(const SpliceUpdateParams& p)
{
    // Ended splices are removed first, so a place freed here can be filled below in the same call.
    for (Splice*& s : m_Splice) {
        if (!s) continue;
        s->Update(p);
        if (!s->IsPlaying()) {
            delete s;
            s = nullptr;
        }
    }
    // Seconds become whole milliseconds, so a step of 0.0167 takes off 16. With an overlap of 100
    // the seventh such step reaches -12 and starts the next splice.
    m_tTimeBeforeRepeat -= int(1000.0f * p.mfDelta);
    if (m_tTimeBeforeRepeat >= 0) return;
    // The timer is set back before a place is sought, so if both splices still sound, this start
    // is skipped and the next try comes a full overlap later.
    m_tTimeBeforeRepeat = m_tOverlap;
    const int slot = !m_Splice[1] ? 1 : (!m_Splice[0] ? 0 : -1);
    if (slot < 0) return;
    auto* manager = static_cast<ZylSpliceManager*>(SpliceManager::spSpliceManager);
    m_Splice[slot] = manager->StartSplicePlayback(m_SpliceType, m_SpliceIndex);
}

}}}  // namespace zyl::Audio::Splicer
