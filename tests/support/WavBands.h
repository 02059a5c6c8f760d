// Simple filters that pull the demo sounds apart in a mix the host wrote at
// 32,000 Hz: the demo sounds keep to bands of their own (data/demo/README.md),
// the engines below about 1 kHz, the music between 2 and 4 kHz, the tyre
// squeal at 6 kHz over the car's wind and road noise, the impacts' noise
// bursts up to 16 kHz; and the level of a band over windows of it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

constexpr double kWavBandRate = 32000.0;

inline std::vector<float> LowPass(std::vector<float> x, double hz, int stages)
{
    const float k = float(1.0 - std::exp(-2.0 * M_PI * hz / kWavBandRate));
    for (int s = 0; s < stages; ++s) {
        float y = 0.0f;
        for (float& v : x) v = y += k * (v - y);
    }
    return x;
}

inline std::vector<float> HighPass(std::vector<float> x, double hz, int stages)
{
    for (int s = 0; s < stages; ++s) {
        const std::vector<float> low = LowPass(x, hz, 1);
        for (size_t i = 0; i < x.size(); ++i) x[i] -= low[i];
    }
    return x;
}

// The firing frequency and its next harmonics; four stages keep the music's
// notes (2 kHz and up, as loud as the engines) out of its zero crossings.
inline std::vector<float> EngineBand(const std::vector<float>& x) { return LowPass(x, 500.0, 4); }
inline std::vector<float> MusicBand(const std::vector<float>& x) { return LowPass(HighPass(x, 2000.0, 4), 4500.0, 2); }
// Steep enough to keep the tyre squeal's 6 kHz tone out.
inline std::vector<float> ImpactBand(const std::vector<float>& x) { return HighPass(x, 8000.0, 8); }

// A band-pass of `stages` second-order sections about `hz`, `octaves` wide.
inline std::vector<float> BandPass(std::vector<float> x, double hz, double octaves, int stages)
{
    const double w = 2.0 * M_PI * hz / kWavBandRate;
    const double alpha = std::sin(w) * std::sinh(std::log(2.0) / 2.0 * octaves * w / std::sin(w));
    const double a0 = 1.0 + alpha, b0 = alpha / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    for (int s = 0; s < stages; ++s) {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (float& v : x) {
            const double y = b0 * (v - x2) - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = float(y);
        }
    }
    return x;
}

// The RMS level in dBFS of each whole window from `from` to `to`.
inline std::vector<double> Levels(const std::vector<float>& x, size_t from, size_t to, size_t window)
{
    std::vector<double> out;
    for (size_t at = from; at + window <= std::min(to, x.size()); at += window) {
        double sum = 0.0;
        for (size_t i = at; i < at + window; ++i) sum += double(x[i]) * x[i];
        out.push_back(10.0 * std::log10(sum / double(window) + 1e-20));
    }
    return out;
}
