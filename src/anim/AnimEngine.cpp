// Start-up of the animation runtime for the game.
#include "anim/AnimEngine.h"

#include "anim/AnimPlayer.h"
#include "anim/qxgl4/Initializer.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/QxGL4Internal.h"
#include "core/memory/XAllocator.h"

namespace {
Qx::Allocator::ICoreAllocator* AnimAllocator() { return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Anim); }
}  // namespace

void* MyQxGLMallocOverride(size_t size, const char* name)
{
    return AnimAllocator()->Alloc(size, name ? name : "Unnamed MyQxGLNewOverride", 0);
}

void MyQxGLFreeOverride(void* pointer, size_t) { AnimAllocator()->Free(pointer, 0); }

void CAnimEngineManager::Init()
{
    QxGL4Internal::SetMallocOverride(MyQxGLMallocOverride);
    QxGL4Internal::SetFreeOverride(MyQxGLFreeOverride);
    QxGL4Anim::Initializer::InitInternal(kFnAnimPoolSize, true);
}

void InitZYLAnimEngine()
{
    // Once a program: a second start would leak the pool it replaces.
    if (QxGL4Anim::gMemoryManager) return;
    CAnimEngineManager::Init();
    TheAnimPlayer.Init();
}
