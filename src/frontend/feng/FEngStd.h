// The packaged-screen engine's thin wrappers over the platform's memory,
// text and maths functions. Every block the engine allocates is charged to
// the front end's memory category.
#pragma once

#include <cstddef>

void FEngMemCpy(void* dst, const void* src, unsigned long size);
void FEngMemSet(void* dst, int value, unsigned long size);
char* FEngStrCpy(char* dst, const char* src);
unsigned long FEngStrLen(const char* text);
float FEngAbs(float x);
float FEngSqrt(float x);
// Sine through the platform's 16-bit angle table.
float FEngSin(float radians);
// Arccosine from the platform's table arcsine: (0x4000 - bASin(x)) modulo 65536, in radians.
float FEngACos(float x);

// A block of the front end's category (null only when the memory manager refuses).
void* FEngMalloc(unsigned long size, const char* name);
void FEngFree(void* block);
// A block of `size` bytes holding the first min(oldSize, size) bytes of `old`
// and zeros after them; `old` is freed. Size 0 gives null.
void* FEngResize(void* old, unsigned long oldSize, unsigned long size, const char* name);
template <typename T>
T* FEngResizeArray(T* old, unsigned long oldCount, unsigned long count, const char* name)
{
    return static_cast<T*>(FEngResize(old, oldCount * sizeof(T), count * sizeof(T), name));
}
// A front-end copy of a text, or null for null.
char* FEngStrDup(const char* text);

// Little-endian fields of a package image, read from any alignment (the
// image is in the platform's order, so on this host a plain load).
unsigned long FEngGetu32(const void* p);
short FEngGeti16(const void* p);
unsigned short FEngGetu16(const void* p);
