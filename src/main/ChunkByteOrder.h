// Byte order of a loaded chunk stream's headers: detection and repair.
#pragma once

#include "core/chunk/bChunk.h"

// Leaves a stream whose headers tile it in the platform's byte order alone;
// reverses every header (recursively) when they tile it byte-reversed; stops
// the program, after printing the stream's chunks, when neither order fits.
void EndianSwapChunksIfNeeded(bChunk* chunks, int size, const char* name);

// Reverses ID and Size of every chunk header in [start, end), descending into
// each chunk whose swapped ID marks a container. A chunk that does not lie
// wholly inside its range stops the program.
void EndianSwapChunkHeadersRecursive(bChunk* start, bChunk* end, const char* name);
void EndianSwapChunkHeadersRecursive(bChunk* start, int size, const char* name);
