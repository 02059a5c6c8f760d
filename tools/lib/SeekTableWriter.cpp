/*
 * Builds a seek table as a vector of big-endian bytes: a short header, the chunk list, then the
 * optional seek data. WriteSeekTable writes the header with zero offsets and patches them once the
 * positions are known. A packed list goes through PackTable, which cuts the columns into runs and
 * sends run headers and deltas through PackInt32. The functions share no state beyond the vectors
 * handed between them.
 */
#include "SeekTableWriter.h"

#include <cassert>

#include "audio/stream/PackedTable.h"
#include "audio/stream/SeekTableParser.h"

namespace sk = qv::audio::core;

namespace {
void PutBig32(std::vector<uint8_t>& out, uint32_t v)
{
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// Overwrites four bytes in place, so they must already have been reserved with PutBig32.
void PutBig32At(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (24 - 8 * i));
}

// A column's runs: a count and whether they repeat one value.
struct PackedRun {
    size_t first, count;
    bool like;
};

// The runs cover the column without gaps, so their counts add up to the row count. For 5, 5, 7, 8,
// 8 they are two 5s, a lone 7 and two 8s.
std::vector<PackedRun> PlanColumnRuns(const std::vector<int32_t>& values)
{
    std::vector<PackedRun> runs;
    size_t i = 0;
    while (i < values.size()) {
        size_t j = i + 1;
        while (j < values.size() && values[j] == values[i]) ++j;
        if (j - i >= 2 || j == values.size()) {
            runs.push_back({i, j - i, true});
            i = j;
            continue;
        }
        // Distinct values up to the next repeat; a literal run holds at least two.
        size_t k = i + 1;
        while (k < values.size() && !(k + 1 < values.size() && values[k + 1] == values[k])) ++k;
        // The header of a run of one would be 0 in either form, so a lone value takes the repeat
        // form to stay unambiguous.
        if (k - i == 1) runs.push_back({i, 1, true});
        else runs.push_back({i, k - i, false});
        i = k;
    }
    return runs;
}
}  // namespace

bool PackInt32(std::vector<uint8_t>& out, int32_t value)
{
    // Negative values are stored as their complement with the sign in the lowest bit: -1 gives m =
    // 0, s = 1. Unlike negation, this cannot overflow for the smallest int32.
    const uint32_t s = value < 0;
    const uint32_t m = s ? ~uint32_t(value) : uint32_t(value);
    if (m < uint32_t(sk::kPackedTwoByteBase)) {
        out.push_back(uint8_t(m << 1 | s));
    } else if (m < uint32_t(sk::kPackedThreeByteBase)) {
        // The base is subtracted because smaller magnitudes already have a shorter form.
        const uint32_t w = (m - sk::kPackedTwoByteBase) << 1 | s;
        out.insert(out.end(), {uint8_t(sk::kPackedTwoByteLead | w >> 8), uint8_t(w)});
    } else if (m < uint32_t(sk::kPackedFourByteBase)) {
        const uint32_t w = (m - sk::kPackedThreeByteBase) << 1 | s;
        out.insert(out.end(), {uint8_t(sk::kPackedThreeByteLead | w >> 16), uint8_t(w >> 8), uint8_t(w)});
    } else if (m - sk::kPackedFourByteBase < 0x01800000u) {
        const uint32_t w = (m - sk::kPackedFourByteBase) << 1 | s;
        out.insert(out.end(), {uint8_t(sk::kPackedFourByteLead | w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)});
    } else if (!s) {
        // This form holds the magnitude unshifted, with no sign bit; a negative value this large
        // fails with nothing appended.
        out.push_back(sk::kPackedFiveByteLead);
        PutBig32(out, m);
    } else {
        return false;
    }
    return true;
}

std::vector<uint8_t> PackTable(const std::vector<std::vector<int32_t>>& rows)
{
    std::vector<uint8_t> out;
    if (rows.empty()) return out;
    const size_t columns = rows[0].size();
    std::vector<std::vector<int32_t>> values(columns);
    for (const auto& row : rows)
        for (size_t c = 0; c < columns; ++c) values[c].push_back(row[c]);
    std::vector<std::vector<PackedRun>> runs(columns);
    for (size_t c = 0; c < columns; ++c) runs[c] = PlanColumnRuns(values[c]);
    std::vector<size_t> run(columns, 0), left(columns, 0);
    std::vector<int32_t> prev(columns, 0);
    bool ok = true;
    // A run header enters the stream when its column has used up the run before. A single column
    // 5, 5, 7 becomes 1, 5 for the first row, nothing for the second, then 0, 2.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < columns; ++c) {
            if (left[c] == 0) {
                const PackedRun& pr = runs[c][run[c]++];
                left[c] = pr.count;
                // A header n >= 0 means n + 1 equal rows, a negative one 1 - n literal rows: -2
                // announces three deltas.
                ok &= PackInt32(out, pr.like ? int32_t(pr.count - 1) : int32_t(1 - int32_t(pr.count)));
                if (pr.like) {
                    // Subtracting unsigned lets a difference outside the int32 range wrap instead
                    // of overflowing.
                    ok &= PackInt32(out, int32_t(uint32_t(values[c][r]) - uint32_t(prev[c])));
                    prev[c] = values[c][r];
                }
            }
            if (!runs[c][run[c] - 1].like) {
                ok &= PackInt32(out, int32_t(uint32_t(values[c][r]) - uint32_t(prev[c])));
                prev[c] = values[c][r];
            }
            --left[c];
        }
    assert(ok && "a value without a packed form");
    (void)ok;
    return out;
}

std::vector<uint8_t> WriteSeekTable(const SeekTableLayout& layout)
{
    std::vector<uint8_t> out;
    out.push_back(layout.version);
    out.push_back(uint8_t((layout.packed ? sk::SEEKCHUNKS_PACKED : sk::SEEKCHUNKS_PLAIN) << 4 | (layout.seekDataVersion & 15)));
    out.insert(out.end(), {uint8_t(layout.latency >> 8), uint8_t(layout.latency)});
    // In version 1 offset 4 holds the chunk list's position and offset 8 the seek data's;
    // otherwise the list follows directly and offset 4 is the seek data's.
    const size_t seekOffsetAt = layout.version == 1 ? 8 : 4;
    PutBig32(out, 0);
    if (layout.version == 1) {
        PutBig32(out, 0);
        out.insert(out.end(), layout.headerData.begin(), layout.headerData.end());
        PutBig32At(out, 4, uint32_t(out.size()));
    }
    std::vector<SeekChunk> chunks = layout.chunks;
    // The closing row has -1 samples; it also keeps the packed table from being empty when there
    // are no chunks.
    chunks.push_back({0, 0, -1, 0});
    if (layout.packed) {
        std::vector<std::vector<int32_t>> rows;
        for (const SeekChunk& c : chunks) rows.push_back({c.chunkSize, c.seekDataSize, c.samples, c.isNewFeed});
        const auto packed = PackTable(rows);
        out.insert(out.end(), packed.begin(), packed.end());
    } else {
        for (const SeekChunk& c : chunks) {
            PutBig32(out, uint32_t(c.chunkSize));
            PutBig32(out, uint32_t(c.seekDataSize));
            PutBig32(out, uint32_t(c.samples));
            PutBig32(out, uint32_t(c.isNewFeed));
        }
    }
    // Without seek data its offset keeps the zero written above.
    if (!layout.seekData.empty()) {
        PutBig32At(out, seekOffsetAt, uint32_t(out.size()));
        out.insert(out.end(), layout.seekData.begin(), layout.seekData.end());
    }
    return out;
}
