// World icons (interim; see GIcon.h).
#include "gameplay/GIcon.h"

GIcon::GIcon(Type type, const UMath::Vector3& position, float rotationDegrees)
    : mType(type), mFlags(0), mSectionID(-1), mCombSectionID(-1),
      mRotation(static_cast<unsigned short>(static_cast<int>(65536.0f * rotationDegrees) / 360)), mModel(nullptr),
      mEmitter(nullptr), mPosition(position), mRaceHash(0), mColour(0), mTexHash(0)
{
    FindSection();
}

void GIcon::Unspawn()
{
    Disable();
    mFlags &= static_cast<unsigned char>(~kFlag_Spawned);
}
