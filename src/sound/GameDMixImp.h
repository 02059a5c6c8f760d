// The game's dynamic mixer: tells a mix map being built how many copies of
// each state exist, and hands each sound object or controller its exchange
// block.
#pragma once

#include "audio/mixer/IDynamicMixer.h"

class GameDMixImp : public Morvex::IDynamicMixer {
public:
    ~GameDMixImp() override {}
    // Connects the block to the object its id names, if any; true in every case.
    bool ConnectDMixIO(Morvex::DMixIO* io) override;
    // The states of that manager slot; 0 for a slot without a manager.
    int GetStateCount(int state) override;
    void DMixPrintf(const char*, ...) override {}
};
