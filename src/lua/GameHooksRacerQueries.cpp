// The racer progress and query hooks (see GameHooksRacerQueries.h).
#include "lua/GameHooksRacerQueries.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GTrigger.h"
#include "lua/GameHooksRacers.h"
#include "lua/LuaBinding.h"
#include "sim/Sim.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

namespace GameHooksRacerQueries {

using namespace GameHooksRacers;

namespace {

// Matches either of two classes, so one helper serves pairs such as cop and roadblock cop as well
// as a single class passed twice, as Game_RacerIsHuman does. A car without an IVehicle belongs to
// no class.
bool DriverClassIs(ISimable* car, DriverClass a, DriverClass b)
{
    const IVehicle* vehicle = Query<IVehicle>(car);
    if (vehicle == nullptr) return false;
    const DriverClass driver = vehicle->GetDriverClass();
    return driver == a || driver == b;
}

// Remote drivers count as human here, while Game_RacerIsHuman accepts DRIVER_HUMAN alone. A remote
// racer is therefore part of Game_HumanPlayersLeft although Game_RacerIsHuman answers false for
// it.
bool IsHumanRacer(const GRacerInfo& racer) { return DriverClassIs(racer.mIsimable, DRIVER_HUMAN, DRIVER_REMOTE); }

// Only this finish reason counts as done: RacersLeft and Game_AllRacersDone treat a racer without
// it as still driving, whatever else ended its race.
bool IsCompleted(const GRacerInfo& racer) { return racer.IsFinishReason(kFinishReason_Completed); }

// Racers still driving among the humans or among the others.
int RacersLeft(bool humans)
{
    // With two humans, one of them completed, and three others still out, this gives 1 for humans
    // and 3 for the rest. A record whose car has no IVehicle falls among the others.
    int left = 0;
    for (int i = 0; i < RacerCount(); ++i) {
        const GRacerInfo& racer = *RacerAt(i);
        if (IsHumanRacer(racer) == humans && !IsCompleted(racer)) ++left;
    }
    return left;
}

void EnableCheckpoint(GRuntimeInstance* instance, bool on)
{
    GTrigger* trigger = AsTrigger(instance);
    bAssertMsg(trigger != nullptr, "trigger");
    // The test repeats the assert's condition so that a null or non-trigger object is not
    // dereferenced where execution goes on after the report.
    if (trigger != nullptr) trigger->Enable(on);
}

// The developer link's record of a racer finishing a lap.
void SendLapTelemetry(const GRacerInfo& racer, ISimable* car)
{
    using Mosk::MoskInterface;
    // The plugin is asked for only while the link is connected, so one null test covers both no
    // link and no plugin. The car itself must not be null; Game_NotifyLapFinished checks that
    // before calling.
    Mosk::TelemetryPlugin* plugin = MoskInterface::IsConnected() ? MoskInterface::GetTelemetryPlugin() : nullptr;
    if (plugin == nullptr) return;
    Mosk::ZYLWiiTelemetry::SetState_Car(Mosk::ZYLExtension::GetPlayerCar(car));
    const GRaceParameters* parms = GRaceStatus::Get().GetRaceParameters();
    // Sixteen characters hold the longest text exactly: "Lap_", a sign, ten digits and the
    // terminator. The count is read after StartLap has run in the caller.
    char lap[16];
    std::snprintf(lap, sizeof(lap), "Lap_%d", racer.mLapsCompleted);
    const Mosk::Coordinate3d position = Mosk::ZYLExtension::GetPlayerPosition(car);
    const char* eventId = parms != nullptr ? parms->GetEventID() : "";
    plugin->LogEvent("Race", "EventRankings", racer.mRaceTimer.GetTime(), racer.mRanking, 0.0f, eventId,
                     car->IsPlayer() ? "Human" : "AI", lap, nullptr, position, position);
}

}  // namespace

void Game_NotifyCheckpointReached(ISimable* car, int checkpoint)
{
    const int index = RacerIndexOf(car);
    // An index of 0 or more also proves that a race exists, because RacerCount is 0 without one.
    // The unguarded RacerAt and GRaceStatus::Get calls below rely on this.
    if (index < 0) return;
    GRacerInfo& racer = *RacerAt(index);
    // The split is filed under the laps completed so far, and the timer is read before
    // StartCheckpoint opens the next split.
    GRaceStatus::Get().SetCheckpointTime(racer.mLapsCompleted, checkpoint, index, racer.mCheckTimer.GetTime());
    racer.StartCheckpoint(checkpoint);
}

void Game_NotifyLapFinished(ISimable* car, int lap)
{
    // Queued before the racer lookup, so the message also goes out for a car that no racer drives;
    // a null car is sent as a null handle.
    MNotifyLapFinished(car != nullptr ? car->GetInstanceHandle() : nullptr, lap)
        .Enqueue(EventSys::Hash32("Gameplay"), 0);
    const int index = RacerIndexOf(car);
    if (index < 0) return;
    GRacerInfo& racer = *RacerAt(index);
    racer.mJustMadeALap = true;
    // This must come before StartLap: both the lap slot and the timer still belong to the lap just
    // driven. For lap 1 the time is stored first, then StartLap(2) begins the next.
    GRaceStatus::Get().SetLapTime(racer.mLapsCompleted, index, racer.mLapTimer.GetTime());
    racer.StartLap(lap + 1);
    // Ranking comes after the lap change and before the telemetry, which logs the racer's
    // mRanking.
    GRaceStatus::Get().CalculateRankings();
    // The car can still be null here, since RacerIndexOf matches a null car to a racer without
    // one, and the telemetry dereferences it.
    if (car != nullptr) SendLapTelemetry(racer, car);
}

void Game_SetRacerLapsLeft(int racer, int lapsLeft)
{
    const GRacerInfo* info = CheckedRacer(racer);
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRaceParameters() : nullptr;
    if (info == nullptr || parms == nullptr) return;
    // In a three-lap race a racer with 1 lap completed agrees with lapsLeft 2, while lapsLeft 1 is
    // reported. Nothing is stored either way.
    bAssertMsg(info->mLapsCompleted + lapsLeft == parms->GetNumLaps(),
               "(racerInfo.GetLapsCompleted() + lapsLeft == GRaceStatus::Get().GetRaceParameters()->GetNumLaps())");
}

GTrigger* Game_GetNextCheckpoint()
{
    return GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetNextCheckpoint() : nullptr;
}

void Game_ActivateCheckpoint(GRuntimeInstance* trigger) { EnableCheckpoint(trigger, true); }
void Game_DeactivateCheckpoint(GRuntimeInstance* trigger) { EnableCheckpoint(trigger, false); }

int Game_GetRacerIndex(ISimable* car)
{
    const int index = RacerIndexOf(car);
    // The failure value is passed on separately; adding 1 to it would give 0, which is no racer
    // number either but not the -1 scripts are told to expect.
    return index >= 0 ? index + 1 : -1;
}

ISimable* Game_GetRacerElement(int racer)
{
    // CheckedRacer is bounded by kMaxRacers and not by the racers in use, so a number past the
    // last racer can still reach a record.
    const GRacerInfo* info = CheckedRacer(racer);
    return info != nullptr ? info->mIsimable : nullptr;
}

GRuntimeInstance* Game_GetRacerCharacter(int racer)
{
    const GRacerInfo* info = CheckedRacer(racer);
    return info != nullptr ? info->mGameCharacter : nullptr;
}

bool Game_RacerIsHuman(int racer) { return DriverClassIs(Game_GetRacerElement(racer), DRIVER_HUMAN, DRIVER_HUMAN); }

bool Game_PlayerIsLocal(ISimable* car)
{
    // The comparison is by pointer over every local player, so in split screen each player's car
    // qualifies.
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (player->GetSimable() == car) return true;
    return false;
}

bool Game_IsACop(ISimable* car) { return DriverClassIs(car, DRIVER_COP, DRIVER_ROADBLOCKCOP); }
// The first script argument is ignored, but its place keeps the car second in the call. Human
// drivers count as racers here; remote ones do not.
bool Game_IsARacer(GRuntimeInstance*, ISimable* car) { return DriverClassIs(car, DRIVER_RACER, DRIVER_HUMAN); }

float Game_GetSimableSpeedKmh(ISimable* car)
{
    const IRigidBody* body = car != nullptr ? car->GetRigidBody() : nullptr;
    // Turns metres per second into kilometres per hour: 10 becomes 36. No car or no rigid body
    // reads as standing still.
    return body != nullptr ? body->GetSpeed() * 3600.0f * 0.001f : 0.0f;
}

bool Game_AllRacersDone()
{
    // With no race or no racers the loop does not run and the answer is true, so true alone does
    // not prove that anybody finished.
    for (int i = 0; i < RacerCount(); ++i)
        if (!IsCompleted(*RacerAt(i))) return false;
    return true;
}

bool Game_AllHumanPlayersDone() { return RacersLeft(true) == 0; }
int Game_HumanPlayersLeft() { return RacersLeft(true); }
int Game_AIPlayersLeft() { return RacersLeft(false); }

bool Game_AllTargetsDestroyed()
{
    for (int i = 0; i < RacerCount(); ++i) {
        const GRacerInfo& racer = *RacerAt(i);
        // Humans are skipped by the record's own flag, not by driver class. With no other racers
        // in the race the result is true.
        if (!racer.GetIsHuman() && !racer.IsFinishReason(kFinishReason_Totaled)) return false;
    }
    return true;
}

int Game_GetRanking(int racerIndex)
{
    // The index is already 0-based, so it goes straight to RacerAt without CheckedRacer's shift
    // and report. 0 stands for no such record.
    const GRacerInfo* racer = RacerAt(racerIndex);
    return racer != nullptr ? racer->mRanking : 0;
}

int Game_CalculateRanking(ISimable* car, int fallback)
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN || race == nullptr) return fallback;
    bAssertMsg(car != nullptr, "racer != NULL");
    const GRaceParameters* parms = race->GetRaceParameters();
    if (car == nullptr || !car->IsPlayer() || parms == nullptr || parms->GetRaceType() != kRaceType_SpeedTrap)
        return fallback;
    // The stats are finalized before ranking so that the order is worked out from them, and
    // mRanking is read last. This query therefore changes the race's state.
    race->FinalizeRaceStats();
    race->CalculateRankings();
    const GRacerInfo* racer = race->GetRacerInfo(car);
    return racer != nullptr ? racer->mRanking : fallback;
}

bool Game_DistanceDifference(int distance, int racerIndex, bool byRaceDistance)
{
    const GRacerInfo* first = RacerAt(0);
    const GRacerInfo* other = RacerAt(racerIndex);
    // RacerAt(0) is null without a race, so this test also guards the GRaceStatus::Get call below.
    if (first == nullptr || other == nullptr) return false;
    // Wide arithmetic: the distances are script numbers.
    const long long d = distance;
    if (byRaceDistance) {
        int firstValue = 0, otherValue = 0;
        gTheDALManager.GetInt(DALManager::kRacerRaceDistance, firstValue, 0);
        gTheDALManager.GetInt(DALManager::kRacerRaceDistance, otherValue, racerIndex);
        long long d0 = firstValue, dj = otherValue;
        const GRaceStatus& race = GRaceStatus::Get();
        auto lapLength = [&race](const GRacerInfo& racer) {
            return static_cast<long long>(racer.mLapsCompleted == 0 ? race.fFirstLapLength : race.fSubsequentLapLength);
        };
        // A lead of more than twice the distance is taken as a lap ahead, and one lap is removed,
        // measured by the trailing racer's current lap. With distance 100, a 3000 lap, d0 500 and
        // dj 3400, the limit is 700, dj becomes 400 and the gap is 100, which is not more than
        // 100.
        if (dj > d0 + 2 * d)
            dj -= lapLength(*first);
        else if (d0 > dj + 2 * d)
            d0 -= lapLength(*other);
        return std::llabs(d0 - dj) > d;
    }
    UMath::Vector3 a, b;
    first->GetPosition(a);
    other->GetPosition(b);
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Squares are compared, which needs no root. Truncation drops the fraction first: at distance
    // 100 a squared gap of 10000.9 becomes 10000 and does not count as more.
    return std::trunc(static_cast<double>(dx * dx + dy * dy + dz * dz)) > static_cast<double>(d * d);
}

float Game_TimePlayerFacingWrongWay(ISimable* car)
{
    // A null car is kept from RacerIndexOf, which would match it to a racer without a car.
    const int index = car != nullptr ? RacerIndexOf(car) : -1;
    const float t = index >= 0 ? RacerAt(index)->mTimeFacingWrongWay : 0.0f;
    const ITransmission* transmission = Query<ITransmission>(car);
    // In reverse the car moves opposite to the way it faces, so the answer is turned round: facing
    // the right way gives 100, and facing the wrong way gives 0.
    if (transmission != nullptr && transmission->GetGear() == G_REVERSE) return t == 0.0f ? 100.0f : 0.0f;
    return t;
}

void Game_RacerSetProximity(int racer, float distance)
{
    // The value is kept squared, 50 as 2500, so whatever reads mProximity must compare it with a
    // squared distance. A number without a record is ignored silently.
    if (GRacerInfo* info = RacerAt(racer - 1)) info->mProximity = distance * distance;
}

bool Game_PlayerHudExist()
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (player->GetHud() == nullptr) return false;
    return true;
}

// Does nothing but stays bound, so scripts that call it still find a function.
void Game_ClearRacerHitPoints() {}

void Bind(lua_State* state)
{
    BindVoidFunction(state, "NotifyCheckpointReached", &Game_NotifyCheckpointReached, "Game");
    BindVoidFunction(state, "NotifyLapFinished", &Game_NotifyLapFinished, "Game");
    BindVoidFunction(state, "SetRacerLapsLeft", &Game_SetRacerLapsLeft, "Game");
    BindFunction(state, "GetNextCheckpoint", &Game_GetNextCheckpoint, "Game");
    BindVoidFunction(state, "ActivateCheckpoint", &Game_ActivateCheckpoint, "Game");
    BindVoidFunction(state, "DeactivateCheckpoint", &Game_DeactivateCheckpoint, "Game");
    BindFunction(state, "GetRacerIndex", &Game_GetRacerIndex, "Game");
    BindFunction(state, "GetRacerElement", &Game_GetRacerElement, "Game");
    BindFunction(state, "GetRacerCharacter", &Game_GetRacerCharacter, "Game");
    BindFunction(state, "RacerIsHuman", &Game_RacerIsHuman, "Game");
    BindFunction(state, "PlayerIsLocal", &Game_PlayerIsLocal, "Game");
    BindFunction(state, "IsACop", &Game_IsACop, "Game");
    BindFunction(state, "IsARacer", &Game_IsARacer, "Game");
    BindFunction(state, "GetSimableSpeedKmh", &Game_GetSimableSpeedKmh, "Game");
    BindFunction(state, "AllRacersDone", &Game_AllRacersDone, "Game");
    BindFunction(state, "AllHumanPlayersDone", &Game_AllHumanPlayersDone, "Game");
    BindFunction(state, "HumanPlayersLeft", &Game_HumanPlayersLeft, "Game");
    BindFunction(state, "AIPlayersLeft", &Game_AIPlayersLeft, "Game");
    BindFunction(state, "AllTargetsDestroyed", &Game_AllTargetsDestroyed, "Game");
    BindFunction(state, "GetRanking", &Game_GetRanking, "Game");
    BindFunction(state, "CalculateRanking", &Game_CalculateRanking, "Game");
    BindFunction(state, "DistanceDifference", &Game_DistanceDifference, "Game");
    BindFunction(state, "TimePlayerFacingWrongWay", &Game_TimePlayerFacingWrongWay, "Game");
    BindVoidFunction(state, "RacerSetProximity", &Game_RacerSetProximity, "Game");
    BindFunction(state, "PlayerHudExist", &Game_PlayerHudExist, "Game");
    BindVoidFunction(state, "ClearRacerHitPoints", &Game_ClearRacerHitPoints, "Game");
    // Bound straight from GRaceStatus, without a wrapper here.
    BindFunction(state, "IsDragRace", &GRaceStatus::IsDragRace, "Game");
}

}  // namespace GameHooksRacerQueries
