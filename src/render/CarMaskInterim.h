// The car body's paint regions: reading the region of a car-picking pixel and
// recolouring the paint mask so that strokes touch only chosen regions.
// Interim: until the car mask texture is built, ApplyCarMask only remembers
// the region bits last applied to each mask texture.
#pragma once

struct TextureInfo;

enum CAR_MASK_ID : int {
    CARMASKID_INVALID = -1,
    CARMASKID_FBUMPER = 0,
    CARMASKID_HOOD = 1,
    CARMASKID_LDOOR = 2,
    CARMASKID_LFRONT = 3,
    CARMASKID_LREAR = 4,
    CARMASKID_RBUMPER = 5,
    CARMASKID_RDOOR = 6,
    CARMASKID_REAR = 7,
    CARMASKID_RFRONT = 8,
    CARMASKID_RREAR = 9,
    CARMASKID_SPOILER = 10,
    CARMASKID_TOP = 11,
    CARMASKID_WHEEL = 12,
    CARMASKID_NUM = 13,
};

// The region a car-picking pixel shows (its top byte carries the region code).
CAR_MASK_ID ARGBToCarMaskID(unsigned int argb);
// Limits painting to the regions of the bit set (bit n: region n).
void ApplyCarMask(TextureInfo* texture, unsigned short mask);
// Interim: the bits last applied to a mask texture; false when none were.
bool GetAppliedCarMaskInterim(const TextureInfo* texture, unsigned short* mask);
