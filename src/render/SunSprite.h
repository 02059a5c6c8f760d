// The sun sprite of the current visual look, placed on each player's screen
// and faded by its measured visibility.
#pragma once

class View;

namespace Rendering {
class PacketSun;
}

// For a rendered player view, after the sky; only while racing.
void eRenderSun(View* view);
// The sprite's four corners around (x, y) and its colour faded by the player's visibility.
void eBuildSunPacket(Rendering::PacketSun* packet, float x, float y, int player);
