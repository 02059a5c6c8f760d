#include "lib/CrossfadeTableWriter.h"

#include <cstring>

#include "lib/AppendBytes.h"

using namespace TMIX;
using writer::Append;

namespace {

void Pad(std::vector<unsigned char>& out, size_t alignment)
{
    while (out.size() % alignment != 0) out.push_back(0);
}

XFParms XFRecord(const CrossfadeTableWriter::XFade& x)
{
    XFParms r{};
    r.RTID = x.id;
    r.curveIDs = x.curve;
    r.nInputEnumType = x.group;
    r.nInputEnum = x.slot;
    r.start = x.start;
    r.length = x.length;
    r.min = x.min;
    r.max = x.max;
    return r;
}

TrackAsset AssetRecord(uint32_t id, const CrossfadeTableWriter::Asset& a)
{
    TrackAsset r{};
    r.RTID = id;
    r.outputRTID = a.output;
    r.outslot = a.output;
    r.curveID = a.curve;
    r.inpoint = a.inpoint;
    r.length = a.length;
    r.level = a.level;
    return r;
}

// A track's or control track's header and crossfade ids.
void AppendTrackHead(std::vector<unsigned char>& out, uint32_t id, uint32_t count, const std::vector<uint32_t>& xfades,
                     uint32_t group, uint32_t slot)
{
    TrackParms p{};
    p.RTID = id;
    p.numassets = count;
    p.offsetAssetParms = uint32_t(sizeof(TrackParms) + 4 * xfades.size());
    p.numscale = uint32_t(xfades.size());
    p.nInputEnumType = group;
    p.nInputEnum = slot;
    Append(out, p);
    for (uint32_t x : xfades) Append(out, x);
}

template <typename T>
void Put(std::vector<unsigned char>& out, size_t at, const T& value)
{
    std::memcpy(out.data() + at, &value, sizeof(T));
}

}  // namespace

CrossfadeTableWriter::AssetPair CrossfadeTableWriter::Window(uint32_t output, float in, float rise, float out,
                                                             float fall)
{
    AssetPair p;
    p.a = {output, 1, in, rise, 1.0f};
    p.b = {output, 0, out, fall, 1.0f};
    return p;
}

std::vector<unsigned char> CrossfadeTableWriter::Write() const
{
    std::vector<unsigned char> out(kInParmsAt, 0);
    TBLKHDR h{};
    TBLKOFFSETS o{};
    h.BD_PROJECTID = projectId;
    h.BD_GROUPID = groupId;
    h.BD_TRACKBLOCK = trackBlockId;
    h.BD_VERSION = version;
    h.num_xfades = uint32_t(2 * xfades.size());
    h.num_tracks = uint32_t(tracks.size());
    h.num_ctltracks = uint32_t(controls.size());
    h.num_uniqueoutputs = uint32_t(outputs.size());
    h.num_files = uint32_t(outputs.size());
    h.num_enumtypes = uint32_t(groups.size());
    h.num_outputtypes = 3;
    for (const Track& t : tracks) {
        h.num_trackxfades += uint32_t(t.xfades.size());
        h.num_trackassets += uint32_t(2 * t.assets.size());
    }

    uint32_t slots = 0;
    for (const Group& g : groups) {
        InParms p{};
        p.ProjectID = projectId;
        p.GroupID = groupId;
        p.TrackBlockID = trackBlockId;
        p.enumtypeID = g.id;
        p.numslots = uint32_t(g.slots.size());
        Append(out, p);
        slots += p.numslots;
    }
    h.num_uniqueinputs = slots;
    o.enumdataoffset = kInParmsAt;
    o.inputdataoffset = uint32_t(out.size());
    for (const Group& g : groups)
        for (const Slot& s : g.slots) Append(out, s.value);
    o.inputdatarangeoffset = uint32_t(out.size());
    for (const Group& g : groups)
        for (const Slot& s : g.slots) Append(out, InRange{s.min, s.max});

    o.xfadeblockoffset = uint32_t(out.size());
    for (const XFadePair& x : xfades) {
        Append(out, XFRecord(x.a));
        Append(out, XFRecord(x.b));
        XFScaleCtl s{};
        s.numVidorivs = uint32_t(x.scale.size());
        s.isFadeIn = x.fadeIn ? 1u : 0u;
        Append(out, s);
        for (const ScaleRecord& r : x.scale)
            Append(out, XFScaleRec{r.first.track, r.first.asset, r.second.track, r.second.asset});
    }

    o.trackblockoffset = uint32_t(out.size());
    for (const Track& t : tracks) {
        AppendTrackHead(out, t.id, uint32_t(t.assets.size()), t.xfades, t.group, t.slot);
        uint32_t n = 0;
        for (const AssetPair& a : t.assets) {
            Append(out, AssetRecord(n++, a.a));
            Append(out, AssetRecord(n++, a.b));
        }
    }

    o.controlblockoffset = uint32_t(out.size());
    for (const ControlTrack& t : controls) {
        AppendTrackHead(out, t.id, uint32_t(t.points.size()), t.xfades, t.group, t.slot);
        for (const Point& q : t.points) Append(out, CtrlPoint{q.output, q.x, q.y, nullptr});
    }

    // The asset data offsets, each block 32-byte aligned inside its section.
    std::vector<uint32_t> dataAt;
    uint32_t dataBytes = 0;
    for (const Output& x : outputs) {
        dataAt.push_back(dataBytes);
        dataBytes += uint32_t((x.data.size() + 31) / 32 * 32);
    }
    o.sampleblockoffset = uint32_t(out.size());
    for (size_t i = 0; i < outputs.size(); ++i) {
        OutParms p{};
        p.OutID = outputs[i].type;
        p.RTID = uint32_t(i);
        p.dataoffset = dataAt[i];
        p.numoutputs = 1;
        p.unity = outputs[i].unity;
        Append(out, p);
    }
    o.controloutputoffset = uint32_t(out.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        OutParms p{};
        p.OutID = kOutCtrl;
        p.RTID = uint32_t(i);
        p.numoutputs = 1;
        Append(out, p);
    }
    o.outputdataoffset = uint32_t(out.size());
    out.resize(out.size() + 4 * (outputs.size() + controls.size()), 0);

    Pad(out, 32);
    o.sampledataoffset = uint32_t(out.size());
    for (const Output& x : outputs) {
        out.insert(out.end(), x.data.begin(), x.data.end());
        Pad(out, 32);
    }
    Put(out, 0, h);
    Put(out, kOffsetsAt, o);
    return out;
}
