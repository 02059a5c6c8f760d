// Writes Cramlet streams at a compression level (0 to 9).
#pragma once

#include <cstddef>
#include <vector>

std::vector<unsigned char> CramletWrite(const void* data, size_t size, unsigned level);
