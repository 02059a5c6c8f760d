// Benchmark helper: the gameplay singleton without a pack, made once, as the
// measured steps (instances, race parameters) need one.
#pragma once

#include "gameplay/GManager.h"

inline GManagerBase* BenchGameplayManager()
{
    static GManager* manager = [] {
        GManager* made = new GManager();
        GManagerBase::mObj = made;
        made->InitializeInternalData();
        return made;
    }();
    return manager;
}
