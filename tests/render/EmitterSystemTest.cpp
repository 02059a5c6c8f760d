// The particle system's list of live effects.
#include <gtest/gtest.h>

#include "render/EmitterSystem.h"

namespace {

int gDeleted = 0;
void CountDeletion(void*, AcidEffect*) { ++gDeleted; }

TEST(EmitterSystem, AnEffectHandedOverTwiceIsListedAndDeletedOnce)
{
    gEmitterSystem.KillEverything();
    gDeleted = 0;
    AcidEffect* effect = new AcidEffect;
    effect->SubscribeToDeletion(nullptr, &CountDeletion);
    gEmitterSystem.AddAcidEffect(effect);
    gEmitterSystem.AddAcidEffect(effect);
    EXPECT_EQ(gEmitterSystem.mNumEffects, 1);
    gEmitterSystem.KillEverything();
    EXPECT_EQ(gDeleted, 1);
    EXPECT_EQ(gEmitterSystem.mNumEffects, 0);
}

}  // namespace
