// Writes crossfade tables: the header and its offsets, input groups with
// their values and ranges, crossfade pairs with their scale controls,
// tracks of asset pairs, control tracks of points, the outputs ("SLK ",
// "SNR ", "CTRL") with their value slots, the control outputs and the asset
// data. Shares the mixer's records (TMixRecords.h), so the writer and the
// loader agree; the image is in this machine's byte order, as the game uses
// it in place. Outputs are numbered by position, and so are control outputs
// (one per control track); the asset data start 32-byte aligned.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/tmix/TMixRecords.h"

class CrossfadeTableWriter {
public:
    struct Slot {
        float min = 0.0f, max = 0.0f;  // its range
        float value = 0.0f;            // its starting value
    };
    struct Group {
        uint32_t id = 0;  // the group's number
        std::vector<Slot> slots;
    };
    struct XFade {
        uint32_t id = 0;
        uint32_t curve = 0;
        uint32_t group = 0, slot = 0;  // its input
        float start = 0.0f, length = 1.0f, min = 0.0f, max = 1.0f;
    };
    // Names a track asset by its track's position and its record there.
    struct AssetRef {
        uint32_t track = 0, asset = 0;
    };
    struct ScaleRecord {
        AssetRef first, second;
    };
    struct XFadePair {
        XFade a, b;
        bool fadeIn = false;
        std::vector<ScaleRecord> scale;
    };
    struct Asset {
        uint32_t output = 0;  // the output it drives
        uint32_t curve = 0;
        float inpoint = 0.0f, length = 0.0f, level = 1.0f;
    };
    // One asset's window: a rises over [a.inpoint, a.inpoint + a.length),
    // holds up to b.inpoint, b falls over [b.inpoint, b.inpoint + b.length).
    struct AssetPair {
        Asset a, b;
    };
    struct Track {
        uint32_t id = 0;
        uint32_t group = 0, slot = 0;
        std::vector<uint32_t> xfades;  // their product scales the track
        std::vector<AssetPair> assets;
    };
    struct Point {
        uint32_t output = 0;  // the control output it writes
        float x = 0.0f, y = 0.0f;
    };
    struct ControlTrack {
        uint32_t id = 0;
        uint32_t group = 0, slot = 0;
        std::vector<uint32_t> xfades;
        std::vector<Point> points;
    };
    struct Output {
        uint32_t type = TMIX::kOutSlk;
        float unity = 0.0f;  // sample assets: the RPM of its natural pitch
        std::vector<unsigned char> data;
    };

    uint32_t projectId = 0, groupId = 0, trackBlockId = 0, version = 1;
    std::vector<Group> groups;
    std::vector<XFadePair> xfades;
    std::vector<Track> tracks;
    std::vector<ControlTrack> controls;
    std::vector<Output> outputs;

    std::vector<unsigned char> Write() const;

    // One output's window on one input: up from `in` over `rise`, level 1 up
    // to `out`, down over `fall` (the rising curve 1, the falling 0).
    static AssetPair Window(uint32_t output, float in, float rise, float out, float fall);
};
