// Checks of the collision world's data against the chunks it came in: every
// count, offset, size and index a pack, the world map or a grid island
// holds is checked before the data is used. Each returns null when the data
// is sound, else the reason it is refused.
#pragma once

class UGroup;

// The "Arti" group of a collision pack; `fresh` when the pack was never
// prepared (its articles must then hold keys, not pointers).
const char* WCheckPackGroup(const UGroup* arti, bool fresh);
// The world map's grid layout and island records.
const char* WCheckMapGroup(const UGroup* root);
// The node records of a grid island.
const char* WCheckIslandGroup(const UGroup* island, bool fresh);
