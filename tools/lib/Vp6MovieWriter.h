// Writes ".vp6" movie files: a header chunk, then key frames, frames,
// dropped frames, sound chunks or any chunk, in the order added.
#pragma once

#include <string>
#include <vector>

namespace writer {

class Vp6MovieWriter {
public:
    // The header chunk; frame rate = rate / scale. codec is "VP60" or, for a
    // stream that is not VP6, "mpeg".
    void Header(int width, int height, unsigned int rate, unsigned int scale, const char* codec = "VP60");
    void KeyFrame(const std::vector<unsigned char>& payload);
    void Frame(const std::vector<unsigned char>& payload);
    // A frame chunk with no payload: the previous picture stays.
    void DroppedFrame();
    // An interleaved sound chunk ("SCDl").
    void Sound(const std::vector<unsigned char>& payload);
    // Any four-character tag; size overrides the header's size field when not 0.
    void Chunk(const char* tag, const std::vector<unsigned char>& payload, unsigned int size = 0);

    const std::vector<unsigned char>& Bytes() const { return mBytes; }
    bool Save(const std::string& path) const;

private:
    std::vector<unsigned char> mBytes;
};

}  // namespace writer
