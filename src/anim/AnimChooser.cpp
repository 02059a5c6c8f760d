// The animation chooser: scene types by name, the race-start and finish scene
// drawn among those whose trigger attributes fit the race, and the countdown
// an intro leads into.
#include "anim/AnimChooser.h"

#include <cstring>
#include <strings.h>

#include "anim/AnimPlayer.h"
#include "anim/WorldAnims.h"
#include "attrib/Class.h"
#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "camera/KIVManager.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

// Settles which cinematic scene and camera a race event plays. ChooseAnim is the entry: it checks
// an intro or ending named by the caller, or, for an automatic intro or finish camera, draws a
// scene from the trigger collections that fit the race. An intro also stores its linked countdown
// in the chooser, and an automatic countdown reads it from there, so the intro has to be chosen
// first.
CAnimChooser TheAnimChooser;

namespace {

// Stands in a scene name buffer when no scene is fixed; the choice and override tests compare
// against it.
constexpr const char* kAutomatic = "(Automatic)";

const char* Text(const char* text) { return text != nullptr ? text : ""; }

const char* SceneName(const Attrib::Gen::nis_trigger_race_start& start) { return Text(start.SceneName()); }
const char* SceneName(const Attrib::Gen::nis_trigger_race_end& end) { return Text(end.SceneName()); }

Attrib::Class* TriggerClass(unsigned int classKey)
{
    return Attrib::Database::sThis != nullptr ? Attrib::Database::sThis->GetClass(classKey) : nullptr;
}

// Copies with the end, cut to the room.
void CopyName(char* out, int room, const char* text) { bSNPrintf(out, room, "%s", Text(text)); }

}  // namespace

CAnimChooser::CAnimChooser() : mAutomaticFlag(kAutomatic) {}

CAnimChooser::eType CAnimChooser::eTypeStringToEnum(const char* text)
{
    static const struct {
        const char* name;
        eType type;
    } kNames[] = {{"Intro", Intro},           {"Outro", Ending},          {"Moment", Moment},
                  {"Countdown", Countdown},   {"MomentDynamic", MomentDynamic}, {"FinishCam", FinishCam}};
    // Case does not matter, so "intro" also gives Intro. A null or unlisted text is reported and
    // becomes Unknown, for which ChooseAnim picks nothing.
    for (const auto& entry : kNames)
        if (text != nullptr && strcasecmp(text, entry.name) == 0) return entry.type;
    OSReport("Unknown NIS Event Scene type \"%s\"\n", Text(text));
    return Unknown;
}

// Appends in place, so the buffer needs room for two more characters and the end: class 2 turns
// ENDINGCAREER23 into ENDINGCAREER23EX. Other names and classes change nothing.
void CAnimChooser::DetermineCarClassScene(char* name, int carClass)
{
    if (bStrCmp(name, "ENDINGCAREER23") != 0 && bStrCmp(name, "INTROCAREER07CG") != 0) return;
    if (carClass == 2) std::strcat(name, "EX");
    if (carClass == 1) std::strcat(name, "MU");
}

// Only two scenes depend on the car class: class 1 takes track 2, class 2 track 1 and class 3
// track 0. Otherwise, including when the local player has no vehicle, the caller's track stays.
void CAnimChooser::DetermineCarClassCamera(const char* sceneName, int& cameraTrack)
{
    if (bStrCmp(sceneName, "ENDINGCAREER23") != 0 && bStrCmp(sceneName, "INTROCAREER07") != 0) return;
    const IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    IVehicle* vehicle = player != nullptr ? UCOM::QueryInterface<IVehicle>(player->GetSimable()) : nullptr;
    if (vehicle == nullptr || !vehicle->GetVehicleAttributes().IsValid()) return;
    switch (vehicle->GetVehicleAttributes().RACING_CLASS()) {
    case 1: cameraTrack = 2; break;
    case 2: cameraTrack = 1; break;
    case 3: cameraTrack = 0; break;
    default: break;
    }
}

// Tries the name as given, then with CG added if it fits. If neither exists, the buffer is
// overwritten with the automatic marker, so an intro can fall back to a draw. The buffer must hold
// kMaxSceneName characters plus the end.
bool CAnimChooser::DeterminePlatformScene(char* sceneName)
{
    if (TheAnimPlayer.DoesSceneExist(bStringHash(sceneName))) return true;
    if (static_cast<int>(std::strlen(sceneName)) + 2 <= kMaxSceneName) {
        std::strcat(sceneName, "CG");
        if (TheAnimPlayer.DoesSceneExist(bStringHash(sceneName))) return true;
    }
    CopyName(sceneName, kMaxSceneName + 1, kAutomatic);
    return false;
}

// Copies from the first start collection whose scene matches, ignoring case. Without a match the
// camera stays -1 and the stored name is left alone.
void CAnimChooser::DetermineLinkedCountdown(const char* sceneName)
{
    mLinkedCountdownCamera = -1;
    Attrib::Class* cls = TriggerClass(Attrib::Gen::nis_trigger_race_start::ClassKey());
    if (cls == nullptr) return;
    for (unsigned int key = cls->GetFirstCollection(); key != 0; key = cls->GetNextCollection(key)) {
        const Attrib::Gen::nis_trigger_race_start start(cls->GetCollection(key), 0);
        if (strcasecmp(SceneName(start), Text(sceneName)) != 0) continue;
        CopyName(mLinkedCountdown, sizeof(mLinkedCountdown), sceneName);
        mLinkedCountdownCamera = start.LinkedCountdownCameraTrack();
        return;
    }
}

bool CAnimChooser::ApplyDebugOverride(char* sceneName)
{
    if (bStrCmp(sceneName, kAutomatic) != 0 || mDebugOverrideNIS[0] == '\0') return false;
    CopyName(sceneName, kMaxSceneName + 1, mDebugOverrideNIS);
    return true;
}

const Attrib::Collection* CAnimChooser::ChooseRandomScene(unsigned int classKey, int count, CompareFunc test)
{
    // Scales the draw to a whole number: with count 8, a draw of 0.8 gives 6. With count 1, a draw
    // below 1 gives 0, so the first passing collection is taken.
    const int n = static_cast<int>(static_cast<float>(count) * bRandom(0.99f));
    Attrib::Class* cls = TriggerClass(classKey);
    if (cls == nullptr) return nullptr;
    // Counting through the class again and again until the (n + 1)-th pass
    // lands where n modulo the number of passing collections does.
    int passing = 0;
    for (unsigned int key = cls->GetFirstCollection(); key != 0; key = cls->GetNextCollection(key))
        if (test(cls->GetCollection(key))) ++passing;
    if (passing == 0) return nullptr;
    // For n = 6 and 4 passing collections this is 2, the third one. The countdown below moves only
    // on collections that pass, because the test comes first in the condition.
    int wanted = n % passing;
    for (unsigned int key = cls->GetFirstCollection(); key != 0; key = cls->GetNextCollection(key)) {
        const Attrib::Collection* collection = cls->GetCollection(key);
        if (test(collection) && wanted-- == 0) return collection;
    }
    return nullptr;
}

// Takes the first camera that does not violate the topology, the last one if all do, and 0 if the
// scene has none.
int CAnimChooser::ChooseSafeCameraTrack(unsigned int sceneHash)
{
    const int cameras = TheKIVManager.GetNumberOfAvailableNisCameras(sceneHash);
    if (cameras <= 0) return 0;
    for (int i = 0; i < cameras; ++i)
        if (!TheKIVManager.IsNisCameraViolatingTopology(sceneHash, i)) return i;
    return cameras - 1;
}

// Checks a trigger's car configuration against the number of racers. Four racers satisfy both 2
// and 3. Without a race status the number is 0, and only 5 passes.
bool CAnimChooser::ValidateCarNumber(int config)
{
    const int n = GRaceStatus::Exists() ? GRaceStatus::Get().GetNumRacers() : 0;
    switch (config) {
    case 0: return n == 1;
    case 1: return n == 2;
    case 2: return n == 3 || n == 4;
    case 3: return n == 4;
    case 4: return n >= 5 && n <= 8;
    case 5: return true;
    default: return false;
    }
}

bool CAnimChooser::CompareIntroNIS(const Attrib::Collection* collection)
{
    const Attrib::Gen::nis_trigger_race_start start(const_cast<Attrib::Collection*>(collection), 0);
    if (!ValidateCarNumber(start.CarConfig())) return false;
    const GRaceParameters* race = GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceParameters() : nullptr;
    if (race == nullptr) return false;
    bool typeFits = false;
    // Stops at the first match; a trigger that lists no race types fits no race.
    for (unsigned int i = 0; i < start.Num_race_type() && !typeFits; ++i)
        typeFits = start.race_type(i) == static_cast<int>(race->GetRaceType());
    return typeFits && ValidatePlatform(start.Platform()) && SceneName(start)[0] != '\0';
}

bool CAnimChooser::CompareFinishCamNIS(const Attrib::Collection* collection)
{
    const Attrib::Gen::nis_trigger_race_end end(const_cast<Attrib::Collection*>(collection), 0);
    // Any nonzero win flag counts as won, and it must agree with the player's result.
    return ValidatePlatform(end.platform()) && (end.Won() != 0) == PlayerWon() && SceneName(end)[0] != '\0';
}

bool CAnimChooser::PlayerWon()
{
    int won = 0;
    gTheDALManager.GetInt(DALManager::kPlayerWon, won);
    return won != 0;
}

void CAnimChooser::ChooseAnim(const char* typeName, char* sceneName, int& cameraTrack)
{
    if (sceneName == nullptr) return;
    const eType type = eTypeStringToEnum(typeName);
    const bool automatic = bStrCmp(sceneName, kAutomatic) == 0;
    if (!automatic && (type == Intro || type == Ending)) {
        // Comes before the platform step, which may add CG to the name; INTROCAREER07CG would no
        // longer match the camera test.
        DetermineCarClassCamera(sceneName, cameraTrack);
        DeterminePlatformScene(sceneName);
    }
    if (AnimCfg_DisableAnimations) return;

    switch (type) {
    case Intro: {
        // An override replaces only an automatic name. If its scene does not exist, the name
        // becomes automatic again and the draw below runs.
        if (ApplyDebugOverride(sceneName)) {
            DeterminePlatformScene(sceneName);
            cameraTrack = 0;
        }
        // Compares the text anew instead of using the earlier flag, since the steps above may have
        // changed the name either way.
        if (bStrCmp(sceneName, kAutomatic) != 0) {
            DetermineLinkedCountdown(sceneName);
            break;
        }
        const unsigned int cls = Attrib::Gen::nis_trigger_race_start::ClassKey();
        const Attrib::Collection* chosen = ChooseRandomScene(cls, 8, CompareIntroNIS);
        if (chosen != nullptr) {
            const Attrib::Gen::nis_trigger_race_start start(const_cast<Attrib::Collection*>(chosen), 0);
            bAssertMsg(SceneName(start)[0] != '\0', "Invalid Intro NIS found");
        }
        const Attrib::Gen::nis_trigger_race_start start =
            chosen != nullptr ? Attrib::Gen::nis_trigger_race_start(const_cast<Attrib::Collection*>(chosen), 0)
                              : Attrib::Gen::nis_trigger_race_start(kFallbackCollectionKey, 0);
        CopyName(sceneName, kMaxSceneName + 1, SceneName(start));
        CopyName(mLinkedCountdown, sizeof(mLinkedCountdown), SceneName(start));
        cameraTrack = start.CameraTrack();
        mLinkedCountdownCamera = start.LinkedCountdownCameraTrack();
        break;
    }
    case Countdown:
        if (!automatic) break;
        CopyName(sceneName, kMaxSceneName + 1, mLinkedCountdown);
        cameraTrack = mLinkedCountdownCamera;
        break;
    case FinishCam: {
        if (!automatic) break;
        const unsigned int cls = Attrib::Gen::nis_trigger_race_end::ClassKey();
        const Attrib::Collection* chosen = ChooseRandomScene(cls, 1, CompareFinishCamNIS);
        const Attrib::Gen::nis_trigger_race_end end =
            chosen != nullptr ? Attrib::Gen::nis_trigger_race_end(const_cast<Attrib::Collection*>(chosen), 0)
                              : Attrib::Gen::nis_trigger_race_end(kFallbackCollectionKey, 0);
        CopyName(sceneName, kMaxSceneName + 1, SceneName(end));
        // Must follow the copy, as the cameras are looked up by the hash of the chosen name.
        cameraTrack = ChooseSafeCameraTrack(bStringHash(sceneName));
        break;
    }
    // Endings arrive here too: a named one was already resolved above, an automatic one stays as
    // it is.
    default:
        break;
    }
}
