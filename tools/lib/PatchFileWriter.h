// Writes patch files (".ptc"): the header, the parameter table, the default
// block, the controller entries of the voice ("ACV0") and snapshot ("Sna0")
// kinds, and the ending 0 word, with the controller system's own records.
// A patch is described in code or in JSON text (see FromJson).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PatchFileWriter {
public:
    struct Parameter {
        std::string name;
        uint8_t type = 0;      // controller::Type
        double value = 0.0;    // numbers
        std::string text;      // TYPE_STRING32
        int typeSize = -1;     // -1: the type's own size
        int storageOffset = -1;  // -1: next free place
    };
    struct MapEntry {
        std::string name;
        uint8_t type = 0;
        uint8_t plugIn = 0;
        uint8_t attribute = 0;
    };
    struct PlugIn {
        std::string guid;  // four characters
        uint8_t outputChannels = 255;
        uint8_t constructorParameters = 0;
    };
    struct Connector {
        std::string name;
        uint8_t locality = 0, plugIn = 0, sourceChannel = 0, targetChannel = 0, numChannels = 0;
    };
    struct Voice {
        std::string name;
        uint8_t processingStage = 0;
        uint8_t priorityUpdate = 0;
        std::string mute, muteInput, muteOutput;
        std::vector<PlugIn> plugIns;
        std::vector<Connector> connectors;
        MapEntry priority;  // used when priorityUpdate is 1 or more
        std::vector<MapEntry> channels, inputs, outputs, constructors;
    };
    struct SnapshotEntry {
        std::string input, output;
        uint8_t type = 0;
        uint8_t fadeInType = 0;
    };
    struct Snapshot {
        std::string name;
        std::string fadeTime;  // empty: no fade
        std::vector<SnapshotEntry> entries;
    };
    struct Snapshots {
        std::string selector;
        std::vector<Snapshot> snapshots;
    };
    // One controller entry: a voice, snapshots, or raw bytes under any GUID.
    struct ControllerEntry {
        std::string kind;  // "ACV0", "Sna0" or another four characters
        Voice voice;
        Snapshots snapshots;
        std::vector<unsigned char> raw;
    };

    // The description's keys are those of the structures above.
    static PatchFileWriter FromJson(const std::string& text);

    std::vector<unsigned char> Write() const;

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<ControllerEntry> controllers;
};
