// Switching a trigger on and off and refreshing its particle effects, as the
// race status does with checkpoints and the finish line.
// Interim: triggers keep no enabled state or effects of their own yet; this
// keeps which triggers are on, and the effects calls do nothing.
#pragma once

class GTrigger;

namespace GTriggerSwitch {
void Enable(GTrigger* trigger, bool on);
bool IsEnabled(const GTrigger* trigger);
void EnableParticleEffects(GTrigger* trigger, bool on);
void RefreshParticleEffects(GTrigger* trigger);
// Drops the effects of every finish-line and time-bonus trigger.
void RemoveAllRaceEffects();
// Forgets every trigger (when triggers are destroyed).
void Reset();
}  // namespace GTriggerSwitch
