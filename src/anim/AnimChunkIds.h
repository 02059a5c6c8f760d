// The chunk types of skeleton and animation bank images.
#pragma once

constexpr unsigned int kSkeletonChunkId = 0x00E34009u;
constexpr unsigned int kAnimationChunkId = 0x00E34010u;
// How a refused image names its chunk.
constexpr const char kSkeletonChunkName[] = "chunk 0x00E34009";
constexpr const char kAnimationChunkName[] = "chunk 0x00E34010";
