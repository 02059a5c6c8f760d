// Start-up of the animation runtime for the game: its allocation hooks over
// the Anim memory category and its function-object pool.
#pragma once

#include <cstddef>

class CAnimEngineManager {
public:
    static constexpr unsigned int kFnAnimPoolSize = 10240;

    // Installs the game's allocation hooks, then starts the runtime.
    static void Init();
};

void* MyQxGLMallocOverride(size_t size, const char* name);
void MyQxGLFreeOverride(void* pointer, size_t size);

// The runtime, then the animation player; once a program.
void InitZYLAnimEngine();
