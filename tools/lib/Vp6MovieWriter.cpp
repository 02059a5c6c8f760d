#include "tools/lib/Vp6MovieWriter.h"

#include <cstdio>
#include <cstring>

#include "frontend/rcmp/RcmpCodec.h"

namespace writer {

namespace {

void PutLe(std::vector<unsigned char>& out, unsigned int value, int bytes)
{
    // Fields wider than the value (the header's 8 reserved bytes) are padded with zeros.
    for (int i = 0; i < bytes; ++i) out.push_back(i < 4 ? static_cast<unsigned char>(value >> (8 * i)) : 0);
}

}  // namespace

void Vp6MovieWriter::Chunk(const char* tag, const std::vector<unsigned char>& payload, unsigned int size)
{
    mBytes.insert(mBytes.end(), tag, tag + 4);
    PutLe(mBytes, size != 0 ? size : static_cast<unsigned int>(payload.size()) + RCMP::kRcmpChunkHeader, 4);
    mBytes.insert(mBytes.end(), payload.begin(), payload.end());
}

void Vp6MovieWriter::Header(int width, int height, unsigned int rate, unsigned int scale, const char* codec)
{
    // Offsets from the chunk start: codec 8, width 12, height 14, rate 24, scale 28.
    std::vector<unsigned char> p;
    p.insert(p.end(), codec, codec + 4);
    PutLe(p, static_cast<unsigned int>(width), 2);
    PutLe(p, static_cast<unsigned int>(height), 2);
    PutLe(p, 0, 8);
    PutLe(p, rate, 4);
    PutLe(p, scale, 2);
    PutLe(p, 0, 2);
    Chunk("MVhd", p);
}

void Vp6MovieWriter::KeyFrame(const std::vector<unsigned char>& payload) { Chunk("MV0K", payload); }
void Vp6MovieWriter::Frame(const std::vector<unsigned char>& payload) { Chunk("MV0F", payload); }
void Vp6MovieWriter::DroppedFrame() { Chunk("MV0F", {}); }
void Vp6MovieWriter::Sound(const std::vector<unsigned char>& payload) { Chunk("SCDl", payload); }

bool Vp6MovieWriter::Save(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(mBytes.data(), 1, mBytes.size(), f) == mBytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace writer
