// Interim: the enabled triggers in a small fixed table.
#include "gameplay/GTriggerSwitch.h"

namespace {
constexpr int kMaxEnabled = 256;
const GTrigger* sEnabled[kMaxEnabled] = {};
int sCount = 0;

int Find(const GTrigger* trigger)
{
    for (int i = 0; i < sCount; ++i)
        if (sEnabled[i] == trigger) return i;
    return -1;
}
}  // namespace

namespace GTriggerSwitch {

void Enable(GTrigger* trigger, bool on)
{
    if (trigger == nullptr) return;
    const int i = Find(trigger);
    // Find returns -1 for an unlisted trigger, so enabling one twice keeps a single entry.
    if (on && i < 0 && sCount < kMaxEnabled) sEnabled[sCount++] = trigger;
    // The last entry fills the gap, so order is not kept: removing index 0 of three moves entry 2
    // to slot 0 and leaves a count of two.
    if (!on && i >= 0) sEnabled[i] = sEnabled[--sCount];
}

bool IsEnabled(const GTrigger* trigger) { return trigger != nullptr && Find(trigger) >= 0; }
void EnableParticleEffects(GTrigger*, bool) {}
void RefreshParticleEffects(GTrigger*) {}
void RemoveAllRaceEffects() {}
void Reset() { sCount = 0; }

}  // namespace GTriggerSwitch
