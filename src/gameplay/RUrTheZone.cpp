// The in-the-zone trackers (interim; see RUrTheZone.h).
#include "gameplay/RUrTheZone.h"

namespace {
RUrTheZone* sTrackers = nullptr;
}

void RUrTheZone::Init()
{
    if (sTrackers == nullptr) sTrackers = new RUrTheZone[kMaxPlayers];
}

void RUrTheZone::Shutdown()
{
    delete[] sTrackers;
    sTrackers = nullptr;
}

RUrTheZone* RUrTheZone::Get(int racerIndex)
{
    if (sTrackers == nullptr || racerIndex < 0 || racerIndex >= kMaxPlayers) return nullptr;
    return &sTrackers[racerIndex];
}

void RUrTheZone::AddStylePoints(Style style, float points)
{
    if (!mEnabled) return;
    mStylePoints += points;
    if (style == kStyleDrift) mDriftPoints += points;
}

void RUrTheZone::StyleCompleted(Style style, float points)
{
    AddStylePoints(style, points);
    ++mCompletedStyles;
}
