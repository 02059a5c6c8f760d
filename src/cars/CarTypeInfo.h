// The car type table: one 272-byte record per car type, kept in its chunk.
#pragma once

#include <cstddef>

#include "core/math/bVector.h"

enum CarType : int { CARTYPE_NONE = -1, NUM_CARTYPES = 86 };

enum CarUsageType : int {
    CAR_USAGE_TYPE_RACING = 0,
    CAR_USAGE_TYPE_COP = 1,
    CAR_USAGE_TYPE_TRAFFIC = 2,
    CAR_USAGE_TYPE_WHEELS = 3,
    CAR_USAGE_TYPE_UNIVERSAL = 4,
};

struct CarTypeInfo {
    char CarTypeName[16];
    char BaseModelName[16];
    char GeometryFilename[48];
    char GeometryFeFilename[48];
    char ManufacturerName[16];
    unsigned int CarTypeNameHash;
    float HeadlightFOV;
    signed char padHighPerformance;
    signed char NumAvailableSkinNumbers;
    signed char WhatGame;
    signed char ConvertableFlag;
    signed char WheelOuterRadius;
    signed char WheelInnerRadiusMin;
    signed char WheelInnerRadiusMax;
    signed char pad0;
    bVector3 HeadlightPosition;
    bVector3 DriverRenderingOffset;
    bVector3 InCarSteeringWheelRenderingOffset;
    CarType Type;
    CarUsageType UsageType;
    unsigned int CarMemTypeHash;
    signed char MaxInstances[5];
    signed char WantToKeepLoaded[5];
    signed char pad4[2];
    float MinTimeBetweenUses[5];
    char AvailableSkinNumbers[10];
    signed char DefaultSkinNumber;
    signed char Skinnable;
    signed char Paintable;
    signed char Padding[3];
    int DefaultBasePaint;

    // Numbers are stored in this platform's order: the swap of each word is the identity.
    void EndianSwap();
};
static_assert(sizeof(CarTypeInfo) == 272);
static_assert(offsetof(CarTypeInfo, CarTypeNameHash) == 144 && offsetof(CarTypeInfo, HeadlightPosition) == 160 &&
              offsetof(CarTypeInfo, Type) == 208 && offsetof(CarTypeInfo, MaxInstances) == 220 &&
              offsetof(CarTypeInfo, MinTimeBetweenUses) == 232 && offsetof(CarTypeInfo, AvailableSkinNumbers) == 252 &&
              offsetof(CarTypeInfo, DefaultSkinNumber) == 262 && offsetof(CarTypeInfo, DefaultBasePaint) == 268);

// The loaded table (86 records), null while none is loaded.
extern CarTypeInfo* CarTypeInfoArray;
// Set when a table is loaded; the garage clears it once it has seen the new table.
extern bool CarTypeInfoArrayUpdated;

// The record's type name; null for a type outside the table or with no table.
const char* GetCarTypeName(CarType type);
// The record whose CarTypeNameHash is `hash`, or null.
CarTypeInfo* GetCarTypeInfoFromHash(unsigned int hash);
// The record of a type, or null (no table, or a type outside 0..85).
CarTypeInfo* GetCarTypeInfo(CarType type);
