// A drawn car's particle effects: exhaust pipes, speed lines, the engine and
// the draft lines, and the state of its contrails and NOS flames.
#include "cars/CarRenderConn.h"
#include "cars/CarRenderInfo.h"
#include "core/random/bRandom.h"
#include "render/EmitterSystem.h"
#include "render/eMath.h"
#include "sim/interfaces/INIS.h"

bool Tweak_DisableFlameTrail = false;

namespace {
// A draft-line emitter keeps its line for a random time up to this (s).
constexpr float kMaxDraftLineTime = 1.0f;
// The car is healthy above this; its engine effect turns to the damaged one below.
constexpr float kEngineDamagedHealth = 0.5f;

bool CinematicRunning() { return UTL::Collections::Singleton<INIS>::mInstance != nullptr; }
}  // namespace

void CarRenderConn::UpdateContrails(float speed, bool nos) { mDoContrailEffect = (nos || speed >= 32.0f) && !CinematicRunning(); }

void CarRenderConn::UpdateBackFire(float dt, int nosLevel, bool powerslide, float, float)
{
    mDoBackFireNosLevel = Tweak_DisableFlameTrail ? 0 : nosLevel;
    mDoBackFirePowerslide = !Tweak_DisableFlameTrail && powerslide;
    if (mDoBackFireNosLevel > 0) {
        mBackFireTime += dt;
        mBackFireTimeOff = 0.0f;
        mDoBackFireFadeOut = false;
    } else {
        mBackFireTimeOff += dt;
        mDoBackFireFadeOut = mBackFireTimeOff < kBackFireFadeOut;
    }
}

void CarRenderConn::StopEffects()
{
    for (bTList<Effect>* list : {&mPipeEffects, &mSpeedlineEffects, &mEngineEffects, &mDraftlineEffects})
        for (Effect* e = list->GetHead(); e != list->EndOfList(); e = e->GetNext()) e->Stop();
}

void CarRenderConn::UpdateEffects(float dt, const RenderConn::Pkt_Car_Service& data)
{
    if (mRenderInfo == nullptr) return;
    if (!TestVisibility(kAnimationDistance) || isCulledByViewports()) {
        StopEffects();
        return;
    }
    const Attrib::Gen::ecar& car = mRenderInfo->mAttributes;
    const bMatrix4& body = mPose->mRenderMatrix;
    const bVector3* velocity = mWorldRef.IsLocked() ? mWorldRef.mVelocity : nullptr;
    const bool nos = data.mNos;
    auto run = [&](bTList<Effect>& list, unsigned int key, float intensity) {
        for (Effect* e = list.GetHead(); e != list.EndOfList(); e = e->GetNext()) {
            if (key == 0) {
                e->Stop();
                continue;
            }
            e->Update(&body, key, dt, intensity, velocity, data.mEnginePower, data.mEngineSpeed, data.mGear, nos,
                      data.mPressingGas, data.mPlayerID);
        }
    };
    run(mPipeEffects, car.ExhaustEffect().GetCollectionKey(), 1.0f);
    run(mSpeedlineEffects, mDoContrailEffect ? car.SpeedLineEffect().GetCollectionKey() : 0u, 1.0f);
    // The engine smokes by its damage; a blown engine has its own effect.
    const unsigned int engine = data.mEngineBlown                 ? car.EngineBlownEffect().GetCollectionKey()
                                : data.mHealth < kEngineDamagedHealth ? car.EngineDamagedEffect().GetCollectionKey()
                                                                      : car.EngineEffect().GetCollectionKey();
    run(mEngineEffects, engine, 1.0f - data.mHealth);

    // Each of the two draft-line emitters keeps one of the car's lines for a
    // random time, then moves to another; its place jitters by the line's
    // randomness. They run only while the car drafts.
    const unsigned int lines = car.Num_DraftLineEffects();
    int index = 0;
    for (Effect* e = mDraftlineEffects.GetHead(); e != mDraftlineEffects.EndOfList(); e = e->GetNext(), ++index) {
        if (index >= 2 || lines == 0 || !(data.mDraftValue > 0.0f)) {
            e->Stop();
            continue;
        }
        mTimeBeforeEmitterChange[index] -= dt;
        if (mTimeBeforeEmitterChange[index] <= 0.0f) {
            mCurrentDraftEmitter[index] = static_cast<int>(bRandom(static_cast<float>(lines), &mRandomSeed));
            if (mCurrentDraftEmitter[index] >= static_cast<int>(lines)) mCurrentDraftEmitter[index] = 0;
            mTimeBeforeEmitterChange[index] = bRandom(kMaxDraftLineTime, &mRandomSeed);
        }
        const unsigned int line = static_cast<unsigned int>(mCurrentDraftEmitter[index]);
        const float jitter = car.DraftEffectLineRandomness(line);
        bMatrix4 at = body;
        at.v3.x += (bRandom(2.0f, &mRandomSeed) - 1.0f) * jitter;
        at.v3.y += (bRandom(2.0f, &mRandomSeed) - 1.0f) * jitter;
        at.v3.z += (bRandom(2.0f, &mRandomSeed) - 1.0f) * jitter;
        mWorldEmissionPointsForDraft[index] = bVector3(at.v3.x, at.v3.y, at.v3.z);
        e->Update(&at, car.DraftLineEffects(line).GetCollectionKey(), dt, data.mDraftValue, velocity, data.mEnginePower,
                  data.mEngineSpeed, data.mGear, nos, data.mPressingGas, data.mPlayerID);
    }
}
