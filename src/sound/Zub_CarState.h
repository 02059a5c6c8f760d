// The per-car sound-side state record, found by world id.
// Interim: records register themselves in a small table.
#pragma once

class Zub_CarState {
public:
    static constexpr int kMaxCars = 16;
    explicit Zub_CarState(unsigned int worldID);
    ~Zub_CarState();
    // The record of that world id, or null.
    static Zub_CarState* Find(unsigned int worldID);

    unsigned int mWorldID;
    bool mNosEmptyFlag = false;
};
