/*
 * Checks a music map held in memory before the engine follows the offsets and node numbers in it.
 * The header comes first, because it yields the map length and sample count that the later passes
 * measure against. Nodes, routers, events and tracks follow, each pass bounding its table before
 * reading entries and each record before reading its contents. Ranges that overlap the named
 * variables are refused too. The first failure writes one message and ends the run.
 */
#include "audio/path/PathMapCheck.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "audio/path/PathMapFormat.h"

namespace Path {

namespace {

// Borrows the map and the fault record from the caller, so both must outlive the object. The map
// is only read, through copies made with memcpy.
class MusicMapChecker {
public:
    MusicMapChecker(const void* map, size_t size, PathMapFault& fault)
        : mBase(static_cast<const unsigned char*>(map)), mSize(size), mFault(fault)
    {
    }

    bool Run();

private:
    // Returns false in every case so that a check can report and leave in one statement. Long
    // messages are cut to fit the text buffer. The format attribute counts from 2 because the
    // hidden this argument is number 1.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(mFault.text, sizeof(mFault.text), format, args);
        va_end(args);
        return false;
    }
    // [offset, offset + bytes) inside the map, offset aligned to `align`.
    bool Inside(uint64_t offset, uint64_t bytes, unsigned align = 4) const
    {
        // The 64-bit sum cannot wrap for the 32-bit offsets and counts used here. A range may end
        // exactly at the map's end, so with length 100, 4 bytes at 96 pass and 4 bytes at 100
        // fail.
        return offset % align == 0 && offset + bytes <= mLength;
    }
    // Does no bounds test of its own; the position must have passed Inside first.
    uint32_t Word(uint64_t offset) const
    {
        uint32_t v;
        std::memcpy(&v, mBase + offset, 4);
        return v;
    }
    uint16_t Half(uint64_t offset) const
    {
        uint16_t v;
        std::memcpy(&v, mBase + offset, 2);
        return v;
    }
    // Named variables are written while the music plays; nothing else the
    // engine reads may lie in their bytes.
    bool Shared(uint64_t offset, uint64_t bytes) const
    {
        // Both ranges exclude their end. Two variables at 200 cover 200 to 239, so a record
        // starting at 240 does not touch them, while 8 bytes at 196 do. An empty range shares
        // nothing.
        const uint64_t vars = mHeader.namedvars, end = vars + uint64_t{20} * mHeader.numnamedvars;
        return bytes > 0 && offset < end && vars < offset + bytes;
    }
    bool Unshared(uint64_t offset, uint64_t bytes, const char* what, unsigned i)
    {
        return !Shared(offset, bytes) || Fail("%s %u shares bytes with the named variables at %u", what, i, mHeader.namedvars);
    }
    bool NodeNumber(unsigned n) const { return n < mHeader.numnodes; }
    // Record i of a table of 16-bit word positions: its byte offset, when its
    // first `bytes` lie inside.
    bool RecordAt(uint32_t table, unsigned i, size_t bytes, const char* what, uint64_t& at)
    {
        // The table slot must already be known to lie inside the map. An entry of 100 means byte
        // 400. Only the fixed part of the record is tested here; callers check its variable tail
        // once they have read the count.
        at = uint64_t{4} * Half(table + 2 * i);
        if (Inside(at, bytes)) return true;
        return Fail("%s %u at word %llu outside the map", what, i, static_cast<unsigned long long>(at / 4));
    }

    bool CheckNodes();
    bool CheckRouters();
    bool CheckEvents();
    bool CheckTracks();

    const unsigned char* mBase;
    size_t mSize;
    PathMapFault& mFault;
    PATHFINDHEADER mHeader{};
    // The length the header declares, which may be less than the size given. It stays 0 until Run
    // has checked it, so Inside is of no use before then.
    uint64_t mLength = 0;
    uint64_t mSamples = 0;
};

bool MusicMapChecker::Run()
{
    if (!mBase) return Fail("no map");
    // PATHI_routenode reads the map through a uint32_t pointer, which needs this alignment.
    if (reinterpret_cast<uintptr_t>(mBase) % 4) return Fail("map not 4-byte aligned");
    if (mSize < sizeof(PATHFINDHEADER)) return Fail("%zu bytes, shorter than the header", mSize);
    std::memcpy(&mHeader, mBase, sizeof(mHeader));
    if (mHeader.id != PATH_MAPMAGIC) return Fail("magic 0x%08x is not PFDx", mHeader.id);
    if (mHeader.majorRev != PATH_MAJORREV || mHeader.minorRev != PATH_MINORREV)
        return Fail("revision %d.%d, not %d.%d", mHeader.majorRev, mHeader.minorRev, PATH_MAJORREV, PATH_MINORREV);
    // The declared length must cover the header and stay within the caller's buffer, since the
    // later bounds tests rely on it alone.
    if (mHeader.mapfilelen < sizeof(PATHFINDHEADER) || mHeader.mapfilelen > mSize)
        return Fail("mapfilelen %u outside the %zu bytes given", mHeader.mapfilelen, mSize);
    mLength = mHeader.mapfilelen;
    if (mHeader.projectID >= PATH_MAXPROJECTS) return Fail("projectID %d above 3", mHeader.projectID);
    if (mHeader.numtracks > PATH_MAXTRACKS) return Fail("%d tracks, more than 24", mHeader.numtracks);
    if (!Inside(mHeader.sampleoffsets, 0)) return Fail("sample table at %u outside the map", mHeader.sampleoffsets);
    // The test above keeps this subtraction from going below zero. The division rounds down, so a
    // partial record at the end does not count as a sample.
    mSamples = (mLength - mHeader.sampleoffsets) / sizeof(PATHFINDSAMPLE);
    if (!Inside(mHeader.namedvars, uint64_t{20} * mHeader.numnamedvars))
        return Fail("%d named variables at %u run outside the map", mHeader.numnamedvars, mHeader.namedvars);
    if (Shared(0, sizeof(PATHFINDHEADER))) return Fail("named variables at %u inside the header", mHeader.namedvars);
    // The order and the short circuit matter: a pass runs only if those before it succeeded, so
    // the message describes the first fault found.
    return CheckNodes() && CheckRouters() && CheckEvents() && CheckTracks();
}

bool MusicMapChecker::CheckNodes()
{
    const PATHFINDHEADER& h = mHeader;
    // Entries are 16 bits wide, so this table needs only 2-byte alignment, unlike the records it
    // points to.
    if (!Inside(h.nodeoffsets, uint64_t{2} * h.numnodes, 2))
        return Fail("node offset table at %u runs outside the map", h.nodeoffsets);
    if (!Unshared(h.nodeoffsets, uint64_t{2} * h.numnodes, "node offset table", 0)) return false;
    for (unsigned i = 0; i < h.numnodes; ++i) {
        uint64_t at;
        if (!RecordAt(h.nodeoffsets, i, sizeof(PATHFINDNODE), "node", at)) return false;
        PATHFINDNODE node;
        std::memcpy(&node, mBase + at, sizeof(node));
        // The branch count comes from the record itself, so it can be tested only after the fixed
        // part has been read.
        if (!Inside(at + sizeof(node), uint64_t{4} * node.numbranches()))
            return Fail("node %u: %u branches run outside the map", i, node.numbranches());
        if (!Unshared(at, sizeof(node) + uint64_t{4} * node.numbranches(), "node", i)) return false;
        // Sample indexes count from 1, so an index equal to the sample count is still valid.
        // Values of 0 and below mark control nodes, which PATHI_enternode passes through.
        if (node.index() >= 1 && static_cast<uint64_t>(node.index()) > mSamples)
            return Fail("node %u: sample %d outside the %llu samples", i, node.index(), static_cast<unsigned long long>(mSamples));
        // An ID equal to numrouters is allowed because IDs count from 1, with 0 for no router.
        if (node.routerID() > h.numrouters) return Fail("node %u: router %u of %d", i, node.routerID(), h.numrouters);
        if (node.partID() != 0xFFFF && !NodeNumber(node.partID())) return Fail("node %u: part node %u", i, node.partID());
        for (unsigned b = 0; b < node.numbranches(); ++b) {
            const PATHFINDBRANCH branch{Word(at + sizeof(node) + 4 * b)};
            // Destination 0xFFFF is let through as the mark for no next node.
            if (branch.dstnode() != 0xFFFF && !NodeNumber(branch.dstnode()))
                return Fail("node %u: branch %u to node %u of %d", i, b, branch.dstnode(), h.numnodes);
        }
    }
    return true;
}

bool MusicMapChecker::CheckRouters()
{
    const PATHFINDHEADER& h = mHeader;
    if (h.numrouters == 0) return true;
    // The table holds one boundary more than there are routers, because each router ends where the
    // next begins.
    if (!Inside(h.noderouters, uint64_t{4} * (h.numrouters + 1u)))
        return Fail("router table at %u runs outside the map", h.noderouters);
    if (!Unshared(h.noderouters, uint64_t{4} * (h.numrouters + 1u), "router table", 0)) return false;
    uint32_t previous = Word(h.noderouters);
    for (unsigned r = 1; r <= h.numrouters; ++r) {
        const uint32_t end = Word(h.noderouters + 4 * r);
        // Testing the order first keeps end - previous from wrapping. Boundaries 50, 52, 52 and 55
        // give router 1 words 50 and 51, router 2 none, and router 3 words 52 to 54.
        if (end < previous || !Inside(uint64_t{4} * previous, uint64_t{4} * (end - previous)))
            return Fail("router %u: entries %u..%u outside the map", r, previous, end);
        if (!Unshared(uint64_t{4} * previous, uint64_t{4} * (end - previous), "router", r)) return false;
        for (uint32_t e = previous; e < end; ++e) {
            const uint32_t entry = Word(uint64_t{4} * e);
            // Both halves must name nodes, as PATHI_routenode compares against the high one and
            // hands the low one on as the node to enter.
            if (!NodeNumber(entry >> 16) || !NodeNumber(entry & 0xFFFF))
                return Fail("router %u: remap %u to %u names no node", r, entry >> 16, entry & 0xFFFF);
        }
        previous = end;
    }
    return true;
}

bool MusicMapChecker::CheckEvents()
{
    const PATHFINDHEADER& h = mHeader;
    if (!Inside(h.eventoffsets, uint64_t{2} * h.numevents, 2))
        return Fail("event offset table at %u runs outside the map", h.eventoffsets);
    if (!Unshared(h.eventoffsets, uint64_t{2} * h.numevents, "event offset table", 0)) return false;
    for (unsigned i = 0; i < h.numevents; ++i) {
        uint64_t at;
        if (!RecordAt(h.eventoffsets, i, sizeof(PATHEVENT), "event", at)) return false;
        PATHEVENT event;
        std::memcpy(&event, mBase + at, sizeof(event));
        const uint64_t bytes = sizeof(PATHEVENT) + uint64_t{sizeof(PATHACTION)} * event.numactions();
        if (!Inside(at, bytes)) return Fail("event %u: %u actions run outside the map", i, event.numactions());
        // An event exactly as large as the heap is refused as well as a larger one.
        if (bytes >= PATH_HEAPBYTES) return Fail("event %u: %u actions never fit the event heap", i, event.numactions());
        if (!Unshared(at, bytes, "event", i)) return false;
    }
    return true;
}

bool MusicMapChecker::CheckTracks()
{
    const PATHFINDHEADER& h = mHeader;
    if (!Inside(h.trackoffsets, uint64_t{4} * h.numtracks))
        return Fail("track offset table at %u runs outside the map", h.trackoffsets);
    if (!Unshared(h.trackoffsets, uint64_t{4} * h.numtracks, "track offset table", 0)) return false;
    for (unsigned t = 0; t < h.numtracks; ++t) {
        // Track positions are full 32-bit word counts, so the product is widened first: position
        // 0x40000000 would otherwise wrap round to byte 0 and look valid.
        const uint64_t at = uint64_t{4} * Word(h.trackoffsets + 4 * t);
        if (!Inside(at, sizeof(PATHTRACKINFO)))
            return Fail("track %u at word %llu outside the map", t, static_cast<unsigned long long>(at / 4));
        PATHTRACKINFO info;
        std::memcpy(&info, mBase + at, sizeof(info));
        // A second test is needed because the sub-bank count is known only once the fixed part has
        // been copied.
        if (!Inside(at, sizeof(info) + uint64_t{sizeof(PATHSUBBANKINFO)} * info.numsubbanks))
            return Fail("track %u: %u sub-banks run outside the map", t, info.numsubbanks);
        if (!Unshared(at, sizeof(info) + uint64_t{sizeof(PATHSUBBANKINFO)} * info.numsubbanks, "track", t)) return false;
        if (info.startingsample > mSamples) return Fail("track %u: first sample %u outside the table", t, info.startingsample);
    }
    return true;
}

}  // namespace

// Clears the message first, so after a true result the text is empty and an earlier failure does
// not linger in a reused fault record.
bool PATHI_checkmap(const void* map, size_t size, PathMapFault& fault)
{
    fault.text[0] = 0;
    return MusicMapChecker(map, size, fault).Run();
}

}  // namespace Path
