// The in-the-zone trackers (interim; see RUrTheZone.h).
#include "gameplay/RUrTheZone.h"

namespace {
RUrTheZone* sTrackers = nullptr;
}

void RUrTheZone::Init()
{
    if (sTrackers != nullptr) return;
    sTrackers = new RUrTheZone[kMaxPlayers];
    for (int i = 0; i < kMaxPlayers; ++i)
        sTrackers[i].mStyleAttribs = Attrib::Gen::stylepoints(Attrib::StringToKey("default"), 0);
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
