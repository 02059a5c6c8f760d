// Actions of the collision event and of the sound update's front-barrier probe.
#include <cmath>

#include "core/math/bCoordSys.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "sim/interfaces/ISimable.h"
#include "sim/SimCollision.h"
#include "sim/interfaces/ICause.h"
#include "sound/SndCamera.h"
#include "world/WCollisionMgr.h"

// Collision response: the listeners of the objects involved hear of it.
void ECollision::OnPerform()
{
    ISimable* a = ISimable::FindInstance(fInfo.objA);
    if (a == nullptr) return;  // A has gone: nothing at all happens
    ISimable* b = fInfo.type == Sim::Collision::Info::OBJECT ? ISimable::FindInstance(fInfo.objB) : nullptr;

    const Sim::Collision::Info record = fInfo;
    Sim::Collision::Respond(record);

    // With exactly one side caused by someone, that cause hears who it hit.
    if (b == nullptr) return;
    const HCAUSE ca = a->GetCausality();
    const HCAUSE cb = b->GetCausality();
    if ((ca != nullptr) == (cb != nullptr)) return;
    ISimable* causer = ca != nullptr ? a : b;
    ISimable* victim = ca != nullptr ? b : a;
    ICause* cause = ICause::FindInstance(ca != nullptr ? ca : cb);
    if (cause != nullptr) cause->OnCausedCollision(record, causer, victim);
}

namespace {

// Shortest and longest probe in front of a car, metres.
constexpr float kProbeMinLength = 4.0f;
constexpr float kProbeMaxLength = 20.0f;
// Seconds of travel the probe looks ahead.
constexpr float kProbeLookAhead = 0.4f;
// A wall met at a shallower angle than this does not reflect.
constexpr float kMinFacing = 0.2f;

}  // namespace

// Front-barrier probe: tells the audio of each player when a wall lies ahead.
void EAudioWorldTest::OnPerform()
{
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING || !IsSoundEnabled) return;
    const int players = SndCamera::NumPlayers < SndCamera::kMaxPlayers ? SndCamera::NumPlayers : SndCamera::kMaxPlayers;
    for (int i = 0; i < players; ++i) {
        UMath::Vector3 p;
        UMath::Vector3 d;
        ConversionUtil::RightToLeftVector3(SndCamera::m_v3WorldCarPos[i], p);
        ConversionUtil::RightToLeftVector3(SndCamera::m_v3WorldCarDir[i], d);
        float length = kProbeLookAhead * std::fabs(SndCamera::m_WorldCarVel[i]);
        if (length > kProbeMaxLength) length = kProbeMaxLength;
        if (length < kProbeMinLength) continue;

        const UMath::Vector4 segment[2] = {
            {p.x, p.y, p.z, 1.0f},
            {p.x + d.x * length, p.y + d.y * length, p.z + d.z * length, 1.0f},
        };
        WCollisionMgr::WorldCollisionInfo hit;
        if (!WCollisionMgr(0, 3).CheckHitWorld(segment, hit, 2)) continue;
        const float facing = d.x * hit.fNormal.x + d.y * hit.fNormal.y + d.z * hit.fNormal.z;
        if (std::fabs(facing) >= kMinFacing) {
            const float dx = hit.fCollidePt.x - p.x;
            const float dy = hit.fCollidePt.y - p.y;
            const float dz = hit.fCollidePt.z - p.z;
            MAudioReflection(i, std::sqrt(dx * dx + dy * dy + dz * dz), false).Send(EventSys::Hash32("FRONT_BARRIER"));
        }
    }
}
