// Engine voices that play nothing, for driving a crossfade player without
// an audio core (benchmarks, fuzz targets). Each reads the first word of the
// asset data it is given, so that a sanitizer sees data pointing outside
// its table.
#pragma once

#include <cstdint>
#include <cstring>

#include "sound/vidoriv/VidorivVoice.h"

namespace silent_voices {

inline volatile uint32_t gFirstWord;

inline void ReadFirstWord(const void* data)
{
    uint32_t word;
    std::memcpy(&word, data, 4);
    gFirstWord = word;
}

class SndVoice : public zyl::Audio::VidoRiv::SndVoice {
public:
    void SetGain(float) override {}
    void SetPitch(float) override {}
    void Update() override {}
    void Play(void* data) override { ReadFirstWord(data); }
};

class SlickoVoice : public zyl::Audio::VidoRiv::SlickoVoice {
public:
    explicit SlickoVoice(void* data) { ReadFirstWord(data); }
    void SetGain(float) override {}
    void SetPitch(float) override {}
    void Update() override {}
    void Play() override {}
    void SetSlickoFrequency(float) override {}
    void SetShuffleWidth(float) override {}
};

class Factory : public zyl::Audio::VidoRiv::VidorivVoiceFactory {
public:
    zyl::Audio::VidoRiv::SndVoice* CreateSndVoice() override { return new SndVoice; }
    zyl::Audio::VidoRiv::SlickoVoice* CreateSlickoVoice(void* data) override { return new SlickoVoice(data); }
};

}  // namespace silent_voices
