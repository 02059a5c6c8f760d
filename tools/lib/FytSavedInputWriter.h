// Writes a UI movie saved-input stream: the records the runtime plays back
// in place of live input (input words, stick samples, checkpoints, screen
// grabs, the host's own records), each on a 4-byte boundary, in host order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fyt/FytInputTypes.h"

class FytSavedInputWriter {
public:
    // A button, key or pointer word; a stick word needs Stick.
    void Input(uint32_t tick, uint32_t word);
    // A stick word (type 501 or 502) with its 16-byte sample.
    void Stick(uint32_t tick, uint32_t word, const FytAnalogStickInfo& sample);
    // False (nothing written) when the name does not fit in a checkpoint.
    bool Checkpoint(uint32_t tick, const std::string& movieName);
    void ScreenGrab(uint32_t tick);
    // The host's own bytes (at most 65535), handed to its custom handler.
    bool Custom(uint32_t tick, const std::vector<uint8_t>& data);
    void AnalogSample(uint32_t tick, const FytAnalogStickInfo& sample);

    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    std::vector<uint8_t>& Bytes() { return mBytes; }

private:
    void Word(uint32_t w);
    void Pad();

    std::vector<uint8_t> mBytes;
};
