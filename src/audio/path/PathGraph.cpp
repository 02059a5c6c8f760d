// The node graph: choosing a track's next node through entry, repeat, random
// and event nodes and routers, queuing it on the back end, and holding a
// jump back until the master track's beat.
#include "audio/path/PathEngine.h"

namespace Path {

namespace {

// Returns null when there is no engine state or node, when the track ID is past the table, or when
// the slot is empty, so callers must test the result.
PATHTRACK* TrackOf(const PATHFINDNODE* n)
{
    if (!pfstate || !n || n->trackID() >= PATH_MAXTRACKS) return nullptr;
    return pfstate->track[n->trackID()];
}

unsigned SampleDuration(int node)
{
    const PATHFINDSAMPLE* s = PATHI_sample(node);
    return s ? s->duration : 0;
}

// Control nodes passed on one entry before it gives up: enough for every
// repeat count of every node, so only a loop without a playable node ends.
int EntrySteps() { return 33 * (pfstate ? pfstate->pmap->numnodes : 0) + 1; }

}  // namespace

// Measures from the value to the nearer end of each range. With value 50, the ranges 0-40 and
// 70-127 lie 10 and 20 away, so the first wins. The comparison is strict: a tie keeps the earlier
// branch, and branch 0 stands if none is closer than 127.
int PATHI_pickclosestbranch(int count, int value, const PATHFINDBRANCH* branches)
{
    if (count <= 0) return -1;
    int best = 127;
    int choice = 0;
    for (int i = 0; i < count; ++i) {
        const int dmin = value - branches[i].controlmin();
        const int dmax = value - branches[i].controlmax();
        int d = dmin < 0 ? -dmin : dmin;
        const int e = dmax < 0 ? -dmax : dmax;
        if (e < d) d = e;
        if (d < best) {
            best = d;
            choice = i;
        }
    }
    return static_cast<int>(branches[choice].dstnode());
}

// Follows one branch out of a node without routing it or testing that it is playable;
// PATHI_enternode does both. On the track's active repeat node the remaining count replaces the
// control value as selector. With consume 0 the count is left untouched, so the call can be used
// to look ahead.
int PATHI_nextnode(int node, int control, int consume)
{
    const PATHFINDNODE* n = PATHI_getnode(node);
    PATHTRACK* t = TrackOf(n);
    if (!t) return -1;
    int selector = control;
    if (node == t->repeatnode) {
        selector = t->repeat & 0x7F;
        if (n->repeat() > 0 && consume) {
            // A count of 2 selects with 2, 1 and 0 on successive consuming visits. The visit that
            // uses 0 clears repeatnode, which lets a later committed arrival in PATHI_enternode
            // load the count again.
            if (t->repeat == 0) t->repeatnode = -1;
            t->repeat = t->repeat - 1;
        }
    }
    const PATHFINDBRANCH* b = n->branches();
    const int count = static_cast<int>(n->numbranches());
    // The first range that holds the selector wins, so branch order matters where ranges overlap.
    // The cast turns destination 0xFFFF into -1, meaning no next node.
    for (int i = 0; i < count; ++i)
        if (b[i].controlmin() <= selector && selector <= b[i].controlmax()) return static_cast<int16_t>(b[i].dstnode());
    return PATHI_pickclosestbranch(count, selector, b);
}

// Router IDs count from 1, and 0 means no router. Entries prouters[r - 1] up to but excluding
// prouters[r] are word positions from the start of the map, each holding the old node in its high
// half and the new one in its low half.
int PATHI_routenode(int current, int target)
{
    const PATHFINDNODE* n = PATHI_getnode(current);
    if (!n || target < 0 || n->routerID() == 0) return target;
    const uint32_t* words = reinterpret_cast<const uint32_t*>(pfstate->pmap);
    const unsigned r = n->routerID();
    unsigned v = static_cast<unsigned>(target);
    // The scan goes on with the replaced value, so entries chain in table order: 5 to 7 followed
    // by 7 to 9 sends 5 to 9, while the reverse order sends it to 7.
    for (uint32_t e = pfstate->prouters[r - 1]; e < pfstate->prouters[r]; ++e)
        if ((words[e] >> 16) == v) v = words[e] & 0xFFFF;
    return static_cast<int>(v & 0xFFFF);
}

// Walks from target through control nodes, whose index is 0 or below, until it meets one with a
// sample index. The router of the current node is applied at each hop, not that of the node being
// passed. With commit 0 no event is posted, no random number drawn, no repeat count changed and no
// progress reported.
int PATHI_enternode(int current, int target, int control, int commit)
{
    if (target < 0) return -1;
    int f = PATHI_routenode(current, target);
    const PATHFINDNODE* n = PATHI_getnode(f);
    if (!n) return -1;
    PATHTRACK* t = TrackOf(n);
    for (int steps = EntrySteps(); n->index() <= 0; --steps) {
        if (steps == 0) return -1;
        int selector = control;
        if (commit) {
            switch (n->index()) {
            case 0:
                if (t) t->entryinfo = n;
                if (n->controller() == 1) selector = static_cast<int>(PATHI_random() & 0x7F);
                if (songprogress) songprogress(pfstate->idflags, f);
                break;
            case -1:
                // Loads the count only on first arrival. Coming back to the same node while it is
                // still the repeat node must not reload it, or the loop would not run down.
                if (t && n->repeat() != 0 && f != t->repeatnode) {
                    t->repeat = n->repeat();
                    t->repeatnode = static_cast<short>(f);
                }
                break;
            case -2: selector = static_cast<int>(PATHI_random() & 0x7F); break;
            case -3:
                if (const PATHEVENT* e = PATHI_getevent(n->sendeventID(), 0xFFFFFF)) PATHI_postevent(e);
                break;
            default: break;
            }
        }
        f = PATHI_routenode(current, PATHI_nextnode(f, selector, commit));
        n = PATHI_getnode(f);
        if (f < 0 || !n) {
            if (commit && current >= 0 && songprogress) songprogress(pfstate->idflags, -1);
            return -1;
        }
    }
    return PATHI_routenode(current, f);
}

// Adds up the back end's entries from 0 and stops at the first negative one, so an entry behind a
// gap is not counted.
int PATHI_timeremaining(PATHTRACK* t)
{
    if (!t || !t->trackimp) return 0;
    int total = 0;
    for (int i = 0; i < 64; ++i) {
        const int r = t->trackimp->TimeRemaining(i);
        if (r < 0) break;
        total += r;
    }
    return total;
}

// Returns -1 and leaves info untouched when the track or its node is missing; PATHI_queuenode
// zeroes its copy beforehand for that reason.
int PATHI_beatinfo(PATHTRACK* t, PATHBEATINFO* info)
{
    const PATHFINDNODE* n = t ? PATHI_getnode(t->node) : nullptr;
    if (!n) return -1;
    PATHSTATUS st{};
    const int r = PATHI_status(t, &st);
    info->beats = n->beats();
    info->notes = n->notes();
    info->playingbeat = static_cast<unsigned>(st.playingbeat) & 0xFF;
    info->beatduration = st.beatduration;
    info->barduration = st.barduration;
    info->nodeduration = st.nodeduration;
    info->timetonextbeat = st.timeleftinbeat;
    info->timetonextbar = st.timeleftinbar;
    info->timetonextnode = st.timeleftinnode;
    return r;
}

// Gives the time from now to the next point of a grid laid over the bar. The factor h converts
// note values to beats: 4 beats with note value 4 give 1, with note value 8 a half.
int PATHI_calcwaitbeat(int every, int notevalue, int offset, const PATHBEATINFO* info)
{
    const float h = notevalue ? static_cast<float>(info->beats) / static_cast<float>(notevalue) : 0.0f;
    const int beat = static_cast<int>(info->beatduration);
    const int bar = static_cast<int>(info->barduration);
    const int into = bar - static_cast<int>(info->timetonextbar);
    const int q = static_cast<int>(h * static_cast<float>(offset) * static_cast<float>(beat));
    const int step = static_cast<int>(h * static_cast<float>(every) * static_cast<float>(beat));
    int m = q;
    // With beat 500, bar 2000, 700 into the bar, offset 1 and every 2, m goes from 500 to 1500 and
    // the wait is 800. The test on step keeps a zero step from looping forever.
    if (q < into && step > 0)
        while (m < bar && m <= into) m += step;
    // A point past the bar line gives way to the offset in the next bar: with every 4 in the same
    // example, m is 2500, so the target is 2000 + 500 and the wait 1800.
    return (m > bar ? bar + q : m) - into;
}

// Picks the beat on which a node should start against the master, and the clock time for it. The
// caller must set synchtime beforehand, because the early return and the default case do not
// assign it.
int PATHI_choosesynchtime(int node, const PATHFINDNODE& entry, const PATHBEATINFO& master, unsigned& synchtime)
{
    const PATHFINDNODE* n = PATHI_getnode(node);
    if (static_cast<int16_t>(entry.partID()) < 0 || !n) return 1;
    // A node without a beat count plays as one beat.
    const unsigned beats = n->beats() ? n->beats() : 1;
    const unsigned bars = n->bars() ? n->bars() : 1;
    unsigned unit = SampleDuration(node);
    if (n->beats()) unit /= beats * bars;
    if (n->forcesynch()) unit = master.beatduration;
    // Keeps the divisions below from dividing by zero when the sample or the master has no
    // duration.
    if (unit == 0) unit = 1;
    const unsigned into = master.nodeduration - master.timetonextnode;
    const unsigned k = into / unit;
    const unsigned m = master.timetonextnode / unit;
    int beat = -1;
    switch (entry.synch()) {
    case 1:
        // With unit 500, 4 beats and the master 1300 into its node, k is 2: the next grid point is
        // 200 away and the node joins on beat 4.
        synchtime = (k + 1) * unit - into;
        beat = static_cast<int>((k + 1) % beats) + 1;
        break;
    case 2:
        // Less than one unit left: the master's next node is the grid point.
        synchtime = m * unit != 0 ? master.timetonextnode % (m * unit) : master.timetonextnode;
        beat = static_cast<int>(beats - (m % beats)) + 1;
        break;
    case 3:
        synchtime = (k + 1) * unit - into;
        beat = 1;
        break;
    default: break;
    }
    if (synchtime != 0) synchtime += milliseconds;
    return beat;
}

// Returns the back end's handle, a negative error, or 0 when nothing was played. A synchronised
// RAM track may need two calls: the first fixes beat and time, a later one plays.
int PATHI_queuenode(PATHTRACK* t)
{
    const int master = pfstate->mastertrack;
    const bool synched = master >= 0 && master != t->trackID && pfstate->track[master];
    const PATHFINDNODE* n = PATHI_getnode(t->node);
    if (!n) {
        t->node = -1;
        t->nodebeat = -1;
        t->newestrequesthandle = -1;
        t->entryinfo = nullptr;
        return 0;
    }
    const PATHFINDNODE* entry = PATHI_getnode(static_cast<int>(n->partID()));
    t->entryinfo = entry;
    const unsigned duration = SampleDuration(t->node);
    const unsigned bars = n->bars(), beats = n->beats();
    t->bartime = bars ? duration / bars : duration;
    t->beattime = bars * beats != 0 ? duration / (bars * beats) : duration;
    int beat = 0;
    unsigned length = duration;
    if (!t->ramtrack) {
        t->nodebeat = -1;
    } else {
        PATHBEATINFO mi{};
        if (synched) PATHI_beatinfo(pfstate->track[master], &mi);
        const unsigned step = 5 * pfstate->timerinterval;
        // A negative nodebeat marks a start whose beat is still open. Storing the chosen beat here
        // lets the next call pass this block and reach Play.
        if (t->nodebeat < 0 && entry && entry->synch() != 0 && synched) {
            unsigned at = 0;
            t->nodebeat = PATHI_choosesynchtime(t->node, *entry, mi, at);
            t->nextbeattime = at - step;
            return 0;
        }
        const bool force = entry && entry->forcesynch() && synched;
        if (force && mi.timetonextbeat >= pfstate->timerinterval && mi.timetonextbeat < mi.beatduration / 2)
            return PATHERR_NOTREADY;
        if (t->nodebeat <= 0) t->nodebeat = 1;
        t->nextbeattime = 0;
        beat = t->nodebeat;
        if (force && mi.beatduration != 0) {
            unsigned wait = mi.timetonextbeat;
            // A beat less than one timer interval away is too close to use, so the one after it is
            // taken: with interval 20 and beat 500, a wait of 10 becomes 510.
            if (wait < pfstate->timerinterval) wait += mi.beatduration;
            t->nextbeattime = milliseconds + wait - step;
        }
        // A node without a beat count plays as one beat.
        const unsigned total = (beats ? beats : 1) * (bars ? bars : 1);
        if (n->playbeats()) {
            // Each call plays one beat. With 4 beats, 2 bars and a duration of 4000, each piece is
            // 500 long; after beat 8 nodebeat becomes 0, which makes PATHI_seeknextnode choose
            // another node.
            const int old = t->nodebeat;
            t->nodebeat = old + 1;
            if (old >= static_cast<int>(total)) t->nodebeat = 0;
            length = duration / total;
        } else {
            t->nodebeat = 0;
        }
    }
    if (!t->trackimp) return PATHERR_NOIMP;
    const int handle = t->trackimp->Play(t->node, PATHI_sampleoffset(t->node), beat, 0, length);
    t->newestrequesthandle = handle;
    return handle;
}

int PATHI_seeknextnode(int trackindex)
{
    if (!pfstate || trackindex < 0 || trackindex >= PATH_MAXTRACKS) return PATHERR_BADARG;
    PATHTRACK* t = pfstate->track[trackindex];
    const PATHFINDNODE* n = t ? PATHI_getnode(t->node) : nullptr;
    if (!n) return PATHERR_BADARG;
    // Taken before the walk, since PATHI_nextnode and PATHI_enternode change the repeat state and
    // entry node even if queuing then fails.
    const PATHTRACK saved = *t;
    const int savedQueue = pfstate->eventindex;
    int g = t->ramtrack ? 1 : -1;
    int x;
    // A node without a beat count plays as one beat.
    const int total = static_cast<int>((n->beats() ? n->beats() : 1) * n->bars());
    // A node played beat by beat stays current while it has beats left, so no branch is taken and
    // no repeat count used up.
    if (t->nodebeat >= 1 && n->playbeats() && total >= t->nodebeat) {
        x = t->node;
        g = t->nodebeat;
    } else {
        x = PATHI_nextnode(t->node, t->control, 1);
        if (x < 0) {
            if (songprogress) songprogress(pfstate->idflags, x);
        } else {
            x = PATHI_enternode(t->node, x, t->control, 1);
        }
    }
    t->node = static_cast<short>(x);
    t->nodebeat = x < 0 ? -1 : g;
    const int r = PATHI_queuenode(t);
    // PATHERR_NOTREADY keeps the new node: the choice has been made and only its queuing has to
    // wait.
    if (r < 0 && r != PATHERR_NOTREADY) {
        *t = saved;
        pfstate->eventindex = savedQueue;
    }
    return r;
}

}  // namespace Path
