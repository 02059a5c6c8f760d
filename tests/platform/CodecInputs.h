// The shared table of codec test inputs: empty, one byte, runs, random, text and a 100 KB mix.
#pragma once

#include <string>
#include <vector>

// Builds the same named byte buffers on every call, so a failing codec test can be repeated with
// identical data. Tests loop over the list and label failures with the name, while some pick an
// entry by position, such as 6 for the text or 7 for the mix, so the order matters.
struct CodecInput {
    std::string name;
    std::vector<unsigned char> bytes;
};

inline std::vector<unsigned char> CodecRandomBytes(size_t n, unsigned seed)
{
    std::vector<unsigned char> v(n);
    for (auto& b : v) {
        // Unsigned arithmetic wraps at 32 bits, and the top byte is taken because the low bits of
        // such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    return v;
}

inline std::vector<CodecInput> CodecInputs()
{
    std::vector<CodecInput> inputs;
    inputs.push_back({"empty", {}});
    inputs.push_back({"one", {0x42}});
    inputs.push_back({"three", {1, 2, 3}});
    inputs.push_back({"run", std::vector<unsigned char>(5000, 0xAA)});
    std::vector<unsigned char> runs;
    // Lengths vary from 3 to at most 302: i = 9 gives 333 % 300 + 3 = 36.
    for (int i = 0; i < 40; ++i) runs.insert(runs.end(), 3 + i * 37 % 300, static_cast<unsigned char>(i * 11));
    inputs.push_back({"runs", runs});
    inputs.push_back({"random", CodecRandomBytes(4096, 7)});
    std::string text;
    while (text.size() < 6000) text += "The quick brown fox jumps over the lazy dog; the dog sleeps on. ";
    inputs.push_back({"text", std::vector<unsigned char>(text.begin(), text.end())});
    std::vector<unsigned char> mix;
    while (mix.size() < 100 * 1024) {
        mix.insert(mix.end(), text.begin(), text.begin() + 3000);
        mix.insert(mix.end(), 2500, static_cast<unsigned char>(mix.size()));
        auto r = CodecRandomBytes(2000, static_cast<unsigned>(mix.size()));
        mix.insert(mix.end(), r.begin(), r.end());
    }
    mix.resize(100 * 1024);
    inputs.push_back({"mix100k", mix});
    std::vector<unsigned char> all;
    // 7 is odd, so the first 256 steps visit every byte value once.
    for (int i = 0; i < 2000; ++i) all.push_back(static_cast<unsigned char>(i * 7 % 256 == 5 && i > 1000 ? 9 : i * 7));
    inputs.push_back({"everyValue", all});
    return inputs;
}
