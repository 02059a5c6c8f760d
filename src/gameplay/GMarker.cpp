// Markers: placement from the gameplay data and the audio-object query.
#include "gameplay/GMarker.h"

#include "core/Korb.hpp"
#include "core/umath/UQxLibs.h"

namespace {
constexpr unsigned int kAudioDummyTemplate = 0x06505d60;
}

void GameplayRotationMatrix(float degrees, UMath::Matrix4& rotation)
{
    // The turn is given as a fraction of a full circle: 90 degrees becomes -0.25.
    MATRIX4_multyrot(&UMath::Matrix4::kIdentity, &rotation, -degrees / 360.0f);
}

UMath::Vector3 GameplayDirection(float degrees)
{
    UMath::Matrix4 rotation;
    GameplayRotationMatrix(degrees, rotation);
    return {rotation.v2.x, rotation.v2.y, rotation.v2.z};
}

// The base is constructed first, which lets Position() and Rotation() read the collection here.
// Both members are computed once, at construction.
GMarker::GMarker(const unsigned int& key, GameplayObjType kind)
    : GRuntimeInstance(key, kind), mPosition(GameplayPointToWorld(Position())), mDirection(GameplayDirection(Rotation()))
{
}

eAudioObjectType GMarker::GetAudioObjectType() const
{
    // Just one template is recognised; others assert and return the out-of-range eAudioObject_Num.
    if (IsDerivedFromTemplate(kAudioDummyTemplate)) return eAudioObject_Dummy;
    bAssertMsg(false, "Unknown audio object template");
    return eAudioObject_Num;
}
