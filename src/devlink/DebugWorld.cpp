// Hot positions of the tweak tool.
#include "devlink/DebugWorld.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "core/script/VeldScript.h"
#include "host/hio/HostOutputFile.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/TrackInfo.h"

// Two global slot numbers act as requests, and Service serves them by reading or rewriting a small
// text file named after the loaded track's region. A save reads the whole file, replaces one entry
// and writes everything back; a jump reads it and moves the player's car. Entries are held in
// world axes, so both directions convert to or from the simulation's axes. A request stays pending
// while the player has no vehicle and is cleared once handled, whether or not it succeeded.
int SaveHotPosition = 0;
int JumpToHotPosition = 0;

namespace {

// Larger than any header or set of five entry lines.
constexpr int kHotFileBytes = 2048;
constexpr int kHotFileNameSize = 64;
constexpr const char* kTrackFolder = "TRACKS\\";

// Null when there is no local player, when the player has no simable, or when that simable is not
// a vehicle.
IVehicle* FirstPlayerVehicle()
{
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    ISimable* simable = player != nullptr ? player->GetSimable() : nullptr;
    return simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
}

// With no track loaded the buffer is left as it was, so callers may read the name only after true.
bool LoadedRegionFile(char* fileName)
{
    const TrackInfo* track = TrackInfo::LoadedTrackInfo;
    return track != nullptr && BuildHotPositionFileName(track->GetRegionName().text, fileName, kHotFileNameSize);
}

bVector3 ToBVector(const UMath::Vector3& v) { return bVector3(v.x, v.y, v.z); }

}  // namespace

bool BuildHotPositionFileName(const char* regionName, char* fileName, int size)
{
    if (size > 0) fileName[0] = '\0';
    // The region comes from the track data: it must not lead out of the folder.
    if (regionName == nullptr || regionName[0] == '\0' || std::strpbrk(regionName, "/\\:") != nullptr ||
        std::strstr(regionName, "..") != nullptr)
        return false;
    const size_t needed = std::strlen(kTrackFolder) + std::strlen("HotPosition.HOT") + std::strlen(regionName);
    // The sum leaves out the terminator, hence the >=. Folder and fixed name take 7 + 15 = 22
    // characters, so a 64-byte buffer has room for a region name of up to 41.
    if (needed >= static_cast<size_t>(size)) return false;
    bSNPrintf(fileName, size, "%sHotPosition%s.HOT", kTrackFolder, regionName);
    return true;
}

namespace {
// The name the host output folder keeps the file under: the PC's track
// folder is not ours, so only the plain file name is used.
const char* HostName(const char* fileName)
{
    // A name without the folder prefix is passed on whole; the result points into the caller's
    // text, so it lives only as long as that does.
    const size_t folder = std::strlen(kTrackFolder);
    return std::strncmp(fileName, kTrackFolder, folder) == 0 ? fileName + folder : fileName;
}
}  // namespace

int ReadHotPositionScript(const char* fileName, SavedHotPosition* entries, int max)
{
    // Clearing comes before the file is looked for, so a missing or unreadable file still leaves
    // defined entries, which a save can then write as filler lines.
    for (int i = 0; i < max; ++i) entries[i] = SavedHotPosition{bVector3(0.0f, 0.0f, 0.0f), 0, 0.0f};
    const int size = HIOHostOutputFileSize(HostName(fileName));
    if (size <= 0) return 0;
    // Only the head of an oversized file is read: five entries fit well within it.
    const int bytes = size < kHotFileBytes ? size : kHotFileBytes;
    // The extra byte holds the terminator when the full 2048 bytes are read.
    char text[kHotFileBytes + 1];
    if (!HIOHostReadOutputFile(HostName(fileName), 0, text, bytes)) return 0;
    text[bytes] = '\0';
    VeldScript script(fileName, text, 0);
    int count = 0;
    while (count < max && script.GetNextCommand("HOTPOSITION:") != nullptr) {
        SavedHotPosition& entry = entries[count++];
        // Arguments are taken strictly in the order they are written: position, the angle's label,
        // its value, then the speed pair. A skipped label would shift the values after it.
        entry.Position = script.GetNextArgumentVector3();
        script.GetNextArgument();  // "Angle"
        entry.Angle = static_cast<unsigned short>(script.GetNextArgumentShort());
        entry.Speed = 0.0f;
        // A line may end after the angle; its speed then stays 0.
        if (script.IsAnotherArgument()) {
            script.GetNextArgument();  // "Speed"
            entry.Speed = script.GetNextArgumentFloat();
        }
    }
    return count;
}

bool SaveHotPositionScript(const char* fileName, const SavedHotPosition* entries, int count)
{
    char text[kHotFileBytes];
    int n = bSNPrintf(text, sizeof(text), "//\r\n// HotPosition - %s\r\n//\r\n\r\n", fileName);
    // Lines carry no slot number: a slot is its line's place in the file, so the entries below the
    // saved one have to be written too.
    for (int i = 0; i < count && i < kMaxHotPositions; ++i) {
        const SavedHotPosition& e = entries[i];
        n += bSNPrintf(text + n, static_cast<int>(sizeof(text)) - n,
                       "HOTPOSITION: %8.2f,%8.2f,%8.2f  Angle = 0x%04x  Speed = %.2f\r\n", e.Position.x, e.Position.y,
                       e.Position.z, static_cast<unsigned int>(e.Angle), e.Speed);
    }
    return HIOHostWriteOutputFile(HostName(fileName), text, n);
}

void DebugWorld::Init()
{
    if (mThis != nullptr) return;
    mThis = new (kMemCategory_Debug, "DebugWorld", 0) DebugWorld();
}

void DebugWorld::Service()
{
    // Saving goes first, so when both requests are pending the place recorded is where the car
    // stood before the jump.
    HandleSaveHotPosition();
    HandleJumpToHotPosition();
}

void DebugWorld::HandleSaveHotPosition()
{
    if (SaveHotPosition == 0) return;
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    ISimable* simable = player != nullptr ? player->GetSimable() : nullptr;
    IVehicle* vehicle = simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
    ICollisionBody* body = simable != nullptr ? UCOM::QueryInterface<ICollisionBody>(simable) : nullptr;
    if (vehicle == nullptr || body == nullptr) return;  // tried again next tick

    if (SaveHotPosition < 0) {  // not a slot: nothing to save
        SaveHotPosition = 0;
        return;
    }
    char fileName[kHotFileNameSize];
    const bool named = LoadedRegionFile(fileName);
    SavedHotPosition entries[kMaxHotPositions] = {};
    // Reading first keeps the other slots, since the file is rewritten as a whole.
    const int read = named ? ReadHotPositionScript(fileName, entries, kMaxHotPositions) : 0;
    // A request above the last slot is served as the last one: 9 becomes 5.
    if (SaveHotPosition > kMaxHotPositions) SaveHotPosition = kMaxHotPositions;
    const int slot = SaveHotPosition;
    // The file never shrinks and grows just far enough. With 2 lines read and slot 4 saved, 4
    // lines are written and the third is all zeros; with 5 read and slot 2 saved, 5 are written.
    const int count = read > slot ? read : slot;
    SavedHotPosition& target = entries[slot - 1];

    bVector3 forward;
    bConvertFromVesk(forward, ToBVector(body->GetForwardVector()));
    // The angle is taken after conversion to world axes; the jump reverses it with cosine for x
    // and sine for y.
    target.Angle = bATan(forward.x, forward.y);
    bConvertFromVesk(target.Position, ToBVector(vehicle->GetPosition()));
    target.Speed = vehicle->GetSpeed();

    if (named) {
        SaveHotPositionScript(fileName, entries, count);
    } else {
        OSReport("Hot positions: the loaded track's region name cannot name a file\n");
    }
    SaveHotPosition = 0;
    bRefreshTweaker();
}

void DebugWorld::HandleJumpToHotPosition()
{
    if (JumpToHotPosition == 0) return;
    IVehicle* vehicle = FirstPlayerVehicle();
    if (vehicle == nullptr) return;  // tried again next tick

    char fileName[kHotFileNameSize];
    SavedHotPosition entries[kMaxHotPositions];
    const int read = LoadedRegionFile(fileName) ? ReadHotPositionScript(fileName, entries, kMaxHotPositions) : 0;
    // Only slots found in the file are accepted: with 2 lines read, a request for 3 moves nothing
    // but is still cleared. An unnamed region gives 0 lines and ends the same way.
    if (JumpToHotPosition >= 1 && JumpToHotPosition <= read) {
        const SavedHotPosition& entry = entries[JumpToHotPosition - 1];
        const bVector3 heading(bCos(entry.Angle), bSin(entry.Angle), 0.0f);
        bVector3 position, direction;
        bConvertToVesk(position, entry.Position);
        bConvertToVesk(direction, heading);
        const UMath::Vector3 at{position.x, position.y, position.z};
        const UMath::Vector3 towards{direction.x, direction.y, direction.z};
        vehicle->SetVehicleOnGround(at, towards);
        Sim::SetStream(at, true, 0);
        vehicle->SetSpeed(entry.Speed);
    }
    JumpToHotPosition = 0;
    bRefreshTweaker();
}
