// Texture environment: stages, registers, konstant colours, channel swaps
// and indirect stages.
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostWrite.h"

// Records each call in the host log and encodes it as a stream command; no stage state is kept
// here. The values inside the braces must follow the order of the opcode's layout in GXStream.cpp,
// since the encoder checks only how many there are. GXSetTevOp, GXSetTevDirect and GXSetTevIndWarp
// are presets built from the basic setters, so the log shows their own entry followed by those of
// the setters they call.
void GXSetNumTevStages(u8 count) {
    GXHostRecord("GXSetNumTevStages", {double(count)});
    GXHostEmit(GXEncode(GX_OP_NUMTEVSTAGES, {count}));
}

// `map` is 32 bits wide but its field in the stream is one byte, so the command carries the low 8
// bits while the log gets the whole value.
void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, u32 map, GXChannelID colour) {
    GXHostRecord("GXSetTevOrder", {double(stage), double(coord), double(map), double(colour)});
    GXHostEmit(GXEncode(GX_OP_TEVORDER, {stage, coord, map, colour}));
}

void GXSetTevColorIn(GXTevStageID stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d) {
    GXHostRecord("GXSetTevColorIn", {double(stage), double(a), double(b), double(c), double(d)});
    GXHostEmit(GXEncode(GX_OP_TEVCOLORIN, {stage, a, b, c, d}));
}

void GXSetTevAlphaIn(GXTevStageID stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d) {
    GXHostRecord("GXSetTevAlphaIn", {double(stage), double(a), double(b), double(c), double(d)});
    GXHostEmit(GXEncode(GX_OP_TEVALPHAIN, {stage, a, b, c, d}));
}

void GXSetTevColorOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID out) {
    GXHostRecord("GXSetTevColorOp", {double(stage), double(op), double(bias), double(scale), double(clamp), double(out)});
    GXHostEmit(GXEncode(GX_OP_TEVCOLOROP, {stage, op, bias, scale, clamp, out}));
}

void GXSetTevAlphaOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID out) {
    GXHostRecord("GXSetTevAlphaOp", {double(stage), double(op), double(bias), double(scale), double(clamp), double(out)});
    GXHostEmit(GXEncode(GX_OP_TEVALPHAOP, {stage, op, bias, scale, clamp, out}));
}

// Each mode is a choice of inputs for d + (1 - c) * a + c * b, worked out separately for colour
// and alpha. It replaces all the inputs and operations of the stage, so settings made by hand have
// to come after this call.
void GXSetTevOp(GXTevStageID stage, GXTevMode mode) {
    GXHostRecord("GXSetTevOp", {double(stage), double(mode)});
    // The first stage starts from the rasterised colour, later ones from the previous stage.
    const GXTevColorArg prevC = stage == GX_TEVSTAGE0 ? GX_CC_RASC : GX_CC_CPREV;
    // Alpha needs a constant of its own because colour and alpha arguments are different
    // enumerations.
    const GXTevAlphaArg prevA = stage == GX_TEVSTAGE0 ? GX_CA_RASA : GX_CA_APREV;
    switch (mode) {
    case GX_MODULATE:
        // With a and d zero only b * c is left, the texture times the incoming colour: 0.5 and 0.5
        // give 0.25.
        GXSetTevColorIn(stage, GX_CC_ZERO, GX_CC_TEXC, prevC, GX_CC_ZERO);
        GXSetTevAlphaIn(stage, GX_CA_ZERO, GX_CA_TEXA, prevA, GX_CA_ZERO);
        break;
    case GX_MODULATE_VTXALPHA:
        GXSetTevColorIn(stage, GX_CC_ZERO, GX_CC_TEXC, prevC, GX_CC_ZERO);
        // Passing the incoming alpha through d alone leaves it unchanged, so the texture's alpha
        // has no effect.
        GXSetTevAlphaIn(stage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, prevA);
        break;
    case GX_DECAL:
        // The texture's alpha is the weight: at 0 the incoming colour stays, at 1 the texture
        // covers it.
        GXSetTevColorIn(stage, prevC, GX_CC_TEXC, GX_CC_TEXA, GX_CC_ZERO);
        GXSetTevAlphaIn(stage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, prevA);
        break;
    case GX_BLEND:
        // The texture's colour is the weight between the incoming colour and one: 0.2 coming in
        // under a texel of 0.5 gives 0.5 * 0.2 + 0.5 * 1 = 0.6.
        GXSetTevColorIn(stage, prevC, GX_CC_ONE, GX_CC_TEXC, GX_CC_ZERO);
        GXSetTevAlphaIn(stage, GX_CA_ZERO, GX_CA_TEXA, prevA, GX_CA_ZERO);
        break;
    case GX_REPLACE:
        // Only d is used, so nothing from the rasteriser or earlier stages gets through.
        GXSetTevColorIn(stage, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
        GXSetTevAlphaIn(stage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        break;
    default:  // GX_PASSCLR
        // A mode that matches no case above also lands here and passes the incoming colour and
        // alpha on.
        GXSetTevColorIn(stage, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, prevC);
        GXSetTevAlphaIn(stage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, prevA);
        break;
    }
    // The output goes to GX_TEVPREV because the next stage's preset takes its input from there;
    // another register would break the chain.
    GXSetTevColorOp(stage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(stage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

void GXSetTevColor(GXTevRegID reg, GXColor colour) {
    GXHostRecord("GXSetTevColor", {double(reg), double(colour.r), double(colour.g), double(colour.b), double(colour.a)});
    // The log gets four separate numbers but the stream one word: red 255, green 128, blue 0 and
    // alpha 64 are sent as 0xFF800040.
    GXHostEmit(GXEncode(GX_OP_TEVCOLOR, {reg, GXColourField(colour)}));
}

void GXSetTevKColor(GXTevKColorID reg, GXColor colour) {
    GXHostRecord("GXSetTevKColor", {double(reg), double(colour.r), double(colour.g), double(colour.b), double(colour.a)});
    // Konstant colours have their own opcode, so equal register numbers here and in GXSetTevColor
    // do not collide.
    GXHostEmit(GXEncode(GX_OP_TEVKCOLOR, {reg, GXColourField(colour)}));
}

void GXSetTevKColorSel(GXTevStageID stage, GXTevKColorSel sel) {
    GXHostRecord("GXSetTevKColorSel", {double(stage), double(sel)});
    GXHostEmit(GXEncode(GX_OP_KCOLORSEL, {stage, sel}));
}

void GXSetTevKAlphaSel(GXTevStageID stage, GXTevKAlphaSel sel) {
    GXHostRecord("GXSetTevKAlphaSel", {double(stage), double(sel)});
    GXHostEmit(GXEncode(GX_OP_KALPHASEL, {stage, sel}));
}

// The stage names two swap tables, one for the rasterised colour and one for the texture; what a
// table does to the channels is set by GXSetTevSwapModeTable, and a table can be shared by several
// stages.
void GXSetTevSwapMode(GXTevStageID stage, GXTevSwapSel rasSwap, GXTevSwapSel texSwap) {
    GXHostRecord("GXSetTevSwapMode", {double(stage), double(rasSwap), double(texSwap)});
    GXHostEmit(GXEncode(GX_OP_SWAPMODE, {stage, rasSwap, texSwap}));
}

void GXSetTevSwapModeTable(GXTevSwapSel table, GXTevColorChan red, GXTevColorChan green, GXTevColorChan blue,
                           GXTevColorChan alpha) {
    // Each argument after the table names the source channel for one output. Red, red, red, alpha
    // spreads the red channel over the whole colour and leaves alpha alone.
    GXHostRecord("GXSetTevSwapModeTable", {double(table), double(red), double(green), double(blue), double(alpha)});
    GXHostEmit(GXEncode(GX_OP_SWAPTABLE, {table, red, green, blue, alpha}));
}

// --- indirect stages ------------------------------------------------------------------------

void GXSetNumIndStages(u8 count) {
    GXHostRecord("GXSetNumIndStages", {double(count)});
    GXHostEmit(GXEncode(GX_OP_NUMINDSTAGES, {count}));
}

// Names the coordinate and the map an indirect stage reads; a TEV stage picks up the result
// through the `indStage` it gives to GXSetTevIndirect.
void GXSetIndTexOrder(GXIndTexStageID stage, GXTexCoordID coord, GXTexMapID map) {
    GXHostRecord("GXSetIndTexOrder", {double(stage), double(coord), double(map)});
    GXHostEmit(GXEncode(GX_OP_INDTEXORDER, {stage, coord, map}));
}

void GXSetIndTexCoordScale(GXIndTexStageID stage, GXIndTexScale scaleS, GXIndTexScale scaleT) {
    GXHostRecord("GXSetIndTexCoordScale", {double(stage), double(scaleS), double(scaleT)});
    GXHostEmit(GXEncode(GX_OP_INDTEXSCALE, {stage, scaleS, scaleT}));
}

void GXSetIndTexMtx(GXIndTexMtxID id, const f32 offset[2][3], s8 scaleExp) {
    GXHostRecord("GXSetIndTexMtx", {double(id), offset[0][0], offset[0][1], offset[0][2], offset[1][0],
                                    offset[1][1], offset[1][2], double(scaleExp)});
    // The two rows are sent one after the other, as floats, so their bits survive exactly. The
    // exponent passes through u8 and is stored in one byte: -1 goes out as 0xFF, and the reader
    // has to turn it back into a signed value.
    GXHostEmit(GXEncode(GX_OP_INDTEXMTX, {id, offset[0][0], offset[0][1], offset[0][2], offset[1][0], offset[1][1],
                                          offset[1][2], u32(u8(scaleExp))}));
}

void GXSetTevIndirect(GXTevStageID stage, GXIndTexStageID indStage, GXIndTexFormat format, GXIndTexBiasSel bias,
                      GXIndTexMtxID mtx, GXIndTexWrap wrapS, GXIndTexWrap wrapT, GXBool addPrev, GXBool utcLOD,
                      GXIndTexAlphaSel alpha) {
    GXHostRecord("GXSetTevIndirect", {double(stage), double(indStage), double(format), double(bias), double(mtx),
                                      double(wrapS), double(wrapT), double(addPrev), double(utcLOD), double(alpha)});
    // All ten fields are single bytes, so two of them swapped would still encode without
    // complaint; keep this order in step with the consumer.
    GXHostEmit(GXEncode(GX_OP_TEVINDIRECT, {stage, indStage, format, bias, mtx, wrapS, wrapT, addPrev, utcLOD, alpha}));
}

void GXSetTevDirect(GXTevStageID stage) {
    GXHostRecord("GXSetTevDirect", {double(stage)});
    // With the matrix off, no wrap and no previous offset added, the stage uses its plain
    // coordinate. Indirect stage 0 merely fills the field.
    GXSetTevIndirect(stage, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_OFF, GX_ITW_OFF, GX_ITW_OFF, GX_FALSE,
                     GX_FALSE, GX_ITBA_OFF);
}

void GXSetTevIndWarp(GXTevStageID stage, GXIndTexStageID indStage, GXBool signedOffsets, GXBool replaceMode,
                     GXIndTexMtxID mtx) {
    GXHostRecord("GXSetTevIndWarp",
                 {double(stage), double(indStage), double(signedOffsets), double(replaceMode), double(mtx)});
    // Signed offsets are biased back around zero; replace mode takes the
    // offset as the coordinate instead of adding it.
    const GXIndTexWrap wrap = replaceMode ? GX_ITW_0 : GX_ITW_OFF;
    // One wrap value serves both S and T, so replace mode covers both axes. The previous stage's
    // offset is not added, so warps do not build up from stage to stage.
    GXSetTevIndirect(stage, indStage, GX_ITF_8, signedOffsets ? GX_ITB_STU : GX_ITB_NONE, mtx, wrap, wrap, GX_FALSE,
                     GX_FALSE, GX_ITBA_OFF);
}
