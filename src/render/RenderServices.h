// The renderer's start-up, frame and layer calls.
#pragma once

#include "core/CallLog.h"
#include "core/CoreTypes.h"
#include "render/FrameSync.h"
#include "render/GraphicsStartUp.h"
#include "render/RenderState.h"
#include "render/VtxAttrMan.h"
#include "render/VideoOutput.h"

// The display frame and the render module's start-up.
#include "render/DisplayFrame.h"
#include "render/RenderModule.h"

// The render layers, their packets and memory.
#include "render/layers/LayerManager.h"
#include "render/layers/LayerMemory.h"
#include "render/layers/LayerText.h"
#include "render/layers/PacketDisplayList.h"
