// A player's settings: defaults, controller tables, camera choice and record.
#include "database/PlayerSettings.h"

#include "attrib/AttribHash.h"
#include "camera/Camera.h"
#include "core/script/VeldScript.h"
#include "database/OptionsDefaults.h"
#include "database/carstable/PlayerCameraSelect.h"
#include "frontend/FEManager.h"
#include "render/CinematicTuning.h"

#include <type_traits>

namespace {

// Holds one player's choices: it sets their defaults, steps the camera, saves and loads the
// record, and turns the controller configuration into the key of an attribute collection. Config
// is the shared link: it is set by Default or LoadData and later picks the row of a name table,
// while the purpose and the analog choice pick the column. Save and load walk the same fields in
// the same order, since the record is purely positional.
constexpr int kNumConfigs = 10;

// Per configuration: driving (digital, analog), drag (digital, analog) and
// HUD (digital, analog) collection names; null stands for a bare key.
struct ConfigRow {
    // Three pairs of columns: 0 and 1 driving, 2 and 3 drag, 4 and 5 HUD, with the digital name
    // first in each pair. GetControllerAttribs computes its index from this layout.
    const char* names[6];
    unsigned int bareKey;  // the key of the analog driving column where its name is null
};

// Indexed directly by eControllerConfig, so the rows must stay in the order of that enum and
// number kNumConfigs.
const ConfigRow kRows[kNumConfigs] = {
    {{"drive_gamecube_controller", nullptr, "drive_gamecube_controller", "drag_wiimote", "hud_analog", "hud"}, 0x9e00b0e1u},
    {{"drive_gamecube_controller", "drive_nunchuck", "drive_gamecube_controller", "drag_nunchuck", "hud2", "hud2"}, 0},
    {{"drive_gamecube_controller", "drive_gamecube_controller", "drive_gamecube_controller", "drag_gamecube_controller",
      "hud3", "hud3"}, 0},
    {{"drive_gamecube_controller", "drive_wiimote_wheel", "drive_gamecube_controller", "drag_wiimote_wheel", "hud_analog",
      "hud"}, 0},
    {{"drive_gamecube_controller", nullptr, "drive_gamecube_controller", "drag_wiimote", "hud_analog", "hud"}, 0x1ebf0e27u},
    {{"drive_gamecube_controller", "drive_classic_controller", "drive_gamecube_controller", "drag_classic_controller",
      "hud_analog", "hud"}, 0},
    {{"drive_gamecube_controller", "drive_wiimote_mpls", "drive_gamecube_controller", "drag_wiimote_mpls", "hud_analog",
      "hud"}, 0},
    {{"drive_gamecube_controller", "drive_wiimote_wheel_mpls", "drive_gamecube_controller", "drag_wiimote_wheel_mpls",
      "hud_analog", "hud"}, 0},
    {{"drive_gamecube_controller", "drive_nunchuck_mpls", "drive_gamecube_controller", "drag_nunchuck_mpls", "hud2",
      "hud2"}, 0},
    {{"drive_gamecube_controller", "drive_classic_controller_mpls", "drive_gamecube_controller",
      "drag_classic_controller_mpls", "hud_analog", "hud"}, 0},
};

}  // namespace

unsigned long PlayerSettings::GetControllerAttribs(eControllerAttribs which, bool analog) const
{
    // Config may come straight from a saved record, so its range is checked before it indexes the
    // table. The unsigned cast turns a negative number into a huge one, and a single comparison
    // rejects both ends.
    if (static_cast<unsigned int>(Config) >= static_cast<unsigned int>(kNumConfigs)) return 0;
    int table;
    // The enum's numbers do not follow the column order (CA_HUD is 0 but its columns start at 4),
    // hence the explicit mapping to the first column of each pair.
    switch (which) {
    case CA_DRIVING: table = 0; break;
    case CA_DRAG: table = 2; break;
    case CA_HUD: table = 4; break;
    default: return 0;
    }
    const ConfigRow& row = kRows[Config];
    // The conditional covers the whole "or": either switch adds 1. With CC_CONFIG_NUNCHUCK and
    // CA_DRAG, analog gives column 2 + 1 = 3, "drag_nunchuck"; digital gives column 2,
    // "drive_gamecube_controller".
    const char* name = row.names[table + (DriveWithAnalog || analog ? 1 : 0)];
    // Only column 1 of rows 0 and 4 is null, so the bare key is used just for analog driving with
    // the two plain remote layouts. A new null elsewhere would need a key in its row, or the
    // answer is 0.
    return name != nullptr ? Attrib::StringHash32(name) : row.bareKey;
}

// Answers only five of the ten configurations: CC_CONFIG_WIIMOTE_2 and the _MPLS ones never come
// from here, and an unknown kind falls back to the first remote layout.
eControllerConfig PlayerSettings::ConfigOfControllerKind(int kind)
{
    switch (kind) {
    case eFE_CC_RIZORIRERA_WIIMOTE_WHEEL: return CC_CONFIG_WIIMOTE_WHEEL;
    case eFE_CC_RIZORIRERA_NUNCHUCK: return CC_CONFIG_NUNCHUCK;
    case eFE_CC_RIZORIRERA_CLASSIC: return CC_CONFIG_CLASSIC;
    case eFE_CC_GAMECUBE: return CC_CONFIG_GAMECUBE;
    default: return CC_CONFIG_WIIMOTE_1;
    }
}

namespace {

// An id without a default reads as 0, because the lookup leaves the preset value alone.
int DefaultInt(int id)
{
    int value = 0;
    GetOptionsDefaultInt(id, value);
    return value;
}

}  // namespace

void PlayerSettings::Default()
{
    GaugesOn = DefaultInt(5023) != 0;
    PositionOn = DefaultInt(5024) != 0;
    LapInfoOn = DefaultInt(5025) != 0;
    ScoreOn = DefaultInt(5026) != 0;
    Rumble = DefaultInt(5027) != 0;
    LeaderboardOn = DefaultInt(5028) != 0;
    TransmissionPromptOn = DefaultInt(5029) != 0;
    DriveWithAnalog = DefaultInt(5030) != 0;
    DriveWithAssist = DefaultInt(5031) != 0;
    // From here on table numbers are cast to enums unchecked, so a changed default must still be a
    // value of its enum. As they stand, 5032 gives 1 (SS_MEDUIM), 5033 gives 0
    // (CC_CONFIG_WIIMOTE_1) and 5035 gives 1 (OVERALLDIFFICULTY_MEDIUM).
    SensitivitySetting = static_cast<eSensitivitySetting>(DefaultInt(5032));
    Config = static_cast<eControllerConfig>(DefaultInt(5033));
    CurCam = static_cast<ePlayerSettingsCameras>(DefaultInt(5034));
    OverallDifficulty = static_cast<eOverallDifficultySetting>(DefaultInt(5035));
    SplitTimeType = static_cast<unsigned char>(DefaultInt(5036));
    Transmission = static_cast<unsigned char>(DefaultInt(5037));
    Handling = static_cast<unsigned char>(DefaultInt(5038));
}

void PlayerSettings::ScrollDriveCam(int direction)
{
    // Any other direction leaves the camera alone but still raises the two flags below.
    if (direction == 1 || direction == -1) {
        int cam = CurCam;
        // At most one pass over the cameras; none selectable keeps the current one.
        for (int tries = 0; tries < NUM_CAMERAS_IN_OPTIONS; ++tries) {
            // Stepping forward wraps, so only the try limit ends the loop when no camera is
            // selectable. With PSC_MIN and PSC_MAX both 0, +1 from camera 0 tests camera 0 again,
            // and -1 stops at once.
            if (direction == 1) cam = cam >= PSC_MAX ? PSC_MIN : cam + 1;
            else if (cam > PSC_MIN) --cam;
            else break;
            if (IsPlayerCameraSelectable(static_cast<POVTypes>(cam))) {
                CurCam = static_cast<ePlayerSettingsCameras>(cam);
                break;
            }
        }
    }
    gCameraChangedAfterDefaultCameraOverride = true;
    gResetLightingCache = true;
}

// Adding, removing or moving a field here needs the same change in LoadData, or every later field
// is read from the wrong place.
char* PlayerSettings::SaveData(char* buffer, char* end)
{
    for (const bool on : {GaugesOn, PositionOn, LapInfoOn, ScoreOn, Rumble, LeaderboardOn, TransmissionPromptOn,
                          DriveWithAnalog})
        buffer = WriteIntToBuffer(on ? 1 : 0, buffer, end);
    for (const int value : {static_cast<int>(Config), static_cast<int>(CurCam), static_cast<int>(OverallDifficulty),
                            static_cast<int>(SplitTimeType), static_cast<int>(Transmission),
                            static_cast<int>(Handling), static_cast<int>(SensitivitySetting)})
        buffer = WriteIntToBuffer(value, buffer, end);
    return buffer;
}

void PlayerSettings::LoadData(VeldScript* script)
{
    // Must list the same switches in the same order as SaveData. DriveWithAssist and Player are
    // not in the record, so a load leaves them as they were.
    bool* switches[] = {&GaugesOn, &PositionOn, &LapInfoOn, &ScoreOn, &Rumble, &LeaderboardOn,
                        &TransmissionPromptOn, &DriveWithAnalog};
    for (bool* on : switches) {
        if (!script->IsAnotherArgument()) return;
        *on = script->GetNextArgumentInt() != 0;
    }
    // Generic because the fields are enums and bytes. decltype of a reference parameter is a
    // reference type, which has to be stripped before the cast; a byte field keeps only the low
    // eight bits, so 257 would become 1.
    const auto next = [script](auto& field) {
        if (!script->IsAnotherArgument()) return false;
        field = static_cast<std::remove_reference_t<decltype(field)>>(script->GetNextArgumentInt());
        return true;
    };
    // The && chain stops at the first missing field, so the remaining ones keep their values.
    next(Config) && next(CurCam) && next(OverallDifficulty) && next(SplitTimeType) && next(Transmission) &&
        next(Handling) && next(SensitivitySetting);
}
