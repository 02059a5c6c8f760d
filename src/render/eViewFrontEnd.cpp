// The front end's batch and shared-mask brackets of a view.
#include "render/PixelShaders.h"
#include "render/View.h"

void eViewPlatInterface::FEBeginBatchRender(int) { ForceFERenderStates = true; }

void eViewPlatInterface::FEEndBatchRender() { ForceFERenderStates = false; }

void eViewPlatInterface::FEBeginSharedMaskRender(const ePoly*, TextureInfo*, TextureInfo*, const bBoundBox2D&) {}

void eViewPlatInterface::FEEndSharedMaskRender(TextureInfo*) {}
