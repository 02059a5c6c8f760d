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

RUrTheZone* RUrTheZone::Get(int player)
{
    if (sTrackers == nullptr || player < 0 || player >= kMaxPlayers) return nullptr;
    return &sTrackers[player];
}

void RUrTheZone::AddStylePoints(Style, float points) { mStylePoints += points; }

void RUrTheZone::StyleCompleted(Style style, float points)
{
    AddStylePoints(style, points);
    ++mCompletedStyles;
}
