// The in-race screens' packages (pause menu, results, statistics) from JSON
// text sources in the HUD's package form (see HudPackageWriter.h), with:
//   "bundle": PATH, the disc bundle the package goes into ("GLOBAL/POSTRACE.bun");
//   an object's "repeat": [FROM, TO], one copy per number, each "#" in its
//     names, texts and scripts (and its children's) replaced by the number,
//     "step": [DX, DY], how far each copy lies from the one before, and
//     "mark": another placeholder than "#" (a repeat inside a repeat needs one);
//   an object named "0x…", whose name hash is that number;
//   a script's "events": [{"at": TICKS, "message": NAME}], messages the
//     script sends the game as it plays past them (a "0x…" name is the id);
//     with "target": "engine" the message goes to the engine instead (the
//     package-input pair, 0x59BED120 turning the package's input on);
//   an object's "responses": {MESSAGE: SCRIPT, ...}, the script the object
//     plays when the message reaches it;
//   an object's "answers": [MESSAGE, ...], messages it passes on to the game
//     as they reach it (a button's "0x0C407210", accept pressed on it);
//   a string's "label": NAME, a language label whose text it shows.
#pragma once

#include <string>

#include "lib/FngWriter.h"

class BundleWriter;

namespace InGameScreenWriter {

// The package of a source and its bundle's disc path; false with the reason in `error`.
bool ParseScreenPackage(const std::string& json, fng::Package& out, std::string& bundle, std::string& error);

// Writes every source of srcDir/ingame-screens into its bundle on the disc.
bool BuildInGameScreenFiles(const std::string& srcDir, const std::string& discDir);

// Adds the sources of srcDir/startup-screens that name `bundle` (the global
// or the front end's first bundle, which other writers make) to that bundle;
// false when a source is refused.
bool AddStartupScreens(BundleWriter& writer, const std::string& srcDir, const std::string& bundle);

}  // namespace InGameScreenWriter
