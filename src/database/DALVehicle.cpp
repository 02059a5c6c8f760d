// The vehicle data interface.
#include "database/DALVehicle.h"

#include "camera/CameraMover.h"
#include "database/DALManager.h"
#include "database/PlayerSettings.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GVehicleDamage.h"
#include "render/View.h"
#include "sim/interfaces/IDragEngine.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IEngineDamage.h"
#include "sim/interfaces/IHud.h"
#include "sim/interfaces/IInductable.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRaceEngine.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

namespace {

// Vehicle speeds are multiplied by these two factors: a speed of 10 becomes 22.37 mph or 36 km/h.
constexpr float kVehicleMpsToMph = 2.23699f;
constexpr float kVehicleMpsToKph = 3.6f;
// How long a virus victim is slowed down, in seconds.
constexpr float kVirusSlowDownTime = 3.5f;
constexpr unsigned int kWheelShownAttribute = 0x2A899A9F;

// The interface T of the player's car (asked of its simable); null when any step is missing.
template <typename T>
T* CarInterface(int settingsIndex)
{
    // An unknown settings index gives a null player, so the simable is asked for only after this
    // test.
    IPlayer* player = DALVehicle::GetIPlayer(settingsIndex);
    return player != nullptr ? UCOM::QueryInterface<T>(player->GetSimable()) : nullptr;
}

// The perfect-launch window: its start engine speed, its width in `range`.
float LaunchWindow(IRaceEngine& engine, float& range)
{
    // Zeroed first so that the width is defined even if the engine writes nothing. Ids 2019 and
    // 2031 read a width of 0 as no window.
    range = 0.0f;
    return engine.GetPerfectLaunchRange(range);
}

// NOS counts as enabled unless a startup race exists and has it switched off; having no race
// database or no startup race also gives true.
bool IsNosEnabled()
{
    const GRaceCustom* startup = GRaceDatabase::Exists() ? GRaceDatabase::Get().GetStartupRace() : nullptr;
    return startup == nullptr || startup->mNosEnabled;
}

// The shift window ends at 0 in top gear and in reverse.
bool ShiftWindow(float& out, int p1, bool end)
{
    IVehicle* vehicle = CarInterface<IVehicle>(p1);
    IEngine* engine = CarInterface<IEngine>(p1);
    ITransmission* gearbox = CarInterface<ITransmission>(p1);
    // The vehicle's own values aren't read below, but a car lacking any of the three interfaces
    // has no shift window and the call fails with out untouched.
    if (vehicle == nullptr || engine == nullptr || gearbox == nullptr) return false;
    // Both ids served here, 2020 and 2021, answer 0 with success in these gears. False is kept for
    // a missing player or interface, so a caller can tell an empty window from an absent car.
    if (gearbox->GetGear() == gearbox->GetTopGear() || gearbox->IsReversing())
        out = 0.0f;
    else
        out = end ? engine->GetPerfectShiftEnd() : engine->GetPerfectShiftRange();
    return true;
}

// Goes from the player to its settings, then to the driving controller's key, then to that
// controller's attribute record. A break in the chain returns false and leaves out alone; once the
// record is valid the call succeeds with 1 or 0.
bool IsWheelVisible(int& out, int p1)
{
    IPlayer* player = DALVehicle::GetIPlayer(p1);
    const PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
    if (settings == nullptr) return false;
    const unsigned long key = settings->GetControllerAttribs(CA_DRIVING, false);
    // A key of 0 stands for no controller, so no attribute record is built for it.
    if (key == 0) return false;
    const Attrib::Gen::controller controller(static_cast<unsigned int>(key), 0);
    if (!controller.IsValid()) return false;
    // Starts at 0, so out becomes 1 only when the lookup delivers exactly 1.
    int shown = 0;
    Attrib::Gen::detail::Optional(controller, kWheelShownAttribute, 0, shown);
    out = shown == 1 ? 1 : 0;
    return true;
}

// Reaches the camera through the player's render port and its view. A missing player, view or
// mover returns false, while a mover of another type than CM_DRIVE_CUBIC is a valid answer of 0.
bool IsDrivingCamera(int& out, int p1)
{
    IPlayer* player = DALVehicle::GetIPlayer(p1);
    View* view = player != nullptr ? View::Get(player->GetRenderPort()) : nullptr;
    CameraMover* mover = view != nullptr ? view->GetGameCameraMover() : nullptr;
    if (mover == nullptr) return false;
    out = mover->GetType() == CM_DRIVE_CUBIC ? 1 : 0;
    return true;
}

}  // namespace

// Walks the list of local players in order. Null means that no player has this index, so callers
// test the result before using it.
IPlayer* DALVehicle::GetIPlayer(int settingsIndex)
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (player->GetSettingsIndex() == settingsIndex) return player;
    return nullptr;
}

// The id picks a case, which fetches just the interfaces it needs through CarInterface and returns
// false when one is missing. Out is then left as it was, except in case 2008, which can write 0
// and still return false. Only case 2009 uses p2.
bool DALVehicle::GetFloat(int valueType, float& out, int p1, int p2, int)
{
    // Only the id and the player index are checked here; p2 is withheld and gets its range test in
    // case 2009.
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    IVehicle* vehicle = nullptr;
    IEngine* engine = nullptr;
    IRaceEngine* race = nullptr;
    ISuspension* suspension = nullptr;
    IInductable* induction = nullptr;
    float range = 0.0f;
    switch (valueType) {
    case kSpeedLocalized: {
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        // Starting at 0 means mph is used if the manager writes nothing. A speed of 20 gives 44.74
        // with metric 0 and 72 with metric 1.
        int metric = 0;
        gTheDALManager.GetInt(DALManager::kMetricUnits, metric);
        out = vehicle->GetSpeed() * (metric == 1 ? kVehicleMpsToKph : kVehicleMpsToMph);
        return true;
    }
    case 2001:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        // The speed as the vehicle reports it, without the unit conversion of kSpeedLocalized.
        out = vehicle->GetSpeed();
        return true;
    case kRpm:
    case 2003:
    case 2004:
        if ((engine = CarInterface<IEngine>(p1)) == nullptr) return false;
        // One engine lookup serves three ids: current speed for kRpm, the redline for 2003 and the
        // maximum for 2004.
        out = valueType == kRpm ? engine->GetRPM() : (valueType == 2003 ? engine->GetRedline() : engine->GetMaxRPM());
        return true;
    case 2005:
    case 2006:
        // An induction type of 0 means the engine has no boost, so both ids fail instead of
        // answering a pressure of 0.
        if ((induction = CarInterface<IInductable>(p1)) == nullptr || induction->InductionType() == 0) return false;
        out = valueType == 2005 ? induction->GetInductionPSI() : induction->GetMaxInductionPSI();
        return true;
    case 2007: {
        vehicle = CarInterface<IVehicle>(p1);
        // This interface is asked of the vehicle, not of the simable as CarInterface does.
        IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(vehicle);
        if (perp == nullptr) return false;
        out = perp->GetHeat();
        return true;
    }
    case 2008: {
        // The race's NOS rule is tested first: when it forbids NOS, the engine isn't looked up and
        // out isn't written.
        if (!IsNosEnabled() || (engine = CarInterface<IEngine>(p1)) == nullptr) return false;
        // An engine without NOS sets out to 0 and also returns false, so a caller that ignores the
        // result still reads an empty amount.
        out = engine->HasNOS() ? engine->GetNOSCapacity() : 0.0f;
        return engine->HasNOS();
    }
    case 2009:
        if ((engine = CarInterface<IEngine>(p1)) == nullptr) return false;
        // Movie scripts name the bar: one the engine does not have is no value.
        if (p2 < 0 || static_cast<float>(p2) >= engine->GetMaxNOSBottle()) return false;
        out = engine->GetPowerslideNOSCapacity(p2);
        return true;
    case 2010:
        if ((engine = CarInterface<IEngine>(p1)) == nullptr) return false;
        // The overload without a bar number, so p2 plays no part here.
        out = engine->GetPowerslideNOSCapacity();
        return true;
    case 2011:
        if ((suspension = CarInterface<ISuspension>(p1)) == nullptr) return false;
        out = suspension->GetPowerslideDeccel();
        return true;
    case 2012: {
        // The charge belongs to the player, so this id needs no car interface.
        IPlayer* player = GetIPlayer(p1);
        if (player == nullptr) return false;
        out = player->GetChronovelCharge();
        return true;
    }
    case 2013: {
        IDragEngine* drag = CarInterface<IDragEngine>(p1);
        if (drag == nullptr) return false;
        out = drag->GetHeat();
        return true;
    }
    case 2014:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        out = vehicle->GetArcadeStatus().GetVehicleDamage()->GetHitpoints();
        return true;
    case 2015: {
        vehicle = CarInterface<IVehicle>(p1);
        IInput* input = UCOM::QueryInterface<IInput>(vehicle);
        // While the vehicle is being animated the steering is withheld: the call fails and out
        // keeps its value.
        if (input == nullptr || vehicle->IsAnimating()) return false;
        out = input->GetControlSteering();
        return true;
    }
    // A constant that looks up neither player nor car.
    case 2016: out = 100.0f; return true;
    case 2017: {
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        const float mph = vehicle->GetSpeed() * kVehicleMpsToMph;
        // The speed as a share of 100 mph, held at 1 above that: 50 mph gives 0.5 and 160 mph
        // gives 1. The metric setting doesn't change it.
        out = (mph < 100.0f ? mph : 100.0f) / 100.0f;
        return true;
    }
    case 2018: {
        // The race engine and engine found here are only required to exist; the values below come
        // from the engine asked of the vehicle's own simable.
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr || CarInterface<IRaceEngine>(p1) == nullptr ||
            CarInterface<IEngine>(p1) == nullptr)
            return false;
        IEngine* own = UCOM::QueryInterface<IEngine>(vehicle->GetSimable());
        if (own == nullptr) return false;
        // A car with no staging nitrous has no fill to show.
        const float max = own->GetStagingMaxNitro();
        // A capacity of 3 with a maximum of 4 gives 0.75. The test on max also keeps the division
        // from running with 0.
        out = max != 0.0f ? own->GetPowerslideNOSCapacity() / max : 0.0f;
        return true;
    }
    case 2019:
    case 2022:
    case 2023: {
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr || (race = CarInterface<IRaceEngine>(p1)) == nullptr)
            return false;
        // With a start of 4000 and a width of 1000, id 2022 answers 4000, 2023 answers the end at
        // 5000, and 2019 answers the width as a share of that end, 1000 / 5000 = 0.2. For 2019
        // both numbers must be above 0, which keeps the divisor positive; otherwise it answers 0.
        const float start = LaunchWindow(*race, range);
        if (valueType == 2022)
            out = start;
        else if (valueType == 2023)
            out = start + range;
        else
            out = range > 0.0f && start > 0.0f ? range / (start + range) : 0.0f;
        return true;
    }
    case 2020:
    // Id 2020 takes the engine's GetPerfectShiftEnd and 2021 its GetPerfectShiftRange.
    case 2021: return ShiftWindow(out, p1, valueType == 2020);
    case 2024:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        out = vehicle->GetArcadeStatus().VirusVictimTimer;
        return true;
    case 2025:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        // Turns the stored time into what is left of the slow-down: a stored 1.0 gives 2.5, and 0
        // gives the full 3.5.
        out = kVirusSlowDownTime - vehicle->GetArcadeStatus().mSlowDownTime;
        return true;
    default: return ReportInvalidValueType("DALVehicle", "GetFloat", valueType);
    }
}

// Works like GetFloat, one case for each id or group of ids, and a false result leaves out
// untouched. Yes-or-no values come back as 1 or 0, while enums and keys are cast to int. Only ids
// 2050 and 2053 use p2.
bool DALVehicle::GetInt(int valueType, int& out, int p1, int p2, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    IVehicle* vehicle = nullptr;
    IEngine* engine = nullptr;
    ISuspension* suspension = nullptr;
    ITransmission* gearbox = nullptr;
    switch (valueType) {
    case kGear:
    case 2029:
        if ((gearbox = CarInterface<ITransmission>(p1)) == nullptr) return false;
        // kGear passes on the gearbox's own gear numbering; 2029 is 1 while a gear change is under
        // way.
        out = valueType == kGear ? static_cast<int>(gearbox->GetGear()) : (gearbox->IsGearChanging() ? 1 : 0);
        return true;
    case 2027:
    case 2028:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr || (gearbox = CarInterface<ITransmission>(p1)) == nullptr)
            return false;
        // While the car is staging, both shift values are held at 0 whatever the gearbox reports.
        if (vehicle->IsStaging() != 0)
            out = 0;
        else
            out = valueType == 2027 ? static_cast<int>(gearbox->GetShiftPotential())
                                    : static_cast<int>(gearbox->GetShiftStatus());
        return true;
    case kStaging:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        // The staging state is passed on as a number, not cut down to a flag; case 2031 tests it
        // for the value 2.
        out = vehicle->IsStaging();
        return true;
    case 2031: {
        IRaceEngine* race = CarInterface<IRaceEngine>(p1);
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr || race == nullptr) return false;
        float range = 0.0f;
        const float start = LaunchWindow(*race, range);
        float rpm = 0.0f;
        // Answers 1 only in staging state 2, with a real window and the engine speed inside it,
        // both ends included. For a start of 4000 and a width of 1000, speeds from 4000 to 5000
        // give 1 and 5001 gives 0. GetFloat must stand before the comparisons because it fills
        // rpm; if it fails, the answer is 0.
        out = vehicle->IsStaging() == 2 && range > 0.0f && start > 0.0f && GetFloat(kRpm, rpm, p1) &&
                      start <= rpm && rpm <= start + range
                  ? 1
                  : 0;
        return true;
    }
    case 2032:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        out = vehicle->GetPerfectLaunched() ? 1 : 0;
        return true;
    case 2033:
        if ((suspension = CarInterface<ISuspension>(p1)) == nullptr) return false;
        // Inverted, and asked of the suspension where 2032 asks the vehicle: a perfect launch
        // gives 0, otherwise 1.
        out = 1 - (suspension->GetPerfectLaunched() ? 1 : 0);
        return true;
    case 2034:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        out = vehicle->GetIsTargeted() ? 1 : 0;
        return true;
    case 2035: {
        // The flag comes from the car's AI interface, so a car without one fails instead of
        // answering 0.
        IVehicleAI* ai = CarInterface<IVehicleAI>(p1);
        if (ai == nullptr) return false;
        out = ai->IsFacingWrongWay() ? 1 : 0;
        return true;
    }
    case kIsPlayerControlling: {
        IInputPlayer* input = CarInterface<IInputPlayer>(p1);
        if (input == nullptr || (vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        const char stop = vehicle->GetForceStop();
        // Blocked input or a force-stop value of 1, 2 or 16 takes control away. The values are
        // compared whole, not as bits, so 3 still counts as the player controlling.
        out = input->IsBlocked() || stop == 1 || stop == 2 || stop == 16 ? 0 : 1;
        return true;
    }
    case 2037: return IsDrivingCamera(out, p1);
    case 2038: {
        IPlayer* player = GetIPlayer(p1);
        IHud* hud = player != nullptr ? player->GetHud() : nullptr;
        // A missing player or HUD is no failure for this id: it answers 0 and returns true.
        out = hud != nullptr && hud->IsHudVisible() ? 1 : 0;
        return true;
    }
    case 2039:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        out = vehicle->GetArcadeStatus().IsBusted() ? 1 : 0;
        return true;
    case 2040: {
        IEngineDamage* damage = CarInterface<IEngineDamage>(p1);
        if (damage == nullptr) return false;
        out = damage->IsBlown() ? 1 : 0;
        return true;
    }
    case 2041:
    case 2042:
    case 2043:
    case 2057:
    case 2058:
        if ((vehicle = CarInterface<IVehicle>(p1)) == nullptr) return false;
        // The outer labels admit five ids only, so the default here stands for 2058. A new id
        // added to the outer group needs its own case, or it would get the damage class.
        switch (valueType) {
        case 2041: out = vehicle->IsDestroyed() ? 1 : 0; break;
        case 2042: out = static_cast<int>(vehicle->GetVehicleKey()); break;
        case 2043: out = static_cast<int>(vehicle->GetStockVehicleKey()); break;
        // Inverted: 1 means the vehicle is off the ground.
        case 2057: out = vehicle->IsVehicleOnGround() ? 0 : 1; break;
        default: out = vehicle->GetArcadeStatus().GetVehicleDamage()->GetDamageClass(); break;
        }
        return true;
    case 2044: {
        IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(CarInterface<IVehicle>(p1));
        if (perp == nullptr) return false;
        out = perp->GetThreatLevel();
        return true;
    }
    // Depends on the startup race alone, so it answers even when the player has no car.
    case kIsNosEnabled: out = IsNosEnabled() ? 1 : 0; return true;
    case 2046:
    // Both ids answer a fixed 1 without looking up a player.
    case 2048: out = 1; return true;
    case 2047: return IsWheelVisible(out, p1);
    case 2049:
    case 2050:
    case 2051:
    case 2052:
    case 2053:
    case 2056:
        if ((engine = CarInterface<IEngine>(p1)) == nullptr) return false;
        // The default stands for 2056, the last id of the outer group. Ids 2050 and 2053 ask about
        // the single bar p2, while 2049 and 2051 ask about the engine as a whole.
        switch (valueType) {
        case 2049: out = engine->IsPowerslideNOSEngaged() ? 1 : 0; break;
        case 2050: out = engine->IsPowerslideNOSEngaged(p2) ? 1 : 0; break;
        case 2051: out = engine->GetNbBoostBarAvailable(); break;
        case 2052: out = engine->IsPowerslideNOSLocked() ? 1 : 0; break;
        case 2053: out = engine->IsBoostBarAvailable(p2) ? 1 : 0; break;
        default: out = engine->IsDrafting() ? 1 : 0; break;
        }
        return true;
    case kIsPowersliding:
    case 2055:
        if ((suspension = CarInterface<ISuspension>(p1)) == nullptr) return false;
        // The first id is a flag; 2055 passes on the number that the suspension reports.
        out = valueType == kIsPowersliding ? (suspension->IsPowersliding() ? 1 : 0)
                                           : suspension->PowerslideChainingTimes();
        return true;
    default: return ReportInvalidValueType("DALVehicle", "GetInt", valueType);
    }
}
