// AI targets (interim; see AITarget.h).
#include "ai/AITarget.h"

#include "core/Korb.hpp"

namespace {
ISimable* sRegistered[AITarget::kMaxRegistered] = {};
AITarget* sTargets[AITarget::kMaxTargets] = {};
}  // namespace

AITarget::AITarget()
{
    for (AITarget*& slot : sTargets) {
        if (slot == nullptr) {
            slot = this;
            break;
        }
    }
}

AITarget::~AITarget()
{
    for (AITarget*& slot : sTargets) {
        if (slot == this) slot = nullptr;
    }
}

bool AITarget::IsRegistered(const ISimable* simable)
{
    for (ISimable* s : sRegistered) {
        if (s != nullptr && s == simable) return true;
    }
    return false;
}

void AITarget::Register(ISimable* simable)
{
    bAssert(simable != nullptr);
    bAssert(!IsRegistered(simable));
    if (simable == nullptr || IsRegistered(simable)) return;
    for (ISimable*& slot : sRegistered) {
        if (slot == nullptr) {
            slot = simable;
            return;
        }
    }
    bAssertMsg(false, "AITarget table full");
}

void AITarget::UnRegister(ISimable* simable)
{
    bAssert(IsRegistered(simable));
    for (ISimable*& slot : sRegistered) {
        if (slot == simable) slot = nullptr;
    }
    for (AITarget* t : sTargets) {
        if (t != nullptr && t->mTargetSimable == simable) t->Clear();
    }
}

void AITarget::Track(const ISimable* simable)
{
    for (AITarget* t : sTargets) {
        if (t != nullptr && t->mValid && t->mTargetSimable == simable) ++t->mTrackCount;
    }
}

void AITarget::TrackAll()
{
    for (AITarget* t : sTargets) {
        if (t != nullptr && t->mValid) ++t->mTrackCount;
    }
}

void AITarget::Aquire(ISimable* simable)
{
    mTargetSimable = simable;
    mValid = simable != nullptr;
}

void AITarget::Aquire(const UMath::Vector3& position, const UMath::Vector3& direction)
{
    mTargetSimable = nullptr;
    mPosition = position;
    mDirection = direction;
    mValid = true;
}

void AITarget::Clear()
{
    mTargetSimable = nullptr;
    mValid = false;
}
