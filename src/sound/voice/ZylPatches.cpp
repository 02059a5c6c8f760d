/*
 * Fills the caller's list by expanding VB_PATCHES into one Add of a patch registry per entry.
 */
#include "sound/voice/ZylPatches.h"

#include "sound/voice/VoiceBuilderPatches.h"

namespace zyl { namespace Audio {

void ZylPatches::AddPatches(PatchRegistryList& list)
{
#define VB_ADD(Name) list.Add(VoiceBuilder::Name##_Patch::getPatchRegistry());
    VB_PATCHES(VB_ADD)
#undef VB_ADD
}

}}  // namespace zyl::Audio
