// The sound check's list, tones and files.
#include "lib/SoundCheckWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "audio/codec/PcmFormats.h"
#include "audio/core/Guid.h"
#include "lib/ChunkWriter.h"
#include "lib/DspAdpcmWriter.h"
#include "lib/HwSampleFileWriter.h"
#include "lib/PcmWriter.h"
#include "lib/QxLayer3Writer.h"
#include "lib/SoundCheckFormat.h"
#include "lib/Xas1Writer.h"

namespace fs = std::filesystem;
using nlohmann::json;
using qv::audio::core::PcmForm;

namespace {

constexpr uint32_t kCheckPcmChunkFrames = 1024;
// 8 * 128 = 1024 samples a channel, the same length as an uncompressed chunk.
constexpr uint32_t kCheckXas1ChunkBlocks = 8;  // of 128 samples a channel
constexpr uint32_t kCheckXas1BlockBytes = 76;
constexpr int32_t kCheckQxLayer31Delay = 1105;  // the version-1 decoder drops it
constexpr uint32_t kCheckGranuleSamples = 576;
constexpr double kCheckTwoPi = 6.283185307179586;

// Low byte first, the order the container's parsers read: 32000 (0x7D00) is written as 00 7D 00
// 00.
void PutCheckU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// The first character goes into the highest byte, so "MP30" gives 0x4D503330. The uint8_t casts
// stop a character above 127 from spreading its sign over the other bytes. The name must have four
// characters, which ReadSoundCheckList checks.
uint32_t CheckGuidOf(const std::string& codec)
{
    return uint32_t(uint8_t(codec[0])) << 24 | uint32_t(uint8_t(codec[1])) << 16 | uint32_t(uint8_t(codec[2])) << 8 |
           uint8_t(codec[3]);
}

// Finds the form by its place in kPcmForms, so that table and the enum must keep the same order,
// with FloatNative last. *form is left unset when nothing matches.
bool CheckPcmFormOf(const std::string& codec, PcmForm* form)
{
    for (int i = 0; i <= int(PcmForm::FloatNative); ++i)
        if (codec == qv::audio::core::kPcmForms[i].guid) {
            *form = PcmForm(i);
            return true;
        }
    return false;
}

// The one place where seconds turn into frames: 0.5 s at 22,050 Hz is 11,025. The tone, the file
// writers and the loop check all use it, so their lengths agree.
uint32_t CheckFramesOf(const SoundCheckEntry& e) { return uint32_t(std::lround(e.seconds * e.rate)); }

std::vector<uint8_t> ReadCheckFixture(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::vector<int16_t> CheckToInt16(const std::vector<float>& samples)
{
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Full scale maps to 32767 either way, and 0.5 gives 16384 after rounding. The limits are
        // applied while the value is still a long, because a cast to 16 bits would wrap.
        const long q = std::lround(samples[i] * 32767.0);
        out[i] = int16_t(q > 32767 ? 32767 : q < -32768 ? -32768 : q);
    }
    return out;
}

std::vector<uint8_t> CheckPcmFile(const SoundCheckEntry& e, PcmForm form)
{
    const std::vector<float> tone = SoundCheckTone(e);
    const uint32_t frames = CheckFramesOf(e);
    std::vector<SoundCheckChunk> chunks;
    for (uint32_t at = 0; at < frames; at += kCheckPcmChunkFrames) {
        // The last chunk takes what is left. 16,000 frames make 15 chunks of 1024 and one of 640.
        const uint32_t n = frames - at < kCheckPcmChunkFrames ? frames - at : kCheckPcmChunkFrames;
        chunks.push_back({WritePcm(form, tone.data() + size_t(at) * e.channels, size_t(n) * e.channels), n});
    }
    return WriteSoundCheckFile(CheckGuidOf(e.codec), e.channels, e.rate, int32_t(frames), chunks);
}

// XAS1 blocks interleave the channels block by block, so a chunk is whole
// rows of one block a channel.
std::vector<uint8_t> CheckXas1File(const SoundCheckEntry& e)
{
    const uint32_t frames = CheckFramesOf(e);
    const std::vector<uint8_t> data = WriteXas1(CheckToInt16(SoundCheckTone(e)).data(), frames, e.channels);
    const uint32_t rowBytes = kCheckXas1BlockBytes * e.channels;
    std::vector<SoundCheckChunk> chunks;
    for (uint32_t at = 0; at < frames; at += 128 * kCheckXas1ChunkBlocks) {
        const uint32_t n = frames - at < 128 * kCheckXas1ChunkBlocks ? frames - at : 128 * kCheckXas1ChunkBlocks;
        // A chunk starts on a multiple of 1024 samples, so at / 128 is exact. A part-filled last
        // block still takes a whole row: at 11,025 stereo frames the last chunk has 785 samples,
        // which need 7 rows of 152 bytes. Its sample count stays 785, so the filler in the last
        // block is not counted.
        const size_t from = size_t(at / 128) * rowBytes, to = from + size_t((n + 127) / 128) * rowBytes;
        chunks.push_back({std::vector<uint8_t>(data.begin() + long(from), data.begin() + long(to)), n});
    }
    return WriteSoundCheckFile(CheckGuidOf(e.codec), e.channels, e.rate, int32_t(frames), chunks);
}

// The layer III streams go whole into one chunk: the frame decoder's
// reservoir and the QxLayer3 units' time steps then never straddle a feed.
std::vector<uint8_t> CheckLayer3File(const SoundCheckEntry& e, const fs::path& folder, std::string* error)
{
    // A missing fixture reads as empty and is reported below, together with streams that cannot be
    // split. The entry's `seconds` and tone fields play no part here, since the length comes from
    // the stream.
    const std::vector<uint8_t> stream = ReadCheckFixture(folder / e.fixture);
    const std::vector<std::vector<uint8_t>> granules = SplitLayer3Granules(stream);
    if (stream.empty() || granules.empty()) {
        *error = "no reservoir-free layer III stream in '" + e.fixture + "'";
        return {};
    }
    // 10 granules make 5,760 samples a channel.
    const int32_t total = int32_t(granules.size() * kCheckGranuleSamples);
    SoundCheckChunk chunk;
    int32_t samples = total;
    // "MP30" stores the stream as it was read. The split is still needed, to check the stream and
    // to count its granules.
    if (e.codec == "MP30") {
        chunk.bytes = stream;
    } else {
        const QxLayer3SubStream sub = QxLayer3Granules(granules, e.channels);
        // Everything other than "QL31" that gets here shares one writer. "L32P" and "L32S" differ
        // only in the GUID put in the header.
        const QxLayer3Written w = e.codec == "QL31" ? WriteQxLayer31({sub}) : WriteQxLayer32({sub});
        if (w.data.empty()) {
            *error = "the stream does not fit " + e.codec + " blocks";
            return {};
        }
        chunk.bytes = w.data;
        // The count leaves out the samples that the decoder drops, and it starts from the writer's
        // time steps instead of the granule count. With 12 steps it is 12 * 576 - 1105 = 5,807.
        if (e.codec == "QL31") samples = w.timeSteps * int32_t(kCheckGranuleSamples) - kCheckQxLayer31Delay;
    }
    // The only chunk carries the same count as the header, as IsWhole requires.
    chunk.samples = uint32_t(samples);
    return WriteSoundCheckFile(CheckGuidOf(e.codec), e.channels, e.rate, samples, {chunk});
}

// Each channel is pulled out of the interleaved tone and encoded by itself. The encoder and the
// file writer get the same loop start, so the two must stay in step.
std::vector<uint8_t> CheckHardwareFile(const SoundCheckEntry& e)
{
    const uint32_t frames = CheckFramesOf(e);
    const std::vector<int16_t> pcm = CheckToInt16(SoundCheckTone(e));
    std::vector<DspAdpcmSample> channels;
    for (uint32_t c = 0; c < e.channels; ++c) {
        std::vector<int16_t> one(frames);
        for (uint32_t i = 0; i < frames; ++i) one[i] = pcm[size_t(i) * e.channels + c];
        channels.push_back(DspAdpcmEncode(one.data(), one.size(), e.loopStart));
    }
    return WriteHwSampleFile(channels, e.rate, frames, e.loopStart);
}

}  // namespace

bool ReadSoundCheckList(const std::string& jsonPath, std::vector<SoundCheckEntry>* entries, std::string* error)
{
    std::ifstream f(jsonPath);
    if (!f) {
        *error = "cannot read '" + jsonPath + "'";
        return false;
    }
    // With exceptions turned off, broken text gives a discarded value, which the next test turns
    // into an error message.
    const json doc = json::parse(f, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("files") || !doc["files"].is_array()) {
        *error = "'" + jsonPath + "' is not a list of files";
        return false;
    }
    // Entries are added as they pass, so after a failure the list holds those in front of the bad
    // one.
    entries->clear();
    for (const json& j : doc["files"]) {
        SoundCheckEntry e;
        if (!j.is_object() || !j.contains("file") || !j.contains("codec") || !j["file"].is_string() ||
            !j["codec"].is_string() || j["codec"].get<std::string>().size() != 4) {
            *error = "an entry needs a file name and a four-character codec";
            return false;
        }
        e.file = j["file"].get<std::string>();
        e.codec = j["codec"].get<std::string>();
        e.channels = j.value("channels", 1u);
        e.rate = j.value("rate", 32000u);
        e.frequency = j.value("frequency", 0.0);
        e.frequencyEnd = j.value("frequencyEnd", 0.0);
        e.level = j.value("level", 0.5);
        e.seconds = j.value("seconds", 0.5);
        e.loopStart = j.value("loop", -1L);
        e.fixture = j.value("fixture", std::string());
        // The tests run from left to right, so CheckFramesOf sees only a rate and length already
        // in range. A loop start of -1 passes, while one equal to the frame count does not. Path
        // separators are refused because the name is later joined to the output folder.
        if (e.channels < 1 || e.channels > 2 || e.rate < 8000 || e.rate > 48000 || e.seconds <= 0.0 ||
            e.seconds > 10.0 || e.level < 0.0 || e.level > 1.0 || e.file.empty() ||
            e.file.find_first_of("/\\") != std::string::npos || e.loopStart >= long(CheckFramesOf(e))) {
            *error = "entry '" + e.file + "': channels, rate, length, level or loop out of range";
            return false;
        }
        // The check plays the containers in name order, then the hardware samples.
        const std::string ext = IsHardwareSoundCheck(e) ? ".SMP" : ".SCK";
        // A name needs something in front of its extension. Each must be strictly greater than the
        // one before, so a duplicate is refused as well. The order runs across both kinds of file.
        if (e.file.size() <= ext.size() || e.file.compare(e.file.size() - ext.size(), ext.size(), ext) != 0 ||
            (!entries->empty() && entries->back().file >= e.file)) {
            *error = "entry '" + e.file + "': names end in " + ext + " and rise in playing order";
            return false;
        }
        entries->push_back(e);
    }
    return true;
}

// The phase is built up step by step instead of being computed from the time, so a sweep has no
// jumps. A sweep from 440 to 880 Hz has reached 660 Hz halfway and stops one step short of its end
// value.
std::vector<float> SoundCheckTone(const SoundCheckEntry& e)
{
    const uint32_t frames = CheckFramesOf(e);
    std::vector<float> out(size_t(frames) * e.channels);
    const double end = e.frequencyEnd > 0.0 ? e.frequencyEnd : e.frequency;
    double phase = 0.0;
    for (uint32_t i = 0; i < frames; ++i) {
        const float v = float(e.level * std::sin(phase));
        for (uint32_t c = 0; c < e.channels; ++c) out[size_t(i) * e.channels + c] = v;
        const double f = e.frequency + (end - e.frequency) * double(i) / double(frames);
        // Wrapping at a full turn keeps the phase small, so precision does not fall as the tone
        // gets longer.
        phase = std::fmod(phase + kCheckTwoPi * f / e.rate, kCheckTwoPi);
    }
    return out;
}

// Writes the counts as they are given. The caller must make the chunks' samples add up to
// numSamples, or IsWhole will refuse the file when it is played.
std::vector<uint8_t> WriteSoundCheckFile(uint32_t decoderGuid, uint32_t channels, uint32_t rate, int32_t numSamples,
                                         const std::vector<SoundCheckChunk>& chunks)
{
    std::vector<uint8_t> out = {'S', 'C', 'K', '0'};
    PutCheckU32(out, decoderGuid);
    PutCheckU32(out, channels);
    PutCheckU32(out, rate);
    PutCheckU32(out, uint32_t(numSamples));
    for (const SoundCheckChunk& c : chunks) {
        PutCheckU32(out, uint32_t(c.bytes.size()));
        PutCheckU32(out, c.samples);
        out.insert(out.end(), c.bytes.begin(), c.bytes.end());
        // The chunk's byte count leaves the padding out. Rounding the whole file's length is
        // enough, because the 20-byte header and the 8-byte chunk heads are multiples of 4
        // themselves. A 5-byte chunk gets 3 zero bytes.
        out.resize((out.size() + 3) & ~size_t(3), 0);
    }
    return out;
}

// The hardware test comes first, and `form` is used only after CheckPcmFormOf has set it. An empty
// result is the sign of failure, so a writer must not return one for a good entry.
std::vector<uint8_t> WriteSoundCheckEntry(const SoundCheckEntry& e, const std::string& listFolder, std::string* error)
{
    PcmForm form;
    if (IsHardwareSoundCheck(e)) return CheckHardwareFile(e);
    if (CheckPcmFormOf(e.codec, &form)) return CheckPcmFile(e, form);
    if (e.codec == "Xas1") return CheckXas1File(e);
    if (e.codec == "MP30" || e.codec == "QL31" || e.codec == "L32P" || e.codec == "L32S")
        return CheckLayer3File(e, listFolder, error);
    *error = "no writer for codec '" + e.codec + "'";
    return {};
}

bool BuildSoundCheckFiles(const std::string& srcDir, const std::string& discDir)
{
    const fs::path list = fs::path(srcDir) / "sound" / "CHECK.json";
    std::error_code ec;
    if (!fs::exists(list, ec)) return true;
    std::vector<SoundCheckEntry> entries;
    std::string error;
    if (!ReadSoundCheckList(list.string(), &entries, &error)) {
        std::fprintf(stderr, "sound check: %s\n", error.c_str());
        return false;
    }
    const fs::path out = fs::path(discDir) / "SOUND" / "CHECK";
    fs::create_directories(out, ec);
    if (ec) return false;
    for (const SoundCheckEntry& e : entries) {
        // The first entry that fails ends the build, and files written before it stay on the disc.
        // Fixtures are looked up in the folder that holds the list.
        const std::vector<uint8_t> bytes = WriteSoundCheckEntry(e, list.parent_path().string(), &error);
        if (bytes.empty()) {
            std::fprintf(stderr, "sound check %s: %s\n", e.file.c_str(), error.c_str());
            return false;
        }
        if (!ChunkWriter::WriteBytes((out / e.file).c_str(), bytes)) return false;
    }
    return true;
}
