// The sound table of animated world objects.
#include "sound/world/AudioWorldAnim.h"

#include <cstring>

#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "sound/STATEMGR_Base.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"

namespace {

// Searches one of the mapping's name lists, given as a pair of member pointers so that the same
// loop serves every kind. The match is exact and case-sensitive, and null entries are passed over.
bool Lists(const char* const& (Attrib::Gen::audio_worldanim::*entry)(unsigned int) const,
           unsigned int (Attrib::Gen::audio_worldanim::*count)() const, const Attrib::Gen::audio_worldanim& mapping,
           const char* name)
{
    const unsigned int n = (mapping.*count)();
    for (unsigned int i = 0; i < n; ++i) {
        const char* listed = (mapping.*entry)(i);
        if (listed != nullptr && std::strcmp(listed, name) == 0) return true;
    }
    return false;
}

}  // namespace

AudioWorldAnim* AudioWorldAnim::Get()
{
    static AudioWorldAnim table;
    return &table;
}

void AudioWorldAnim::Reset()
{
    mNumObj = 0;
    for (sAudioAnimatedObject& object : mObjects) object = sAudioAnimatedObject();
    // The mapping's vault may go with the world.
    mAttribs = Attrib::Gen::audio_worldanim();
}

void AudioWorldAnim::AddObject(bVector3* position, const char* name)
{
    // A missing name is ignored silently, while a name that the mapping lacks is reported below.
    if (name == nullptr) return;
    const eAnimatedObject type = GetObjectType(name);
    if (type == eAnimatedObject_None) {
        OSReport("**************** Animated Object : %s declared as audio but not pushed in attrib ****************\n",
                 name);
        return;
    }
    AddObject(position, type);
}

void AudioWorldAnim::AddObject(bVector3* position, eAnimatedObject type)
{
    if (!(mNumObj < MAX_AUDIO_ANIM_OBJ)) bAssertFail("mNumObj < MAX_AUDIO_ANIM_OBJ", KORB_FILE, __LINE__);
    // The pointer is stored, not the vector's value, so the vector must outlive the entry:
    // RemoveObject or Reset has to run before it goes.
    mObjects[mNumObj].Position = position;
    mObjects[mNumObj].Type = type;
    ++mNumObj;
}

void AudioWorldAnim::RemoveObject(const bVector3* position)
{
    if (position == nullptr) return;
    // The address itself is the key to the state; nothing is written through it here.
    void* place = const_cast<bVector3*>(position);
    CSTATEMGR_Base* world = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_ENVIRONMENT] : nullptr;
    // The state lets go while the position is still valid, and this happens even if the table has
    // no entry for it.
    if (CSTATE_Base* state = world != nullptr ? world->GetStateObj(place) : nullptr) state->Detach();
    // Packs the survivors in place and in order; kept never passes i, so no unread entry is lost.
    // Removing B from A, B, C moves C to slot 1, clears slot 2 and leaves a count of 2. Duplicates
    // of the same address all go in one call.
    int kept = 0;
    for (int i = 0; i < mNumObj; ++i)
        if (mObjects[i].Position != position) mObjects[kept++] = mObjects[i];
    for (int i = kept; i < mNumObj; ++i) mObjects[i] = sAudioAnimatedObject();
    mNumObj = kept;
}

eAnimatedObject AudioWorldAnim::GetObjectType(const char* name)
{
    using Mapping = Attrib::Gen::audio_worldanim;
    if (name == nullptr) return eAnimatedObject_None;
    // The vault may have come since the table was made, and may go before
    // the table does (a held collection would keep it from being released):
    // the collection is looked up for each name and let go after it.
    mAttribs = Mapping(Attrib::StringHash32("mapping"), 0);
    struct Kind {
        const char* const& (Mapping::*entry)(unsigned int) const;
        unsigned int (Mapping::*count)() const;
        eAnimatedObject type;
    };
    // The order of the rows is the order of precedence for a name that appears in more than one
    // list.
    static const Kind kKinds[] = {
        {&Mapping::CableCar, &Mapping::Num_CableCar, eAnimatedObject_CableCar},
        {&Mapping::CargoCrane, &Mapping::Num_CargoCrane, eAnimatedObject_Crane},
        {&Mapping::Metro, &Mapping::Num_Metro, eAnimatedObject_Metro},
        {&Mapping::Monorail, &Mapping::Num_Monorail, eAnimatedObject_Monorail},
        {&Mapping::Plane, &Mapping::Num_Plane, eAnimatedObject_Plane},
    };
    eAnimatedObject found = eAnimatedObject_None;
    // Once a kind is found, the first test short-circuits and the remaining lists are not
    // searched.
    for (const Kind& kind : kKinds)
        if (found == eAnimatedObject_None && Lists(kind.entry, kind.count, mAttribs, name)) found = kind.type;
    // Every path that loaded the collection passes here, so it is not held between lookups.
    mAttribs = Mapping();
    return found;
}
