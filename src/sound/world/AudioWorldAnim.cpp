// The sound table of animated world objects.
#include "sound/world/AudioWorldAnim.h"

#include <cstring>

#include "core/Korb.hpp"
#include "host/os/OSReport.h"

namespace {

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
    mObjects[mNumObj].Position = position;
    mObjects[mNumObj].Type = type;
    ++mNumObj;
}

eAnimatedObject AudioWorldAnim::GetObjectType(const char* name)
{
    using Mapping = Attrib::Gen::audio_worldanim;
    // The vault may have come since the table was made: look the collection up each time.
    mAttribs = Mapping(Attrib::StringHash32("mapping"), 0);
    if (name == nullptr) return eAnimatedObject_None;
    struct Kind {
        const char* const& (Mapping::*entry)(unsigned int) const;
        unsigned int (Mapping::*count)() const;
        eAnimatedObject type;
    };
    static const Kind kKinds[] = {
        {&Mapping::CableCar, &Mapping::Num_CableCar, eAnimatedObject_CableCar},
        {&Mapping::CargoCrane, &Mapping::Num_CargoCrane, eAnimatedObject_Crane},
        {&Mapping::Metro, &Mapping::Num_Metro, eAnimatedObject_Metro},
        {&Mapping::Monorail, &Mapping::Num_Monorail, eAnimatedObject_Monorail},
        {&Mapping::Plane, &Mapping::Num_Plane, eAnimatedObject_Plane},
    };
    for (const Kind& kind : kKinds)
        if (Lists(kind.entry, kind.count, mAttribs, name)) return kind.type;
    return eAnimatedObject_None;
}
