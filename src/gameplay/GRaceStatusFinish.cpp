// Debug finishes of the running race: a racer sent through every checkpoint
// of every lap, the player put in a chosen place, or a tie.
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/RUrTheZone.h"
#include "sim/interfaces/ISimable.h"

namespace {
const EventSys::Hash32 kGameplayPort("Gameplay");

constexpr float kLeaderPoints = 10000.0f;
constexpr float kPassedPoints = 100.0f;
constexpr float kDriftStylePoints = 20000.0f;
// Racers let through ahead of the player finish this much sooner.
constexpr float kAheadOfPlayer = 0.9f;

// The racer crosses the line with that race time, at that place.
void FinishWithTime(GRacerInfo& racer, float time, int place)
{
    racer.mRaceTimer.SetTime(time);
    racer.FinishRace();
    if (place > 0) racer.SetRanking(place);
}
}  // namespace

void GRaceStatus::SkipToEndOfRaceForRacer(ISimable* simable, int racerIndex, float totalTime)
{
    if (mPlayMode != kPlayMode_Racing || mRaceParms == nullptr || racerIndex < 0 || racerIndex >= kMaxRacers) return;
    const int laps = mRaceParms->GetNumLaps();
    if (laps <= 0) return;
    const float lapTime = totalTime / static_cast<float>(laps);
    GRacerInfo& racer = mRacerInfo[racerIndex];
    for (int lap = 0; lap < laps && lap < kMaxLaps; ++lap) {
        SetLapTime(lap, racerIndex, lapTime);
        racer.mRaceTimer.SetTime(lapTime);
        for (GTrigger* checkpoint : mCheckpoints) {
            if (checkpoint == nullptr || simable == nullptr) continue;
            MTriggerEnter(GCollectionKey(checkpoint), simable->GetOwnerHandle())
                .Enqueue(kGameplayPort, 0);
        }
    }
}

void GRaceStatus::SkipToEndOfRaceInPlace(int place, float totalTime)
{
    if (IsEliminationRace() && mEliminationRace != nullptr) mEliminationRace->ForcePlayerWon();
    const bool byPoints = mRaceParms != nullptr && mRaceParms->GetRankPlayersByPoints();
    int target = place - 1;
    int ahead = 0;  // racers let through ahead of the players
    for (int i = 0; i < mRacerCount; ++i) {
        GRacerInfo& racer = mRacerInfo[i];
        if (i == target) {
            if (byPoints) racer.mPointTotal = kLeaderPoints;
            if (IsDriftChallenge())
                if (RUrTheZone* zone = RUrTheZone::Get(i)) zone->AddStylePoints(RUrTheZone::kStyleDrift, kDriftStylePoints);
            break;
        }
        if (racer.GetIsHuman()) {
            // A player met on the way does not count as a racer ahead.
            if (byPoints) racer.mPointTotal = kLeaderPoints;
            ++target;
            continue;
        }
        if (byPoints) racer.mPointTotal = kPassedPoints;
        if (racer.mIsimable != nullptr) {
            FinishWithTime(racer, totalTime - kAheadOfPlayer, ahead + 1);
            ++ahead;
        }
    }
    const int humans = GetNumHumanRacers();
    for (int i = 0; i < humans && i < mRacerCount; ++i) FinishWithTime(mRacerInfo[i], totalTime, ahead + 1 + i);
}

void GRaceStatus::SkipToEndOfRaceTie()
{
    const bool byPoints = mRaceParms != nullptr && mRaceParms->GetRankPlayersByPoints();
    const float points = static_cast<float>(static_cast<int>(mRacerInfo[0].mPointTotal));
    for (int i = 0; i < mRacerCount; ++i) {
        if (byPoints) mRacerInfo[i].mPointTotal = points;
        if (mRacerInfo[i].mIsimable != nullptr) FinishWithTime(mRacerInfo[i], 1.0f, 0);
    }
}
