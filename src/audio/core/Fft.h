// Radix-2 transforms with precomputed tables, for the convolution reverb
// and its impulse-response writer. A real transform of 2M points runs as a
// complex one of M points; its output is M + 1 bins (real, imaginary),
// half the usual DFT, the last bin in the two floats after the 2M.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

struct DataDescriptor {
    void* pData;
    uint32_t size;
};

// Leads the tables in the one allocation; offsets count from its start.
struct FFTInstanceHeader {
    uint32_t nOrder;       // log2 of the complex length M
    uint32_t tableLength;  // M / 2 + 1
    uint32_t nLength;      // M
    uint32_t cosTableOffset;
    uint32_t sinTableOffset;
    uint32_t bitRevTableOffset;
};
static_assert(sizeof(FFTInstanceHeader) == 24, "the tables start 24 bytes in");

// The header with its offsets made pointers.
struct FFTInstance {
    uint32_t nOrder, tableLength, nLength;
    const float* cosTable;
    const float* sinTable;
    const int32_t* bitRevTable;
};

// Bytes of the instance for a transform of 2^order points (real: a complex
// transform of half as many).
uint32_t FFT_InstanceSize(uint32_t order, bool complex);
// Lays an instance's header into `memory` (FFT_InstanceSize bytes, 16-byte
// aligned); FFT_Init then fills its tables.
void FFT_Place(void* memory, uint32_t order, bool complex, DataDescriptor* descriptor);
// 0, or -1 with the descriptor cleared when the memory was refused.
int FFT_Alloc(uint32_t order, bool complex, DataDescriptor* descriptor);
void FFT_Free(DataDescriptor* descriptor);
void FFT_Init(const DataDescriptor& instance);

// In place on M interleaved complex values (the complex forms) or on 2M
// real samples plus two floats (the real forms).
void FFT_ForwardComplex(const DataDescriptor& instance, float* data);
void FFT_InverseComplex(const DataDescriptor& instance, float* data);
void FFT_ForwardReal(const DataDescriptor& instance, float* data);
void FFT_InverseReal(const DataDescriptor& instance, float* data);

}}}  // namespace qv::audio::core
