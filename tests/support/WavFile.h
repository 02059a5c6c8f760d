// A small reader of the PCM WAV files the host writes: the format chunk and
// the 16-bit samples of the data chunk, chunks found by walking the RIFF
// list (so a file with more chunks, or a header of another length, still
// reads), every number least-significant byte first.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct WavFile {
    bool ok = false;
    std::string error;  // why it did not read, when not ok
    uint16_t format = 0;  // 1: PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    std::vector<int16_t> samples;  // interleaved, as stored

    size_t Frames() const { return channels != 0 ? samples.size() / channels : 0; }
    // The mean of the channels of frame `i`, as a share of full scale.
    float Mono(size_t i) const
    {
        float sum = 0.0f;
        for (uint16_t c = 0; c < channels; ++c) sum += samples[i * channels + c];
        return sum / (32768.0f * channels);
    }
    // Samples of any channel at full scale: the mix clipped there.
    size_t ClippedSamples() const
    {
        size_t n = 0;
        for (int16_t v : samples) n += v == 32767 || v == -32768;
        return n;
    }
    // The RMS level in dBFS of channel `c` over frames `from` to `to`.
    double ChannelDb(uint16_t c, size_t from, size_t to) const
    {
        double sum = 0.0;
        size_t n = 0;
        for (size_t i = from; i < to && i < Frames(); ++i, ++n) {
            const double v = samples[i * channels + c] / 32768.0;
            sum += v * v;
        }
        return n != 0 && sum > 0.0 ? 10.0 * std::log10(sum / double(n)) : -200.0;
    }
};

inline uint32_t WavLittleEndian(const std::string& bytes, size_t at, int width)
{
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
}

// Reads 16-bit PCM; anything else is refused with the reason.
inline WavFile ReadWavBytes(const std::string& bytes)
{
    WavFile w;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        w.error = "not a RIFF WAVE file";
        return w;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = WavLittleEndian(bytes, at + 4, 4);
        const size_t body = at + 8;
        if (size > bytes.size() - body) {
            w.error = "chunk \"" + id + "\" runs past the file's end";
            return w;
        }
        if (id == "fmt " && size >= 16) {
            w.format = uint16_t(WavLittleEndian(bytes, body, 2));
            w.channels = uint16_t(WavLittleEndian(bytes, body + 2, 2));
            w.sampleRate = WavLittleEndian(bytes, body + 4, 4);
            w.bitsPerSample = uint16_t(WavLittleEndian(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || w.format != 1 || w.bitsPerSample != 16 || w.channels == 0) {
                w.error = "data before a 16-bit PCM format";
                return w;
            }
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i)
                w.samples[i] = int16_t(WavLittleEndian(bytes, body + 2 * i, 2));
            w.ok = true;
            return w;
        }
        at = body + size + (size & 1);  // chunks are padded to even lengths
    }
    w.error = "no data chunk";
    return w;
}

inline std::string ReadWavFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline WavFile ReadWav(const std::filesystem::path& path) { return ReadWavBytes(ReadWavFileBytes(path)); }
