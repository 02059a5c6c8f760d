/*
 * Defines the shared paint state, starting inactive with mode 0 and null textures.
 */
#include "render/PaintToolGlobalsInterim.h"

bool PaintingActive = false;
bool PaintMirroring = false;
int PaintMode = 0;
TextureInfo* PaintTexture = nullptr;
TextureInfo* LogoTexture = nullptr;
TextureInfo* PaintMaskingTexture = nullptr;
