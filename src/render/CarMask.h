// The car body's paint regions: the car mask, a 4-bit palette texture whose
// sixteen palette entries each stand for one body region. Recolouring a copy
// of its palette limits the body stroke to chosen regions (red) and its mirror
// image (green); picking pixels carry the region code in their top byte.
#pragma once

#include "cars/CarPartIDs.h"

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

// Region code (0..15) to region.
extern const int ALPHA_TO_CAR_MASK[16];
// Each region's mirror image across the car's length.
extern const int MIRROR_CARMASKID[CARMASKID_NUM];

extern TextureInfo* MaskTexture;
extern unsigned short MaskPaletteData[16];
extern int MaskPaletteOrder[16];

// Takes a 4-bit, 16-entry palette texture as the car mask and saves its palette.
void InitCarMaskTexture(TextureInfo* pTexture);
void DeinitCarMaskTexture();
TextureInfo* GetCarMaskTexture();
// "CAR_MASK": shares the mask's image, with a palette of its own.
TextureInfo* CreateCarMaskTexture();
void DestroyCarMaskTexture(TextureInfo* pTexture);
// Recolours a mask copy for the region bit set (bit n: region n): opaque
// black, red (painted), green (mirror painted) or yellow (both).
void ApplyCarMask(TextureInfo* pTexture, unsigned short mask);
// Restores a mask copy's saved palette.
void ResetCarMask(TextureInfo* pTexture);

// The region a car-picking pixel shows.
CAR_MASK_ID ARGBToCarMaskID(unsigned int argb);
// The car part slot that owns a region, and the regions a slot owns.
CAR_SLOT_ID MaskIdToCarSlotId(CAR_MASK_ID id);
unsigned int CarSlotIdToMaskBitSet(CAR_SLOT_ID slot);
