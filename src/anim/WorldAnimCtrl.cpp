// The world-animation time controller.
#include "anim/WorldAnimCtrl.h"

#include "anim/AnimClock.h"

namespace {
// Key frames of world animations run at 15 a second.
constexpr float kWorldAnimFrameRate = 15.0f;
}  // namespace

void WorldAnimCtrl::Clear()
{
    ClearAnimClock(*this);
    m_f_speed_modifier = 1.0f;
}

void WorldAnimCtrl::JumpToBeginForTrigger()
{
    m_evalTime = 0.0f;
    PlayState = eACPS_PAUSED;
    PlayDirection = eACPD_FWD;
}

bool WorldAnimCtrl::AdvanceAnimTime(float dt)
{
    m_flags = AnimClockPlayType(m_flags);
    if (PlayState != eACPS_PLAYING) return false;
    return AdvanceAnimClock(*this, dt, m_timeScale * m_f_speed_modifier, kWorldAnimFrameRate, 0.0f, m_animLength);
}
