// Writes mix maps (".mxb") from a description of their states: mix
// controls, 3D controls, event controls, sub and master channels with their
// inputs, and the presets of the master channels. Shares the game's record
// definitions and id packing, so the writer and the mixer agree.
#pragma once

#include <string>
#include <vector>

#include "audio/mixer/DMixID.h"
#include "audio/mixer/MixMapFormat.h"

class MixMapWriter {
public:
    struct MixControl {
        unsigned input = 0;  // the id of the value that drives it
        int curve = 0;       // eMIXTABLEID
        int swing = 0;       // hundredths of a decibel
        std::vector<unsigned> scales;
    };
    struct CameraEntry {
        int camera = 0;          // eCamStates
        int distanceSource = 0;  // 0: slot 1, 1: slot 0, other: none
        int azimuthSource = 0;   // 0: slot 3, 1: slot 2, other: none
        int curves[4] = {};      // per azimuth boundary
        int dopplerVelocity = 0; // 0: no Doppler
        int minDistance[4] = {};
        int maxDistance[4] = {};
    };
    struct Control3D {
        unsigned controller = 0;  // the game controller with the position data
        std::vector<CameraEntry> cameras;
    };
    struct Event {
        int envelope = 0;  // eDMIXENVELOPS
        bool gated = false, levelMode = false, retrigger = false;
        unsigned trigger = 0;
        int swing = 0;
        int attack = 0, attackCurve = 0;                // frames
        int sustain = 0, decay = 0, decayCurve = 0;     // frames
        int release = 0, releaseCurve = 0;              // frames
        int sustainLevel = 0;                           // Q15
        std::vector<unsigned> scales;
    };
    struct SubChannel {
        int upper = 0, lower = -10000;
        std::vector<unsigned> inputs;
    };
    struct Preset {
        int slot = 0;
        int offset = 0;
        int input3D = 31;  // index of a 3D input of the channel; 31: none
        bool azimuth = false;
    };
    struct MasterChannel {
        int base = 0;
        unsigned object = 0;  // the destination game object
        std::vector<unsigned> inputs;  // 3D controls first
        int presetType = 0;            // DMX_PRESET_TYPE
        std::vector<Preset> presets;
    };
    struct State {
        int index = 0;  // eMAINMAPSTATES
        std::vector<MixControl> mixControls;
        std::vector<Control3D> controls3D;
        std::vector<Event> events;
        std::vector<SubChannel> subChannels;
        std::vector<MasterChannel> masterChannels;
    };

    int mapId = 0;
    int numStates = eMM_MAX_MAIN_MIXSTATES;
    std::vector<State> states;

    // The image, in the platform's byte order.
    std::vector<unsigned char> Write() const;

    // From the JSON text of data/demo/sound; false with what is wrong in `error`.
    static bool FromJson(const std::string& text, MixMapWriter& out, std::string& error);
    // Every data/demo/sound/NAME.json becomes SOUND/MixMaps/NAME.mxb on the disc.
    static bool BuildMixMapFiles(const std::string& srcDir, const std::string& discDir);
};
