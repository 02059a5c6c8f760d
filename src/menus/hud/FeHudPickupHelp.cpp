// The repair reminder.
#include "menus/hud/FeHudPickupHelp.h"

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "events/messages/Messages.h"
#include "frontend/FEManager.h"
#include "frontend/feng/FEImage.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudPickUpMessages.h"
#include "menus/hud/HudTypes.h"
#include "sim/interfaces/IPlayer.h"

namespace {
// The button that uses a pick-up on a controller type; null keeps the picture.
const char* UseButtonPicture(int controller)
{
    // A controller type without a case yields null, which ShowButton takes as leaving the texture
    // alone.
    switch (controller) {
    case eFE_CC_RIZORIRERA_WIIMOTE: return "DPAD_DOWN";
    case eFE_CC_RIZORIRERA_WIIMOTE_WHEEL: return "DPAD_UP";
    case eFE_CC_RIZORIRERA_NUNCHUCK: return "R1";
    case eFE_CC_RIZORIRERA_CLASSIC: return "CLASSIC_A";
    case eFE_CC_GAMECUBE: return "GC_A";
    default: return nullptr;  // a wheel keeps the picture it had
    }
}
}  // namespace

// The player is kept so that pick-up messages can be matched to this HUD's car. The two handlers
// passed here are handed back in the destructor.
FeHudPickupHelp::FeHudPickupHelp(const char* package, IPlayer* player) : HudElement(package, HUD_PICKUP_HELP), mPlayer(player)
{
    mPickupHelpIcon = RegisterGroup(bStringHashUpper("INFO_PICKUP"));
    HudUtil::ListenForPickUps(this, mPickedUpHandler, mUsePickUpHandler);
}

FeHudPickupHelp::~FeHudPickupHelp()
{
    // The listeners were set up with a pointer to this object, so they have to end with it.
    HudUtil::StopListeningForPickUps(mPickedUpHandler, mUsePickUpHandler);
}

// Messages about other players' cars are ignored. A new pick-up simply replaces the remembered
// one. The method is const, which is why mCurrentPickUp is mutable.
void FeHudPickupHelp::OnPickedUp(const MNotifyGotPickUp& message) const
{
    if (HudUtil::IsPlayersCar(mPlayer, message.fPlayer)) mCurrentPickUp = message.fPickUpType;
}

void FeHudPickupHelp::OnUsePickUp(const MNotifyPickUpUsed& message) const
{
    // ePickUpType_Total stands for holding nothing, the value the member also starts with.
    if (HudUtil::IsPlayersCar(mPlayer, message.fPlayer)) mCurrentPickUp = ePickUpType_Total;
}

void FeHudPickupHelp::ShowButton(int controller)
{
    // Both sides start at -1, so a controller reading that falls back to -1 changes nothing at
    // first.
    if (controller == mCurrentController) return;
    if (const char* picture = UseButtonPicture(controller))
        FE::Image::SetTextureHash(pPackageName, bStringHash("ARROW_THICK_PICKUP"), bStringHash(picture));
    // Stored even when there was no picture, so the lookup runs once per change of controller and
    // not on each frame.
    mCurrentController = controller;
}

void FeHudPickupHelp::Update(IPlayer* player)
{
    const int index = HudUtil::PlayerIndex(player, 0);
    const int bars = HudUtil::ReadInt(HudUtil::kIdNosBarsAvailable, 0, index);
    const bool finished = HudUtil::ReadInt(HudUtil::kIdFinished, 0, index) != 0;
    // All three conditions must hold on the same frame. With a repair pick-up held, bars going 0,
    // 1, 0 give INTRO, OUTRO and INTRO again, with the sound each time it comes in.
    if (mCurrentPickUp == ePickUpType_Repair && bars == 0 && !finished) {
        // Done before the visibility test, so that changing controllers while the reminder is up
        // still swaps the button.
        ShowButton(HudUtil::ReadInt(HudUtil::kIdControllerType, -1, index));
        if (!mIsVisible) {
            HudUtil::RunScript(mPickupHelpIcon, "INTRO", true);
            HudUtil::PlaySound(Attrib::Hash::audio_pickup::key_repair_reminder, player != nullptr ? player->GetSimable() : nullptr);
            mIsVisible = true;
        }
    } else if (mIsVisible) {
        // Clearing the flag makes OUTRO run once, and lets the next INTRO start.
        mIsVisible = false;
        HudUtil::RunScript(mPickupHelpIcon, "OUTRO", true);
    }
}
