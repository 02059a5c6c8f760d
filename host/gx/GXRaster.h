// The software rasteriser: the drawing back end of the graphics processor
// (host/gx/README.md, "The rasteriser"). Tests use the recorder unless they
// ask for pixels; the game program draws with this one.
#pragma once

#include "host/gx/GXHostState.h"

// The embedded frame buffer: 640 x 528 pixels whatever the render mode.
constexpr u32 GX_EFB_WIDTH = 640;
constexpr u32 GX_EFB_HEIGHT = 528;

// The rasteriser's back end, to install with GXHostSetBackEnd.
GXHostBackEnd* GXHostRasteriser();

// Threads that share the frame buffer's tiles, the calling thread among
// them (one draws on it alone): 0 means one a core. The picture is the same
// byte for byte for any count.
void GXHostSetRasterWorkers(u32 count);
u32 GXHostRasterWorkers();

// Headless: the pixel work nobody reads is skipped. Every command is
// decoded and every primitive's pixel state taken (textures decoded, faults
// reported) as when drawing, but its set-up and pixels wait, and texture
// copies wait with them, until the processor reads what they leave: a peek,
// a host read below, memory a waiting copy writes that it reads (it
// invalidates its data cache there first), or any such memory once
// GXDrawDone returns. Those read the same pixels as when drawing every
// frame; a depth copy read so is made from the depths of its own tiles
// alone, ahead of the rest. What only the graphics processor reads of a copy
// (its texels sampled later) is not made, nor are display copies (their
// destination is checked); a clear or fill forgets the waiting work it
// covers, and a copy written over by a later one is dropped. Turned off,
// what waits is drawn, so that the frames looked at are drawn whole from
// the frames before them. Off by default, and after GXHostReset.
void GXHostSetHeadless(bool on);
bool GXHostHeadless();
// Drawing off: nothing is drawn, filled, copied or decoded at all (copies
// and primitives are checked, refusals reported, and dropped): for runs
// that check the simulation and look at no picture. The frame buffer and
// copies keep what they held. Turning it off draws what was queued first.
// Off by default, and after GXHostReset.
void GXHostSetDrawing(bool on);
bool GXHostDrawing();
// Triangles handed to the tiles to draw so far, once for each tile.
u64 GXHostRasterTileDraws();
// Drops every decoded texture once the draws queued are done with it.
void GXHostForgetTextures();

// Host controls on the frame buffer. Each takes effect after the drawing
// queued so far: the fill is queued after it, the others finish it. Colours
// are as stored (narrowed to the pixel format); depths are 24-bit. Pixels
// outside the buffer read transparent black and depth 0xFFFFFF and are not
// written.
void GXHostEfbFill(GXColor colour, u32 depth);
GXColor GXHostEfbColour(u32 x, u32 y);
u32 GXHostEfbDepth(u32 x, u32 y);
// The whole buffer, row by row (either side may be null).
void GXHostEfbRead(GXColor* colour, u32* depth);
void GXHostEfbWrite(const GXColor* colour, const u32* depth);

// Reads an external frame buffer (RGB565 rows `width` pixels apart) as 8-bit
// RGB once the rasteriser has finished the copies queued before; one outside
// readable memory reads black.
void GXHostReadXfb(const void* xfb, u32 width, u32 height, u8* rgb);
