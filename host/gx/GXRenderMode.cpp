// The five render modes. Every mode samples each pixel at its centre (6, 6
// in twelfths) and softens the copy with one gentle vertical filter whose
// seven taps sum to 64; the picture sits in the middle of the 720-pixel line.
#include "host/gx/GXRenderMode.h"

#include "host/vi/VI.h"

#define GX_HOST_CENTRE_SAMPLES                                                                        \
    {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}}
#define GX_HOST_SOFT_FILTER {8, 8, 10, 12, 10, 8, 8}

GXRenderModeObj GXNtsc480IntDf = {VI_TVMODE_NTSC_INT, 640, 480, 480, 40, 0, 640, 480, VI_XFBMODE_DF, 0, 0,
                                  GX_HOST_CENTRE_SAMPLES, GX_HOST_SOFT_FILTER};
GXRenderModeObj GXNtsc480ProgSoft = {VI_TVMODE_NTSC_PROG, 640, 480, 480, 40, 0, 640, 480, VI_XFBMODE_SF, 0, 0,
                                     GX_HOST_CENTRE_SAMPLES, GX_HOST_SOFT_FILTER};
GXRenderModeObj GXEurgb60Hz480IntDf = {VI_TVMODE_EURGB60_INT, 640, 480, 480, 40, 0, 640, 480, VI_XFBMODE_DF, 0, 0,
                                       GX_HOST_CENTRE_SAMPLES, GX_HOST_SOFT_FILTER};
GXRenderModeObj GXEurgb60Hz480ProgSoft = {VI_TVMODE_EURGB60_PROG, 640, 480, 480, 40, 0, 640, 480, VI_XFBMODE_SF, 0,
                                          0, GX_HOST_CENTRE_SAMPLES, GX_HOST_SOFT_FILTER};
// PAL's 574 visible lines hold the 528-line picture 23 lines down.
GXRenderModeObj GXPal528IntDf = {VI_TVMODE_PAL_INT, 640, 528, 528, 40, 23, 640, 528, VI_XFBMODE_DF, 0, 0,
                                 GX_HOST_CENTRE_SAMPLES, GX_HOST_SOFT_FILTER};
