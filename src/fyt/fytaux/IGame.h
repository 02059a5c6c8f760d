// The game as the movie player's auxiliary core sees it: where assertions and
// script traces go, the stage size, and the allocators (id 0 for the core's
// own objects and every host object handed to it, id 2 for the runtime).
#pragma once

#include <cstdarg>

namespace Qx::Allocator {
class ICoreAllocator;
}

namespace Qx::fytaux::runtime {

class IGame {
public:
    virtual ~IGame() = default;
    virtual void OnAssertFail(const char* expression, const char* file, unsigned long line) = 0;
    virtual void OnAssertFailMsg(const char*, const char*, const char*, unsigned long) {}
    virtual void OnScriptTrace(const char* format, va_list* args) = 0;
    virtual float GetStageWidth() const = 0;
    virtual float GetStageHeight() const = 0;
    // Must not give null once the core exists.
    virtual Qx::Allocator::ICoreAllocator* GetAllocator(unsigned long id) = 0;
    virtual void* GetShader(const char* name) = 0;
    virtual void* GetRenderTargetSurface(unsigned long, unsigned long) = 0;
    virtual void* GetTexture(unsigned long, unsigned long) = 0;
    // A movie pair the core refused as damaged: `movie` is the movie's name,
    // `reason` the check's line. The runtime leaves the file waiting, so the
    // game decides whether it can go on without it.
    virtual void OnMovieRefused(const char* /*movie*/, const char* /*reason*/) {}
};

}  // namespace Qx::fytaux::runtime
