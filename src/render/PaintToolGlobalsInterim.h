// The paint shop's switches the renderer's paint module reads, and the
// textures it draws the current strokes into.
// Interim: until the paint module is built the values are only kept; the
// stroke textures stay null unless their owner (or a test) sets them.
#pragma once

struct TextureInfo;

extern bool PaintingActive;   // the paint shop shows the brush
extern bool PaintMirroring;   // strokes are mirrored across the car
extern int PaintMode;         // 0 the car's paint, otherwise the logo
extern TextureInfo* PaintTexture;         // the car paint with the current strokes
extern TextureInfo* LogoTexture;          // the logo with the current strokes
extern TextureInfo* PaintMaskingTexture;  // the body regions strokes are limited to
