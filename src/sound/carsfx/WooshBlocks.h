// The drive-by whoosh splices: each kind of thing passed has a block of
// whooshes, `b` intensity levels of `V` variations from its first splice.
// The traffic, trailer and pre-collision whooshes pick from these blocks.
#pragma once

#include "sound/SoundStates.h"

// The first splice of each block in the whoosh bank.
enum STICH_WHOOSH_TYPE {
    WHSH_Post_Fast_01 = 0,
    WHSH_Post_Slow_01 = 12,
    WHSH_Bridge_Slow_01 = 42,
    WHSH_Tunnel_Slow_01 = 51,
    WHSH_TunOut_Med_01 = 54,
    WHSH_Pre_Med_01 = 63,
    WHSH_Smack_Fast_01 = 66,
    WHSH_Smack_Med_01 = 72,
    WHSH_Traf_Fst_01 = 78,
    WHSH_Traf_Med_01 = 84,
};

// The block of a drive-by type; cars and traffic use the fast block above
// intensity 63.5. Any other type plays the bridge block.
void GetWooshBlockSizeParams(eDRIVE_BY_TYPE type, float intensity, STICH_WHOOSH_TYPE& first, int& b, int& V);

// The splice to play at an intensity (0 .. 127) from the block: the level
// the intensity gives, then the next variation of `counter`, which the
// whooshes of one kind share; the index stays within first .. first + b.
int GetWooshSpliceIndex(eDRIVE_BY_TYPE type, float intensity, int& counter);
