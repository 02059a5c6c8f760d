// Writes music maps (".mpf") from a description of their graph: nodes with
// branches, routers, events with their actions, named variables, tracks with
// their sub-banks and the sample table. Shares the engine's record layouts
// and field packing, so the writer and the engine agree.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/path/PathMapFormat.h"

class MusicMapWriter {
public:
    struct Branch {
        int controlmin = 0, controlmax = 0;
        int dstnode = 0;  // -1: the path ends
    };
    struct Node {
        int index = 1;  // 1..: sample; 0 entry; -1 repeat; -2 random; -3 event
        int trackID = 0, sectionID = 0, repeat = 0;
        int routerID = 0, controller = 0, beats = 4, bars = 1;
        int partID = -1;  // -1: none
        int synchevery = 0, synchoffset = 0, notes = 2, synch = 0;
        int sendevent = 0;  // event nodes
        bool forcesynch = false, playbeats = false;
        std::vector<Branch> branches;
    };
    struct Router {
        std::vector<std::pair<int, int>> remaps;  // source node, destination node
    };
    // An action: its type and the fields of its `act` word by their names
    // (for example "millisecs", "node", "tovol", "op", "by").
    struct Action {
        int type = 0;
        int32_t track = 0x01000001;  // track 0 of project 0
        int sectionID = 0;
        int left = Path::PATH_VALUE_INTEGER, right = Path::PATH_VALUE_INTEGER;
        int assess = 0, comparison = 0;
        std::map<std::string, int> fields;
    };
    struct Event {
        int eventID = 0;
        unsigned expiry = 0;
        int priority = 0;
        bool bumplower = false, beingFiltered = false;
        std::vector<Action> actions;
    };
    struct NamedVar {
        std::string name;
        int value = 0;
    };
    struct SubBank {
        unsigned checksum = 0, priority = 0, aramsize = 0, mramsize = 0;
    };
    struct Track {
        unsigned startingsample = 0;
        int purgemode = 0;
        unsigned checksum = 0, maxaram = 0, maxmram = 0;
        std::vector<SubBank> subbanks;
    };

    int majorRev = Path::PATH_MAJORREV, minorRev = Path::PATH_MINORREV;
    int generateID = 1;
    int projectID = 0;
    int numsections = 1;
    std::vector<Node> nodes;
    std::vector<Router> routers;  // router r (from 1) is routers[r - 1]
    std::vector<Event> events;
    std::vector<NamedVar> namedvars;
    std::vector<Track> tracks;
    std::vector<Path::PATHFINDSAMPLE> samples;

    // The map, in the platform's byte order; empty with what is wrong in
    // `error` when a field does not fit or names no field of its action.
    std::vector<unsigned char> Write(std::string* error = nullptr) const;

    // An action of `type` with its `act` fields, operand types and block role.
    static Action MakeAction(int type, std::map<std::string, int> fields, int left = Path::PATH_VALUE_INTEGER,
                             int right = Path::PATH_VALUE_INTEGER, int assess = 0, int comparison = 0,
                             int32_t track = 0x01000001);

    // The packed `act` word of an action; false when a field is unknown.
    static bool PackAct(const Action& a, uint32_t& act, std::string& error);

    // From JSON text; false with what is wrong in `error`.
    static bool FromJson(const std::string& text, MusicMapWriter& out, std::string& error);
};
