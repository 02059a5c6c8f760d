// What the player's HUD shows after a frame of the demo race run in this
// process: its feature mask, the countdown's step and pictures, the speed
// digits, the message board's texts and how many of its objects are drawn.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "menus/hud/Countdown.h"
#include "menus/hud/FEPickUp.h"
#include "menus/hud/FEngHud.h"
#include "menus/hud/GenericMessage.h"
#include "menus/ingame/FePostRaceResults.h"
#include "sim/interfaces/IPlayer.h"

namespace demo_race_hud {

// The HUD's feature masks of the demo sprint from GO to the player's finish
// (without the minimap while its texture is not loaded), and after it.
constexpr unsigned long long kRacingMask = 0x13AFE;
constexpr unsigned long long kRacingMaskNoMinimap = 0x13ABE;
constexpr unsigned long long kFinishedMask = 0x84;
constexpr unsigned long long kMinimapBit = 0x40;
constexpr unsigned long long kRaceInformationBit = 0x100;

struct HudLook {
    bool present = false;  // the player has a HUD
    unsigned long long mask = 0;
    int countdown = -1;  // the countdown's step: -1 idle, 0 GO, else the number
    std::string countdownText;     // "321_GO"
    unsigned int countdownIcon = 0;  // the texture shown by "COUNTDOWN_ICON"
    std::string speed, units;      // the speed digits and their label
    std::string header, body;      // the primary message's two lines
    bool messageShown = false;     // the primary message's group draws
    int shownObjects = 0;          // the package's objects drawn (no group above them hidden)
    bool raceInformationShown = false;  // any object of the race block ("RACE_INFO_GROUP", the position) drawn
};

// The printed race result in `out`: the lines from "race: " through the digest.
inline std::string RaceResultLines(const std::string& out)
{
    const size_t from = out.find("race: ");
    if (from == std::string::npos) return "";
    const size_t digest = out.find("digest ", from);
    const size_t end = digest == std::string::npos ? std::string::npos : out.find('\n', digest);
    return end == std::string::npos ? out.substr(from) : out.substr(from, end + 1 - from);
}

// The local player's racer in the race status, or null.
inline const GRacerInfo* PlayerRacerInfo()
{
    const IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    const GRaceStatus* race = GRaceStatus::fObj;
    if (player == nullptr || race == nullptr) return nullptr;
    for (int i = 0; i < race->GetNumRacers(); ++i)
        if (race->mRacerInfo[i].GetSimable() == player->GetSimable()) return &race->mRacerInfo[i];
    return nullptr;
}

inline FEngHud* PlayerHud()
{
    const IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    return player != nullptr ? dynamic_cast<FEngHud*>(player->GetHud()) : nullptr;
}

// The player's held pick-up on the HUD.
inline FEPickUp* HudPickUp()
{
    FEngHud* hud = PlayerHud();
    return hud != nullptr ? hud->pPickUp : nullptr;
}

// The pick-up kind whose icon the player's HUD draws (its group shown and
// the icon not clear), -2 for none.
inline int ShownPickUpIcon()
{
    const FEPickUp* hud = HudPickUp();
    if (hud == nullptr || hud->mZYLPickUpGroup == nullptr) return -2;
    const auto drawn = [](const FEObject* o) {
        return o != nullptr && !(o->Flags & FF_Hidden) && o->GetObjData() != nullptr && o->GetObjData()->Col.a > 0;
    };
    if (!drawn(hud->mZYLPickUpGroup)) return -2;
    for (int type = 0; type < ePickUpType_Total; ++type)
        if (drawn(hud->IconOf(static_cast<ePickUpType>(type)))) return type;
    return -2;
}

inline std::string TextOfString(const FEObject* object)
{
    std::string out;
    const FEString* text = dynamic_cast<const FEString*>(object);
    if (text == nullptr) return out;
    for (const short* c = text->string.GetString(); c != nullptr && *c != 0; ++c) out += static_cast<char>(*c);
    return out;
}

// The objects drawn from `first` on: those neither hidden nor wholly
// transparent, themselves or through a group above them (a group's alpha
// scales its children's), and no empty text; with a group's name hash, only
// those below that group.
inline int ShownFrom(const FEObject* first, unsigned long within = 0, bool inside = true, long alpha = 255)
{
    int shown = 0;
    for (const FEObject* o = first; o != nullptr; o = o->GetNextObject()) {
        if (o->Flags & FF_Hidden) continue;
        const FEObjData* data = o->GetObjData();
        const long a = data != nullptr ? alpha * data->Col.a / 255 : alpha;
        if (a <= 0) continue;
        if (o->Type == FE_Group) {
            shown += ShownFrom(static_cast<const FEGroup*>(o)->GetFirstChild(), within, inside || o->NameHash == within, a);
        } else if (inside && (o->Type != FE_String || !TextOfString(o).empty())) {
            ++shown;
        }
    }
    return shown;
}

// The drawn objects of the loaded package, or of its named group.
inline int ShownHudObjects(const char* package, const char* group = nullptr)
{
    if (cFEng::mInstance == nullptr || !cFEng::mInstance->IsPackagePushed(package)) return 0;
    const FEPackage* p = cFEng::mInstance->FindPackage(package);
    if (p == nullptr) return 0;
    const FEObject* first = static_cast<const FEObject*>(p->Objects.GetHead());
    return group == nullptr ? ShownFrom(first) : ShownFrom(first, FEHashUpper(group), false);
}

// The whole seconds a HUD's primary message board shows, or -1 while it
// shows no number (a timed circuit's clock is a number there).
inline int BoardSeconds(const FEngHud* hud)
{
    if (hud == nullptr || hud->pGenericMessage == nullptr) return -1;
    const std::string header = TextOfString(hud->pGenericMessage->mHeaderPrimaryOne);
    if (header.empty() || header.size() > 3 || header.find_first_not_of("0123456789") != std::string::npos) return -1;
    if (ShownHudObjects(hud->pPackageName, "GENERICMESSAGEPRIMARY1") == 0) return -1;
    return std::stoi(header);
}

// A racer's row of the results table as shown, beside the racer the race
// status holds at that index.
struct ResultsRowSeen {
    std::string name, value;  // the row's name and value texts
    std::string racerName;    // the race's name for the racer
    float raceTime = 0.0f;    // the racer's race timer, seconds
    int place = 0;
    bool local = false;  // a local player's row
};

// The results table's rows, one a racer; empty while the results are not up.
inline std::vector<ResultsRowSeen> LookAtResultsRows()
{
    std::vector<ResultsRowSeen> rows;
    const GRaceStatus* race = GRaceStatus::fObj;
    const IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    if (FePostRaceResults::sInstance == nullptr || race == nullptr) return rows;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        char name[32];
        ResultsRowSeen row;
        std::snprintf(name, sizeof(name), "PLAYER_TEXT_%d", i + 1);
        row.name = TextOfString(FE::Object::FindObject("FePostRaceResults.fng", FEHashUpper(name)));
        std::snprintf(name, sizeof(name), "PLAYER_TIME_TEXT_%d", i + 1);
        row.value = TextOfString(FE::Object::FindObject("FePostRaceResults.fng", FEHashUpper(name)));
        const GRacerInfo& racer = race->mRacerInfo[i];
        row.racerName = racer.GetName();
        row.raceTime = racer.mRaceTimer.GetTime();
        row.place = racer.mRanking;
        row.local = player != nullptr && racer.GetSimable() == player->GetSimable();
        rows.push_back(row);
    }
    return rows;
}

// The masks of a run of frames with repeats dropped, "0x84 0x0" say.
inline std::string MaskSteps(const std::vector<unsigned long long>& masks)
{
    std::string steps;
    for (size_t i = 0; i < masks.size(); ++i) {
        if (i > 0 && masks[i] == masks[i - 1]) continue;
        char step[24];
        std::snprintf(step, sizeof(step), "%s0x%llx", steps.empty() ? "" : " ", masks[i]);
        steps += step;
    }
    return steps;
}

// The seconds of a results clock below an hour: seconds and hundredths, or
// minutes, seconds and hundredths; -1 for anything else.
inline double ResultClockSeconds(const std::string& text)
{
    int a = 0, b = 0, c = 0;
    char s1 = 0, s2 = 0;
    const int fields = std::sscanf(text.c_str(), "%d%c%d%c%d", &a, &s1, &b, &s2, &c);
    if (fields == 5) return 60.0 * a + b + c / 100.0;
    if (fields == 3) return a + b / 100.0;
    return -1.0;
}

inline HudLook LookAtHud()
{
    HudLook look;
    FEngHud* hud = PlayerHud();
    if (hud == nullptr) return look;
    look.present = true;
    look.mask = hud->CurrentHudFeatures;
    const char* package = hud->pPackageName;
    if (const Countdown* c = FEngHud::p321Go[hud->PlayerNumber & 3]) {
        look.countdown = c->mCountdown;
        look.countdownText = TextOfString(c->pMessage);
        look.countdownIcon = c->pCountdownTexture != nullptr ? static_cast<unsigned int>(c->pCountdownTexture->Handle) : 0;
    }
    look.speed = TextOfString(FE::Object::FindObject(package, FEHashUpper("ZYL09_SPEED")));
    look.units = TextOfString(FE::Object::FindObject(package, FEHashUpper("ZYL09_KMH")));
    if (const GenericMessage* m = hud->pGenericMessage) {
        look.header = TextOfString(m->mHeaderPrimaryOne);
        look.body = TextOfString(m->mBodyPrimaryOne);
        look.messageShown = ShownHudObjects(package, "GENERICMESSAGEPRIMARY1") > 0;
    }
    look.shownObjects = ShownHudObjects(package);
    look.raceInformationShown =
        ShownHudObjects(package, "RACE_INFO_GROUP") > 0 || ShownHudObjects(package, "ZYL09_POSITION_GROUP") > 0;
    return look;
}

}  // namespace demo_race_hud
