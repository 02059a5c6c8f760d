// Vertex fetch: reads one vertex from the stream, direct or through indices
// into the arrays, in descriptor order, and widens it.
#pragma once

#include "host/gx/GXHostState.h"

// Reads the vertex at `p` (GXHostVertexSize bytes) with format `fmt`. False,
// after a report, when an index points outside readable memory.
bool GXHostFetchVertex(const GXHostState& state, u32 fmt, const u8* p, GXHostVertex* out);
