// The in-race HUD's content: its packaged screens from JSON text sources
// (groups, images, layered images and strings, each with its scripts), the
// HUD texture pack and the minimap's streamed textures.
//
// A source is {"package": NAME, "font": FONT, "objects": [OBJECT...]} (with
// "leaves": true the package answers the game's leave messages with its exit
// complete at once, fng::ExitOnLeave; "answers": [MESSAGE...] passes those
// pad messages, "PAD_ACCEPT" say, on to the game), an
// OBJECT one of {"group" | "image" | "multiimage" | "string": NAME, ...} with
//   "at": [x, y] (from the screen's centre), "z": depth (larger is farther;
//   1 at the top level, a child's adds to its group's, 0 by default), "size": [w, h],
//   "colour": [r, g, b, a] (0 to 255),
//   "texture": NAME (images), "mask": NAME (layered images: the texture
//   they are drawn through), "text": TEXT (strings, shown as set),
//   "room": N (the characters code may print into a string; 96 by default),
//   "centred": true (each line of a string centred on its place, not begun there),
//   "width": W (a string wraps at spaces into lines of at most W pixels),
//   "hidden": true, "button": true (one of the package's buttons), "children": [OBJECT...] (groups),
//   "scripts": [SCRIPT...], a SCRIPT either a name or
//   {"name": NAME, "length": TICKS, "alpha": A or [A0, A1, ...], "chain": NAME,
//    "offset": [X, Y] or [[X0, Y0], ...], "loop": true}
//   (several alphas or offsets, the latter from "at", spread evenly over the
//   length; a looping script starts over at its end);
// a name of the form "0x…" is the script's id itself. Ticks are 1/1200 s.
// An object without an "Init" script gets one that changes nothing.
#pragma once

#include <string>
#include <vector>

#include "lib/FngWriter.h"

namespace HudPackageWriter {

// The package of a source text; false with the reason in `error`.
bool ParseHudPackage(const std::string& json, fng::Package& out, std::string& error);

// Every HUD package of srcDir/hud as the disc holds it, the split-screen
// layouts placed in their views; false with the reason in `error`.
bool ParseHudPackages(const std::string& srcDir, std::vector<fng::Package>& out, std::string& error);

// Writes the demo HUD from srcDir/hud: each package source into the one-player
// HUD bundle "GLOBAL/InGameHUD1P.bun" (with the front end's font, which the
// race needs for its texts), and the texture files of srcDir/hud/TEXTURES.json
// ("GLOBAL/HUDTEXRACE.BIN" as a resident pack), and for each loop track with
// a map calibration the minimap's streamed pack "TRACKS/<region>/MINI_MAP.bin"
// (its one chop "MINI_MAP_CHOP0", the loop drawn by LoopMapWriter).
bool BuildHudFiles(const std::string& srcDir, const std::string& discDir);

}  // namespace HudPackageWriter
