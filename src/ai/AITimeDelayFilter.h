// A value as it was a short while ago: the filter keeps a ring of samples
// taken at fixed steps (linearly interpolated from whatever steps the caller
// feeds it) and reads back between them for any delay up to its length.
#pragma once

#include <cmath>

// How speeds are blended between samples.
struct speed_delay_traits {
    static float lerp(float a, float b, float t) { return a + t * (b - a); }
};

template <typename Traits>
struct time_delay_filter {
    static constexpr int kSamples = 16;
    static constexpr float kStep = 0.125f;  // s between ring entries (2 s in all)

    void reset(float v)
    {
        cursor = 0;
        lastsample = v;
        offset = 0.0f;
        for (float& s : samples) s = v;
    }

    void add_sample(float value, float dt)
    {
        const int n = static_cast<int>(std::floor((dt + offset) / kStep));
        for (int i = 1; i <= n; ++i) {
            cursor = (cursor + 1) % kSamples;
            samples[cursor] = lastsample + (value - lastsample) * (static_cast<float>(i) * kStep - offset) / dt;
        }
        lastsample = value;
        offset += dt - static_cast<float>(n) * kStep;
    }

    float get_sample(float delay) const
    {
        if (delay <= offset) {
            if (offset < 0.0001f) return lastsample;
            return Traits::lerp(at(0), lastsample, (offset - delay) / offset);
        }
        const float steps = (delay - offset) / kStep;
        const int k = static_cast<int>(std::floor(steps));
        if (k + 1 > kSamples - 1) return at(kSamples - 1);
        return Traits::lerp(at(k), at(k + 1), steps - static_cast<float>(k));
    }

    // The entry k steps back from the newest (k at most 15).
    float at(int k) const { return samples[(cursor - k + kSamples) % kSamples]; }

    Traits traits;
    float samples[kSamples] = {};
    float lastsample = 0.0f;
    float offset = 0.0f;
    unsigned int cursor = 0;
};
