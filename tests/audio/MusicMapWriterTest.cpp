// The music map writer: JSON descriptions become maps the engine takes, with
// every packed field where the engine reads it.
#include "PathTestSupport.h"

using namespace Path;

namespace {

// Turns a JSON description into a music map, loads it into the engine and reads the fields back
// through the engine's own accessors. The text mixes in negative numbers and values wider than 16
// bits, which would expose a wrong sign or width in a packed field. The map has to be added and
// selected before the engine's lookups can see it. A second test feeds in descriptions with
// mistakes and looks for the message that names each one.
const char* kMap = R"({
  "projectID": 1, "generateID": 77,
  "nodes": [
    {"index": 0, "partID": 0, "branches": [{"controlmin": 0, "controlmax": 127, "dstnode": 1}]},
    {"index": 1, "trackID": 2, "sectionID": 5, "repeat": -2, "routerID": 1, "controller": 1, "beats": 3, "bars": 8,
     "partID": 0, "notes": 3, "synch": 2, "forcesynch": true, "playbeats": true,
     "branches": [{"controlmin": -5, "controlmax": 9, "dstnode": -1}]}
  ],
  "routers": [[[1, 0]]],
  "events": [{"eventID": 258, "expiry": 900, "priority": -3, "actions": [
    {"type": 5, "track": 16777220, "act": {"tovol": 90, "id": -2, "ms": 1500}},
    {"type": 1, "left": "variable", "right": "special", "assess": 2, "comparison": 6,
     "act": {"value": 0, "compareValue": 19}}]}],
  "namedvars": [{"name": "intensity", "value": -4}],
  "tracks": [{"startingsample": 0, "purgemode": 2, "maxaram": 64, "maxmram": 128,
              "subbanks": [{"priority": 3, "aramsize": 10, "mramsize": 20}]}],
  "samples": [{"offset": 65537, "duration": 1200}]
})";

}  // namespace

TEST_F(PathEngineFixture, JsonMapsLoadWithEveryFieldInPlace)
{
    MusicMapWriter w;
    std::string error;
    ASSERT_TRUE(MusicMapWriter::FromJson(kMap, w, error)) << error;
    ASSERT_EQ(Add(w), 1);
    Select();
    EXPECT_EQ(pfstates[0]->idflags, 0x12000000u);
    EXPECT_EQ(pfstates[0]->pmap->generateID, 77);
    const PATHFINDNODE* n = PATHI_getnode(1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->index(), 1);
    EXPECT_EQ(n->trackID(), 2u);
    EXPECT_EQ(n->sectionID(), 5u);
    EXPECT_EQ(n->repeat(), -2);
    EXPECT_EQ(n->routerID(), 1u);
    EXPECT_EQ(n->controller(), 1u);
    EXPECT_EQ(n->beats(), 3u);
    EXPECT_EQ(n->bars(), 8u);
    EXPECT_EQ(n->notes(), 3u);
    EXPECT_EQ(n->synch(), 2u);
    EXPECT_TRUE(n->forcesynch());
    EXPECT_TRUE(n->playbeats());
    // Branch limits are signed: -5 must not come back as a large positive number.
    EXPECT_EQ(n->branches()[0].controlmin(), -5);
    EXPECT_EQ(n->branches()[0].controlmax(), 9);
    // The single router in the list is reached as number 1, matching the node's routerID, and its
    // pair [1, 0] sends 1 to 0.
    EXPECT_EQ(PATHI_routenode(1, 1), 0);
    // The first sample has number 1, not 0. Its offset 65537 needs 17 bits; cut to 16 it would
    // read 1.
    EXPECT_EQ(PATHI_sampleoffset(1), 65537u);
    PATHEVENT* e = PATHI_getevent(258, 0xFFFFFF);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->expiry, 900u);
    EXPECT_EQ(e->priority(), -3);
    EXPECT_EQ(e->numactions(), 2u);
    // Actions lie directly behind their event in memory, so e + 1 is where the first one starts.
    const PATHACTION* a = reinterpret_cast<const PATHACTION*>(e + 1);
    EXPECT_EQ(a[0].track, 0x01000004);
    EXPECT_EQ(a[0].type(), 5u);
    EXPECT_EQ(a[0].get(ActField::tovol), 90u);
    // The JSON names differ from the engine's: "id" arrives in fadeid, which is signed, and "ms"
    // in lo16, read here without a sign.
    EXPECT_EQ(a[0].getsigned(ActField::fadeid), -2);
    EXPECT_EQ(a[0].get(ActField::lo16), 1500u);
    EXPECT_EQ(a[1].leftvaluetype(), unsigned{PATH_VALUE_VARIABLE});
    EXPECT_EQ(a[1].rightvaluetype(), unsigned{PATH_VALUE_SPECIAL});
    EXPECT_EQ(a[1].assess(), 2u);
    EXPECT_EQ(a[1].comparison(), 6u);
    // compareValue uses the same lo16 as the other action's time, so what the field means depends
    // on the action's type.
    EXPECT_EQ(a[1].getsigned(ActField::lo16), 19);
    EXPECT_STREQ(pfstates[0]->pnamedvars[0].name, "intensity");
    EXPECT_EQ(pfstates[0]->pnamedvars[0].value, -4);
    const PATHTRACKINFO* t = PATHI_gettrackinfo(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->purgemode, 2);
    EXPECT_EQ(t->maxmram, 128u);
    EXPECT_EQ(t->subbanks()[0].mramsize, 20u);
}

TEST(MusicMapWriterJson, MistakesAreNamed)
{
    struct Case {
        const char* json;
        const char* error;
    };
    // The first case puts "ms" under type 2, though type 5 takes it in the map above: the names
    // allowed depend on the action's type.
    const Case cases[] = {
        {R"({"events": [{"eventID": 1, "actions": [{"type": 2, "act": {"ms": 5}}]}]})", "has no field \"ms\""},
        {R"({"events": [{"eventID": 1, "actions": [{"type": 1, "left": "word", "act": {}}]}]})", "value type \"word\""},
        {R"({"nodes": [{"branches": [{"controlmin": 1}]}]})", "dstnode"},
    };
    for (const Case& c : cases) {
        MusicMapWriter w;
        std::string error;
        EXPECT_FALSE(MusicMapWriter::FromJson(c.json, w, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
