// Music events: posting copies into the project's heap and queue, the queue
// pass with expiry and priority contests, and the actions that events run.
#include <climits>
#include <cstring>

#include "audio/path/PathEngine.h"

namespace Path {

namespace {

// An event is this header with its actions directly behind it, in the map as well as in the heap,
// so an event is copied and measured as one block.
constexpr int kEventHeaderBytes = sizeof(PATHEVENT);

int EventBytes(const PATHEVENT* e) { return kEventHeaderBytes + static_cast<int>(sizeof(PATHACTION) * e->numactions()); }
PATHACTION* Actions(PATHEVENT* e) { return reinterpret_cast<PATHACTION*>(e + 1); }

// The project whose heap holds `e`, or null.
PATHFINDERSTATE* HeapOwner(const PATHEVENT* e)
{
    // Ownership is decided by address, since a queue entry may point into another project's heap
    // or to an event outside the heaps.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(e);
    for (PATHFINDERSTATE* s : pfstates)
        if (s && p >= s->eventheap && p < s->eventheap + PATH_HEAPSIZE) return s;
    return nullptr;
}

// End of the queued copies in `s`'s heap, over every project's queue.
int HeapUsed(PATHFINDERSTATE* s)
{
    // There is no free list: the highest end among queued copies is where the next one goes. A
    // 48-byte copy at offset 64 gives 112. A copy that was made but not queued does not count, so
    // its bytes are simply used again.
    int used = 0;
    for (PATHFINDERSTATE* q : pfstates) {
        if (!q) continue;
        for (int i = 0; i < q->eventindex; ++i) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(q->eventqueue[i]);
            if (p < s->eventheap || p >= s->eventheap + PATH_HEAPSIZE) continue;
            const int end = static_cast<int>(p - s->eventheap) + EventBytes(q->eventqueue[i]);
            if (end > used) used = end;
        }
    }
    return used;
}

// Code 0 holds for any operands. A code above 6 hands back `current`, the action's done flag so
// far.
int Compare(unsigned comparison, int l, int r, bool current)
{
    switch (comparison) {
    case 0: return true;
    case 1: return l == r;
    case 2: return l != r;
    case 3: return l > r;
    case 4: return l < r;
    case 5: return l >= r;
    case 6: return l <= r;
    default: return current;
    }
}

// Integer arithmetic of the calculate action, wrapping like the console's;
// a zero divisor leaves the value as it was.
int Calculate(unsigned op, int v, int b)
{
    // The unsigned forms make add, subtract and multiply wrap; signed overflow would be undefined
    // in C++.
    const unsigned uv = static_cast<unsigned>(v), ub = static_cast<unsigned>(b);
    switch (op) {
    case 1: return static_cast<int>(uv + ub);
    case 2: return static_cast<int>(uv - ub);
    case 3: return static_cast<int>(uv * ub);
    case 4:
        if (b == 0) return v;
        // The smallest int divided by -1 does not fit an int and may trap, so the value is negated
        // with wrapping instead and that one value stays as it is.
        if (b == -1) return static_cast<int>(0u - uv);
        return v / b;
    case 5:
        if (b == 0) return v;
        // Any remainder by -1 is 0; the general formula would run into the same overflowing
        // division.
        if (b == -1) return 0;
        // The remainder keeps the sign of v: -7 and 3 give -7 - (-2 * 3) = -1.
        return v - (v / b) * b;
    default: return v;
    }
}

int Abs(int v) { return v < 0 ? -v : v; }

// The actions' view of the tracks it selects.
bool MainVoiceFilterPasses(int track, const PATHTRACK* t)
{
    // In an action's track field the top four bits are a filter, not instance bits. 0x10000000
    // takes main voices, and one of the other three without it takes the rest. With none of them
    // set, both kinds pass.
    const unsigned m = static_cast<unsigned>(track);
    if (m & 0x10000000u) return t->mainvoice;
    if (m & 0xE0000000u) return !t->mainvoice;
    return true;
}

}  // namespace

// ---- posting -----------------------------------------------------------------

PATHEVENT* PATHI_copyevent(const PATHEVENT* event)
{
    // Puts a copy behind the queued ones in the current project's heap, or returns null when it
    // does not fit. The place is held only once the copy is queued: a second copy made before that
    // would land on the same bytes.
    if (!pfstate || !event) return nullptr;
    const int size = EventBytes(event);
    const int at = HeapUsed(pfstate);
    // A copy that would end exactly at the end of the heap is refused too.
    if (at + size >= PATH_HEAPSIZE) return nullptr;
    PATHEVENT* copy = reinterpret_cast<PATHEVENT*>(pfstate->eventheap + at);
    std::memmove(copy, event, static_cast<size_t>(size));
    copy->setproject(static_cast<int>(pfstate->idflags & 7));
    return copy;
}

// Numbers the nesting of the actions, then queues the event in each project whose idflags lie
// wholly within the mask. The same pointer goes into all of those queues, so the instances share
// its progress, times and done flags.
int PATHI_addevent(unsigned mask, PATHEVENT* event)
{
    int level = 0;
    PATHACTION* actions = Actions(event);
    for (unsigned i = 0; i < event->numactions(); ++i) {
        PATHACTION& a = actions[i];
        if (a.type() != PATHACT_CONDITION) {
            a.setindent(level);
            continue;
        }
        // Conditions 0 and 1 open a block, 2 and 3 continue it at the opener's level, and 4 closes
        // it. The row condition 1, wait, condition 3, wait, condition 4 gets the indents 0, 1, 0,
        // 1, 0, and the block functions find their partners by equal indent.
        const unsigned assess = a.assess();
        if (assess <= 1) a.setindent(level++);
        else if (assess <= 3) a.setindent(level - 1);
        else if (assess == 4) a.setindent(--level);
        // Keeps the level within 0 to 7.
        level &= 7;
    }
    bool taken = false;
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s || (s->idflags & mask) != s->idflags) continue;
        // A full queue ends the walk; instances already served keep the event.
        if (s->eventindex >= PATH_QUEUESIZE) return PATHERR_NOROOM;
        // Expiry counts from `queued` and the first wait from `lastact`, so `milliseconds` has to
        // be current when an event is added.
        event->queued = event->lastact = milliseconds;
        s->eventqueue[s->eventindex++] = event;
        taken = true;
    }
    return taken ? 0 : PATHERR_BADARG;
}

// Copies event `id` of the current project and queues it for all its instances.
int PATHI_postevent(const PATHEVENT* source)
{
    PATHEVENT* copy = PATHI_copyevent(source);
    if (!copy) return PATHERR_BADARG;
    // With all instance bits set, just the project bit decides: 0x14000000 becomes 0xF4000000,
    // which takes in 0x24000000 but not 0x11000000.
    return PATHI_addevent(pfstate->idflags | 0xF0000000u, copy);
}

// Queues an event from the maps by number. The low 24 bits of `value` are the event ID and the
// bits above name the project: 0x02000015 is event 0x15 of project 1. The track mask must select
// the project as well. The result is that of the last matching project that knew the event.
int PATH_event(int trackmask, unsigned value)
{
    if (!PATHI_lock(PATH_WAITFOREVER)) return PATHERR_LOCK;
    milliseconds = PATH_milliseconds();
    int result = PATHERR_BADARG;
    PATHEVENT* copy = nullptr;
    for (unsigned slot = 0; slot < PATH_MAXPROJECTS; ++slot) {
        if (!PATHI_switchproject(slot, static_cast<unsigned>(trackmask))) continue;
        if (!(value & (0x01000000u << pfstate->pmap->projectID))) continue;
        PATHEVENT* event = PATHI_getevent(value & 0xFFFFFF, 0xFFFFFF);
        if (!event) continue;
        if (event->beingFiltered()) {
            result = PATHERR_BADARG;
            continue;
        }
        // The first matching instance supplies the heap and the others queue the same copy, so the
        // event runs once for the group and not once per instance.
        if (!copy) copy = PATHI_copyevent(event);
        result = copy ? PATHI_addevent(pfstate->idflags, copy) : PATHERR_BADARG;
    }
    PATHI_unlock();
    return result;
}

// Takes the event out of the queues and keeps the order of the rest. Its bytes stay where they
// are; closing the heap gap is up to PATHI_releaseevent.
void PATHI_removeevent(PATHEVENT* event)
{
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s) continue;
        for (int i = 0; i < s->eventindex; ++i) {
            if (s->eventqueue[i] != event) continue;
            for (int j = i; j + 1 < s->eventindex; ++j) s->eventqueue[j] = s->eventqueue[j + 1];
            s->eventqueue[--s->eventindex] = nullptr;
            break;
        }
    }
}

// Changes queue entries only; it does not move the event's bytes.
void PATHI_moveevent(PATHEVENT* from, PATHEVENT* to)
{
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s) continue;
        for (int i = 0; i < s->eventindex; ++i)
            if (s->eventqueue[i] == from) s->eventqueue[i] = to;
    }
}

// Ends one event of the current project for all projects and closes the gap in the heap. Pointers
// to other events or actions in that heap may be stale afterwards, so callers go on by queue
// index.
void PATHI_releaseevent(int index, PATHEVENTRESULT result)
{
    PATHEVENT* event = pfstate->eventqueue[index];
    if (!event) return;
    // The entries go first: after the move below, this address may belong to another event.
    PATHI_removeevent(event);
    PATHFINDERSTATE* owner = HeapOwner(event);
    if (!owner) {
        if (eventrelease && event->project() < 0) eventrelease(event, result);
        return;
    }
    // Later copies move down over this one; their queue entries follow.
    unsigned char* at = reinterpret_cast<unsigned char*>(event);
    // The size comes from the event's own header, so it has to be read before the move overwrites
    // it.
    const int size = EventBytes(event);
    unsigned char* heapEnd = owner->eventheap + PATH_HEAPSIZE;
    unsigned char* next = at + size;
    if (next > heapEnd) next = heapEnd;
    std::memmove(at, next, static_cast<size_t>(heapEnd - next));
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s) continue;
        for (int i = 0; i < s->eventindex; ++i) {
            unsigned char* p = reinterpret_cast<unsigned char*>(s->eventqueue[i]);
            // Entries behind the gap shift by its size. When a 32-byte copy at offset 64 goes,
            // entries at 96 and 160 become 64 and 128. Queues of all projects are corrected, since
            // they may share this heap.
            if (p >= next && p < heapEnd) s->eventqueue[i] = reinterpret_cast<PATHEVENT*>(p - (next - at));
        }
    }
}

// Empties the queues of the selected projects. Shared events vanish from the other instances'
// queues as well, even if the mask does not name those.
int PATH_clearallevents(int mask)
{
    if (!PATHI_lock(PATH_WAITFOREVER)) return PATHERR_LOCK;
    int result = PATHERR_BADARG;
    for (unsigned slot = 0; slot < PATH_MAXPROJECTS; ++slot) {
        if (!PATHI_switchproject(slot, static_cast<unsigned>(mask))) continue;
        while (pfstate->eventindex > 0) PATHI_releaseevent(0, PATHEVENT_PURGED);
        // Finding a project counts as success, even if its queue was empty.
        result = 0;
    }
    PATHI_unlock();
    return result;
}

// ---- the queue pass ----------------------------------------------------------

bool PATHI_eventtakespriority(int index)
{
    // Weighs an event against the ones queued after it; false means it has lost and the caller
    // must release it. A positive priority purges weaker later events, a negative one purges none.
    // An odd one also wins against its equal: 3 purges a later 3 or 2 and loses to a later 4,
    // while 4 purges a later 3 but stays beside a later 4. A -3 gives way to a later -3.
    const int p = pfstate->eventqueue[index]->priority();
    const int threshold = Abs(p) + p % 2;
    for (int j = index + 1; j < PATH_QUEUESIZE && j < pfstate->eventindex; ++j) {
        const int q = pfstate->eventqueue[j]->priority();
        // Events of priority 0 take no part in the contest.
        if (q == 0) continue;
        if (p > 0 && Abs(q) < threshold) {
            // Step back, because the next entry has moved into this place. Only later entries are
            // released, so `index` itself stays valid.
            PATHI_releaseevent(j--, PATHEVENT_PURGED);
            continue;
        }
        if ((q < 0 || Abs(q) > Abs(p)) && Abs(p) < Abs(q) + Abs(q) % 2) return false;
    }
    return true;
}

// Runs the current project's events in queue order and returns how many actions were passed. An
// event posted during the pass lands at the end and is still reached in the same pass. One that
// completes its last action here is released on the next pass.
int PATHI_serviceeventqueue()
{
    int total = 0;
    for (int i = 0; i < PATH_QUEUESIZE; ++i) {
        if (i >= pfstate->eventindex) {
            pfstate->eventqueue[i] = nullptr;
            continue;
        }
        PATHEVENT* e = pfstate->eventqueue[i];
        // Later tests override earlier ones, so an event that is both finished and expired is
        // reported as expired.
        PATHEVENTRESULT fate = PATHEVENT_PENDING;
        if (e->currentaction() >= e->numactions()) fate = PATHEVENT_FINISHED;
        // An expiry of 0 means no limit. Queued at 1000 with an expiry of 500, an event still runs
        // at 1500 and goes at 1501.
        if (e->expiry != 0 && e->queued + e->expiry < milliseconds) fate = PATHEVENT_EXPIRED;
        if (e->priority() != 0 && !PATHI_eventtakespriority(i)) fate = PATHEVENT_PURGED;
        if (fate != PATHEVENT_PENDING) {
            // The following entry has moved into this index, so it must be visited again.
            PATHI_releaseevent(i--, fate);
            continue;
        }
        // Goes by index, because a purge during the contest may have moved the event that `e`
        // points to.
        total += PATHI_serviceevent(i);
    }
    return total;
}

int PATHI_serviceevent(int index)
{
    PATHEVENT* e = pfstate->eventqueue[index];
    // A loop that has just turned sets `lastact` one past the clock; the event then rests until
    // the clock catches up.
    if (milliseconds < e->lastact) return 0;
    int passed = 0;
    while (e->currentaction() < e->numactions()) {
        PATHACTION* a = Actions(e) + e->currentaction();
        // Actions already marked done, such as those in a skipped block, are stepped over. A
        // result of 0 leaves the position alone, so the same action is tried again on the next
        // pass.
        if (!a->done() && PATHI_serviceaction(e, a) == 0) break;
        e->setcurrentaction(e->currentaction() + 1);
        // Waits are measured from here, that is from the end of the action before them.
        e->lastact = milliseconds;
        ++passed;
    }
    return passed;
}

// ---- blocks ------------------------------------------------------------------

void PATHI_conditiondone(PATHEVENT* event, PATHACTION* action, bool result)
{
    // Skips the parts of a block that must not run by marking them done. For condition 1, A,
    // condition 3, B, condition 4: a true result leaves A and marks condition 3, B and condition
    // 4, while a false one marks A and stops at condition 3, which is then serviced in its turn.
    PATHACTION* last = Actions(event) + event->numactions();
    bool skipping = false;
    for (PATHACTION* b = action + 1; b < last; ++b) {
        if (b->indent() == action->indent()) {
            if (b->type() == PATHACT_CONDITION && b->assess() == 4) {
                // The closing condition is marked as well, so after a failed loop condition it
                // does not jump back.
                b->setdone(true);
                return;
            }
            if (!result) return;
            skipping = true;
        }
        if (skipping || !result) b->setdone(true);
    }
}

// Called on a closing condition. The nearest earlier condition of equal indent decides: if it is a
// loop head the event goes back to it and 1 is returned, otherwise the block is no loop and the
// result is 0.
int PATHI_restoretolastwhile(PATHACTION* end, PATHEVENT* event)
{
    PATHACTION* first = Actions(event);
    for (PATHACTION* b = end - 1; b >= first; --b) {
        if (b->type() != PATHACT_CONDITION || b->indent() != end->indent()) continue;
        if (b->assess() != 0) return 0;
        event->setcurrentaction(static_cast<unsigned>(b - first));
        // The whole loop body must lose its done flags, or the next turn would step over it.
        for (PATHACTION* c = b; c <= end; ++c) c->setdone(false);
        return 1;
    }
    return 0;
}

// ---- operands ----------------------------------------------------------------

int PATHI_getvalue(PATHTRACK* t, PATHEVENT* event, unsigned type, int field)
{
    // Reads an operand: a named variable, a special value of the track or event, or, for other
    // types, the number itself. `t` may be null for variables and plain numbers, but most special
    // values read the track. A variable number out of range reads as 0.
    if (type == PATH_VALUE_VARIABLE) {
        if (!pfstate || field < 0 || field >= pfstate->pmap->numnamedvars) return 0;
        return pfstate->pnamedvars[field].value;
    }
    if (type != PATH_VALUE_SPECIAL) return field;
    PATHSTATUS st{};
    const PATHFINDNODE* node = PATHI_getnode(t ? t->node : -1);
    switch (field) {
    case 0: return 0;
    case 1: return t->control;
    case 2: return t->node;
    case 3: return node ? static_cast<int>(node->partID()) : -1;
    case 4: return node ? static_cast<int>(node->sectionID()) : -1;
    case 5: return static_cast<int>(event->expiry);
    case 6: return event->priority();
    case 7: return static_cast<int>(t->sfxbus);
    case 8: return t->drylevel;
    case 9: return t->sfxlevel;
    case 10: return t->mainvoice;
    case 11: {
        // Both calls get 0 as their last argument because this is a question about the next node,
        // not a move to it.
        const int x = PATHI_nextnode(t->node, t->control, 0);
        return x < 0 ? x : PATHI_enternode(t->node, x, t->control, 0);
    }
    case 12: return t->nobranch;
    case 13: PATHI_status(t, &st); return static_cast<int>(st.nodeduration);
    case 14: return t->paused;
    case 15: return t->trackimp ? t->trackimp->GetPitchMult() : 1;
    case 16: PATHI_status(t, &st); return st.playingnode;
    case 17: return PATHI_trackstatus(t);
    // Gives 0 to 65535.
    case 18: return static_cast<int>((PATHI_random() / 23) & 0xFFFF);
    case 19: return static_cast<int>(milliseconds);
    case 20: PATHI_status(t, &st); return static_cast<int>(st.timeleftinbeat);
    case 21: PATHI_status(t, &st); return static_cast<int>(st.timeleftinbar);
    case 22: PATHI_status(t, &st); return static_cast<int>(st.timeleftinnode);
    // During a volume fade the back end has the level of the moment; otherwise the stored volume
    // is used.
    case 23: return t->volumefade.fadenum < 0 || !t->trackimp ? t->volume : t->trackimp->GetVolume();
    case 24: return t->trackimp ? t->trackimp->GetStretchMult() : 1;
    case 25: PATHI_status(t, &st); return static_cast<int>(st.barduration);
    case 26: PATHI_status(t, &st); return static_cast<int>(st.beatduration);
    default: return field;
    }
}

void PATHI_setvalue(PATHTRACK* t, PATHEVENT* event, unsigned type, int field, int value)
{
    if (type == PATH_VALUE_VARIABLE) {
        if (!pfstate || field < 0) return;
        // A variable is set in every loaded instance of the project, so they stay in step. Each
        // instance has its own bound and its own table.
        const unsigned projectBits = pfstate->idflags & 0x0F000000u;
        for (PATHFINDERSTATE* s : pfstates)
            if (s && (s->idflags & projectBits) && field < s->pmap->numnamedvars) s->pnamedvars[field].value = value;
        return;
    }
    // Special values not listed below cannot be written and are ignored.
    if (type != PATH_VALUE_SPECIAL || !t) return;
    IPathTrack* imp = t->trackimp;
    switch (field) {
    case 1: t->control = static_cast<unsigned char>(value); break;
    case 5: event->expiry = static_cast<unsigned>(value); break;
    // -7 to 7 is the range of priorities the queue contest works with.
    case 6: event->setpriority(PATHI_clamp(value, -7, 7)); break;
    // The field has three bits; a bus of 9 becomes 1.
    case 7: t->sfxbus = static_cast<unsigned>(value) & 7; break;
    case 8:
        // The clamped level is both stored and sent on, so the record and the back end agree.
        t->drylevel = static_cast<unsigned short>(PATHI_clamp(value, 0, 127));
        if (imp) imp->SetDryLevel(t->drylevel);
        break;
    case 9:
        t->sfxlevel = static_cast<unsigned short>(PATHI_clamp(value, 0, 127));
        if (imp) imp->SetFXSendLevel(static_cast<int>(t->sfxbus), t->sfxlevel);
        break;
    case 10: PATHI_mainvoice(t, value); break;
    case 12: t->nobranch = value != 0; break;
    case 14:
        t->paused = value != 0;
        if (imp) imp->Pause(t->paused);
        break;
    case 15:
        if (imp) imp->SetPitchMult(value);
        break;
    case 23: PATHI_volume(t, static_cast<signed char>(PATHI_clamp(value, 0, 127))); break;
    case 24:
        if (imp) imp->SetStretchMult(value);
        break;
    default: break;
    }
}

// ---- actions -----------------------------------------------------------------

namespace {

// A condition on one track; the action's result when it decides one.
int ServiceCondition(PATHEVENT* e, PATHACTION* a, PATHTRACK* t)
{
    switch (a->assess()) {
    case 3:
        // A condition 3 is serviced only if no earlier part of its block held, since a part that
        // holds marks it done. It therefore passes without a test.
        a->setdone(true);
        return 1;
    case 4:
        a->setdone(true);
        if (!PATHI_restoretolastwhile(a, e)) return 1;
        // Moves `lastact` past the clock so that a loop without waits turns once per millisecond,
        // even if another instance services the shared event in the same pass.
        if (e->lastact == milliseconds) ++e->lastact;
        a->setdone(false);
        // The position is already back at the loop head, and 0 keeps PATHI_serviceevent from
        // stepping past it.
        return 0;
    case 0:
    case 1:
    case 2: {
        const int l = PATHI_getvalue(t, e, a->leftvaluetype(), a->getsigned(ActField::hi16));
        const int r = PATHI_getvalue(t, e, a->rightvaluetype(), a->getsigned(ActField::lo16));
        bool done = a->done();
        if (a->leftvaluetype() == PATH_VALUE_SPECIAL && a->getsigned(ActField::hi16) == 17 && l == PATHTRACK_STOPPED &&
            r == PATHTRACK_READYFORNEXT)
            done = true;
        done = Compare(a->comparison(), l, r, done);
        if (a->assess() != 0) {
            PATHI_conditiondone(e, a, done);
            a->setdone(true);
            return 1;
        }
        // A loop head that holds stays undone and its body runs next. One that fails marks the
        // body and the closing condition done, which ends the loop.
        if (!done) PATHI_conditiondone(e, a, false);
        a->setdone(!done);
        return 1;
    }
    default:
        a->setdone(true);
        return 1;
    }
}

// The n-th (from 1) entry node of section s, -1 when there is none.
int SectionEntry(int n, int s)
{
    // Entry nodes are those with sample number 0. Each match in the section counts `n` down, so 2
    // finds the second one; an `n` of 0 or less finds none.
    for (int i = 0; i < pfstate->pmap->numnodes; ++i) {
        const PATHFINDNODE* node = PATHI_getnode(i);
        if (node->index() == 0 && static_cast<int>(node->sectionID()) == s && --n == 0) return i;
    }
    return -1;
}

// Sends the track to a node, or to the n-th entry of a section. Each return without setdone leaves
// the action pending, so the branch is tried again on later passes until the track can take it.
void ServiceBranch(PATHEVENT* e, PATHACTION* a, PATHTRACK* t)
{
    // Kept for the case that the node cannot be queued after the track has already been changed.
    const PATHTRACK saved = *t;
    const int savedQueue = pfstate->eventindex;
    int n = PATHI_getvalue(t, e, a->leftvaluetype(), a->getsigned(ActField::hi16));
    const int s = PATHI_getvalue(t, e, a->rightvaluetype(), a->getsigned(ActField::ofsection));
    // Anything outside the map counts as -1, which takes the node away from the track instead of
    // branching.
    if (n < -1 || n >= pfstate->pmap->numnodes) n = -1;
    int target = -1;
    if (n >= 0) {
        target = s < 0 ? n : SectionEntry(n, s);
        // A node of another track is not accepted.
        if (target < 0 || PATHI_getnode(target)->trackID() != t->trackID) return;
    }
    if (t->nobranch) return;
    // Stopping first lets an immediate branch go ahead without waiting for the playing node.
    if (a->get(ActField::immediate)) PATHI_stop(t);
    if (!PATHI_readyfornewrequest(t)) return;
    if (target < 0) {
        t->node = -1;
        a->setdone(true);
        return;
    }
    t->nodebeat = -1;
    t->node = static_cast<short>(PATHI_enternode(t->node, target, t->control, 1));
    if (PATHI_queuenode(t) >= 0) {
        a->setdone(true);
        return;
    }
    *t = saved;
    // Cutting the queue back drops entries appended since the snapshot, so the next try cannot
    // queue them twice.
    pfstate->eventindex = savedQueue;
}

// Waits a given time since the previous action, or, for special values 20 to 22, until the current
// beat, bar or node has run out. For those, lo16 of the action holds the lowest time left seen so
// far.
void ServiceWaitTime(PATHEVENT* e, PATHACTION* a, PATHTRACK* t)
{
    const int field = a->getsigned(ActField::hi16);
    int time = PATHI_getvalue(t, e, a->rightvaluetype(), field);
    int lowest = a->getsigned(ActField::lo16);
    // Time left that rises again means the boundary was crossed between two passes. Readings of
    // 300, 120 and 480 leave the lowest at 120, and 480 then ends the wait.
    if (lowest > 0 && lowest < time) time = 0;
    if (a->rightvaluetype() == PATH_VALUE_SPECIAL && field >= 20 && field <= 22) {
        if (lowest == 0 || lowest > time) lowest = time;
        // Time left is not a duration to compare with the time elapsed, so a value well beyond it
        // keeps the wait open until the time left reaches 0 or rises.
        if (time > 0) time = static_cast<int>(milliseconds + 3000);
    }
    if (time <= static_cast<int>(milliseconds - e->lastact)) {
        // Cleared so that the wait starts afresh when a loop comes round to it again.
        lowest = 0;
        a->setdone(true);
    }
    a->set(ActField::lo16, lowest);
}

void ServiceWaitBeat(PATHACTION* a, PATHTRACK* t, PATHEVENT* e)
{
    // Works in two steps with hi16 as its memory: 0 means the wait is not worked out yet, a
    // positive number is the wait in milliseconds, and -1 marks it as over.
    int ms = a->getsigned(ActField::hi16);
    if (ms == 0) {
        // Refreshes the back end's status first, so the beat position is that of this moment.
        t->trackimp->UpdateStatus();
        PATHBEATINFO info{};
        if (PATHI_beatinfo(t, &info) <= 0) {
            // Without a beat the wait ends at once, as it could not come to an end otherwise.
            a->setdone(true);
            return;
        }
        // The note field is a power of two: 2 gives 4, 3 gives 8.
        ms = PATHI_calcwaitbeat(static_cast<int>(a->get(ActField::every)), 1 << a->get(ActField::note),
                                static_cast<int>(a->get(ActField::offset)), &info);
        a->set(ActField::hi16, ms);
        return;
    }
    if (ms <= static_cast<int>(milliseconds - e->lastact)) {
        a->set(ActField::hi16, -1);
        a->setdone(true);
    }
}

void ServiceFade(PATHEVENT* e, PATHACTION* a, PATHTRACK* t)
{
    const unsigned type = a->type();
    // Pitch and stretch fades keep target, duration and curve in other fields than the remaining
    // fades. In both layouts the duration can come from a variable while the target is a plain
    // number.
    if (type == PATHACT_PITCHFADE || type == PATHACT_STRETCHFADE) {
        const int to = static_cast<int>(a->get(ActField::pitchto));
        const int ms = PATHI_getvalue(t, e, a->rightvaluetype(), static_cast<int>(a->get(ActField::pitchms)));
        const int curve = a->getsigned(ActField::pitchid);
        if (type == PATHACT_PITCHFADE) PATHI_pitchfade(t, to, ms, curve);
        else PATHI_stretchfade(t, to, ms, curve);
    } else {
        const int to = static_cast<int>(a->get(ActField::tovol));
        const int ms = PATHI_getvalue(t, e, a->rightvaluetype(), static_cast<int>(a->get(ActField::lo16)));
        const int curve = a->getsigned(ActField::fadeid);
        if (type == PATHACT_FADE) PATHI_fade(t, to, ms, curve);
        else if (type == PATHACT_DRYFADE) PATHI_drylevelfade(t, to, ms, curve);
        else PATHI_sfxfade(t, to, ms, curve);
    }
    // The action is over once the fade has begun, so an event that must wait for its end needs a
    // wait action after it.
    a->setdone(true);
}

void ServicePostEvent(PATHEVENT* e, PATHACTION* a, PATHTRACK* t)
{
    const int raw = static_cast<int>(a->get(ActField::eventid));
    const int id = PATHI_getvalue(t, e, a->leftvaluetype(), raw);
    // An unchanged number is a plain ID and must match in all 24 bits. One read from a variable or
    // special value is compared in its low 16 bits only.
    const PATHEVENT* source = id == raw ? PATHI_getevent(static_cast<unsigned>(id), 0xFFFFFF)
                                        : PATHI_getevent(static_cast<unsigned>(id) & 0xFFFF, 0xFFFF);
    // An unknown ID is passed over and the event goes on.
    if (source) PATHI_postevent(source);
    a->setdone(true);
}

// Runs one action on one track. Conditions report through `decided`; the other actions report
// through their done flag, which PATHI_serviceaction reads after the last track.
void ServiceOneTrack(PATHEVENT* e, PATHACTION* a, PATHTRACK* t, unsigned mask, int& decided)
{
    switch (a->type()) {
    case PATHACT_CONDITION: decided = ServiceCondition(e, a, t); break;
    case PATHACT_WAITTIME: ServiceWaitTime(e, a, t); break;
    case PATHACT_WAITBEAT: ServiceWaitBeat(a, t, e); break;
    case PATHACT_BRANCHTO: ServiceBranch(e, a, t); break;
    case PATHACT_FADE:
    case PATHACT_DRYFADE:
    case PATHACT_SFXFADE:
    case PATHACT_PITCHFADE:
    case PATHACT_STRETCHFADE: ServiceFade(e, a, t); break;
    case PATHACT_SETVALUE:
        PATHI_setvalue(t, e, a->leftvaluetype(), static_cast<int>(a->get(ActField::setwhat)),
                       PATHI_getvalue(t, e, a->rightvaluetype(), a->getsigned(ActField::hi16)));
        a->setdone(true);
        break;
    case PATHACT_EVENT: ServicePostEvent(e, a, t); break;
    case PATHACT_CALLBACK:
        // The callback's ID comes from the right operand and its value from the left. Without a
        // hook the action still completes.
        if (eventaction)
            eventaction(static_cast<int>(mask), PATHI_getvalue(t, e, a->rightvaluetype(), static_cast<int>(a->get(ActField::lo16))),
                        PATHI_getvalue(t, e, a->leftvaluetype(), a->getsigned(ActField::hi16)));
        a->setdone(true);
        break;
    case PATHACT_CALC: {
        const int field = static_cast<int>(a->get(ActField::calcvalue));
        const int v = PATHI_getvalue(t, e, a->leftvaluetype(), field);
        const int b = PATHI_getvalue(t, e, a->rightvaluetype(), a->getsigned(ActField::lo16));
        // The result goes back to the left operand, so the same field is both source and target.
        PATHI_setvalue(t, e, a->leftvaluetype(), field, Calculate(a->get(ActField::calcop), v, b));
        a->setdone(true);
        break;
    }
    case PATHACT_PAUSE: {
        const int when = PATHI_getvalue(t, e, a->rightvaluetype(), static_cast<int>(a->get(ActField::hi16)));
        const bool on = a->get(ActField::pauseon) != 0;
        // Done as soon as the pause is arranged; a delayed one is left to the track's pauseat or
        // resumeat, and the event does not wait for it.
        a->setdone(true);
        if (when <= 0) {
            t->paused = on;
            t->trackimp->Pause(on);
        } else if (on) {
            t->pauseat = milliseconds + static_cast<unsigned>(when);
        } else {
            t->resumeat = milliseconds + static_cast<unsigned>(when);
        }
        break;
    }
    case PATHACT_LOADBANK: {
        const int n = PATHI_getvalue(t, e, a->rightvaluetype(), static_cast<int>(a->get(ActField::subbanknum)));
        // The result of loading or unloading is not looked at, so the event goes on whether or not
        // the bank is there.
        a->setdone(true);
        if (a->get(ActField::unload)) PATHI_unloadbank(t, n);
        else PATHI_loadbank(t, n);
        break;
    }
    // An unknown type must count as done, or its event would stay stuck on it.
    default: a->setdone(true); break;
    }
}

}  // namespace

// Runs an action on the tracks it names in the current project. 1 lets the event go on, 0 makes it
// wait.
int PATHI_serviceaction(PATHEVENT* event, PATHACTION* action)
{
    const unsigned type = action->type();
    // Types without a handler complete here, before tracks are looked at, so they cannot hold up
    // an event whose tracks are missing.
    if (type == PATHACT_NONE || (type >= 10 && type <= 12) || type >= 19) {
        action->setdone(true);
        return 1;
    }
    int decided = -1;
    const unsigned idflags = pfstate->idflags;
    for (int bit = 0; bit < PATH_MAXTRACKS; ++bit) {
        if (!(action->track & (1 << bit))) continue;
        // One track bit, the project bits shared by action and project, and this instance's own
        // bit, so the lookup does not reach another instance's track.
        const unsigned mask = (1u << bit) | (static_cast<unsigned>(action->track) & idflags & 0x0F000000u) |
                              (idflags & 0xF0000000u);
        PATHTRACK* t = PATHI_gettrackptr(mask);
        // If no track gets past this test the action stays undone, and the event waits until one
        // does or until it is released.
        if (!t || !t->trackimp || !MainVoiceFilterPasses(action->track, t)) continue;
        ServiceOneTrack(event, action, t, mask, decided);
        // Condition 3 tests nothing, so one track is enough.
        if (type == PATHACT_CONDITION && action->assess() == 3) return 1;
    }
    // With several tracks a condition's result is that of the last one serviced.
    return decided >= 0 ? decided : action->done() ? 1 : 0;
}

// ---- random numbers ----------------------------------------------------------

namespace {
const uint32_t kSeedStart[6] = {0xF22D0E56, 0x883126E9, 0xC624DD2F, 0x0702C49C, 0x9E353F7D, 0x6FDF3B64};
// The generator's state, one number of six 32-bit words with word 0 the highest. It starts equal
// to kSeedStart, so the sequence is the same on each run.
uint32_t seedPATH[6] = {0xF22D0E56, 0x883126E9, 0xC624DD2F, 0x0702C49C, 0x9E353F7D, 0x6FDF3B64};
}  // namespace

// Replays the sequence from its beginning.
void PATHI_resetrandom() { std::memcpy(seedPATH, kSeedStart, sizeof(seedPATH)); }

// Adds each word to the already updated word below it, carrying upwards, then adds 1 to the whole
// number and returns the top word. The order of the steps fixes the sequence, so changing it
// changes the random choices in the music.
unsigned PATHI_random()
{
    uint32_t* w = seedPATH;
    uint32_t old = w[4];
    w[4] += w[5];
    // An unsigned sum smaller than one of its terms has wrapped, which is the carry.
    uint32_t carry = w[4] < old;
    for (int k = 3; k >= 0; --k) {
        old = w[k];
        w[k] = w[k] + w[k + 1] + carry;
        carry = w[k] < old;
    }
    // The addition of 1 moves up a word only when the lower one wraps to 0: 0xFFFFFFFF in word 5
    // becomes 0 and word 4 grows by 1.
    for (int k = 5; k >= 0; --k)
        if (++w[k] != 0) break;
    return w[0];
}

}  // namespace Path
