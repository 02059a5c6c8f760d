// What make demo's runs leave to look at: the checkpoints the demo names
// (data/demo/input/career-demo-checkpoints.txt) and the road a run took, as
// zyl --verbose logs it on standard error ("zyl: frame N game flow STATE",
// "... pushes package NAME", "... pops package NAME", "... screen NAME",
// "... race STATE" (the race activity's state),
// "... the police chase a player", "... no police chase a player").
#pragma once

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace demo_game {

struct Checkpoint {
    int run = 0;     // 1 or 2
    long frame = 0;  // the picture shown after this frame of the run
    std::string name;
};

struct DemoPlan {
    std::vector<Checkpoint> checkpoints;  // in the file's order
    std::map<int, long> lastFrame;        // by run
    std::string error;                    // why the file did not read
};

// "RUN FRAME NAME" lines, "RUN FRAME end" the run's last frame; # comments.
inline DemoPlan ReadDemoPlan(const std::string& path)
{
    DemoPlan plan;
    std::ifstream in(path);
    if (!in) plan.error = "cannot read " + path;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Checkpoint c;
        if (!(fields >> c.run >> c.frame >> c.name) || (c.run != 1 && c.run != 2)) {
            plan.error = "bad line in " + path + ": " + line;
            break;
        }
        if (c.name == "end")
            plan.lastFrame[c.run] = c.frame;
        else
            plan.checkpoints.push_back(c);
    }
    return plan;
}

struct RoadEvent {
    long frame = 0;
    std::string what;  // "game flow STATE", "pushes package NAME", "pops package NAME", "screen NAME", a chase
};

inline std::vector<RoadEvent> ReadRoad(const std::string& errors)
{
    std::vector<RoadEvent> road;
    std::istringstream lines(errors);
    std::string line;
    while (std::getline(lines, line)) {
        long frame = 0;
        int at = 0;
        if (std::sscanf(line.c_str(), "zyl: frame %ld %n", &frame, &at) != 1 || at == 0) continue;
        const std::string what = line.substr(size_t(at));
        for (const char* kind : {"game flow ", "pushes package ", "pops package ", "screen ", "race ",
                                 "the police chase ", "no police chase "})
            if (what.rfind(kind, 0) == 0) road.push_back({frame, what});
    }
    return road;
}

// The game-flow states in the order entered, a state entered again at once
// counted once.
inline std::vector<std::string> GameFlowStates(const std::vector<RoadEvent>& road)
{
    std::vector<std::string> states;
    for (const RoadEvent& e : road)
        if (e.what.rfind("game flow ", 0) == 0 && (states.empty() || states.back() != e.what.substr(10)))
            states.push_back(e.what.substr(10));
    return states;
}

// Where the road stands once frame `frame` has run: the game-flow state,
// the packages up and the last menu screen loaded.
struct RoadPoint {
    std::string state;
    std::set<std::string> packages;
    std::string screen;
};

inline RoadPoint RoadAt(const std::vector<RoadEvent>& road, long frame)
{
    RoadPoint at;
    for (const RoadEvent& e : road) {
        if (e.frame > frame) break;
        if (e.what.rfind("game flow ", 0) == 0) at.state = e.what.substr(10);
        if (e.what.rfind("pushes package ", 0) == 0) at.packages.insert(e.what.substr(15));
        if (e.what.rfind("pops package ", 0) == 0) at.packages.erase(e.what.substr(13));
        if (e.what.rfind("screen ", 0) == 0) at.screen = e.what.substr(7);
    }
    return at;
}

// The first of `wanted` missing from `road` in that order, "" when all are there.
inline std::string MissingInOrder(const std::vector<RoadEvent>& road, const std::vector<std::string>& wanted)
{
    size_t next = 0;
    for (const RoadEvent& e : road)
        if (next < wanted.size() && e.what == wanted[next]) ++next;
    return next < wanted.size() ? wanted[next] : "";
}

// The first frame at which `what` happens on the road, -1 when it never does.
inline long FrameOf(const std::vector<RoadEvent>& road, const std::string& what)
{
    for (const RoadEvent& e : road)
        if (e.what == what) return e.frame;
    return -1;
}

// The sample of the run's sound reached by the end of frame `frame`, from
// the log's sound lines (written after a frame that pushed or popped a
// package or entered a race state); -1 when that frame has none.
inline long SoundSampleAt(const std::string& errors, long frame)
{
    std::istringstream lines(errors);
    std::string line;
    while (std::getline(lines, line)) {
        long at = 0;
        unsigned long long sample = 0;
        if (std::sscanf(line.c_str(), "zyl: frame %ld sound sample %llu", &at, &sample) == 2 && at == frame)
            return long(sample);
    }
    return -1;
}

// The last frame at which `what` happens on the road, -1 when it never does.
inline long LastFrameOf(const std::vector<RoadEvent>& road, const std::string& what)
{
    long last = -1;
    for (const RoadEvent& e : road)
        if (e.what == what) last = e.frame;
    return last;
}

}  // namespace demo_game
