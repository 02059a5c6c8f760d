// Lays out one movie file (an animation image or a constant file): records
// placed 4-aligned, fields written in host order, and texts gathered at the
// end, each text once, with every field that names one patched to its offset.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class FytImageBuilder {
public:
    uint32_t Size() const { return static_cast<uint32_t>(mBytes.size()); }
    // Zero-filled room for `size` bytes at the next multiple of `align`.
    uint32_t Alloc(std::size_t size, std::size_t align = 4);
    void Append(const std::vector<uint8_t>& bytes) { mBytes.insert(mBytes.end(), bytes.begin(), bytes.end()); }
    template <class T> void Put(uint32_t at, const T& value) { std::memcpy(&mBytes[at], &value, sizeof(T)); }
    void PutU32(uint32_t at, uint32_t value) { Put(at, value); }
    // The field at `at` will hold the offset of `text` once Finish places it.
    void StringAt(uint32_t at, const std::string& text) { mStringFields.emplace_back(at, text); }
    // Places the texts and patches their fields; returns the file.
    std::vector<uint8_t> Finish();

private:
    std::vector<uint8_t> mBytes;
    std::vector<std::pair<uint32_t, std::string>> mStringFields;
};
