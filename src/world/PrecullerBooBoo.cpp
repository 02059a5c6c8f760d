// Preculler cells and the region's boo-boo cell script.
#include "world/PrecullerBooBoo.h"

#include <cmath>

#include "core/Korb.hpp"
#include "core/script/VeldScript.h"
#include "world/TrackInfo.h"

// Keeps one bit per ground cell and fills the bits from a script. A loader clears the grid if
// asked, then applies in order the script lines that name the loaded region, so a later CLR undoes
// an earlier SET of the same cell. Positions become cells through one checked conversion, which
// the separate section number shares.
PrecullerBooBooManager gPrecullerBooBooManager;

namespace {

constexpr const char* kBooBooScriptName = "TRACKS\\PrecullerBooBooScript.hoo";

// The coordinate as the integer the cell arithmetic uses; false when it is
// not a number or lies beyond what an int holds.
bool CellCoordinate(float value, int* out)
{
    // The limits are the largest float below 2^31 and its negative, both refused, so the cast
    // below cannot overflow. The cast drops the fraction toward zero: -0.5 becomes 0.
    if (!std::isfinite(value) || value <= -2147483520.0f || value >= 2147483520.0f) return false;
    *out = static_cast<int>(value);
    return true;
}

// Applies every "BOOBOO:" line of the script that names the loaded region.
void ApplyBooBooScript(VeldScript& script)
{
    const TrackInfo* track = TrackInfo::LoadedTrackInfo;
    // Without a loaded track no line can match, but a grid the loader has already cleared stays
    // clear.
    if (track == nullptr) return;
    const TrackInfo::RegionNameText region = track->GetRegionName();
    while (const char* command = script.GetNextCommand()) {
        if (bStrICmp(command, "BOOBOO:") != 0) continue;
        // Cleared for each line, so that an error left by an earlier one does not get this one
        // skipped.
        script.ErrorText[0] = '\0';
        const char* name = script.GetNextArgumentString();
        if (name == nullptr || bStrICmp(name, region.text) != 0) continue;
        script.GetNextArgument();
        const char* operation = script.GetNextArgumentString();
        script.GetNextArgument();
        bVector3 position;
        position.x = script.GetNextArgumentFloat();
        position.y = script.GetNextArgumentFloat();
        // The height plays no part in the cell, but a read that leaves an error text here still
        // skips the line.
        position.z = script.GetNextArgumentFloat();
        int xi = 0;
        int yi = 0;
        // A short or unreadable line, or a position no cell can hold, would
        // mark a cell the author never meant: it is skipped.
        if (script.ErrorText[0] != '\0' || operation == nullptr || !CellCoordinate(position.x, &xi) ||
            !CellCoordinate(position.y, &yi)) {
            bReleasePrintf("PrecullerBooBooScript: line %d skipped\n",
                           script.GetCurrentEntry() != nullptr ? script.GetCurrentEntry()->LineNumber : 0);
            continue;
        }
        if (bStrICmp(operation, "SET") == 0)
            gPrecullerBooBooManager.Set(&position);
        else if (bStrICmp(operation, "CLR") == 0)
            gPrecullerBooBooManager.Clr(&position);
    }
}

}  // namespace

// For x = 100, y = 70 the cells are 3 and 2, giving 2 * 32 + 3 = 67. Masking after the shift wraps
// negatives too: x = -40 gives -2, then 30. An unusable coordinate yields 0, which is also a real
// section.
int GetPrecullerSectionNumber(float x, float y)
{
    int xi = 0;
    int yi = 0;
    if (!CellCoordinate(x, &xi) || !CellCoordinate(y, &yi)) return 0;
    return ((yi >> 5) & 31) * 32 + ((xi >> 5) & 31);
}

int PrecullerBooBooManager::GetCellIndex(const bVector3* position)
{
    int xi = 0;
    int yi = 0;
    if (!CellCoordinate(position->x, &xi) || !CellCoordinate(position->y, &yi)) return -1;
    // Stays within 0 to 16383, which is exactly the 2048 bytes of BitField. For x = 100, y = 70 it
    // is 2 * 128 + 3 = 259: byte 32, bit 3.
    return ((yi >> 5) & 127) * 128 + ((xi >> 5) & 127);
}

void PrecullerBooBooManager::Reset()
{
    for (unsigned char& byte : BitField) byte = 0;
}

void PrecullerBooBooManager::Set(const bVector3* position)
{
    const int cell = GetCellIndex(position);
    if (cell >= 0) BitField[cell >> 3] |= static_cast<unsigned char>(1u << (cell & 7));
}

void PrecullerBooBooManager::Clr(const bVector3* position)
{
    const int cell = GetCellIndex(position);
    if (cell >= 0) BitField[cell >> 3] &= static_cast<unsigned char>(~(1u << (cell & 7)));
}

bool PrecullerBooBooManager::IsSet(const bVector3* position) const
{
    const int cell = GetCellIndex(position);
    // A position without a cell counts as not set, just as Set and Clr ignore it.
    return cell >= 0 && (BitField[cell >> 3] & (1u << (cell & 7))) != 0;
}

void LoadPrecullerBooBooScripts() { LoadPrecullerBooBooScript(kBooBooScriptName, true); }

void LoadPrecullerBooBooScript(const char* filename, bool clear)
{
    if (clear) gPrecullerBooBooManager.Reset();
    VeldScript script(filename, 0);
    ApplyBooBooScript(script);
}

void LoadPrecullerBooBooScriptText(const char* text, bool clear)
{
    if (clear) gPrecullerBooBooManager.Reset();
    VeldScript script("PrecullerBooBooScript", text, 0);
    ApplyBooBooScript(script);
}
