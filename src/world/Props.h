// The world's props: exclusion bits, posing and restoring smashed props.
// Interim: exclusion bits are kept; there are no props to pose or restore.
#pragma once

namespace Props {
void Init();
// The prop-exclusion bits in force.
extern unsigned int gExclusions;
void AddExclusions(unsigned int bits);
void RemoveExclusions(unsigned int bits);
// Poses the props for this frame.
void Pose();
}  // namespace Props

// Puts all smashed props back.
void World_RestoreProps();
