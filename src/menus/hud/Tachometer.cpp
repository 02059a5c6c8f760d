// The speedometer and its launch and drag rev counters.
#include "menus/hud/Tachometer.h"

#include <cmath>

#include "core/hash/bStringHash.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"
#include "vehicle/GearboxTypes.h"

namespace {
constexpr unsigned int kKilometresLabel = 0xBC911361u;
constexpr unsigned int kMilesLabel = 0xBC911BE3u;
constexpr unsigned int kReverseLabel = 0xDACAA42Bu;
constexpr unsigned int kNeutralLabel = 0xA6D7D00Au;

unsigned int Hash(const char* name) { return bStringHashUpper(name); }

// Goes through the type check of FEObjectAs, because the same name could belong to an object of
// another kind in the package.
FEMultiImage* FindTachoMultiImage(const char* package, const char* name)
{
    return FEObjectAs<FEMultiImage>(FE::Object::FindObject(package, Hash(name)), FE_MultiImage);
}

// Images of either kind: a needle may be drawn as a plain or a layered image.
FEImage* FindTachoImage(const char* package, const char* name)
{
    FEObject* object = FE::Object::FindObject(package, Hash(name));
    if (object == nullptr || (object->Type != FE_Image && object->Type != FE_MultiImage)) return nullptr;
    return static_cast<FEImage*>(object);
}

// The flag is set here once, so the later prints need not care about it. A missing string is
// returned as null.
FEString* FindTachoString(const char* package, const char* name)
{
    FEString* string = FE::String::FindString(package, Hash(name));
    if (string != nullptr) string->Flags |= HudUtil::kTextAsSet;
    return string;
}

void ShowTexture(FEImage* image, const char* texture) { FE::Image::SetTextureHash(image, Hash(texture)); }
}  // namespace

// There are two needles: mNeedle belongs to the launch tachometer and mRpmNeedle to the drag rev
// counter. Elements are looked up by name once and kept for the life of the HUD.
Tachometer::Tachometer(const char* package, int playerNumber)
    : HudElement(package, HUD_TACHOMETER), package_name(package), mPlayerNumber(playerNumber)
{
    mSpeedoGroup = RegisterGroup(Hash("ZYL09_SPEEDO_GROUP"));
    mSpeedUnitsFEString = FindTachoString(package, "ZYL09_KMH");
    mSpeedFEString = FindTachoString(package, "ZYL09_SPEED");
    mSpeedFEStringShadow = FindTachoString(package, "ZYL09_SPEED_SHADOW");
    mSpeedFlasher = FE::Object::FindGroup(package, Hash("ZYL09_SPEED_FLASHER"));
    mSpeedGroup = RegisterGroup(Hash("ZYL09_SPEED_GROUP"));
    mRpmSweetspot = FindTachoMultiImage(package, "RPM_SWEETSPOT");
    mNeedle = FindTachoImage(package, "ZYL09_RPM_NEEDLE");
    mRpmGroup = RegisterGroup(Hash("RPM_GROUP"));
    mRpmNeedle = FindTachoImage(package, "RPM_NEEDLE");
    mRpmShiftIndicator = FindTachoMultiImage(package, "RPM_SHIFT_INDICATOR");
    mRpmEngineHeat = FindTachoMultiImage(package, "RPM_ENGINE_HEAT_INDICATOR");
    mGearFEString = FindTachoString(package, "RPM_GEAR_NUMBER");
}

// Relies on G_FIRST to G_EIGHTH being consecutive: G_FIRST gives index 0 and "1", G_EIGHTH index 7
// and "8". Any value outside these and reverse reads as neutral.
const char* Tachometer::GetLetterForGear(int gear)
{
    static const char* const kGears[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    if (gear == G_REVERSE) return GetLocalizedString(kReverseLabel);
    if (gear >= G_FIRST && gear <= G_EIGHTH) return kGears[gear - G_FIRST];
    return GetLocalizedString(kNeutralLabel);
}

// Two linear ramps that meet at 0.33. Rate 0 gives green and blue 255; up to 0.33 only blue falls,
// to 100; from there to 1 green falls to about 50 and blue with it. Halfway up the first ramp, at
// 0.165, blue is 177. The rate is not clamped, so it must lie between 0 and 1.
unsigned int Tachometer::PowerslideColour(float rate)
{
    long green = 255, blue;
    if (rate < 0.33f) {
        const float t = rate / 0.33f;
        blue = static_cast<long>(255.0f - 155.0f * t);
    } else {
        const float t = (rate - 0.33f) / 0.67f;
        green = static_cast<long>(255.0f - 205.0f * t);
        blue = static_cast<long>(100.0f - 50.0f * t);
    }
    return static_cast<unsigned int>(static_cast<unsigned long>(FEColor(255, green, blue, 255)));
}

// Runs on the first Update instead of in the constructor. The value is the full scale of both rev
// counters and the divisor for their windows, and it is not read again afterwards.
void Tachometer::InitializeRpms()
{
    mMaxRpmVisible = HudUtil::ReadFloat(HudUtil::kIdMaxRpm, 0.0f, mPlayerNumber);
    mInitialized = true;
}

// mSpeedUnits starts at 0, which matches neither 1 (kilometres) nor 2 (miles), so the first
// successful read writes the label. After that it is written only on a change. The speed itself is
// not converted here.
void Tachometer::UpdateUnits()
{
    int option = 0;
    if (!gTheDALManager.GetInt(DALManager::kMetricUnits, option)) return;
    const int wanted = option == 1 ? 1 : 2;
    if (wanted == mSpeedUnits) return;
    FE::String::Printf(mSpeedUnitsFEString, "%s", GetLocalizedString(option == 1 ? kKilometresLabel : kMilesLabel));
    mSpeedUnits = wanted;
}

// The fraction is cut off, not rounded: -12.7 shows as 12.
void Tachometer::UpdateSpeed()
{
    if (mSpeedFEString == nullptr) return;
    // Reversing shows the speed too, without a sign.
    const int speed = static_cast<int>(std::fabs(HudUtil::ReadFloat(HudUtil::kIdSpeed, 0.0f, mPlayerNumber)));
    FE::String::Printf(mSpeedFEString, "%d", speed);
    FE::String::Printf(mSpeedFEStringShadow, "%d", speed);
}

// Places the sweet spot for the current warm-up window and lights it with the needle while the
// revs are inside. It needs mMaxRpmVisible, so InitializeRpms must have run.
void Tachometer::UpdateLaunch(float rpm)
{
    const float warmMin = HudUtil::ReadFloat(HudUtil::kIdWarmUpMinRpm, 0.0f, mPlayerNumber);
    const float warmMax = HudUtil::ReadFloat(HudUtil::kIdWarmUpMaxRpm, 0.0f, mPlayerNumber);
    HudUtil::RunScript(mRpmSweetspot, "SHOW", true);
    // The window is placed from the top of the scale. With a scale of 8000 and a window of 4000 to
    // 5000, the value passed is 3000, and the width below is 1000 / 8000 = 0.125 of the scale.
    FE::Object::SetRotationZ(mRpmSweetspot, mMaxRpmVisible - warmMax, 0.0f, mMaxRpmVisible, 0.0f, -180.0f);
    FE::Object::SetMultiImageRot(mRpmSweetspot, (warmMax - warmMin) / mMaxRpmVisible, 0.0f, 1.0f, 180.0f, 0.0f);
    // Tells Update that the launch display has to be played out once staging ends.
    mWasStaging = true;
    HudUtil::RunScript(mSpeedGroup, "SHOW", true);
    // At either end of the window the launch is outside it.
    const bool inWindow = warmMin < rpm && rpm < warmMax;
    ShowTexture(mRpmSweetspot, inWindow ? "SWEETSPOT_ON" : "SWEETSPOT");
    ShowTexture(mNeedle, inWindow ? "TACHOMETER_NEEDLE_ON" : "TACHOMETER_NEEDLE");
    FE::Object::SetRotationZ(mNeedle, rpm, 0.0f, mMaxRpmVisible, -90.0f, 90.0f);
}

// Placed like the launch window, but with the shift range as its width. Needle and indicator light
// up from the shift potential, not from a comparison of the revs.
void Tachometer::UpdateDragHUD(IPlayer*, float rpm)
{
    const int gear = HudUtil::ReadInt(HudUtil::kIdGear, G_NEUTRAL, mPlayerNumber);
    HudUtil::RunScript(mRpmGroup, "SHOW", false);
    FE::String::Printf(mGearFEString, "%s", GetLetterForGear(gear));
    const float shiftMax = HudUtil::ReadFloat(HudUtil::kIdShiftMaxRpm, 0.0f, mPlayerNumber);
    const float shiftRange = HudUtil::ReadFloat(HudUtil::kIdShiftRpmRange, 0.0f, mPlayerNumber);
    FE::Object::SetRotationZ(mRpmShiftIndicator, mMaxRpmVisible - shiftMax, 0.0f, mMaxRpmVisible, 0.0f, 120.0f);
    FE::Object::SetMultiImageRot(mRpmShiftIndicator, shiftRange / mMaxRpmVisible, 0.0f, 1.0f, 180.0f, 60.0f);
    // Only the perfect rating counts; every other potential leaves both textures plain.
    const bool perfect = HudUtil::ReadInt(HudUtil::kIdShiftPotential, SHIFT_POTENTIAL_NONE, mPlayerNumber) == SHIFT_POTENTIAL_PERFECT;
    ShowTexture(mRpmNeedle, perfect ? "TACHOMETER_NEEDLE_ON" : "TACHOMETER_NEEDLE");
    ShowTexture(mRpmShiftIndicator, perfect ? "SWEETSPOT2_ON" : "SWEETSPOT2");
    // Past the top of the scale the needle rests at its end.
    FE::Object::SetRotationZ(mRpmNeedle, std::fmin(rpm, mMaxRpmVisible), 0.0f, mMaxRpmVisible, 30.0f, -90.0f);
    // The heat indicator may be absent from the package. The temperature is read as a fraction
    // from 0 to 1.
    if (mRpmEngineHeat != nullptr)
        FE::Object::SetMultiImageRot(mRpmEngineHeat, HudUtil::ReadFloat(HudUtil::kIdEngineTemperature, 0.0f, mPlayerNumber), 0.0f, 1.0f,
                                     -180.0f, -122.0f);
}

// Units, digits, tint and drafting are updated in each state. After them at most one display
// follows: the launch tachometer, its outro, or the drag rev counter.
void Tachometer::Update(IPlayer* player)
{
    const float rpm = HudUtil::ReadFloat(HudUtil::kIdRpm, 0.0f, mPlayerNumber);
    HudUtil::ReadInt(HudUtil::kIdPerfectLaunchRange, 0, mPlayerNumber);  // read, not shown
    const bool staging = HudUtil::ReadInt(HudUtil::kIdStaging, 0, mPlayerNumber) != 0;
    // Must come before UpdateLaunch and UpdateDragHUD, which both divide by the scale.
    if (!mInitialized) InitializeRpms();
    UpdateUnits();
    UpdateSpeed();

    if (HudUtil::ReadInt(HudUtil::kIdPowersliding, 0, mPlayerNumber) != 0) {
        FE::Object::SetColor(mSpeedFEString, PowerslideColour(HudUtil::ReadFloat(HudUtil::kIdPowerslideRate, 0.0f, mPlayerNumber)));
        mWasDrifting = true;
    } else if (mWasDrifting) {
        FE::Object::SetColor(mSpeedFEString, 0xFFFFFFFFu);
        mWasDrifting = false;
    }
    // Run once per change, so that the flash is not restarted on every frame of drafting.
    HudUtil::RunScriptOnce(mSpeedFlasher, HudUtil::ReadInt(HudUtil::kIdDrafting, 0, mPlayerNumber) != 0 ? "FLASH" : "SHOW", false);

    if (staging) {
        UpdateLaunch(rpm);
        return;
    }
    // The first frame after staging only plays the outro; in a drag race the rev counter follows
    // on the next frame.
    if (mWasStaging) {
        HudUtil::RunScript(mSpeedGroup, "SHOW", true);
        HudUtil::RunScript(mSpeedoGroup, "OUTRO", true);
        mWasStaging = false;
        return;
    }
    const GRaceParameters* race = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    // The rev counter needs both a drag race and a package that contains its group.
    if (race != nullptr && race->GetRaceType() == GRace::kRaceType_Drag && mRpmGroup != nullptr) UpdateDragHUD(player, rpm);
}
