// The display-list pools at a test's size while the scope lives, then back
// at the size they had (none when there were none): the layer memory sizes
// them only when it grows or shrinks its own pool, so a size a test left
// would reach the next.
#pragma once

#include "render/layers/PacketDisplayList.h"

class DisplayListPoolScope {
public:
    explicit DisplayListPoolScope(unsigned int size) : mSaved(Rendering::PacketDisplayList::msPoolSize * 2)
    {
        Rendering::PacketDisplayList::initPool(size);
    }
    ~DisplayListPoolScope()
    {
        if (mSaved != 0) Rendering::PacketDisplayList::initPool(mSaved);
        else Rendering::PacketDisplayList::shutdownPool();
    }
    DisplayListPoolScope(const DisplayListPoolScope&) = delete;
    DisplayListPoolScope& operator=(const DisplayListPoolScope&) = delete;

private:
    unsigned int mSaved;
};
