// Racer order: the strict ranking, the slowly changing display order and its
// passing moves, the leading human, the win grade, grand-prix standings, and
// the lap, checkpoint and speed-trap records.
#include "attrib/gen/AttribGen.h"
#include "camera/CameraShake.h"
#include "core/Korb.hpp"
#include "core/umath/VU0.h"
#include "database/DALManager.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GCareer.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WRoadNetwork.h"

namespace {
// Margin a racer must lead by before the display order lets it pass.
constexpr float kLazyRankingMargin = 2.0f;
// Grand-prix points of a racer (by racer index).
constexpr int kGrandPrixPoints = 6003;
}  // namespace

// Sorts pointers to the racers, never the racers themselves, because their index in mRacerInfo is
// their identity elsewhere. Outside the racing mode the rankings keep their last values.
void GRaceStatus::CalculateRankings()
{
    if (mRaceParms == nullptr || mPlayMode != kPlayMode_Racing) return;
    GRacerInfo* order[kMaxRacers];
    for (int i = 0; i < mRacerCount; ++i) order[i] = &mRacerInfo[i];
    const bool byPoints = mRaceParms->GetRankPlayersByPoints();
    const bool elimination = IsEliminationRace();
    // Each pass settles one place from the back: whoever is behind the racer held in the last slot
    // changes places with it, so the slot ends up with the rearmost of those left.
    for (int last = mRacerCount - 1; last >= 1; --last) {
        // An eliminated racer already in the slot stays there, behind everyone still racing.
        if (elimination && order[last]->IsEliminated()) continue;
        for (int j = 0; j < last; ++j) {
            const bool elimJ = elimination && order[j]->IsEliminated();
            bool behind;
            // Points decide only once the two racers have more than 1 between them. With 0 and 0
            // the distance test decides; with 300 and 0 the points do.
            if (byPoints && order[j]->mPointTotal + order[last]->mPointTotal > 1.0f)
                behind = order[j]->mPointTotal < order[last]->mPointTotal;
            else
                behind = order[j]->IsBehind(*order[last]);
            if (!elimJ && !behind) continue;
            GRacerInfo* swap = order[j];
            order[j] = order[last];
            order[last] = swap;
            // The slot now holds an eliminated racer. Going on would let a racer still in the race
            // be swapped back into it.
            if (elimJ) break;
        }
    }
    int humans = 0;
    for (int i = 0; i < mRacerCount; ++i) {
        order[i]->SetRanking(i + 1);
        if (order[i]->GetIsHuman()) {
            order[i]->mAiRanking = 0;
            ++humans;
        } else {
            // Leaves the humans ahead out of the count: for the order AI, human, AI the values are
            // 1, 0 and 2.
            order[i]->mAiRanking = i + 1 - humans;
        }
    }
}

// Reorders the caller's list in place and tells whether anything moved. A racer has to lead by
// more than the margin to move up, so two cars side by side don't trade places on every update.
bool GRaceStatus::UpdateLazyRankings(GRacerInfo** order, float margin)
{
    bool changed = false;
    for (int i = 0; i + 1 < mRacerCount; ++i) {
        // Percent complete is turned into distance, since the margin is a distance. With a margin
        // of 2, a car at 101.5 stays behind one at 100, while one at 102.5 goes ahead.
        const float d = order[i]->mPctRaceComplete * fRaceLength / 100.0f;
        for (int j = i + 1; j < mRacerCount; ++j) {
            if (order[j]->mPctRaceComplete * fRaceLength / 100.0f <= d + margin) continue;
            GRacerInfo* swap = order[i];
            order[i] = order[j];
            order[j] = swap;
            changed = true;
        }
    }
    return changed;
}

// Places count from 1. A racer missing from the list gives 0.
int GRaceStatus::GetLazyRacerRanking(GRacerInfo** order, const GRacerInfo* racer) const
{
    for (int i = 0; i < mRacerCount; ++i)
        if (order[i] == racer) return i + 1;
    bAssertMsg(false, "false");
    return 0;
}

void GRaceStatus::DetectPassing()
{
    if (fAveragePercentComplete < 0.01f) {
        // At the very start the order is brought up to date without messages, so cars sorting
        // themselves out on the grid aren't reported as passing.
        UpdateLazyRankings(mLazyRankingInfo, kLazyRankingMargin);
        return;
    }
    GRacerInfo* old[kMaxRacers];
    // The old order has to be saved before UpdateLazyRankings, which overwrites it.
    for (int i = 0; i < mRacerCount; ++i) old[i] = mLazyRankingInfo[i];
    if (!UpdateLazyRankings(mLazyRankingInfo, kLazyRankingMargin)) return;
    for (int b = 1; b < mRacerCount; ++b) {
        GRacerInfo* passer = old[b];
        for (int q = 0; q < b; ++q) {
            GRacerInfo* passed = old[q];
            // This sets a new place counted from 1 against an old index counted from 0, so it goes
            // on only if the racer once ahead has dropped to the other's old place or lower. When
            // A, B becomes B, A, A's place 2 is above B's old index 1.
            if (GetLazyRacerRanking(mLazyRankingInfo, passed) <= b) continue;
            IVehicleAI* a = UCOM::QueryInterface<IVehicleAI>(passer->mIsimable);
            IVehicleAI* c = UCOM::QueryInterface<IVehicleAI>(passed->mIsimable);
            const WRoad* roadA = a != nullptr ? a->GetCurrentRoad() : nullptr;
            const WRoad* roadC = c != nullptr ? c->GetCurrentRoad() : nullptr;
            // Both cars must be on the same known road; two unknown roads don't count as equal.
            if (roadA == nullptr || roadA != roadC) continue;
            MNotifyPassingMove(passer->mhSimable, passed->mhSimable).Enqueue(EventSys::Hash32("Gameplay"), 0);
        }
    }
}

// Picks the human with the lowest ranking, as last set by CalculateRankings, or -1 if no human
// races. Of two equal rankings the lower index is kept.
void GRaceStatus::CalculateCurrentBestHuman()
{
    int best = -1, bound = 1000;
    for (int i = 0; i < mRacerCount; ++i) {
        if (!mRacerInfo[i].GetIsHuman() || mRacerInfo[i].mRanking >= bound) continue;
        bound = mRacerInfo[i].mRanking;
        best = i;
    }
    mCurrentBestHuman = best;
}

// Grades the result from 0 for no win up to 3. Outside the career it is 3 or 0. In the career,
// point-to-point and circuit races look at the human's ranking, with 1 for a finished second
// place, and the other types ask GCareer and give 2 or 0.
int GRaceStatus::GetPlayerWon() const
{
    GRaceStatus* self = const_cast<GRaceStatus*>(this);
    if (mRaceContext != GRace::kRaceContext_Career) {
        const GRacerInfo* winner = self->GetWinningPlayerInfo();
        return winner != nullptr && winner->GetIsHuman() ? 3 : 0;
    }
    const GRaceType type = mRaceParms != nullptr ? mRaceParms->GetRaceType() : kRaceType_None;
    if (type == kRaceType_P2P || type == kRaceType_Circuit || type == kRaceType_TimedCircuit) {
        for (int i = 0; i < mRacerCount; ++i) {
            const GRacerInfo& r = mRacerInfo[i];
            if (!r.GetIsHuman()) continue;
            const bool done = r.IsFinishReason(kFinishReason_Completed);
            // A timed circuit counts for the leader without a completed finish.
            if (r.mRanking == 1 && (done || type == kRaceType_TimedCircuit)) {
                if (type == kRaceType_TimedCircuit) return static_cast<int>(r.GetLapDistDriven()) >= 0 ? 3 : 2;
                return r.mRaceTimer.GetTime() <= 0.0f ? 3 : 2;
            }
            if (r.mRanking == 2 && done) return 1;
        }
        return 0;
    }
    return GCareer::Get() != nullptr && GCareer::Get()->IsPlayerWinner() ? 2 : 0;
}

// Inserts the racers one by one into a list kept in falling order of points, then writes each
// place back as a ranking from 1. It covers all kMaxRacers slots, not just the racers in this
// race. Points of 10, 20 and 10 for the first three give them the order 1, 0, 2.
void GRaceStatus::ComputeGrandPrixRankings()
{
    struct gpScoresSortingNode {
        unsigned char racer;
        unsigned int points;
    };
    gpScoresSortingNode nodes[kMaxRacers];
    // Racer 255 marks an empty node, which lets a real racer with 0 points still go ahead of it.
    for (gpScoresSortingNode& n : nodes) n = {255, 0};
    for (int r = 0; r < kMaxRacers; ++r) {
        int value = 0;
        gTheDALManager.GetInt(kGrandPrixPoints, value, r);
        // Points must not be negative: the cast would turn such a value into a huge one and rank
        // it first.
        const unsigned int points = static_cast<unsigned int>(value);
        int place = kMaxRacers - 1;
        // Equal points keep the lower racer index ahead.
        while (place > 0 && (nodes[place - 1].points < points || (nodes[place - 1].points == points && nodes[place - 1].racer == 255))) {
            nodes[place] = nodes[place - 1];
            --place;
        }
        nodes[place] = {static_cast<unsigned char>(r), points};
    }
    for (int k = 0; k < kMaxRacers; ++k)
        if (nodes[k].racer != 255) mRacerInfo[nodes[k].racer].mGrandPrixRanking = k + 1;
}

// Zero stands for a time not yet recorded, which GetLapTime and GetLapPosition rely on, so stale
// times have to be wiped before a new race.
void GRaceStatus::ClearTimes()
{
    for (auto& lap : mLapTimes)
        for (float& t : lap) t = 0.0f;
    for (auto& lap : mCheckTimes)
        for (auto& check : lap)
            for (float& t : check) t = 0.0f;
    ResetMasterTimer();
    mBonusTime = 0.0f;
    mTaskTime = 0.0f;
    mTimeExpiredMsgSent = false;
    mSuddenDeathMode = false;
    mLastSecondTickSent = 0;
}

// The caller must keep lap and racer in range; GetLapTime, by contrast, answers 0 for indexes
// outside it.
void GRaceStatus::SetLapTime(int lap, int racer, float time)
{
    bAssertMsg(lap >= 0 && lap < kMaxLaps, "lapIndex < kMaxLaps");
    bAssertMsg(racer >= 0 && racer < kMaxRacers, "racerIndex < kMaxRacers");
    mLapTimes[lap][racer] = time;
}

void GRaceStatus::SetCheckpointTime(int lap, int checkpoint, int racer, float time)
{
    bAssertMsg(lap >= 0 && lap < kMaxLaps, "lapIndex < kMaxLaps");
    bAssertMsg(racer >= 0 && racer < kMaxRacers, "racerIndex < kMaxRacers");
    bAssertMsg(checkpoint >= 0 && checkpoint < kMaxCheckpoints, "checkIndex < kMaxCheckpoints");
    mCheckTimes[lap][checkpoint][racer] = time;
}

float GRaceStatus::GetLapTime(int lap, int racer, bool cumulative) const
{
    if (lap < 0 || lap >= kMaxLaps || racer < 0 || racer >= kMaxRacers) return 0.0f;
    if (!cumulative) return mLapTimes[lap][racer];
    float sum = 0.0f;
    for (int l = 0; l <= lap; ++l) {
        // One lap without a time makes the whole sum 0, so a partial total can't pass for a fast
        // one. Laps of 60, 0 and 58 give 60 up to the first lap and 0 up to the third.
        if (mLapTimes[l][racer] <= 0.0f) return 0.0f;
        sum += mLapTimes[l][racer];
    }
    return sum;
}

// Counts the racers with a shorter recorded time, so equal times share a place: 60, 62 and 60 give
// 1, 3 and 1. A racer without a time also gets 1.
int GRaceStatus::GetLapPosition(int lap, int racer, bool cumulative) const
{
    const float mine = GetLapTime(lap, racer, cumulative);
    int position = 1;
    for (int other = 0; other < mRacerCount; ++other) {
        const float t = other != racer ? GetLapTime(lap, other, cumulative) : 0.0f;
        if (t > 0.0f && t < mine) ++position;
    }
    return position;
}

float GRaceStatus::GetBestLapTime(int racer) const
{
    // The first lap is the value to beat, so the result is 0 until that lap has a time. Later laps
    // without one are passed over.
    float best = GetLapTime(0, racer, false);
    const int laps = mRaceParms != nullptr ? mRaceParms->GetNumLaps() : 0;
    for (int lap = 1; lap < laps && lap < kMaxLaps; ++lap) {
        const float t = GetLapTime(lap, racer, false);
        if (t > 0.0f && t < best) best = t;
    }
    return best;
}

// The fastest racer gets 0, the others how much longer their timer has run.
float GRaceStatus::GetFinishTimeBehind(int racer) const
{
    const float mine = mRacerInfo[racer].mRaceTimer.GetTime();
    float best = mine;
    for (int i = 0; i < mRacerCount; ++i) {
        const float t = mRacerInfo[i].mRaceTimer.GetTime();
        if (i != racer && t < best) best = t;
    }
    return mine - best;
}

float GRaceStatus::GetFinishDistanceBehind(int racer) const
{
    const float mine = mRacerInfo[racer].GetLapDistDriven();
    float most = mine;
    for (int i = 0; i < mRacerCount; ++i) {
        const float d = mRacerInfo[i].GetLapDistDriven();
        if (d > most) most = d;
    }
    int metric = 0;
    gTheDALManager.GetInt(DALManager::kMetricUnits, metric);
    // Distances are kept in metres. Unless the setting is 1, the gap is returned in feet: 100
    // becomes 328.08.
    return metric == 1 ? most - mine : (most - mine) * 3.2808f;
}

float GRaceStatus::GetBestSpeedTrapSpeed(int racer) const
{
    const GRacerInfo& r = mRacerInfo[racer];
    float best = r.mSpeedTrapSpeed[0];
    for (int trap = 1; trap < kMaxSpeedTraps; ++trap)
        if (r.mSpeedTrapSpeed[trap] > 0.0f && r.mSpeedTrapSpeed[trap] > best) best = r.mSpeedTrapSpeed[trap];
    return best;
}

int GRaceStatus::GetCheckpointCount() const
{
    return mRaceParms != nullptr ? mRaceParms->GetNumCheckpoints() : 0;
}

// Adds up the leg lengths from DetermineRaceLength as far as a checkpoint counted from 1.
// fromLastSegment is for a later lap of a looping race, which sets out from the finish line.
float GRaceStatus::DATAtCheckpoint(int checkpoint, bool fromLastSegment) const
{
    bAssertMsg(1 <= checkpoint && checkpoint <= GetCheckpointCount(), "1 <= check_number && check_number <= num_checkpoints");
    float sum = 0.0f;
    for (int i = 0; i < checkpoint && i < kMaxRaceSegments; ++i) {
        // The leg from the finish to the first checkpoint is stored last. With two checkpoints on
        // a loop there are four legs, and the distance to checkpoint 2 is leg 3 plus leg 1.
        const int segment = i == 0 && fromLastSegment && mNumRaceSegments > 0 ? mNumRaceSegments - 1 : i;
        sum += mSegmentLengths[segment];
    }
    return sum;
}

void GRaceStatus::FinalizeRaceStats()
{
    for (int i = 0; i < mRacerCount; ++i) mRacerInfo[i].FinalizeRaceStats();
}

void GRaceStatus::EndStopAll()
{
    for (int i = 0; i < mRacerCount; ++i) mRacerInfo[i].EndForceStop();
}

// Shakes a human player's camera when another car goes by close at hand. It compares the old and
// new lap distances of each pair, so both have to be updated before the call.
void GRaceStatus::DetectOvertake()
{
    const Attrib::Gen::camerashake shake(Attrib::StringHash32("overtake"), 0);
    const float closeEnough = shake.Distance();
    for (int i = 0; i < mRacerCount; ++i) {
        GRacerInfo& passed = mRacerInfo[i];
        IPlayer* player = passed.mIsimable != nullptr ? passed.mIsimable->GetPlayer() : nullptr;
        if (player == nullptr || !passed.GetIsHuman()) continue;
        for (int j = 0; j < mRacerCount; ++j) {
            const GRacerInfo& other = mRacerInfo[j];
            if (j == i || other.mIsimable == nullptr) continue;
            const float before = passed.mOldLapDistCompleted - other.mOldLapDistCompleted;
            const float now = passed.mNewLapDistCompleted - other.mNewLapDistCompleted;
            // The lead must turn from positive to negative, and the old lead must be under half a
            // lap. On a lap of 1000, cars at 990 and 5 that move to 2 and 8 also change sign, but
            // only because one crossed the line; the old lead of 985 rules them out.
            if (!(before > 0.0f && now < 0.0f && before < 0.5f * fSubsequentLapLength)) continue;
            const float d2 = VU0_v3distancesquare(passed.mIsimable->GetPosition(), other.mIsimable->GetPosition());
            // Lap distances alone don't show that the cars are near each other, so their positions
            // are compared too, as squares to spare a square root.
            if (d2 >= closeEnough * closeEnough) continue;
            bVector3 amplitude(shake.Shake().x, shake.Shake().y, shake.Shake().z);
            ForceCameraShake(player->GetSettingsIndex(), &amplitude, shake.Duration(), shake.Frequency(), 0.0f);
        }
    }
}
