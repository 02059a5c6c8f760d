// The demo disc's music: for each track of sound/music/MUSIC.json, the solo
// and multiplayer music maps and their streams in SOUND/PFData/<track>/.
// Each phrase is a short run of sine notes, synthesised here; it becomes one
// node that loops on itself, and each music event branches to its phrase.
#pragma once

#include <string>
#include <vector>

namespace MusicDiscWriter {
// True when there is no source.
bool Build(const std::string& srcDir, const std::string& discDir);
// A phrase at 32000 Hz: each note `noteMs` long with a soft attack and decay.
std::vector<float> SynthesisePhrase(const std::vector<float>& notesHz, int noteMs, float loudness);
}  // namespace MusicDiscWriter
