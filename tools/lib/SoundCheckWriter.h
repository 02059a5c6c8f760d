// Writes the sound check's files from data/demo/sound/CHECK.json into
// SOUND/CHECK/ on the disc: one container file a codec (the seven
// uncompressed forms and XAS1 from tones synthesised here; "MP30", "QL31",
// "L32P" and "L32S" from a layer III stream made without a bit reservoir)
// and one looped DSP-ADPCM sample file for a hardware voice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SoundCheckEntry {
    std::string file;    // on the disc, under SOUND/CHECK/
    std::string codec;   // a decoder GUID, or "DSPA" for the hardware sample
    uint32_t channels = 1;
    uint32_t rate = 32000;
    double frequency = 0.0;     // the tone's, in hertz
    double frequencyEnd = 0.0;  // a sweep's last; 0: a steady tone
    double level = 0.5;         // peak, of full scale
    double seconds = 0.5;
    long loopStart = -1;        // the hardware sample's loop start; -1: none
    std::string fixture;        // the layer III stream, from the list's folder
};

// The list in the sound check's playing order: containers (".SCK") then
// hardware samples (".SMP"), names rising; false with the reason when
// the text is not a valid list.
bool ReadSoundCheckList(const std::string& jsonPath, std::vector<SoundCheckEntry>* entries, std::string* error);

// Whether an entry plays on a hardware voice rather than through the player.
inline bool IsHardwareSoundCheck(const SoundCheckEntry& e) { return e.codec == "DSPA"; }

// The entry's tone: interleaved, the same on every channel, starting at phase 0.
std::vector<float> SoundCheckTone(const SoundCheckEntry& e);

// One chunk of a container: whole units of the codec.
struct SoundCheckChunk {
    std::vector<uint8_t> bytes;
    uint32_t samples = 0;
};
std::vector<uint8_t> WriteSoundCheckFile(uint32_t decoderGuid, uint32_t channels, uint32_t rate, int32_t numSamples,
                                         const std::vector<SoundCheckChunk>& chunks);

// The file of one entry; empty with the reason when it cannot be made.
std::vector<uint8_t> WriteSoundCheckEntry(const SoundCheckEntry& e, const std::string& listFolder, std::string* error);

// Writes every file of srcDir/sound/CHECK.json into discDir/SOUND/CHECK;
// true when there is no list.
bool BuildSoundCheckFiles(const std::string& srcDir, const std::string& discDir);
