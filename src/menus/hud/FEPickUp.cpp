// The pick-up icons.
#include "menus/hud/FEPickUp.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "events/messages/Messages.h"
#include "frontend/feng/FEImage.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudPickUpMessages.h"
#include "menus/hud/HudTypes.h"

namespace {
// Starts the script unless it is the object's current one.
void StartUnlessCurrent(FEObject* object, FEScript* script)
{
    // Update calls this every frame for the group, so without the comparison the script would be
    // set again each frame. Null objects and scripts are accepted, which lets callers pass lookup
    // results straight in.
    if (object != nullptr && script != nullptr && object->pCurrentScript != script) object->SetScript(script, true);
}

// A missing object gives a null script, which StartUnlessCurrent then ignores.
FEScript* ScriptOf(FEObject* object, const char* name)
{
    return object != nullptr ? object->FindScript(bStringHashUpper(name)) : nullptr;
}
}  // namespace

// Icons and scripts are looked up once here and kept, so the handlers and the frame update work on
// stored pointers.
FEPickUp::FEPickUp(const char* package, IPlayer* player) : HudElement(package, HUD_PICKUP), mPlayer(player)
{
    const auto find = [package](const char* name) { return FE::Object::FindObject(package, bStringHash(name)); };
    mNitroBottlePickUp = find("PICKUP_NITRO_BOTTLE");
    mNitroFillPickUp = find("PICKUP_NITRO_FILL");
    mOilPickUp = find("PICKUP_OIL");
    mTirePickUp = find("PICKUP_OFFROADTIRE");
    mRocketPickUp = find("PICKUP_ROCKET");
    mVirusPickUp = find("PICKUP_VIRUS");
    mEMPPickUp = find("PICKUP_EMP");
    mWarpSpeedPickUp = find("PICKUP_WARPSPEED");
    mSmokeVisionPickUp = find("PICKUP_SMOKEVISION");
    mLongRangeRocketPickUp = find("PICKUP_LONGRANGEROCKET");
    mRepairPickUp = find("PICKUP_REPAIR");
    mProtectiveShellPickUp = find("PICKUP_PROTECTIVESHELL");
    mHeatOpponentsPickUp = find("PICKUP_ADDHEAT");
    mLoseHeatPickUp = find("PICKUP_LOSEHEAT");
    mCameraJammerPickUp = find("PICKUP_LONGRANGEROCKET");
    mRandomPickUp = find("PICKUP_RANDOM");
    mZYLPickUpGroup = find("ZYL09_PICKUP_GROUP");
    // Registered so that the icons follow the feature toggle.
    RegisterGroup(bStringHash("ZYL09_PICKUP_GROUP"));
    // These lookups need the objects found above; done earlier, they would see null members and
    // yield null scripts.
    mNitroBottlePickUpOutroScript = ScriptOf(mNitroBottlePickUp, "OUTRO");
    mNitroFillPickUpOutroScript = ScriptOf(mNitroFillPickUp, "OUTRO");
    mZYLPickUpGroupFeShowScript = ScriptOf(mZYLPickUpGroup, "SHOW");
    // The same object is fetched a second time as a multi-image, the type the vertical slide in
    // Update works on.
    mNitroFillPickUpImg = HudUtil::FindMultiImage(package, bStringHash("PICKUP_NITRO_FILL"));
    // Listening starts last, so a message finds every icon pointer already filled in.
    HudUtil::ListenForPickUps(this, mPickedUpHandler, mUsePickUpHandler);
}

FEPickUp::~FEPickUp()
{
    // The handlers were registered with this object, so they are withdrawn before it goes away.
    HudUtil::StopListeningForPickUps(mPickedUpHandler, mUsePickUpHandler);
}

FEObject* FEPickUp::IconOf(ePickUpType type) const
{
    // Indexed by the enum's value, so the entries must stay in the enum's order. The nitrous fill
    // has no entry, being a second object beside the bottle.
    FEObject* const icons[ePickUpType_Total] = {
        mNitroBottlePickUp, mOilPickUp,           mTirePickUp,        mRocketPickUp,         mVirusPickUp,
        mEMPPickUp,         mWarpSpeedPickUp,     mSmokeVisionPickUp, mLongRangeRocketPickUp, mRepairPickUp,
        mProtectiveShellPickUp, mHeatOpponentsPickUp, mLoseHeatPickUp, mCameraJammerPickUp,  mRandomPickUp,
    };
    // ePickUpType_Total, which mCurrentPickUp holds when nothing is carried, gives null here
    // instead of reading past the table.
    return type >= 0 && type < ePickUpType_Total ? icons[type] : nullptr;
}

void FEPickUp::OnPickedUp(const MNotifyGotPickUp& message) const
{
    // Each player's HUD has its own listener, so pick-ups gathered by other cars are dropped here.
    if (!HudUtil::IsPlayersCar(mPlayer, message.fPlayer)) return;
    // The handler is const but has to change the held pick-up, hence Self(). The type is stored
    // first because ShowCurrentPickUp reads it from the member.
    Self()->mCurrentPickUp = message.fPickUpType;
    Self()->ShowCurrentPickUp();
}

void FEPickUp::OnUsePickUp(const MNotifyPickUpUsed& message) const
{
    if (!HudUtil::IsPlayersCar(mPlayer, message.fPlayer)) return;
    // The nitrous icon leaves by itself once its bottle has filled.
    if (message.fPickUpType >= ePickUpType_OilSlick && message.fPickUpType <= ePickUpType_Random)
        HudUtil::RunScript(IconOf(message.fPickUpType), "OUTRO", true);
}

void FEPickUp::ShowCurrentPickUp()
{
    // IconOf never returns the fill, so the loop below would leave it showing.
    HudUtil::RunScript(mNitroFillPickUp, "HIDE", true);
    for (int type = 0; type < ePickUpType_Total; ++type)
        HudUtil::RunScript(IconOf(static_cast<ePickUpType>(type)), "HIDE", true);
    // Hiding has to be finished by now: the jammer and the long-range rocket share one object, and
    // a later hide would undo the intro.
    switch (mCurrentPickUp) {
    case ePickUpType_Nitro:
        HudUtil::RunScript(mNitroBottlePickUp, "INTRO", true);
        HudUtil::RunScript(mNitroFillPickUp, "INTRO", true);
        mIsDisplayingNitroAnim = true;
        // The fill begins from empty again, even if a second nitrous pick-up arrives halfway
        // through.
        mNos = 0.0f;
        break;
    case ePickUpType_Random: HudUtil::RunScript(mRandomPickUp, "LOOP", true); break;
    case ePickUpType_Repair:
        HudUtil::RunScript(mRepairPickUp, "INTRO", true);
        HudUtil::PlaySound(Attrib::Hash::audio_pickup::key_repair_appear, mPlayer != nullptr ? mPlayer->GetSimable() : nullptr);
        break;
    case ePickUpType_OilSlick:
    case ePickUpType_OffRoadTire:
    case ePickUpType_Rocket:
    case ePickUpType_Virus:
    case ePickUpType_EMP:
    case ePickUpType_WarpSpeed:
    case ePickUpType_SmokeVision:
    case ePickUpType_LongRangeRocket:
    case ePickUpType_ProtectiveShell:
    case ePickUpType_HeatOpponents:
    case ePickUpType_LoseHeat:
    case ePickUpType_CameraJammer: HudUtil::RunScript(IconOf(mCurrentPickUp), "INTRO", true); break;
    default: bAssert(0);  // the messages carry only real pick-ups
    }
}

void FEPickUp::Update(IPlayer* player)
{
    // The group's show script is held back while the staging value is not 0.
    if (HudUtil::ReadInt(HudUtil::kIdStaging, 0, HudUtil::PlayerIndex(player, 0)) == 0)
        StartUnlessCurrent(mZYLPickUpGroup, mZYLPickUpGroupFeShowScript);
    if (!mIsDisplayingNitroAnim) return;
    // Per frame, as the game counts it: the fill takes 40 frames.
    mNos += kNitroFillPerFrame;
    // The slide runs against the fill: the first frame gives 1 - 0.025 = 0.975, and halfway, with
    // mNos near 0.5, it is about 0.5.
    FE::Object::SetMultiImageVerticalSlide(mNitroFillPickUpImg, 1.0f - mNos, 0);
    if (mNos < 1.0f) return;
    // Clearing the flag makes later updates return early, so the outros are started once per fill.
    // OnUsePickUp skips nitrous, which leaves this as the place where its icon goes.
    mIsDisplayingNitroAnim = false;
    mCurrentPickUp = ePickUpType_Total;
    StartUnlessCurrent(mNitroBottlePickUp, mNitroBottlePickUpOutroScript);
    StartUnlessCurrent(mNitroFillPickUp, mNitroFillPickUpOutroScript);
}
