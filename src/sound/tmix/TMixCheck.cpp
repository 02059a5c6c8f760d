/*
 * Proves a crossfade table consistent before anything follows its offsets. CheckTable builds a
 * TableChecker for one table and calls Run, which reads the header and offsets and then goes
 * through a chain of steps that stops at the first failure. Earlier steps collect what later ones
 * look up: input groups, output slots, crossfade ids and the asset count of each track. The byte
 * ranges they accept are gathered as sections and compared for overlap. The last step hands asset
 * bytes to the granular check, so a table refused earlier has not been rewritten.
 */
#include "sound/tmix/TMixCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "audio/slicko/SlickoData.h"
#include "sound/tmix/TMixRecords.h"

namespace TMIX {

namespace {

class TableChecker {
public:
    TableChecker(void* table, size_t size, uint32_t maxOutputs, TableFault& fault)
        : mBase(static_cast<unsigned char*>(table)), mSize(size), mMaxOutputs(maxOutputs), mFault(fault)
    {
    }

    bool Run();

private:
    // The false result lets a caller record the message and leave in one statement. The implicit
    // this is argument 1 for the format attribute, so the format string is 2 and its values start
    // at 3. A long message is cut to 159 characters and the terminator.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(mFault.text, sizeof(mFault.text), format, args);
        va_end(args);
        return false;
    }
    // [offset, offset + bytes) inside the control part, offset 4-byte aligned.
    bool Inside(int64_t offset, int64_t bytes) const
    {
        // An end equal to mControlEnd passes: with a control part of 160 bytes, 64 bytes at 96 fit
        // and 68 do not. The sum is taken in 64 bits, so a 32-bit offset plus a large size cannot
        // wrap to a small number.
        return offset >= 0 && bytes >= 0 && (offset & 3) == 0 && offset + bytes <= mControlEnd;
    }
    // Checks no bounds itself: callers first prove that the range fits.
    template <typename T>
    T Read(int64_t offset) const
    {
        T v;
        std::memcpy(&v, mBase + offset, sizeof(T));
        return v;
    }
    // Marks a section that evaluation follows or writes; no two may overlap.
    bool Section(int64_t offset, int64_t bytes, const char* what)
    {
        if (!Inside(offset, bytes)) return Fail("%s at %lld (%lld bytes) outside the control part or unaligned", what,
                                                (long long)offset, (long long)bytes);
        // An empty section still needs a valid offset but is not recorded, so it may share its
        // place with another.
        if (bytes > 0) mSections.push_back({offset, offset + bytes, what});
        return true;
    }
    static bool Listed(const std::vector<uint32_t>& ids, uint32_t id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    bool Input(uint32_t group, uint32_t slot, const char* what, uint32_t n) const;
    bool Finite(std::initializer_list<float> values, const char* what, uint32_t n);
    bool Groups();
    bool XFades();
    bool Tracks();
    bool ControlTracks();
    bool Outputs();
    bool GranularData();
    bool ScaleRecords();
    bool Disjoint();

    struct Span {
        int64_t begin, end;
        const char* what;
    };

    unsigned char* mBase;
    size_t mSize;
    uint32_t mMaxOutputs;
    TableFault& mFault;
    // Stays 0 until Run sets it from sampledataoffset, so Section and Inside are of use only after
    // that.
    int64_t mControlEnd = 0;
    TBLKHDR mH{};
    TBLKOFFSETS mO{};
    std::vector<Span> mSections;
    std::vector<uint32_t> mXFIds;
    std::vector<uint32_t> mOutIds;  // the outputs' slots, and the control outputs'
    std::vector<uint32_t> mCtlIds;
    std::vector<uint32_t> mDataAt;  // the asset data offsets
    std::vector<uint32_t> mTrackAssets;   // asset records of each track
    std::vector<int64_t> mScaleRecords;   // where each scale record lies
    std::vector<InParms> mGroups;
};

// The first group with the number decides: if it has too few slots the search stops, even if a
// later group repeats the number. A group with numslots 4 takes slots 0 to 3.
bool TableChecker::Input(uint32_t group, uint32_t slot, const char* what, uint32_t n) const
{
    for (const InParms& g : mGroups)
        if (g.enumtypeID == group) {
            if (slot < g.numslots) return true;
            break;
        }
    return const_cast<TableChecker*>(this)->Fail("%s %u: input (%u, %u) does not exist", what, n, group, slot);
}

bool TableChecker::Finite(std::initializer_list<float> values, const char* what, uint32_t n)
{
    for (float v : values)
        if (!std::isfinite(v)) return Fail("%s %u: a value is not a finite number", what, n);
    return true;
}

bool TableChecker::Groups()
{
    // The records are proved inside the control part before the loop reads them. Their numslots
    // add up to the sizes of the two arrays below: 10 slots need 40 bytes of values and 80 of
    // ranges.
    if (!Section(kInParmsAt, int64_t(mH.num_enumtypes) * sizeof(InParms), "input groups")) return false;
    int64_t slots = 0;
    for (uint32_t i = 0; i < mH.num_enumtypes; ++i) {
        mGroups.push_back(Read<InParms>(kInParmsAt + int64_t(i) * sizeof(InParms)));
        slots += mGroups.back().numslots;
    }
    return Section(mO.inputdataoffset, slots * 4, "input values") &&
           Section(mO.inputdatarangeoffset, slots * int64_t(sizeof(InRange)), "input ranges");
}

bool TableChecker::XFades()
{
    if (mH.num_xfades % 2 != 0) return Fail("%u crossfade records do not make pairs", mH.num_xfades);
    int64_t at = mO.xfadeblockoffset;
    for (uint32_t g = 0; g < mH.num_xfades / 2; ++g) {
        // The fixed 104 bytes (two XFParms of 44 and an XFScaleCtl of 16) must fit before
        // numVidorivs can be read. That count then gives the full size, 152 bytes for 3 scale
        // records.
        if (!Inside(at, XFGroupBytes(0))) return Fail("crossfade pair %u runs past the control part", g);
        const auto s = Read<XFScaleCtl>(at + 2 * sizeof(XFParms));
        const int64_t bytes = XFGroupBytes(0) + int64_t(s.numVidorivs) * sizeof(XFScaleRec);
        if (!Inside(at, bytes)) return Fail("crossfade pair %u: %u scale records run past the control part", g, s.numVidorivs);
        for (int k = 0; k < 2; ++k) {
            const auto xf = Read<XFParms>(at + k * int64_t(sizeof(XFParms)));
            if (!Input(xf.nInputEnumType, xf.nInputEnum, "crossfade", xf.RTID)) return false;
            if (!Finite({xf.start, xf.length, xf.min, xf.max}, "crossfade", xf.RTID)) return false;
            mXFIds.push_back(xf.RTID);
        }
        // Scale records name tracks, which have not been walked yet, so their offsets are kept for
        // ScaleRecords.
        for (uint32_t r = 0; r < s.numVidorivs; ++r)
            mScaleRecords.push_back(at + XFGroupBytes(0) + int64_t(r) * sizeof(XFScaleRec));
        at += bytes;
    }
    return Section(mO.xfadeblockoffset, at - mO.xfadeblockoffset, "crossfade section");
}

bool TableChecker::Tracks()
{
    int64_t at = mO.trackblockoffset;
    for (uint32_t n = 0; n < mH.num_tracks; ++n) {
        if (!Inside(at, sizeof(TrackParms))) return Fail("track %u runs past the control part", n);
        const auto t = Read<TrackParms>(at);
        // numassets counts pairs, hence the factor 2: 2 crossfade ids and 3 pairs give 28 + 8 +
        // 192 = 228 bytes. Once this 64-bit size is known to fit, the 32-bit 2 * t.numassets below
        // cannot wrap.
        const int64_t bytes = sizeof(TrackParms) + 4 * int64_t(t.numscale) + 2 * int64_t(t.numassets) * sizeof(TrackAsset);
        if (!Inside(at, bytes)) return Fail("track %u: its crossfade ids and assets run past the control part", n);
        if (!Input(t.nInputEnumType, t.nInputEnum, "track", n)) return false;
        for (uint32_t i = 0; i < t.numscale; ++i) {
            const auto id = Read<uint32_t>(at + int64_t(sizeof(TrackParms)) + 4 * i);
            if (!Listed(mXFIds, id))
                return Fail("track %u: crossfade %u does not exist", n, id);
        }
        const int64_t assets = at + int64_t(sizeof(TrackParms)) + 4 * int64_t(t.numscale);
        for (uint32_t k = 0; k < 2 * t.numassets; ++k) {
            const auto a = Read<TrackAsset>(assets + int64_t(k) * sizeof(TrackAsset));
            if (!Listed(mOutIds, a.outputRTID)) return Fail("track %u: asset %u drives output %u, which does not exist", n, k, a.outputRTID);
            if (!Finite({a.inpoint, a.length, a.level}, "track", n)) return false;
        }
        // Pushed for every track in walking order, because a scale record names a track by its
        // position and not by its RTID.
        mTrackAssets.push_back(2 * t.numassets);
        at += bytes;
    }
    return Section(mO.trackblockoffset, at - mO.trackblockoffset, "track section");
}

bool TableChecker::ControlTracks()
{
    int64_t at = mO.controlblockoffset;
    for (uint32_t n = 0; n < mH.num_ctltracks; ++n) {
        if (!Inside(at, sizeof(TrackParms))) return Fail("control track %u runs past the control part", n);
        const auto t = Read<TrackParms>(at);
        // Here numassets counts single points, not pairs: 1 crossfade id and 3 points take 28 + 4
        // + 48 = 80 bytes.
        const int64_t bytes = sizeof(TrackParms) + 4 * int64_t(t.numscale) + int64_t(t.numassets) * sizeof(CtrlPoint);
        if (!Inside(at, bytes)) return Fail("control track %u: its points run past the control part", n);
        if (!Input(t.nInputEnumType, t.nInputEnum, "control track", n)) return false;
        const int64_t points = at + int64_t(sizeof(TrackParms)) + 4 * int64_t(t.numscale);
        for (uint32_t k = 0; k < t.numassets; ++k) {
            const auto p = Read<CtrlPoint>(points + int64_t(k) * sizeof(CtrlPoint));
            if (!Listed(mCtlIds, p.outputID)) return Fail("control track %u: point %u writes control output %u, which does not exist", n, k, p.outputID);
            if (!Finite({p.x, p.y}, "control track", n)) return false;
        }
        at += bytes;
    }
    return Section(mO.controlblockoffset, at - mO.controlblockoffset, "control-track section");
}

bool TableChecker::Outputs()
{
    // Both kinds count against one limit: with 12 allowed, 9 outputs and 4 control outputs are
    // refused. Adding in 64 bits keeps two huge counts from wrapping below the limit.
    if (int64_t(mH.num_uniqueoutputs) + mH.num_ctltracks > mMaxOutputs)
        return Fail("%u outputs and %u control outputs, more than %u", mH.num_uniqueoutputs, mH.num_ctltracks, mMaxOutputs);
    // Slots are checked against num_uniqueoutputs below, but the value array is sized by
    // num_files, which therefore must not be the smaller.
    if (mH.num_files < mH.num_uniqueoutputs) return Fail("%u output slots for %u outputs", mH.num_files, mH.num_uniqueoutputs);
    if (!Section(mO.sampleblockoffset, int64_t(mH.num_uniqueoutputs) * sizeof(OutParms), "outputs") ||
        !Section(mO.controloutputoffset, int64_t(mH.num_ctltracks) * sizeof(OutParms), "control outputs") ||
        !Section(mO.outputdataoffset, (int64_t(mH.num_files) + mH.num_ctltracks) * 4, "output values"))
        return false;
    const int64_t assetBytes = int64_t(mSize) - mO.sampledataoffset;
    for (uint32_t i = 0; i < mH.num_uniqueoutputs; ++i) {
        const auto o = Read<OutParms>(mO.sampleblockoffset + int64_t(i) * sizeof(OutParms));
        if (o.RTID >= mH.num_uniqueoutputs) return Fail("output %u: slot %u does not exist", i, o.RTID);
        mOutIds.push_back(o.RTID);
        if (o.OutID != kOutSlk && o.OutID != kOutSnr && o.OutID != kOutCtrl)
            return Fail("output %u: asset type 0x%08X is not handled", i, o.OutID);
        if (o.OutID == kOutCtrl) continue;
        // Offsets count from the start of the asset data, and one 4-byte word at least must lie
        // there: with 400 bytes of asset data, 396 is the last offset accepted.
        if ((o.dataoffset & 3) != 0 || int64_t(o.dataoffset) + 4 > assetBytes)
            return Fail("output %u: asset data at %u outside the asset data or unaligned", i, o.dataoffset);
        // Written as a negated comparison so that NaN fails too. Zero passes; VidoRivPlayer then
        // uses a base pitch of 1.
        if (o.OutID == kOutSnr && !(o.unity >= 0.0f && std::isfinite(o.unity)))
            return Fail("output %u: unity is negative or not a number", i);
        mDataAt.push_back(o.dataoffset);
    }
    for (uint32_t i = 0; i < mH.num_ctltracks; ++i) {
        const auto o = Read<OutParms>(mO.controloutputoffset + int64_t(i) * sizeof(OutParms));
        if (o.OutID != kOutCtrl) return Fail("control output %u: asset type 0x%08X is not a control", i, o.OutID);
        if (o.RTID >= mH.num_ctltracks) return Fail("control output %u: slot %u does not exist", i, o.RTID);
        mCtlIds.push_back(o.RTID);
    }
    return true;
}

// A granular asset's data run to the next asset's or to the table's end;
// they are checked (and put in the machine's order) as the player would.
bool TableChecker::GranularData()
{
    // The offsets of looped samples are in this list too, so a granular asset also ends where a
    // sample begins. upper_bound skips equal offsets: with 0, 64, 64, 256 and 400 bytes of asset
    // data, an asset at 64 gets 192 bytes and the one at 256 gets 144.
    std::sort(mDataAt.begin(), mDataAt.end());
    const uint32_t assetBytes = uint32_t(mSize - mO.sampledataoffset);
    for (uint32_t i = 0; i < mH.num_uniqueoutputs; ++i) {
        const auto o = Read<OutParms>(mO.sampleblockoffset + int64_t(i) * sizeof(OutParms));
        if (o.OutID != kOutSlk) continue;
        const auto next = std::upper_bound(mDataAt.begin(), mDataAt.end(), o.dataoffset);
        const uint32_t end = next != mDataAt.end() ? *next : assetBytes;
        qv::audio::core::SlickoDataFault f;
        if (!qv::audio::core::CheckSlickoData(mBase + mO.sampledataoffset + o.dataoffset, end - o.dataoffset, f))
            return Fail("output %u: granular data refused: %s", i, f.text);
    }
    return true;
}

bool TableChecker::ScaleRecords()
{
    // Each track index is tested before it is used on mTrackAssets. Asset indices run over both
    // halves of the pairs, so a track with 3 pairs accepts 0 to 5.
    for (int64_t at : mScaleRecords) {
        const auto r = Read<XFScaleRec>(at);
        if (r.trackA >= mTrackAssets.size() || r.assetA >= mTrackAssets[r.trackA] || r.trackB >= mTrackAssets.size() ||
            r.assetB >= mTrackAssets[r.trackB])
            return Fail("a scale record names asset (%u, %u) or (%u, %u), which does not exist", r.trackA, r.assetA,
                        r.trackB, r.assetB);
    }
    return true;
}

bool TableChecker::Disjoint()
{
    // After sorting by start, comparing neighbours is enough: if a section reaches into any later
    // one, it also reaches into the one directly after it. Sections that merely touch pass, such
    // as 96 to 160 followed by 160 to 200.
    std::sort(mSections.begin(), mSections.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < mSections.size(); ++i)
        if (mSections[i].begin < mSections[i - 1].end)
            return Fail("the %s overlap the %s", mSections[i].what, mSections[i - 1].what);
    return true;
}

bool TableChecker::Run()
{
    if (mBase == nullptr) return Fail("no table");
    if ((reinterpret_cast<uintptr_t>(mBase) & 3) != 0) return Fail("the table is not 4-byte aligned");
    if (mSize < kInParmsAt) return Fail("%zu bytes, shorter than its header", mSize);
    mH = Read<TBLKHDR>(0);
    mO = Read<TBLKOFFSETS>(kOffsetsAt);
    if (mO.sampledataoffset < kInParmsAt || mO.sampledataoffset > mSize || (mO.sampledataoffset & 3) != 0)
        return Fail("asset data at %u outside the table or unaligned", mO.sampledataoffset);
    mControlEnd = mO.sampledataoffset;
    // Recording the header makes Disjoint refuse a section that starts within the first 96 bytes,
    // for instance at offset 40.
    mSections.push_back({0, kInParmsAt, "header"});
    // The outputs first: tracks and control tracks name them.
    return Groups() && Outputs() && XFades() && Tracks() && ControlTracks() && ScaleRecords() && Disjoint() && GranularData();
}

}  // namespace

bool CheckTable(void* table, size_t size, uint32_t maxOutputs, TableFault& fault)
{
    fault.text[0] = '\0';
    return TableChecker(table, size, maxOutputs, fault).Run();
}

}  // namespace TMIX
