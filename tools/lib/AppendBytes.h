// Appends a record's bytes, as this machine lays them out, to a file image.
#pragma once

#include <vector>

namespace writer {

template <typename T>
void Append(std::vector<unsigned char>& out, const T& value)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

}  // namespace writer
