// The controller-configuration tables of a player's settings.
#include "database/PlayerSettings.h"

#include "attrib/AttribHash.h"

namespace {

constexpr int kNumConfigs = 10;

// Per configuration: driving (digital, analog), drag (digital, analog) and
// HUD (digital, analog) collection names; null stands for a bare key.
struct ConfigRow {
    const char* names[6];
    unsigned int bareKey;  // the key of the analog driving column where its name is null
};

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
    if (Config >= static_cast<unsigned long>(kNumConfigs)) return 0;
    int table;
    switch (which) {
    case CA_DRIVING: table = 0; break;
    case CA_DRAG: table = 2; break;
    case CA_HUD: table = 4; break;
    default: return 0;
    }
    const ConfigRow& row = kRows[Config];
    const char* name = row.names[table + (analog ? 1 : 0)];
    return name != nullptr ? Attrib::StringHash32(name) : row.bareKey;
}
