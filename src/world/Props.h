// The world's props: exclusion bits, posing and restoring smashed props.
// Interim: exclusion bits are kept; there are no props to pose.
#pragma once

namespace Props {
void Init();
// The prop-exclusion bits in force.
extern unsigned int gExclusions;
void AddExclusions(unsigned int bits);
void RemoveExclusions(unsigned int bits);
// Poses the props for this frame.
void Pose();
// Puts every smashed prop back; resets the props' timers.
// Interim: there are no props; both calls enter the call log.
void RestoreScenery();
void ResetTimers();
// Hides the props of disabled scenery groups. Interim: there are no props.
void SyncSceneryGroupOverrides();
}  // namespace Props

// Forgets the props' section memory when a simulation starts or ends (the
// "SceneryModel" sub-system). Interim: there is no section memory; nothing to do.
void ResetScenery();
