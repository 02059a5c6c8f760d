// Writes ".sub" subtitle files: key frames of a time and a hash, in the
// order given, ended by the 0xFFFF record; and the demo disc's subtitles.
#pragma once

#include <string>
#include <vector>

namespace SubtitleWriter {

struct KeyFrame {
    float seconds;      // from the movie's first frame; stored in tenths
    unsigned int hash;  // a text label's hash or an object's name hash
};

// The file's bytes; without `terminated` the end record is left out (a file
// that a loader must still stop reading at its end).
std::vector<unsigned char> SubtitleFile(const std::vector<KeyFrame>& keyFrames, bool terminated = true);

// SUBTITLES/<movie>.sub for each srcDir/subtitles/<movie>.json: a list
// "keyframes" of {"time": seconds, and "label" (a text label, "NULL" to
// clear the text, or "0x..." a hash) or "object" (a package object's name)}.
bool BuildSubtitleFiles(const std::string& srcDir, const std::string& discDir);

}  // namespace SubtitleWriter
