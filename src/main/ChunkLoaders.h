// Loading and unloading chunk streams: the table of chunk loaders, the walk
// over a stream's top-level chunks and the chunk names of diagnostics.
#pragma once

#include "core/chunk/bChunkLoader.h"

// Set by the track streamer to hold back the renderer's fix-up after loading.
extern bool PostLoadFixupDisabled;

// Registered loader first, then the 22 table loaders; padding (ID 0) is
// accepted. False when no loader claims the chunk.
bool CallChunkLoader(bChunk* chunk);
bool CallChunkUnloader(bChunk* chunk);

// True when the chunks of [start, start + size) tile it exactly and every
// container's sub-chunks tile its payload, so no loader walks out of the block.
bool ChunksFit(const char* start, int size);
// Fixes the header byte order, then hands every top-level chunk to its
// loader. A stream whose chunks do not tile their containers, or a chunk no
// loader claims, stops the program naming the stream.
void LoadChunks(bChunk* chunks, int size, const char* name);
// Where the chunks that LoadChunks is handing out end; null outside it. A
// loader that reads its chunk's following siblings stops there.
const char* LoadingChunksEnd();
// Unloads every top-level chunk in reverse order, in batches of 64.
void UnloadChunks(bChunk* chunks, int size, const char* name);
// Loads the chunks of a block in place; nothing for a null or empty block.
void LoadTempPermChunks(bChunk** chunks, int* size, unsigned int alignment, const char* name);
// The renderer's table fix-up unless it is held back.
void PostLoadFixup();

// "BCHUNK_NULL" for the padding chunk, else "BCHUNK_0x%08X" (in one of four
// buffers used in turn).
const char* GetChunkName(int id);

// The registrations of event-sequence chunks (a container and a single file).
extern bChunkLoader bChunkLoaderEventSequence;
extern bChunkLoader bChunkLoaderEventSequenceTemp;

// The chunk types this unit itself accepts without work.
int LoaderColourCube(bChunk* chunk);
int UnloaderColourCube(bChunk* chunk);
int LoaderStub(bChunk* chunk);
