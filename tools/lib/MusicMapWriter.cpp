/*
 * Builds a music map in memory in one forward pass and hands back its bytes. Write puts down a
 * provisional header and empty offset tables, then appends the records and fills each table slot
 * as its record's place becomes known; the finished header goes over the first one last. FromJson
 * fills the same description from text, and both it and Write pack actions through PackAct, so an
 * unknown field name is refused on either route. Offsets in the header count bytes, while those in
 * the tables count 32-bit words, so records have to start on 4-byte boundaries.
 */
#include "lib/MusicMapWriter.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

using namespace Path;
using json = nlohmann::json;

namespace {

// Pairs a field name used in descriptions with the bits it occupies in the `act` word.
struct NamedField {
    const char* name;
    PathField field;
};

// The `act` fields of each action type, by the names the engine gives them.
std::vector<NamedField> ActFields(int type)
{
    // The types reuse the same bits under different names: the high half is "millisecs" for a wait
    // and "node" for a branch. A name therefore has meaning only together with its type. A type
    // with no case gets an empty list, so PackAct accepts it without fields and refuses any it is
    // given.
    switch (type) {
    case PATHACT_CONDITION: return {{"value", ActField::hi16}, {"compareValue", ActField::lo16}};
    case PATHACT_WAITTIME: return {{"millisecs", ActField::hi16}, {"lowest", ActField::lo16}};
    case PATHACT_WAITBEAT:
        return {{"millisecs", ActField::hi16}, {"every", ActField::every}, {"note", ActField::note}, {"offset", ActField::offset}};
    case PATHACT_BRANCHTO: return {{"node", ActField::hi16}, {"ofsection", ActField::ofsection}, {"immediate", ActField::immediate}};
    case PATHACT_FADE:
    case PATHACT_DRYFADE:
    case PATHACT_SFXFADE:
        return {{"tovol", ActField::tovol}, {"id", ActField::fadeid}, {"flip", ActField::flip}, {"ms", ActField::lo16}};
    case PATHACT_SETVALUE: return {{"towhat", ActField::hi16}, {"setwhat", ActField::setwhat}};
    case PATHACT_EVENT: return {{"eventid", ActField::eventid}};
    case PATHACT_CALLBACK: return {{"value", ActField::hi16}, {"id", ActField::lo16}};
    case PATHACT_CALC: return {{"value", ActField::calcvalue}, {"op", ActField::calcop}, {"by", ActField::lo16}};
    case PATHACT_PAUSE: return {{"when", ActField::hi16}, {"on", ActField::pauseon}};
    case PATHACT_LOADBANK: return {{"subbanknum", ActField::subbanknum}, {"unload", ActField::unload}};
    case PATHACT_PITCHFADE:
    case PATHACT_STRETCHFADE:
        return {{"tovol", ActField::pitchto}, {"id", ActField::pitchid}, {"flip", ActField::pitchflip}, {"ms", ActField::pitchms}};
    default: return {};
    }
}

// A growing byte buffer. Put appends, and Set16 and Set32 overwrite bytes that must already be
// there, which is how reserved slots are filled. Values are copied as they lie in memory, with no
// byte swapping.
class Image {
public:
    size_t Here() const { return mBytes.size(); }
    // Rounds the size up to a multiple of 4 and fills with zeros: 6 bytes become 8, and 8 stay 8.
    void Align() { mBytes.resize((mBytes.size() + 3) & ~size_t{3}); }
    void Put32(uint32_t v) { Put(&v, 4); }
    void Put16(uint16_t v) { Put(&v, 2); }
    void Put(const void* p, size_t n)
    {
        // The old size is kept as an offset, because resize may move the storage.
        const size_t at = mBytes.size();
        mBytes.resize(at + n);
        std::memcpy(mBytes.data() + at, p, n);
    }
    void Set16(size_t at, uint16_t v) { std::memcpy(mBytes.data() + at, &v, 2); }
    void Set32(size_t at, uint32_t v) { std::memcpy(mBytes.data() + at, &v, 4); }
    std::vector<unsigned char>& Bytes() { return mBytes; }

private:
    std::vector<unsigned char> mBytes;
};

// The caller may pass no error string, in which case the text is dropped.
bool Fail(std::string* error, const std::string& text)
{
    if (error) *error = text;
    return false;
}

}  // namespace

MusicMapWriter::Action MusicMapWriter::MakeAction(int type, std::map<std::string, int> fields, int left, int right, int assess,
                                                 int comparison, int32_t track)
{
    Action a;
    a.type = type;
    a.track = track;
    a.left = left;
    a.right = right;
    a.assess = assess;
    a.comparison = comparison;
    a.fields = std::move(fields);
    return a;
}

// Starts from 0 and adds the fields by name, so a field the action doesn't mention stays 0. On an
// unknown name it stops at once, and `act` then holds just the fields packed so far.
bool MusicMapWriter::PackAct(const Action& a, uint32_t& act, std::string& error)
{
    act = 0;
    const std::vector<NamedField> known = ActFields(a.type);
    for (const auto& [name, value] : a.fields) {
        bool found = false;
        for (const NamedField& f : known) {
            if (name != f.name) continue;
            act = PathPut(act, f.field, value);
            found = true;
        }
        if (!found) {
            error = "action type " + std::to_string(a.type) + " has no field \"" + name + "\"";
            return false;
        }
    }
    return true;
}

std::vector<unsigned char> MusicMapWriter::Write(std::string* error) const
{
    Image img;
    PATHFINDHEADER h{};
    h.id = PATH_MAPMAGIC;
    h.majorRev = static_cast<uint8_t>(majorRev);
    h.minorRev = static_cast<uint8_t>(minorRev);
    h.generateID = static_cast<uint16_t>(generateID);
    h.projectID = static_cast<uint8_t>(projectID);
    h.numtracks = static_cast<uint8_t>(tracks.size());
    h.numsections = static_cast<uint8_t>(numsections);
    h.numevents = static_cast<uint8_t>(events.size());
    h.numrouters = static_cast<uint8_t>(routers.size());
    h.numnamedvars = static_cast<uint8_t>(namedvars.size());
    h.numnodes = static_cast<uint16_t>(nodes.size());
    // The counts above were already narrowed to the header's fields, so 256 events would read as 0
    // there; this test stops such a map before anything is written.
    if (tracks.size() > 255 || events.size() > 255 || routers.size() > 255 || namedvars.size() > 255 || nodes.size() > 65535) {
        Fail(error, "more records than the header counts");
        return {};
    }
    // Holds the header's place. Its offsets are still 0 here and are set in `h` as the parts are
    // laid down.
    img.Put(&h, sizeof(h));

    h.nodeoffsets = static_cast<uint32_t>(img.Here());
    for (size_t i = 0; i < nodes.size(); ++i) img.Put16(0);
    // Three nodes make 6 bytes of 16-bit slots, so padding is needed before the next table. The
    // track slots are 32 bits wide and need none after them.
    img.Align();
    h.eventoffsets = static_cast<uint32_t>(img.Here());
    for (size_t i = 0; i < events.size(); ++i) img.Put16(0);
    img.Align();
    h.trackoffsets = static_cast<uint32_t>(img.Here());
    for (size_t i = 0; i < tracks.size(); ++i) img.Put32(0);
    h.noderouters = static_cast<uint32_t>(img.Here());
    if (!routers.empty()) {
        // The table has one entry more than there are routers: entry r - 1 is where router r's
        // remaps begin and entry r where they end, in words from the start of the map. With the
        // table at byte 80 (word 20) and two routers of 3 and 1 remaps, the first entry is 20 + 2
        // + 1 = 23, then come 26 and 27.
        uint32_t word = static_cast<uint32_t>(img.Here() / 4 + routers.size() + 1);
        img.Put32(word);
        for (const Router& r : routers) img.Put32(word += static_cast<uint32_t>(r.remaps.size()));
        // The source node goes in the high half and the destination in the low half, so 5 to 9 is
        // 0x00050009. The remaps must follow in router order, since the table above counted them
        // that way.
        for (const Router& r : routers)
            for (const auto& [from, to] : r.remaps) img.Put32((static_cast<uint32_t>(from) << 16) | (static_cast<uint32_t>(to) & 0xFFFF));
    }
    h.namedvars = static_cast<uint32_t>(img.Here());
    for (const NamedVar& v : namedvars) {
        PATHNAMEDVAR rec{};
        // A longer name is cut to the field. A shorter one is followed by zeros from the cleared
        // record, but one that fills the field has no closing zero.
        std::memcpy(rec.name, v.name.data(), std::min(v.name.size(), sizeof(rec.name)));
        rec.value = v.value;
        img.Put(&rec, sizeof(rec));
    }

    h.nodedata = static_cast<uint32_t>(img.Here());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        // Slot i belongs to nodes[i] by position; the node's own `index` is a separate value. A
        // node at byte 160 is stored as 40. The narrowing to 16 bits is covered by the length test
        // near the end.
        img.Set16(h.nodeoffsets + 2 * i, static_cast<uint16_t>(img.Here() / 4));
        uint32_t w[4] = {};
        w[0] = PathPut(PathPut(PathPut(PathPut(0, NodeField::index, n.index), NodeField::trackID, n.trackID), NodeField::sectionID,
                               n.sectionID),
                       NodeField::repeat, n.repeat);
        w[1] = PathPut(PathPut(PathPut(PathPut(PathPut(0, NodeField::routerID, n.routerID), NodeField::numbranches,
                                               static_cast<int>(n.branches.size())),
                                       NodeField::controller, n.controller),
                               NodeField::beats, n.beats),
                       NodeField::bars, n.bars);
        w[2] = PathPut(PathPut(PathPut(PathPut(PathPut(0, NodeField::partID, n.partID), NodeField::synchevery, n.synchevery),
                                       NodeField::synchoffset, n.synchoffset),
                               NodeField::notes, n.notes),
                       NodeField::synch, n.synch);
        // The fourth word has two uses. For an event node (-3) it carries the event to send, and
        // for the others the two flags, so `sendevent` is dropped on other nodes and the flags are
        // dropped on an event node.
        w[3] = n.index == -3 ? PathPut(0, NodeField::eventID, n.sendevent)
                             : PathPut(PathPut(0, NodeField::forcesynch, n.forcesynch), NodeField::playbeats, n.playbeats);
        img.Put(w, sizeof(w));
        // The branches follow their node directly, one word each, and are found through
        // numbranches: a node with two takes 16 + 8 = 24 bytes.
        for (const Branch& b : n.branches)
            img.Put32(PathPut(PathPut(PathPut(0, BranchField::controlmin, b.controlmin), BranchField::controlmax, b.controlmax),
                              BranchField::dstnode, b.dstnode));
    }

    h.eventdata = static_cast<uint32_t>(img.Here());
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        img.Set16(h.eventoffsets + 2 * i, static_cast<uint16_t>(img.Here() / 4));
        PATHEVENT rec{};
        rec.expiry = e.expiry;
        rec.idword = PathPut(PathPut(0, EventField::eventID, e.eventID), EventField::numactions, static_cast<int>(e.actions.size()));
        rec.stateword = PathPut(PathPut(PathPut(0, EventField::priority, e.priority), EventField::bumplower, e.bumplower),
                                EventField::beingFiltered, e.beingFiltered);
        // The event goes out before its actions, which follow it directly and are counted by
        // numactions.
        img.Put(&rec, sizeof(rec));
        for (const Action& a : e.actions) {
            PATHACTION rec{};
            rec.track = a.track;
            rec.flags = PathPut(PathPut(PathPut(PathPut(PathPut(PathPut(0, ActionField::sectionID, a.sectionID), ActionField::type, a.type),
                                                        ActionField::leftvaluetype, a.left),
                                                ActionField::rightvaluetype, a.right),
                                        ActionField::assess, a.assess),
                                ActionField::comparison, a.comparison);
            std::string why;
            // Packed here even after FromJson has tried it, since a description may also be built
            // in code. A failure gives up the whole image, so no partial map is returned.
            if (!PackAct(a, rec.act, why)) {
                Fail(error, "event " + std::to_string(e.eventID) + ": " + why);
                return {};
            }
            img.Put(&rec, sizeof(rec));
        }
    }

    h.trackinfos = static_cast<uint32_t>(img.Here());
    for (size_t t = 0; t < tracks.size(); ++t) {
        const Track& tr = tracks[t];
        // Track slots are 32 bits wide, unlike the node and event slots, but count words as those
        // do. The sub-banks follow their track's record.
        img.Set32(h.trackoffsets + 4 * t, static_cast<uint32_t>(img.Here() / 4));
        PATHTRACKINFO info{};
        info.startingsample = tr.startingsample;
        info.numsubbanks = static_cast<uint16_t>(tr.subbanks.size());
        info.purgemode = static_cast<uint16_t>(tr.purgemode);
        info.muschecksum = tr.checksum;
        info.maxaram = tr.maxaram;
        info.maxmram = tr.maxmram;
        img.Put(&info, sizeof(info));
        for (const SubBank& s : tr.subbanks) {
            const PATHSUBBANKINFO rec{s.checksum, s.priority, s.aramsize, s.mramsize};
            img.Put(&rec, sizeof(rec));
        }
    }
    h.sampleoffsets = static_cast<uint32_t>(img.Here());
    for (const PATHFINDSAMPLE& s : samples) img.Put(&s, sizeof(s));
    // Records lie before the end, so if the total length in words fits 16 bits, the node and event
    // offsets stored earlier fit too. The limit is 65535 words, about 256 KB, and samples count
    // towards it.
    if (img.Here() / 4 > 0xFFFF) {
        Fail(error, "map longer than its 16-bit word offsets reach");
        return {};
    }
    h.mapfilelen = static_cast<uint32_t>(img.Here());
    // The offsets and the length are complete only now, so the header is copied over its
    // placeholder.
    std::memcpy(img.Bytes().data(), &h, sizeof(h));
    return img.Bytes();
}

namespace {

// An absent key means integer, and a number is taken as it is. Other words, and values that are
// neither a number nor a string, throw; FromJson catches that.
int ValueType(const json& j, const char* key)
{
    if (!j.contains(key)) return PATH_VALUE_INTEGER;
    const json& v = j.at(key);
    if (v.is_number_integer()) return v.get<int>();
    const std::string s = v.get<std::string>();
    if (s == "special") return PATH_VALUE_SPECIAL;
    if (s == "variable") return PATH_VALUE_VARIABLE;
    if (s == "integer") return PATH_VALUE_INTEGER;
    throw std::runtime_error("value type \"" + s + "\" is not special, variable or integer");
}

}  // namespace

bool MusicMapWriter::FromJson(const std::string& text, MusicMapWriter& out, std::string& error)
{
    // Parsing and the `at` lookups throw on bad JSON, missing required keys or wrong types, and
    // the catch below turns that into `error` and false. `out` is reset once the text has parsed,
    // so after a later failure it holds whatever had been read by then.
    try {
        const json doc = json::parse(text);
        out = MusicMapWriter{};
        out.generateID = doc.value("generateID", 1);
        out.projectID = doc.value("projectID", 0);
        out.numsections = doc.value("numsections", 1);
        for (const json& j : doc.value("nodes", json::array())) {
            Node n;
            n.index = j.value("index", 1);
            n.trackID = j.value("trackID", 0);
            n.sectionID = j.value("sectionID", 0);
            n.repeat = j.value("repeat", 0);
            n.routerID = j.value("routerID", 0);
            n.controller = j.value("controller", 0);
            n.beats = j.value("beats", 4);
            n.bars = j.value("bars", 1);
            n.partID = j.value("partID", -1);
            n.synchevery = j.value("synchevery", 0);
            n.synchoffset = j.value("synchoffset", 0);
            n.notes = j.value("notes", 2);
            n.synch = j.value("synch", 0);
            n.sendevent = j.value("sendevent", 0);
            n.forcesynch = j.value("forcesynch", false);
            n.playbeats = j.value("playbeats", false);
            for (const json& b : j.value("branches", json::array()))
                n.branches.push_back({b.value("controlmin", 0), b.value("controlmax", 0), b.at("dstnode").get<int>()});
            out.nodes.push_back(n);
        }
        for (const json& j : doc.value("routers", json::array())) {
            Router r;
            // A router is itself an array of [source, destination] pairs, with no key around them.
            for (const json& m : j) r.remaps.push_back({m.at(0).get<int>(), m.at(1).get<int>()});
            out.routers.push_back(r);
        }
        for (const json& j : doc.value("events", json::array())) {
            Event e;
            e.eventID = j.at("eventID").get<int>();
            e.expiry = j.value("expiry", 0u);
            e.priority = j.value("priority", 0);
            e.bumplower = j.value("bumplower", false);
            e.beingFiltered = j.value("beingFiltered", false);
            for (const json& ja : j.value("actions", json::array())) {
                Action a;
                a.type = ja.at("type").get<int>();
                // Read as unsigned and then cast, so an id with its top bit set can be written as
                // a positive number.
                a.track = static_cast<int32_t>(ja.value("track", 0x01000001u));
                a.sectionID = ja.value("sectionID", 0);
                a.left = ValueType(ja, "left");
                a.right = ValueType(ja, "right");
                a.assess = ja.value("assess", 0);
                a.comparison = ja.value("comparison", 0);
                // The "act" object is required even when it is empty, while the operand types and
                // the rest fall back to defaults.
                for (const auto& [key, value] : ja.at("act").items()) a.fields[key] = value.get<int>();
                e.actions.push_back(a);
            }
            out.events.push_back(e);
        }
        for (const json& j : doc.value("namedvars", json::array()))
            out.namedvars.push_back({j.at("name").get<std::string>(), j.value("value", 0)});
        for (const json& j : doc.value("tracks", json::array())) {
            Track t;
            t.startingsample = j.value("startingsample", 0u);
            t.purgemode = j.value("purgemode", 0);
            t.checksum = j.value("muschecksum", 0u);
            t.maxaram = j.value("maxaram", 0u);
            t.maxmram = j.value("maxmram", 0u);
            for (const json& s : j.value("subbanks", json::array()))
                t.subbanks.push_back({s.value("muschecksum", 0u), s.value("priority", 0u), s.value("aramsize", 0u), s.value("mramsize", 0u)});
            out.tracks.push_back(t);
        }
        for (const json& j : doc.value("samples", json::array()))
            out.samples.push_back({j.at("offset").get<uint32_t>(), j.at("duration").get<uint32_t>()});
        std::string why;
        uint32_t act = 0;
        // A trial packing whose result is thrown away: it reports a misnamed field while the text
        // is being read, and not first when the map is written.
        for (const Event& e : out.events)
            for (const Action& a : e.actions)
                if (!PackAct(a, act, why)) throw std::runtime_error("event " + std::to_string(e.eventID) + ": " + why);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}
