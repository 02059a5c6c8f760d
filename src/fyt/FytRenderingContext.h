// Interim: the rendering context the render walk draws with; the render items
// give it its members. Only its construction exists yet.
#pragma once

#include <cstddef>

class FytRenderingContext {
public:
    FytRenderingContext() {}
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size);
};
