// The vector UI runtime's view of the game.
#include "frontend/fyt/FytGame.h"

#include <cstdio>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/fyt/FytIntegration.h"
#include "frontend/fyt/FytRendering.h"

// Passes the runtime's requests on to the game: memory to the front end's own category, assertions
// to the game's assert handler, refused movies to the integration, and stage size to the rendering
// constants. The runtime gets one allocator object through the game object, which creates and
// deletes it.
void* FytMemoryAllocator::Alloc(size_t size, const char* name, unsigned int flags)
{
    return operator new[](size, kMemCategory_FE_Fyt, name, flags);
}

void* FytMemoryAllocator::Alloc(size_t size, const char* name, unsigned int flags, unsigned int align,
                                unsigned int alignOffset)
{
    return operator new[](size, kMemCategory_FE_Fyt, name, flags, align, alignOffset);
}

void FytMemoryAllocator::Free(void* p, size_t) { operator delete[](p); }

FytGame::FytGame() : mAllocator(new (kMemCategory_FE_Fyt, "FytMemoryAllocator", 0) FytMemoryAllocator) {}

// GetAllocator hands out this same pointer, so its users must be finished before the game object
// goes.
FytGame::~FytGame() { delete mAllocator; }

void FytGame::OnAssertFail(const char* expression, const char* file, unsigned long line)
{
    // File and line go in twice, ahead of the expression and again for the message's own %s and
    // %d.
    bAssertFailMsg("\"Assert Failed: %s in file %s at line %d\\n\"", file, static_cast<int>(line), expression, file,
                   static_cast<int>(line));
}

void FytGame::OnMovieRefused(const char* movie, const char* reason)
{
    FytIntegration::FytCallbackMovieFailed(movie, ".fyt", reason, ".const");
}

void FytGame::OnScriptTrace(const char* format, va_list* args)
{
    char trace[2048];
    va_list copy;
    // Formatting uses up a va_list, so it works on a copy.
    va_copy(copy, *args);
    // A failed format counts as too long.
    const auto numChars = static_cast<unsigned int>(std::vsnprintf(trace, sizeof(trace), format, copy));
    va_end(copy);
    // The count leaves out the terminator: 2047 characters fit, 2048 trip the assertion.
    bAssert(numChars < sizeof(trace));
}

float FytGame::GetStageWidth() const { return FytRendering::STAGE_WIDTH; }

float FytGame::GetStageHeight() const { return FytRendering::STAGE_HEIGHT; }
