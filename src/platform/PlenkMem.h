// Memory routines of the platform package: copy, fill and the little-endian integer reader.
#pragma once

// Copies n bytes forward in the widest units the two addresses' distance allows.
// The ranges must not overlap.
void MEM_copy(void* dst, const void* src, int n);
// Stores value over n bytes; each store writes the low bits of value that fit
// its width, so value should be one byte repeated four times for a uniform fill.
void MEM_fill(void* dst, unsigned value, int n);
void MEM_clear(void* dst, int n);
// Unsigned little-endian integer of 1 to 4 bytes; 0 for any other size.
unsigned geti(const void* p, int size);
