// Test helpers of the animation runtime: the engine started once, bank
// images loaded in place, bones and poses.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimEngine.h"
#include "anim/qxgl4/DynamicLoader.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/Skeleton.h"
#include "host/os/OSReport.h"
#include "lib/AnimBankWriter.h"
#include "lib/ChunkWriter.h"

// Starts the runtime on the first call of the program.
inline void EnsureAnimEngine()
{
    static const bool started = [] {
        InitZYLAnimEngine();
        return true;
    }();
    (void)started;
}

// A bank image and its loader; the loader goes first when the image goes.
struct LoadedImage {
    explicit LoadedImage(const std::vector<unsigned char>& bytes, QxGL4::SearchCallback callback = nullptr)
        : words((bytes.size() + 3) / 4)
    {
        std::memcpy(words.data(), bytes.data(), bytes.size());
        loader = std::make_unique<QxGL4::DynamicLoader>(words.data(), bytes.size(), callback);
    }
    char* Data() { return reinterpret_cast<char*>(words.data()); }
    // The data section's address (the writer puts it first, 16-aligned).
    char* Section() { return loader->handle->sections[1].sh_voffset; }
    void* Symbol(const char* type, int nth = 0)
    {
        int index = 0;
        void* address = nullptr;
        for (int i = 0; i <= nth; ++i)
            if (!loader->GetNextAddr(type, index, address)) return nullptr;
        return address;
    }

    std::vector<u32> words;
    std::unique_ptr<QxGL4::DynamicLoader> loader;
};

inline QxGL4Anim::BoneData MakeBone(int parent, int mirror, float tx = 0, float ty = 0, float tz = 0)
{
    QxGL4Anim::BoneData bone = {};
    bone.mS[0] = bone.mS[1] = bone.mS[2] = 1;
    bone.mParentIdx = parent;
    bone.mQ[3] = 1;
    bone.mT[0] = tx, bone.mT[1] = ty, bone.mT[2] = tz;
    bone.mLeftRightIdx = mirror;
    return bone;
}

// A pose of `bones` bones with every float set to `fill`.
inline std::vector<float> FilledPose(int bones, float fill)
{
    return std::vector<float>(bones * QxGL4Anim::kPoseFloatsPerBone, fill);
}

// Collects the debug reports made while it lives.
struct ReportLog {
    ReportLog() { previous = OSHostSetReportHook([](const char* text) { Text() += text; }); Text().clear(); }
    ~ReportLog() { OSHostSetReportHook(previous); }
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    OSHostReportHook previous;
};

// An image chunk: the image 16-aligned inside it, as the loaders expect.
inline void AddImageChunk(ChunkWriter& writer, unsigned int id, const std::vector<unsigned char>& image)
{
    writer.BeginChunk(id);
    writer.AlignData(16);
    writer.AddData(image.data(), image.size());
    writer.EndChunk();
}

// A chunk stream copied to a 16-aligned block, as the resource loader holds files.
struct ChunkStream {
    explicit ChunkStream(const ChunkWriter& writer) : storage(writer.GetSize() + 16)
    {
        const uintptr_t at = (reinterpret_cast<uintptr_t>(storage.data()) + 15) & ~uintptr_t(15);
        start = reinterpret_cast<unsigned char*>(at);
        std::memcpy(start, writer.GetBuffer().data(), writer.GetSize());
        size = static_cast<int>(writer.GetSize());
    }
    bChunk* Chunks() { return reinterpret_cast<bChunk*>(start); }
    bChunk* Chunk(int n)
    {
        bChunk* chunk = Chunks();
        while (n-- > 0) chunk = chunk->GetNext();
        return chunk;
    }

    std::vector<unsigned char> storage;
    unsigned char* start = nullptr;
    int size = 0;
};
