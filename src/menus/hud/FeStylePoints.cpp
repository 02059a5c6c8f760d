// The style points, their pop-ups, the drift targets and the star gauge.
#include "menus/hud/FeStylePoints.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"

// The pop-up's event takes 36 bytes of the event queue.
static_assert(sizeof(EFlasherGeneric) == 36);

namespace {
// This is the same value as the label in the drift row below, so the panel's heading in a drift
// challenge and the name in a drift pop-up match. Change both together.
constexpr unsigned int kDriftChallengeLabel = 0xF982357Bu;
constexpr unsigned int kStyleLabel = 0xB7F5BF91u;
constexpr unsigned int kPointsUnit = 0x81D35275u;
constexpr int kPopUpTextSize = 64;
constexpr int kStarSteps = 5;

// The announced styles: name label, pop-up colour script and the level
// sounds (levels 0, 1, 2 and higher).
struct AnnouncedStyle {
    RUrTheZone::Style style;
    unsigned int label;
    unsigned int colour;
    unsigned long sounds[4];
};
// Rows are found by their style, so their order is free. Each style that IsAnnounced can accept
// needs a row here, or its pop-up gets 0 for both label and colour.
const AnnouncedStyle kAnnouncedStyles[] = {
    {RUrTheZone::kStyleDrift, 0xF982357Bu, 0x87AC789Bu, {0xCE6BF46Cu, 0x9972BBCDu, 0x8D6A501Fu, 0x91983D8Bu}},
    {RUrTheZone::kStyleDraft, 0xF9821373u, bStringHash("RED"), {0x9F369141u, 0xF4BD0E4Au, 0x83AB244Eu, 0x9E523574u}},
    {RUrTheZone::kStyleAir, 0x5916A1FEu, bStringHash("BLUE"), {0x3CCB2491u, 0x67BAE842u, 0x8B1ECFB8u, 0xCBD1F2C0u}},
    {RUrTheZone::kStyleBoost, 0xFA326B6Eu, bStringHash("GREEN"), {0x17B96B40u, 0x5DFDB278u, 0x5BD7DBFCu, 0x616F8F75u}},
};

// The result points into the static table, so it stays valid and nobody frees it. A style without
// a row gives null, which each caller tests.
const AnnouncedStyle* FindAnnounced(RUrTheZone::Style style)
{
    for (const AnnouncedStyle& s : kAnnouncedStyles)
        if (s.style == style) return &s;
    return nullptr;
}

// Null means that there is no race status or that it holds no race parameters.
const GRaceParameters* RunningRace() { return GRaceStatus::Exists() ? GRaceStatus::Get().mRaceParms : nullptr; }
}  // namespace

FeStylePoints::FeStylePoints(const char* package, int playerNumber)
    : HudElement(package, HUD_STYLE_POINTS), mPlayerNumber(playerNumber)
{
    mStyleGroup = RegisterGroup(bStringHashUpper("STYLE_POINT_GROUP"));
    mStyleText = HudUtil::FindTextAsSet(package, bStringHashUpper("STYLE_TXT"));
    mStylePoints = HudUtil::FindTextAsSet(package, bStringHashUpper("STYLE_VALUE"));
    mStylePointsShadow = HudUtil::FindTextAsSet(package, bStringHashUpper("STYLE_VALUE_SHADOW"));
    mDriftGroup = RegisterGroup(bStringHashUpper("STYLE_TARGET_GROUP"));
    mDriftPointTarget = HudUtil::FindTextAsSet(package, bStringHashUpper("STYLE_TARGET_VALUE"));
    mDriftPointTargetShadow = HudUtil::FindTextAsSet(package, bStringHashUpper("STYLE_TARGET_VALUE_SHADOW"));
    mStyleStarGroup = FE::Object::FindGroup(package, bStringHashUpper("STYLE_STAR_GROUP"));
    mStyleStarImage = FE::Image::FindImage(package, static_cast<int>(bStringHashUpper("STYLE_STAR_IMAGE")));
    HudUtil::PrintNumber(mStylePoints, mStylePointsShadow, 0);
}

// Announce asks only for styles that IsAnnounced has accepted, and all four of those have a row,
// so the assert is for other callers.
unsigned int FeStylePoints::GetStyleColourHash(RUrTheZone::Style style)
{
    if (const AnnouncedStyle* s = FindAnnounced(style)) return s->colour;
    bAssertFailPrint("Tried to grab color hash for invalid style type!", "FeStylePoints", __LINE__);
    return 0;
}

unsigned int FeStylePoints::GetStyleLocalizationHash(RUrTheZone::Style style)
{
    if (const AnnouncedStyle* s = FindAnnounced(style)) return s->label;
    bAssertFailPrint("Tried to grab localization hash for invalid style type!", "FeStylePoints", __LINE__);
    return 0;
}

// Only the total that the star gauge last handled is cleared, so the next total above 0 counts as
// a gain from no stars.
void FeStylePoints::StartNewMode(IPlayer*, int) { mCurrentStylePoints = 0; }

void FeStylePoints::TriggerRaceMessageSound(RUrTheZone::Style style, int level, ISimable* vehicle)
{
    // Split screen and elimination races keep the level sounds quiet.
    const GRaceParameters* race = RunningRace();
    if (race != nullptr && race->GetRaceType() == GRace::kRaceType_EliminationRace) return;
    if (HudUtil::ReadInt(DALManager::kNumLocalRacers, 1) > 1) return;
    const AnnouncedStyle* s = FindAnnounced(style);
    // A negative level would index before the start of the sound list.
    if (s == nullptr || level < 0) return;
    // The fourth sound serves level 3 and up: level 5 plays sounds[3].
    HudUtil::PlaySound(s->sounds[level < 3 ? level : 3], vehicle);
}

// The next medal still to reach; each target passed sounds once, even when
// one frame passes two of them.
int FeStylePoints::UpdateDriftTargets(RUrTheZone& zone, ISimable* car)
{
    // The race is used without a null test, so this may only run after Update has looked it up.
    const GRaceParameters& race = *RunningRace();
    const int points = zone.GetDriftPoints();
    const int gold = static_cast<int>(race.GetTargetGold());
    const int silver = static_cast<int>(race.GetTargetSilver());
    const int bronze = static_cast<int>(race.GetTargetBronze());
    const unsigned long changed = Attrib::Hash::audio_pickup::key_drift_targetpoints_changed;
    // A target counts as passed only in the frame that crosses it. With bronze at 1000, going from
    // 900 to 1100 plays the sound; going on from 1100 to 1150 does not, because the old value is
    // no longer below 1000.
    const auto passed = [this, points](int target) {
        return points >= target && mOldStylePoints < static_cast<float>(target);
    };
    // Gold is tested apart because the chain below has no branch of its own for it: from silver
    // upwards the shown target is gold, and it stays gold once that is reached.
    if (passed(gold)) HudUtil::PlaySound(changed, car);
    int target = bronze;
    if (points >= silver) {
        target = gold;
        if (passed(silver)) HudUtil::PlaySound(changed, car);
    } else if (points >= bronze) {
        target = silver;
        if (passed(bronze)) HudUtil::PlaySound(changed, car);
    }
    // This has to follow the tests above, which compare against the points of the previous call.
    mOldStylePoints = static_cast<float>(points);
    HudUtil::PrintNumber(mDriftPointTarget, mDriftPointTargetShadow, target);
    return points;
}

// Decides by style and by the state of the race. Drift needs a racer who has not completed the
// race, draft and air are accepted at once, and boost depends on how the nitro ended. In a drift
// challenge only drift can be announced.
bool FeStylePoints::IsAnnounced(RUrTheZone::Style style, IPlayer* player, bool driftChallenge) const
{
    const GRacerInfo* racer = HudUtil::RacerOf(player);
    const bool racing = racer != nullptr && !racer->IsFinishReason(kFinishReason_Completed);
    if (driftChallenge) return style == RUrTheZone::kStyleDrift && racing;
    switch (style) {
    case RUrTheZone::kStyleDrift: return racing;
    case RUrTheZone::kStyleDraft:
    case RUrTheZone::kStyleAir: return true;
    case RUrTheZone::kStyleBoost: {
        // A boost the game cut short is no stunt.
        const ISuspension* suspension =
            player != nullptr ? UCOM::QueryInterface<ISuspension>(player->GetSimable()) : nullptr;
        // Without a suspension interface the exit reason can't be read, so the boost is not
        // announced.
        return suspension != nullptr && suspension->GetNitroExitReason() != kNitroExitReason_Forced;
    }
    default: return false;
    }
}

// Update calls this only when no pop-up is running and the level is not -1. It clears the primary
// placement, posts the new message as an event and starts the timer that holds back the next
// pop-up.
void FeStylePoints::Announce(IPlayer* player, RUrTheZone::Style style, int points, int level, int total)
{
    ISimable* car = player != nullptr ? player->GetSimable() : nullptr;
    HudUtil::PlaySound(Attrib::Hash::audio_pickup::key_popup_appear, car);
    // The flush comes before the post, so that an older primary message does not keep the new one
    // waiting.
    if (IGenericMessage* messages = RaceFlow::HudOf<IGenericMessage>(player))
        messages->FlushGenericMessages(MESSAGE_PLACEMENT_PRIMARY);
    // The title key has a prefix of 21 characters, so ten digits and the terminator just fill its
    // 32 bytes. The newline in the text is where GetSeparateHeaderBodyStrings splits it: the level
    // title becomes the header, and the name with its points the body.
    char title[32], icon[32], text[kPopUpTextSize];
    // The level is part of both keys: level 2 gives HUD_FEEDBACK_MSG_LVL_2 and MSG_ICON_LVL_2.
    FE::String::SNPrintf(title, sizeof(title), "HUD_FEEDBACK_MSG_LVL_%d", level);
    FE::String::SNPrintf(icon, sizeof(icon), "MSG_ICON_LVL_%d", level);
    // Language texts go in as arguments, never as the format.
    bSNPrintf(text, sizeof(text), "%s\n%s %d %s", GetLocalizedString(bStringHashUpper(title)),
              GetLocalizedString(GetStyleLocalizationHash(style)), points, GetLocalizedString(kPointsUnit));
    RaceFlow::Post<EFlasherGeneric>(HudUtil::PlayerIndex(player, mPlayerNumber), static_cast<const char*>(text),
                                    static_cast<int>(bStringHashUpper(icon)), static_cast<int>(GetStyleColourHash(style)),
                                    static_cast<int>(MESSAGE_MODE_ONE_OFF), static_cast<int>(MESSAGE_PLACEMENT_PRIMARY),
                                    static_cast<int>(MESSAGE_PRIORITY_ONE));
    mStyleMessageTimer = mStyleMessageDisplayTime;
    // The total changes on screen together with the pop-up. While a stunt waits in the queue, the
    // old number stays.
    HudUtil::PrintNumber(mStylePoints, mStylePointsShadow, total);
}

// Compares the new total with the one handled last and shows the difference as stars, a script and
// perhaps a sound. It does nothing outside career circuit and elimination races, in a grand prix,
// or when the star group was not found.
void FeStylePoints::UpdateStarGauge(int total, ISimable* car)
{
    const GRaceParameters* race = RunningRace();
    const int type = race != nullptr ? race->GetRaceType() : -1;
    const bool career = HudUtil::ReadInt(DALManager::kIsCareerEvent, 0) != 0;
    if (!career || race == nullptr || race->GetGrandPrix() || mStyleStarGroup == nullptr) return;
    if (type != GRace::kRaceType_Circuit && type != GRace::kRaceType_EliminationRace) return;
    if (HudUtil::ScriptIs(mStyleStarGroup, "HIDE")) HudUtil::RunScript(mStyleStarGroup, "SHOW", false);
    if (total == mCurrentStylePoints) return;
    // Past the target the gauge stays full; without a target it stays as it is.
    if (mStylePointQuintile != 0 && total > 0) {
        // A target of 10000 gives a step of 2000, so a total of 5000 is 2 stars and 10000 is 5. A
        // total of 12000 gives 6, which is past the last step and leaves the picture alone.
        const int stars = total / mStylePointQuintile;
        if (stars <= kStarSteps) {
            FE::Image::SetTextureHash(mStyleStarImage, FE::String::HashString("HUD_STAR_%d", stars));
            // The gain and lose scripts and the sounds start only from SHOW; in any other script
            // just the picture changes.
            if (HudUtil::ScriptIs(mStyleStarGroup, "SHOW")) {
                // This needs the previous total, so mCurrentStylePoints may only be overwritten at
                // the end.
                const int before = mCurrentStylePoints / mStylePointQuintile;
                if (total > mCurrentStylePoints) {
                    HudUtil::RunScript(mStyleStarGroup, "GAIN", false);
                    // With a step of 2000, going from 9000 to 10000 plays the full sound and from
                    // 3900 to 4100 the one-star sound. From 4100 to 4500 the gain script runs
                    // without a sound.
                    if (stars == kStarSteps && before != kStarSteps)
                        HudUtil::PlaySound(Attrib::Hash::audio_pickup::key_full_points, car);
                    else if (stars > 0 && stars != before)
                        HudUtil::PlaySound(Attrib::Hash::audio_pickup::key_1_star_up, car);
                } else {
                    HudUtil::RunScript(mStyleStarGroup, "LOSE", false);
                }
            }
        }
    }
    mCurrentStylePoints = total;
}

// Each frame shows the panel if needed, runs the pop-up timer, takes the total from the player's
// zone and handles at most one queued style. That style is either dropped with the total printed,
// announced, or left in the queue until the running pop-up has ended.
void FeStylePoints::Update(IPlayer* player, float dt)
{
    const int index = HudUtil::PlayerIndex(player, mPlayerNumber);
    ISimable* car = player != nullptr ? player->GetSimable() : nullptr;
    const bool driftChallenge = HudUtil::ReadInt(DALManager::kEventInterface, -1) == GRace::kRaceType_DriftChallenge;
    if (HudUtil::ReadInt(HudUtil::kIdStaging, 0, index) == 0 && HudUtil::ScriptIs(mStyleGroup, "HIDE")) {
        HudUtil::RunScript(mStyleGroup, "SHOW", false);
        if (driftChallenge) HudUtil::RunScript(mDriftGroup, "SHOW", false);
    }
    if (mInitStylePoints) {
        HudUtil::PrintLabel(mStyleText, driftChallenge ? kDriftChallengeLabel : kStyleLabel);
        mInitStylePoints = false;
    }
    const GRaceParameters* raceParms = RunningRace();
    bAssert(raceParms);
    // The division drops the remainder, and a target below 5 gives 0, which the star gauge treats
    // as no target. Once it is above 0 the step is kept.
    if (mStylePointQuintile == 0) mStylePointQuintile = raceParms->GetTargetStylePoints() / kStarSteps;
    // The outer test fails once the timer has run out, so the disappear sound plays once for each
    // pop-up.
    if (mStyleMessageTimer > 0.0f) {
        mStyleMessageTimer -= dt;
        if (mStyleMessageTimer <= 0.0f) HudUtil::PlaySound(Attrib::Hash::audio_pickup::key_popup_disappear, car);
    }
    RUrTheZone* zone = RUrTheZone::Get(index);
    if (zone == nullptr) return;
    // In a drift challenge this also refreshes the medal target, so it runs before the early
    // return for an empty queue.
    const int total = driftChallenge ? UpdateDriftTargets(*zone, car) : zone->GetStylePoints();
    if (!zone->HasStyleBeenPerformed()) {
        if (zone->HasStylePenaltyHappened()) HudUtil::PrintNumber(mStylePoints, mStylePointsShadow, total);
        return;
    }
    // The style is only looked at here, because it must stay queued while another pop-up runs. It
    // is held as a copy and can still be used after PopStyleInfo.
    const RUrTheZone::StyleInfo next = zone->PeekNextStylePerformed();
    const int points = static_cast<int>(next.points);
    // A level of -1 covers both a style that is not announced and one that the zone gives no
    // feedback level.
    const int level = IsAnnounced(next.type, player, driftChallenge) ? zone->GetFeedbackForAction(next.type, points) : -1;
    if (level == -1) {
        HudUtil::PrintNumber(mStylePoints, mStylePointsShadow, total);
        zone->PopStyleInfo();
    } else if (!(mStyleMessageTimer > 0.0f)) {
        // One pop-up at a time: a stunt behind a running one waits in the queue.
        Announce(player, next.type, points, level, total);
        zone->PopStyleInfo();
        TriggerRaceMessageSound(next.type, level, car);
    }
    UpdateStarGauge(total, car);
}
