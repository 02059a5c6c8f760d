// The options data interface: reads and steps the settings of the profiles.
#include "database/DALOptions.h"

#include <type_traits>

#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "database/DALEvent.h"
#include "database/OptionsDefaults.h"
#include "frontend/FEManagerServices.h"
#include "render/RenderModule.h"
#include "sound/ZubSound.h"

namespace {

// Both ranges are inclusive and decide when FindSource fills the player or quick-race pointer.
// They must cover each id whose case dereferences that pointer, or the case would go through null.
constexpr int kFirstPlayerId = 5023, kLastPlayerId = 5038;
constexpr int kFirstQuickRaceId = 5067, kLastQuickRaceId = 5078;
constexpr int kOptionsMaxPlayers = 4;

// The result is false in every case, so callers can report and fail in one return statement.
bool OptionsReport(const char* operation)
{
    bAssertMsg(false, "DALOptions: Attempting to %s on invalid valueType\n", operation);
    return false;
}

// The retired quick-race ids: reported, answered, nothing touched.
bool IsRetired(int valueType) { return valueType == 5079 || valueType == 5080 || valueType == 5082; }
// The caller gets true although no value was read: after GetInt on 5079, out still holds what it
// held before.
bool ReportRetired()
{
    bReleasePrintf("FEng Clean Up, you should not end up here!");
    return true;
}

// The float field of an id; null for ids that are not fields.
float* FloatField(GlobalProfile& gp, int valueType)
{
    VideoSettings& video = gp.mOptionsSettings.TheVideoSettings;
    AudioSettings& audio = gp.mOptionsSettings.TheAudioSettings;
    switch (valueType) {
    case 5000: return &gp.mOptionsSettings.TheGameplaySettings.HighlightCam;
    case 5001: return &video.FEScale;
    case 5002: return &video.ScreenOffsetX;
    case 5003: return &video.ScreenOffsetY;
    case 5006: return &audio.MasterVol;
    case 5007: return &audio.SpeechVol;
    case 5009: return &audio.FEMusicVol;
    case 5011: return &audio.IGMusicVol;
    case 5013: return &audio.SoundEffectsVol;
    case 5015: return &audio.EngineVol;
    case 5017: return &audio.CarVol;
    case 5019: return &audio.AmbientVol;
    case 5021: return &audio.SpeedVol;
    // The even ids 5008 to 5022 end here as well. They have no storage of their own: GetFloat
    // computes them and SetFloat refuses them.
    default: return nullptr;
    }
}

// Hands the integer field of an id to `use`; false for ids that are not plain fields.
template <typename Use>
bool VisitIntField(int valueType, GlobalProfile& gp, PlayerSettings* ps, RaceSettings* rs, Use use)
{
    GameplaySettings& game = gp.mOptionsSettings.TheGameplaySettings;
    AudioSettings& audio = gp.mOptionsSettings.TheAudioSettings;
    // One table serves both reading and writing: `use` receives a reference to the field in its
    // own type. The cases do not test ps or rs for null, so FindSource must have succeeded for the
    // same id first.
    switch (valueType) {
    case 5023: use(ps->GaugesOn); return true;
    case 5024: use(ps->PositionOn); return true;
    case 5025: use(ps->LapInfoOn); return true;
    case 5026: use(ps->ScoreOn); return true;
    case 5027: use(ps->Rumble); return true;
    case 5028: use(ps->LeaderboardOn); return true;
    case 5029: use(ps->TransmissionPromptOn); return true;
    case 5031: use(ps->DriveWithAssist); return true;
    case 5032: use(ps->SensitivitySetting); return true;
    case 5034: use(ps->CurCam); return true;
    case 5035: use(ps->OverallDifficulty); return true;
    case 5036: use(ps->SplitTimeType); return true;
    case 5037: use(ps->Transmission); return true;
    case 5038: use(ps->Handling); return true;
    // From here to 5062 the fields belong to the global profile, so neither a player nor an event
    // type is needed.
    case 5039: use(game.AutosaveOn); return true;
    case 5040: use(game.RearviewOn); return true;
    case 5041: use(game.PipOn); return true;
    case 5042: use(game.Damage); return true;
    case 5043: use(game.RubberBandAssist); return true;
    case 5044: use(game.GCRumbleOn); return true;
    case 5045: use(game.SpeedoUnits); return true;
    case 5049: use(game.MapItems); return true;
    case 5051: use(game.LastMapZoom); return true;
    case 5052: use(game.LastPursuitMapZoom); return true;
    case 5053: use(game.LastMapView); return true;
    case 5054: use(game.MapScreenHelpShown); return true;
    case 5055: use(game.MapScreenRandEncHelpShown); return true;
    case 5056: use(game.JumpCam); return true;
    case 5058: use(audio.AudioMode); return true;
    case 5059: use(audio.InteractiveMusicMode); return true;
    case 5060: use(audio.QxTraxMode); return true;
    case 5061: use(audio.UseCarClassSongFiltering); return true;
    case 5062: use(audio.PlayState); return true;
    case 5067: use(rs->EventHash); return true;
    case 5068: use(rs->NumLaps); return true;
    case 5069: use(rs->TrackDirection); return true;
    case 5070: use(rs->NumOpponents); return true;
    case 5071: use(rs->AISkill); return true;
    case 5072: use(rs->CopDensity); return true;
    case 5073: use(rs->TrafficDensity); return true;
    case 5074: use(rs->PlayMode); return true;
    case 5075: use(rs->CatchUp); return true;
    case 5076: use(rs->CopsOn); return true;
    case 5077: use(rs->N2O); return true;
    case 5078: use(rs->TrackingMode); return true;
    default: return false;
    }
}

// Stepping past either end lands on the opposite end, whatever the size of the step; an excess is
// not carried over.
int WrapSensitivity(int v) { return v > SS_HIGH ? SS_LOW : (v < SS_LOW ? SS_HIGH : v); }

}  // namespace

// The instance constructed last becomes the shared one.
DALOptions::DALOptions(int interfaceIndex) : DALInterface(interfaceIndex) { mInstance = this; }

DALOptions::~DALOptions()
{
    // Destroying an older instance must not clear the pointer to a newer one.
    if (mInstance == this) mInstance = nullptr;
}

// The manager pointer is tested before it is used to fetch the profile. The accessors call this
// first because they, and FindSource, then dereference both without further tests.
bool DALOptions::IsInterfaceValid(int valueType, int param1, int param2, int param3)
{
    return DALInterface::IsInterfaceValid(valueType, param1, param2, param3) && FEManager::mInstance != nullptr &&
           FEManager::mInstance->GetGlobalProfile() != nullptr;
}

// Call only after IsInterfaceValid has answered true. The global profile is filled in for each id;
// the player or quick-race pointer is added only for ids in their ranges.
bool DALOptions::FindSource(int valueType, int param1, Source& source)
{
    source.global = FEManager::mInstance->GetGlobalProfile();
    if (valueType >= kFirstPlayerId && valueType <= kLastPlayerId) {
        // UI movie scripts and game code pass this index: anything but a
        // local player (none, -1, included) names no profile.
        if (param1 < 0 || param1 >= kOptionsMaxPlayers) return false;
        UserProfile* user = FEManager::mInstance->GetUserProfile(param1);
        // A valid index can still have no profile behind it, and then the id fails like a bad
        // index.
        if (user == nullptr) return false;
        source.player = &user->mOptionsSettings;
    } else if (valueType >= kFirstQuickRaceId && valueType <= kLastQuickRaceId) {
        // The check guards the array index below; the default param1 of -1 is turned away here.
        if (param1 < 0 || param1 >= GlobalProfile::kNumRaceTypes) return false;
        source.quickRace = &source.global->mQuickRaceSettings[param1];
    }
    return true;
}

bool DALOptions::GetFloat(int valueType, float& out, int, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    GlobalProfile& gp = *FEManager::mInstance->GetGlobalProfile();
    // These two ids fail quietly, without the report that unknown ids cause.
    if (valueType == 5004 || valueType == 5005) return false;
    if (const float* field = FloatField(gp, valueType)) {
        out = *field;
        return true;
    }
    // The mastered volumes: the volume of the id before, times the master volume.
    if (valueType >= 5008 && valueType <= 5022 && valueType % 2 == 0) {
        // The even id's own volume sits one id lower, and the odd ids 5007 to 5021 are all in
        // FloatField, so the pointer cannot be null. For 5012, a music volume of 0.5 and a master
        // volume of 0.8 give 0.4.
        out = *FloatField(gp, valueType - 1) * gp.mOptionsSettings.TheAudioSettings.MasterVol;
        return true;
    }
    return OptionsReport("GetFloat");
}

bool DALOptions::SetFloat(int valueType, float value, int, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    if (valueType == 5004 || valueType == 5005) return false;
    // Only stored fields can be set; a computed volume changes through its own odd id or through
    // the master volume, 5006.
    float* field = FloatField(*FEManager::mInstance->GetGlobalProfile(), valueType);
    if (field == nullptr) return OptionsReport("SetFloat");
    *field = value;
    return true;
}

// Ids with special handling are answered in the switch, then the retired ones, then the plain
// fields; whatever is left is reported as invalid.
bool DALOptions::GetInt(int valueType, int& out, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    Source s;
    if (!FindSource(valueType, p1, s)) return false;
    GameplaySettings& game = s.global->mOptionsSettings.TheGameplaySettings;
    switch (valueType) {
    // Reads 0 for any player with a profile, since SetInt accepts this id without storing the
    // value.
    case kDriveWithAnalog: out = 0; return true;
    case kControllerConfig:
        // FindSource has already limited p1 to 0 to 3, because 5033 lies in the per-player range.
        // The configuration is looked up by the player's joystick port, not taken from the profile
        // found above.
        out = FEManager::mInstance->GetPlayerControllerConfig(FEManager::mInstance->GetPlayersJoystickPort(p1));
        return true;
    case 5046: {
        int type = 0;
        // Only the success of the event-type read matters, not the type: if it can be read, the
        // racing id is used, otherwise the exploring one. The nested call needs no p1, as neither
        // id belongs to a player.
        return GetInt(gTheDALManager.GetInt(DALEvent::kEventType, type) ? kRacingMiniMapMode : kExploringMiniMapMode, out);
    }
    case kRacingMiniMapMode:
    case kExploringMiniMapMode: out = 0; return true;
    // Here p1 is a bit mask, not an index. With MapItems at 6, a p1 of 4 gives 1 and a p1 of 1
    // gives 0; the default of -1 tests all bits at once.
    case 5050: out = (game.MapItems & static_cast<unsigned int>(p1)) != 0 ? 1 : 0; return true;
    // Reads the renderer's present state, while SetInt on this id writes the flag in the video
    // settings.
    case 5057: out = eIsWidescreen() ? 1 : 0; return true;
    // With no song selected, out becomes 0 and the answer is false, so the caller can tell the two
    // cases apart by the result alone.
    case 5066: out = static_cast<int>(mCurrentSongKey); return mCurrentSongKey != 0;
    default: break;
    }
    if (IsRetired(valueType)) return ReportRetired();
    // Enum and bool fields are widened to int, so a bool reads as 0 or 1.
    if (VisitIntField(valueType, *s.global, s.player, s.quickRace, [&](auto& field) { out = static_cast<int>(field); }))
        return true;
    return OptionsReport("GetInt");
}

// Follows the same order as GetInt, but some ids are accepted here without storing anything.
bool DALOptions::SetInt(int valueType, int value, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    Source s;
    if (!FindSource(valueType, p1, s)) return false;
    GameplaySettings& game = s.global->mOptionsSettings.TheGameplaySettings;
    switch (valueType) {
    case kDriveWithAnalog: return true;
    case kControllerConfig: s.player->Config = static_cast<eControllerConfig>(value); return true;
    case kRacingMiniMapMode: game.RacingMiniMapMode = static_cast<unsigned char>(value); return true;
    case kExploringMiniMapMode: game.ExploringMiniMapMode = static_cast<unsigned char>(value); return true;
    // p1 names the map item and value switches it on or off; id 5049 replaces the whole mask
    // instead.
    case 5050: game.SetMapItem(static_cast<eWorldMapItemType>(p1), value != 0); return true;
    case 5057: s.global->mOptionsSettings.TheVideoSettings.WideScreen = value != 0; return true;
    case 5063: return true;
    case 5066: mCurrentSongKey = static_cast<unsigned int>(value); return true;
    default: break;
    }
    if (IsRetired(valueType)) return ReportRetired();
    if (VisitIntField(valueType, *s.global, s.player, s.quickRace, [&](auto& field) {
            using Field = std::remove_reference_t<decltype(field)>;
            // The reference must be stripped from the type first, or the bool test would never
            // match. A bool field turns 2 into true; other fields take a plain cast with no range
            // check, so an enum can receive a value it does not name.
            if constexpr (std::is_same_v<Field, bool>)
                field = value != 0;
            else
                field = static_cast<Field>(value);
        }))
        return true;
    return OptionsReport("SetInt");
}

// Steps through modes 0 to 2, wrapping at both ends. Reading and writing go through the manager,
// and a failed read starts from 0.
bool DALOptions::IncMiniMapMode(int valueType, int delta)
{
    auto wrap = [](int v) { return v > 2 ? 0 : (v < 0 ? 2 : v); };
    int v = 0;
    gTheDALManager.GetInt(valueType, v);
    v = wrap(v + delta);
    int split = 0;
    // Mode 1 is skipped in split screen by taking the same step again: from 0, a delta of 1 lands
    // on 1 and moves on to 2. A failed split-screen read counts as a single screen.
    if (v == 1 && gTheDALManager.GetInt(DALEvent::kSplitScreen, split) && split != 0) v = wrap(v + delta);
    return gTheDALManager.SetInt(valueType, v);
}

bool DALOptions::IncControllerConfig(int delta, int player, int wheelOnly)
{
    int config = 0;
    int analog = 0;
    gTheDALManager.GetInt(kControllerConfig, config, player);
    gTheDALManager.GetInt(kDriveWithAnalog, analog, player);
    // The limit is itself a valid configuration, since only values above it wrap. Any wheelOnly
    // other than 1, including the default -1, opens the full range.
    const int max = wheelOnly == 1 ? MAX_WHEEL_CONFIG : MAX_CONFIG;
    int v = config + delta;
    bool wrapped = false;
    // One below 0 goes to the limit, and one above the limit goes to 0.
    if (v < 0) {
        v = max;
        wrapped = true;
    } else if (v > max) {
        v = 0;
        wrapped = true;
    }
    gTheDALManager.SetInt(kControllerConfig, v, player);
    // Passing an end flips the analog value, and wheel-only mode sends 1. SetInt takes that id
    // without storing it, so the configuration is the only setting this method changes.
    if (wrapped && wheelOnly != 1)
        gTheDALManager.SetInt(kDriveWithAnalog, analog == 0 ? 1 : 0, player);
    else if (wheelOnly == 1)
        gTheDALManager.SetInt(kDriveWithAnalog, 1, player);
    return true;
}

// Not every readable id can be stepped: a plain field without a case here, such as 5023 or 5067,
// is reported and fails.
bool DALOptions::IncrementInt(int valueType, int delta, int p1, int p2, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    Source s;
    if (!FindSource(valueType, p1, s)) return false;
    AudioSettings& audio = s.global->mOptionsSettings.TheAudioSettings;
    RaceSettings* rs = s.quickRace;
    switch (valueType) {
    case 5032:
        s.player->SensitivitySetting = static_cast<eSensitivitySetting>(WrapSensitivity(s.player->SensitivitySetting + delta));
        return true;
    // p2 carries the wheel-only flag for this id.
    case kControllerConfig: return IncControllerConfig(delta, p1, p2);
    case 5034: s.player->ScrollDriveCam(delta);
        return true;
    case kRacingMiniMapMode:
    case kExploringMiniMapMode: return IncMiniMapMode(valueType, delta);
    // A toggle that ignores delta: 0 becomes 1 and anything else becomes 0.
    case 5061: audio.UseCarClassSongFiltering = audio.UseCarClassSongFiltering == 0 ? 1 : 0; return true;
    case 5062: audio.PlayState = audio.PlayState == 0 ? 1 : 0; return true;
    case 5064:
    case 5065: return true;
    // From here to 5078 rs is not null, because FindSource has already rejected event types
    // outside the table.
    case 5068: rs->IncNumLaps(delta); return true;
    case 5069: rs->IncTrackDirection(delta); return true;
    case 5070: rs->IncNumOpponents(delta); return true;
    case 5071: rs->SetAISkill(rs->AISkill + delta); return true;
    case 5072: rs->IncCopDensity(delta); return true;
    case 5073: rs->IncTrafficDensity(delta); return true;
    // p1 has two uses: it chose the settings entry and is also handed to the step.
    case 5074: rs->IncPlayMode(delta, p1); return true;
    case 5075: rs->IncCatchUp(delta); return true;
    case 5076: rs->IncCopsOn(delta); return true;
    case 5077: rs->IncN2O(delta); return true;
    case 5078: rs->IncTrackingMode(delta); return true;
    default: break;
    }
    if (IsRetired(valueType)) return ReportRetired();
    return OptionsReport("IncrementInt");
}

// Unlike the other accessors, this one does not ask for a profile, so defaults can be read before
// one exists.
bool DALOptions::GetDefaultInt(int valueType, int& out, int, int, int)
{
    // Only a message: the look-up goes on without the sound object.
    if (g_pZubSound == nullptr) bReleasePrintf("g_pZubSound is NULL!!");
    // The range and the two exclusions are tested first, so the default look-up runs only for ids
    // 5023 to 5062 other than 5046 and 5050.
    if (valueType < 5023 || valueType > 5062 || valueType == 5046 || valueType == 5050 ||
        !GetOptionsDefaultInt(valueType, out))
        return OptionsReport("GetDefaultInt");
    return true;
}

bool DALOptions::GetDefaultFloat(int valueType, float& out, int, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    // Id 5022 is refused before the look-up, although GetFloat can compute it.
    if (valueType > 5021 || !GetOptionsDefaultFloat(valueType, out)) return OptionsReport("GetDefaultFloat");
    return true;
}
