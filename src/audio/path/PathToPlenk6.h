// The music engine's file, clock and print services on the platform's file
// system and timer; the synchronous form also schedules the service pass.
#pragma once

#include <cstddef>

#include "audio/path/IPathToPlenk.h"

namespace Path {

class PathToPlenk : public IPathToPlenk {
public:
    // The engine's objects live in the engine's memory.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p);
};

class PathToPlenk6 : public PathToPlenk {
public:
    PathToPlenk6();
    ~PathToPlenk6() override;
    unsigned GetMilliseconds() override;
    int GetMinStreamBufferSize(int requests) override;
    char* LoadFile(const char* name, int& handle, int size) override;
    int LoadFileDone(int handle, char*& data) override;
    char* LoadFileSync(const char* name, int size) override;
    int FileExists(const char* name) override;
    int FileSize(const char* name) override;

    static void TaskService(void* param, int elapsedTicks);
};

class PathToPlenk6Async : public PathToPlenk6 {
public:
    static constexpr int kSyncHandle = static_cast<int>(0xBEEFDEAF);

    PathToPlenk6Async();
    char* LoadFile(const char* name, int& handle, int size) override;
    int LoadFileDone(int handle, char*& data) override;
};

// Replaces the installed services with a new PathToPlenk6Async; null without memory.
IPathToPlenk* PATH_vectortoplenk6async();

}  // namespace Path
