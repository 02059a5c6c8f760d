// The whoosh blocks and the choice of a splice within one.
#include "sound/carsfx/WooshBlocks.h"

void GetWooshBlockSizeParams(eDRIVE_BY_TYPE type, float intensity, STICH_WHOOSH_TYPE& first, int& b, int& V)
{
    struct Block {
        STICH_WHOOSH_TYPE first;
        int b, V;
    };
    // Types without a case below keep this block, so all three outputs are set for every type.
    Block block = {WHSH_Bridge_Slow_01, 3, 3};
    switch (type) {
    case DRIVE_BY_TREE: block = {WHSH_Smack_Fast_01, 3, 6}; break;
    case DRIVE_BY_LAMPPOST: block = {WHSH_Post_Slow_01, 3, 6}; break;
    case DRIVE_BY_SMOKABLE: block = {WHSH_Smack_Med_01, 2, 6}; break;
    case DRIVE_BY_TUNNEL_IN: block = {WHSH_Tunnel_Slow_01, 3, 3}; break;
    case DRIVE_BY_TUNNEL_OUT:
    case DRIVE_BY_OVERPASS_OUT: block = {WHSH_TunOut_Med_01, 2, 3}; break;
    case DRIVE_BY_AI_CAR:
    // Only this case reads the intensity: 64 picks the fast block, while exactly 63.5 still picks
    // the medium one.
    case DRIVE_BY_TRAFFIC: block = {intensity > 63.5f ? WHSH_Traf_Fst_01 : WHSH_Traf_Med_01, 2, 6}; break;
    case DRIVE_BY_PRE_COL: block = {WHSH_Pre_Med_01, 2, 3}; break;
    case DRIVE_BY_CAMERA_BY: block = {WHSH_Post_Fast_01, 1, 6}; break;
    default: break;
    }
    first = block.first;
    b = block.b;
    V = block.V;
}

int GetWooshSpliceIndex(eDRIVE_BY_TYPE type, float intensity, int& counter)
{
    STICH_WHOOSH_TYPE first = WHSH_Bridge_Slow_01;
    int b = 0, V = 1;
    GetWooshBlockSizeParams(type, intensity, first, b, V);
    // The counter steps through the variations and wraps: with V = 3, a counter of 3 gives
    // variation 0 and is stored as 1. Every block has a V of 3 or 6, so the divisor is never zero.
    // The counter must not be negative.
    const int variation = counter % V;
    counter = variation + 1;
    // Dividing by 128 keeps the level below b up to intensity 127: with b = 3, 64 gives 1.5 and so
    // level 1, and 127 gives level 2.
    const int index = first + V * static_cast<int>(intensity / 128.0f * static_cast<float>(b)) + variation;
    const int last = first + b;
    return index < first ? first : (index > last ? last : index);
}
