// The game as the vector UI runtime sees it: where its assertions and script
// traces go, the stage's size and the memory it draws from.
#pragma once

#include "core/qx/QxAllocator.h"
#include "fyt/fytaux/IGame.h"

// Every block the runtime takes comes from the vector UI's memory category.
class FytMemoryAllocator : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char* name, unsigned int flags) override;
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int align, unsigned int alignOffset) override;
    void Free(void* p, size_t size) override;
};

class FytGame : public Qx::fytaux::runtime::IGame {
public:
    FytGame();
    ~FytGame() override;
    FytGame(const FytGame&) = delete;
    FytGame& operator=(const FytGame&) = delete;

    // The runtime's assertions halt the game like its own.
    void OnAssertFail(const char* expression, const char* file, unsigned long line) override;
    // Formatted and dropped: script traces show nothing.
    void OnScriptTrace(const char* format, va_list* args) override;
    float GetStageWidth() const override;
    float GetStageHeight() const override;
    Qx::Allocator::ICoreAllocator* GetAllocator(unsigned long) override { return mAllocator; }
    void* GetShader(const char*) override { return nullptr; }
    void* GetRenderTargetSurface(unsigned long, unsigned long) override { return nullptr; }
    void* GetTexture(unsigned long, unsigned long) override { return nullptr; }
    // Passed to the integration, which stops the game once it has started.
    void OnMovieRefused(const char* movie, const char* reason) override;

    Qx::Allocator::ICoreAllocator* mAllocator;
};
