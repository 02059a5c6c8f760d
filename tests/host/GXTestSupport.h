// Shared set-up of the graphics host tests: a fresh processor and logs.
#pragma once

#include <gtest/gtest.h>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"

class GXHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        GXHostReset();
        GXHostClearLog();
    }
    void TearDown() override {
        GXHostReset();
        GXHostClearLog();
    }
    static const std::vector<GXHostPrimitive>& Prims() { return GXHostPrimitives(); }
};

// The descriptor a 16-bit vertex code names: the position always, then the
// normal, binormal-tangent, colours and texture coordinates its bits list,
// direct or as indices of its widths.
inline void SetDescFromCode(u16 code) {
    auto type = [&](u16 wide) {
        return !(code & 8) ? GX_DIRECT : (code & wide) ? GX_INDEX16 : GX_INDEX8;
    };
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, type(1 << 4));
    if (code & (1 << 8)) GXSetVtxDesc(GX_VA_NRM, type(1 << 5));
    if (code & (1 << 15)) GXSetVtxDesc(GX_VA_NBT, type(1 << 5));
    if (code & (1 << 9)) GXSetVtxDesc(GX_VA_CLR0, type(1 << 6));
    if (code & (1 << 10)) GXSetVtxDesc(GX_VA_CLR1, type(1 << 6));
    for (u32 t = 0; t < 4; ++t)
        if (code & (1 << (11 + t))) GXSetVtxDesc(static_cast<GXAttr>(GX_VA_TEX0 + t), type(1 << 7));
}
