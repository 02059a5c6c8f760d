// The preculler: precomputed per-instance visibility bits for each 32 m cell
// of camera position, and the hand-kept list of cells where those bits are
// known to be wrong (the "boo-boo" cells), loaded per region from a script.
#pragma once

#include "core/math/bVector.h"

// The preculler cell of a position: 32 x 32 cells of 32 m, repeating every
// 1024 m (0 to 1023, also for negative coordinates).
int GetPrecullerSectionNumber(float x, float y);

// One bit per 32 m cell of a 128 x 128 grid repeating every 4096 m; a set
// cell turns preculling off while the camera is in it.
class PrecullerBooBooManager {
public:
    static constexpr int kNumBytes = 2048;

    void Reset();
    void Set(const bVector3* position);
    void Clr(const bVector3* position);
    bool IsSet(const bVector3* position) const;

    unsigned char BitField[kNumBytes] = {};

private:
    static int GetCellIndex(const bVector3* position);
};

extern PrecullerBooBooManager gPrecullerBooBooManager;

// Reads the region's cell list; a missing file leaves the cells clear.
void LoadPrecullerBooBooScripts();
// Applies the "BOOBOO:" lines of a script file for the loaded track's region
// (after clearing every cell when `clear` is set).
void LoadPrecullerBooBooScript(const char* filename, bool clear);
// The same for a script given as text.
void LoadPrecullerBooBooScriptText(const char* text, bool clear);
