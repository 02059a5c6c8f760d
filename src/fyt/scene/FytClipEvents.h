// Clip-event flags (the bits of a placement action's triggers, of a sprite's
// placement-action mask and of a member table's handler mask) and the walk
// that follows every frame.
#pragma once

#include <cstdint>

#include "fyt/FytInitParms.h"

class FytCIH;
class FytDisplayList;
class FytValue;

constexpr uint32_t kFytEventLoad = 0x1;
constexpr uint32_t kFytEventEnterFrame = 0x2;
constexpr uint32_t kFytEventUnload = 0x4;
constexpr uint32_t kFytEventInitialize = 0x200;
constexpr uint32_t kFytEventRollOver = 0x2000;
constexpr uint32_t kFytEventRollOut = 0x4000;
constexpr uint32_t kFytEventKeyPress = 0x20000;
constexpr uint32_t kFytEventConstruct = 0x40000;

// Rebuilds the button instance list and processes custom controls, mask
// matrices and bound text fields over the levels in the mask.
void FytCIHPostFrameWalk(FytDisplayList* levels, FytAnimLevelE mask);

// The members that link a masked clip to its mask and back.
constexpr const char kFytMaskSlave[] = "#!MASKSLAVE!#";
constexpr const char kFytMaskMaster[] = "@#!MASKMASTER!#";
// A clip member of the clip's own member table, or null; setting null removes it.
FytCIH* FytClipMember(const FytCIH* clip, const char* name);
void FytSetClipMember(FytCIH* clip, const char* name, FytValue* value);

// A script function defined in another clip, duplicated to run bound to clip
// (its movie kept alive while the duplicate lives); any other handler as it is.
FytValue* FytBindHandlerToClip(FytValue* handler, FytCIH* clip);
