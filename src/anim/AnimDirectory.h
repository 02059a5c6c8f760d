// The animation directory: which resource files make up each cinematic
// scene (its shared files, then its own), by scene name hash.
#pragma once

#include <cstddef>

#include "core/CoreTypes.h"

constexpr int kAnimDirectoryMaxScenes = 256;
constexpr int kAnimDirectoryMaxFiles = 256;
constexpr int kAnimFileNameSize = 64;

struct AnimSceneLoadInfo {
    u32 mAnimSceneHash;  // hash of the scene name
    u8 mSharedFileCount;
    u8 mSharedFileStartIndex;
    u8 mSceneFileCount;
    u8 mSceneFileStartIndex;
    u32 mAnimType;
};
static_assert(sizeof(AnimSceneLoadInfo) == 12);

struct AnimFileLoadInfo {
    u32 mAnimFileCount;
    char mAnimFileNameTable[kAnimDirectoryMaxFiles][kAnimFileNameSize];
};

struct AnimDirectory {
    u32 mAnimSceneCount;
    AnimSceneLoadInfo mAnimSceneLoadInfo[kAnimDirectoryMaxScenes];
    AnimFileLoadInfo mAnimFileLoadInfo;

    // The scene name of the first record with the hash; empty when none.
    void GetNameOfSceneHash(unsigned int hash, char* out) const;
    // The text between the first and second '_' of record i's first scene
    // file name (out holds kAnimFileNameSize bytes).
    void GetNameOfSceneNumber(int i, char* out) const;
    // The first record with the hash, or null.
    const AnimSceneLoadInfo* FindScene(unsigned int hash) const;
};
static_assert(sizeof(AnimDirectory) == 19464);
static_assert(offsetof(AnimDirectory, mAnimFileLoadInfo) == 3076);

// The loaded directory, or null.
extern AnimDirectory* TheAnimDirectory;
