// Speed-trap records: read from the trap's gameplay collection, and the
// crossing that records a speed.
#include "gameplay/GSpeedTrap.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "gameplay/GManager.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRuntimeInstance.h"

// Fills a trap record from its gameplay collection and later stores one crossing speed in it. Init
// must come first, because Reset and GetTrapTrigger both look things up by the stored key.
// Recording a speed disarms the trap, so a second crossing is ignored until the trap is armed
// again.
void GSpeedTrap::Init(unsigned int speedTrapKey)
{
    mSpeedTrapKey = speedTrapKey;
    Reset();
}

void GSpeedTrap::Reset()
{
    const Attrib::Gen::gameplay trap(mSpeedTrapKey, 0);
    bAssertMsg(trap.IsValid(), "trap.IsValid()");
    if (!trap.IsValid()) return;
    mCameraMarkerKey = trap.CameraMarker().mCollectionKey;
    mFlags = 0;
    mBinNumber = static_cast<unsigned short>(trap.BinIndex());
    // A required 100 km/h is kept as about 27.8 m/s, the unit NotifyTriggered compares with.
    mRequiredValue = trap.RequiredSpeed() * kKphToMps;
    mRecordedValue = 0.0f;
}

GTrigger* GSpeedTrap::GetTrapTrigger() const
{
    GRuntimeInstance* instance = GManagerBase::Get()->FindInstance(mSpeedTrapKey);
    // The type check makes the downcast below valid.
    if (instance == nullptr || instance->GetType() != kGameplayObjType_Trigger) return nullptr;
    return static_cast<GTrigger*>(instance);
}

void GSpeedTrap::NotifyTriggered(float speed)
{
    if ((mFlags & kFlag_Active) == 0 || (mFlags & kFlag_Armed) == 0) return;
    // The crossing hook only reports crossings fast enough for the trap.
    bAssertMsg(speed >= mRequiredValue, "GSpeedTrap triggered with lower than expected speed");
    mRecordedValue = speed;
    // Flags of 0x3 (active, armed) become 0x5 (active, triggered).
    mFlags = static_cast<unsigned short>((mFlags | kFlag_Triggered) & ~kFlag_Armed);
    if (GRaceDatabase::Exists())
        if (GRaceBin* bin = GRaceDatabase::Get().GetBinNumber(mBinNumber)) bin->RefreshProgress();
    GManager::Get().RefreshSpeedTrapIcons();
}
