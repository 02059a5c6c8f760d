// The frames a play test dumps (zyl --frame-dump), read back, and a part of
// one held against a golden picture beside the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "support/GoldenPins.h"

namespace play_run {

struct Picture {
    std::vector<u8> rgb;
    u32 width = 0, height = 0;
    bool Read(const std::filesystem::path& file) { return GXHostReadPng(file.c_str(), &rgb, &width, &height); }
    // The frame `frame` of a run's dump folder.
    bool ReadFrame(const std::filesystem::path& dump, long frame)
    {
        return Read(dump / GXHostFrameDumpName(static_cast<u32>(frame)));
    }
    std::vector<u8> Crop(unsigned x, unsigned y, unsigned w, unsigned h) const
    {
        std::vector<u8> out;
        if (x + w > width || y + h > height) return out;
        for (unsigned row = y; row < y + h; ++row)
            out.insert(out.end(), rgb.begin() + (size_t(row) * width + x) * 3,
                       rgb.begin() + (size_t(row) * width + x + w) * 3);
        return out;
    }
    // The pixels of rows `top` to `bottom` that are not black.
    long Lit(unsigned top, unsigned bottom) const
    {
        long lit = 0;
        for (size_t i = size_t(top) * width * 3; i + 2 < size_t(bottom) * width * 3 && i + 2 < rgb.size(); i += 3)
            lit += rgb[i] + rgb[i + 1] + rgb[i + 2] > 12 ? 1 : 0;
        return lit;
    }
    // The mean red, green and blue of a box.
    std::vector<double> Mean(unsigned x, unsigned y, unsigned w, unsigned h) const
    {
        std::vector<double> mean(3, 0.0);
        const std::vector<u8> box = Crop(x, y, w, h);
        for (size_t i = 0; i < box.size(); ++i) mean[i % 3] += box[i];
        for (double& m : mean) m /= box.empty() ? 1.0 : double(box.size() / 3);
        return mean;
    }
};

// A part of a frame against its golden picture `name` (make golden writes it).
inline void ExpectGolden(const std::vector<u8>& rgb, unsigned width, unsigned height, const char* name, long frame)
{
    const std::string golden = std::string(ZYL_GOLDEN_DIR) + "/" + name;
    if (GoldenUpdating()) {
        EXPECT_TRUE(GXHostWritePng(golden.c_str(), rgb.data(), width, height)) << golden;
        return;
    }
    Picture pinned;
    ASSERT_TRUE(pinned.Read(golden)) << golden;
    EXPECT_TRUE(rgb == pinned.rgb) << name << " changed: look at frame " << frame << ", then make golden";
}

}  // namespace play_run
