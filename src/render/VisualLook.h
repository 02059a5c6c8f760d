// The visual look of the track being raced: the renderer's per-track tuning
// (sun, colours, fog, reflections, road, bloom, motion blur, texture names),
// an attribute instance every layer reads.
#pragma once

#include "attrib/gen/AttribGen.h"

// The look the cars' timed effects take their colours, rates and lengths from.
constexpr unsigned int kCarVisualLookKey = 0xF642AC77u;

// Bound each frame to the current track's look; over no collection until then.
extern Attrib::Gen::visuallook envVisLook;

// Binds envVisLook to the look of the current track, or to "environment"
// when the track has none of its own.
void eSetVisualEnvironmentLook();

// The text of a look's name field; "" when the look lacks it.
const char* eVisualLookText(const Attrib::StringKey& name);
