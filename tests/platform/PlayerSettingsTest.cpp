// The controller-configuration keys a player's settings answer.
#include <gtest/gtest.h>

#include "attrib/AttribHash.h"
#include "database/PlayerSettings.h"

namespace {

// Each row gives a purpose, a configuration and the analog switch together with the key expected
// back. The switch can change the key: the wheel configuration with CA_HUD gives the hash of
// "hud_analog" for false and that of "hud" for true.
TEST(PlayerSettings, ControllerKeysFollowPurposeConfigurationAndAnalogSwitch)
{
    // config is a plain number rather than the enum, so a row can hold 10, which no row of the
    // tables answers. A table or row out of range must give key 0.
    const struct {
        unsigned long config;
        eControllerAttribs which;
        bool analog;
        unsigned int key;
    } cases[] = {
        {CC_CONFIG_WIIMOTE_1, CA_DRIVING, false, Attrib::StringHash32("drive_gamecube_controller")},
        {CC_CONFIG_WIIMOTE_1, CA_DRIVING, true, 0x9e00b0e1u},  // a key without a name
        {CC_CONFIG_WIIMOTE_2, CA_DRIVING, true, 0x1ebf0e27u},
        {CC_CONFIG_WIIMOTE_WHEEL, CA_DRIVING, true, Attrib::StringHash32("drive_wiimote_wheel")},
        {CC_CONFIG_NUNCHUCK, CA_DRAG, true, Attrib::StringHash32("drag_nunchuck")},
        {CC_CONFIG_CLASSIC_MPLS, CA_DRAG, true, Attrib::StringHash32("drag_classic_controller_mpls")},
        {CC_CONFIG_GAMECUBE, CA_HUD, false, Attrib::StringHash32("hud3")},
        {CC_CONFIG_WIIMOTE_WHEEL, CA_HUD, false, Attrib::StringHash32("hud_analog")},
        {CC_CONFIG_WIIMOTE_WHEEL, CA_HUD, true, Attrib::StringHash32("hud")},
        {CC_CONFIG_NUNCHUCK_MPLS, CA_DRIVING, true, Attrib::StringHash32("drive_nunchuck_mpls")},
        {CC_CONFIG_WIIMOTE_1, static_cast<eControllerAttribs>(3), true, 0u},  // no such table
        {10, CA_DRIVING, true, 0u},                                           // no such row
    };
    for (const auto& c : cases) {
        // A fresh object for each row keeps one configuration from carrying over into the next.
        PlayerSettings settings;
        settings.Config = static_cast<eControllerConfig>(c.config);
        EXPECT_EQ(settings.GetControllerAttribs(c.which, c.analog), c.key)
            << "config " << c.config << ", table " << c.which << ", analog " << c.analog;
    }
}

}  // namespace
