// What stands on and beside the demo loop's road besides the road itself,
// from the "roadside" block of a track source: kerbs (a raised strip of the
// kerb surface, so the road noise changes as a wheel crosses it), jumps (a
// ramp up and a short drop, for a car to leave the ground) and walls (solid:
// a car hitting one bounces, one pressed along it scrapes). Each is a
// collision article and instance of the streamed section, and a drawn piece
// of its scenery. Positions are the simulation's x and z on the ground.
#pragma once

#include <string>
#include <vector>

#include "lib/CollisionPackWriter.h"
#include "lib/SolidWriter.h"
#include "lib/TexturePackWriter.h"

struct DemoRoadside {
    struct Kerb {
        float from[2] = {}, to[2] = {};
        float width = 1.0f, height = 0.02f;
    };
    struct Jump {
        float from[2] = {}, to[2] = {};  // the ramp up, in the direction a car takes it
        float width = 5.0f, rise = 1.0f, fall = 2.0f;  // the drop runs `fall` metres on from `to`
    };
    struct Wall {
        float from[2] = {}, to[2] = {};
        float height = 1.0f;
    };
    std::vector<Kerb> kerbs;
    std::vector<Jump> jumps;
    std::vector<Wall> walls;
    std::string kerbSurface = "kerb";
    std::string texture = "DEMO_KERB";

    bool Empty() const { return kerbs.empty() && jumps.empty() && walls.empty(); }
};

namespace DemoRoadsideWriter {

// Reads the "roadside" block (JSON text of it); false with a message on
// standard error when it is refused.
bool Read(const std::string& path, const std::string& blockJson, DemoRoadside& roadside);

// One placed thing: its collision article (numbered `number`), the instance
// that places it, the ground box it covers (x0, z0, x1, z1) with a margin,
// and, for one a wheel rolls onto, its footprint on the ground (its box
// without the margin), which the ground leaves open.
struct Placed {
    CollisionPackWriter::Article article;
    WCollisionInstance instance;
    float box[4];
    bool rolledOn = false;
    float footprint[4] = {};
};
// Every kerb, jump and wall, their articles numbered from `firstArticle`; a
// wall takes the ground's surface.
std::vector<Placed> Collision(const DemoRoadside& roadside, unsigned short firstArticle, const std::string& groundSurface);

// The ground of a square tile about (x, z), `half` to each side, in the
// tile's own coordinates, as rectangles around the footprints that lie on
// it; none when nothing lies on it. A wheel keeps to the face it rolls on
// while it stays over it, so a kerb or a ramp on one of the ground's large
// faces would never be found: the wheel meets it as it leaves the ground's
// face at the footprint's edge.
std::vector<CollisionPackWriter::Strip> GroundAround(float x, float z, float half, const std::vector<Placed>& placed);

// The drawn pieces, each with its centre (render axes) and radius.
struct Drawn {
    SolidSource solid;
    bVector3 centre;
    float radius;
};
std::vector<Drawn> Solids(const DemoRoadside& roadside);
// The striped texture the pieces are drawn with.
TextureSource Texture(const DemoRoadside& roadside);

}  // namespace DemoRoadsideWriter
