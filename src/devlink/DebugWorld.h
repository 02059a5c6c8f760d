// The tweak tool's hot positions: up to five places per track region where
// the player's car stood, with its heading and speed, kept in a text file of
// the host output folder; the car can be put back at any of them.
#pragma once

#include "core/math/bVector.h"

struct SavedHotPosition {
    bVector3 Position;     // world axes, not the simulation's
    unsigned short Angle;  // heading in the ground plane, 65536 a full turn
    float Speed;
};

constexpr int kMaxHotPositions = 5;

// The tweak tool's requests: 0 none, 1 to 5 a slot.
extern int SaveHotPosition;
extern int JumpToHotPosition;

// The region's file name, "TRACKS\HotPosition<region>.HOT"; false (and an
// empty name) when the region name is empty or could leave the output folder.
bool BuildHotPositionFileName(const char* regionName, char* fileName, int size);
// Clears all `max` entries, then reads at most `max`; the number read.
int ReadHotPositionScript(const char* fileName, SavedHotPosition* entries, int max);
// Writes the header and `count` entry lines; false when the file cannot be written.
bool SaveHotPositionScript(const char* fileName, const SavedHotPosition* entries, int count);

class DebugWorld {
public:
    // Makes the one instance; later calls do nothing.
    static void Init();
    // Once a tick from the world service: a pending save, then a pending jump.
    static void Service();
    static void HandleSaveHotPosition();
    static void HandleJumpToHotPosition();
    static inline DebugWorld* mThis = nullptr;
};
