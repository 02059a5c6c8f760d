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

// Compressed VP6 frames of a flat picture, for movies made without an
// encoder. A key frame whose every block is coded empty: luminance 128 and
// the chroma that the decoder's starting prediction gives at that quantiser
// (160 at 62 and 63, rising to 255 below 58); width and height are whole
// macroblocks of 16. A frame with nothing coded keeps the previous picture.
std::vector<unsigned char> Vp6FlatKeyFrame(int width, int height, int quantiser);
std::vector<unsigned char> Vp6UnchangedFrame();

// MOVIES/Widescreen/<name>.vp6 for each srcDir/movies/<name>.json:
// "width", "height", "rate" and "scale" (frames a second = rate / scale) and
// "frames", a list of "K<quantiser>" (a flat key frame), "I" (an unchanged
// frame) and "D" (a dropped frame).
bool BuildMovieFiles(const std::string& srcDir, const std::string& discDir);

}  // namespace writer
