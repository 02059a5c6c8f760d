// Tracks: creation and back ends, volume, the five fades, play status, the
// master track and the periodic service pass.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/path/PathEngine.h"

namespace Path {

namespace {

// Queue passes of one service pass: events that keep posting each other stop here.
constexpr int kMaxQueuePasses = 256;

// The lowest set bit's index, so 0x0C gives 2, or -1 when no bit is set.
int LowestBit(unsigned v)
{
    for (int b = 0; b < 32; ++b)
        if (v & (1u << b)) return b;
    return -1;
}

// volume is a level up to 127 and volscale a percentage: 127 at 50 gives 63, rounded down.
int EffectiveVolume(const PATHTRACK* t) { return t->volume * t->volscale / 100; }

// "%x%s" of the instance and the file's base name, then from the second
// character on the first character that is not a letter or digit and the
// rest of the eleven become spaces.
void MakeTrackName(char* out, size_t size, int instance, const char* file)
{
    const char* base = file;
    for (const char* p = file; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    std::snprintf(out, size, "%x%s", instance + 1, base);
    bool blank = false;
    // For instance 0, "music/boss_theme.mus" first becomes "1boss_theme.mus"; the underscore
    // starts the blanks, leaving "1boss" and six spaces. A short name's terminator starts them
    // too, so the result has eleven characters and out needs at least twelve bytes.
    for (int i = 1; i < 11; ++i) {
        if (!blank && !std::isalnum(static_cast<unsigned char>(out[i]))) blank = true;
        if (blank) out[i] = ' ';
    }
    out[11] = 0;
}

// Treats volumefade as the first of five, so the five fade fields have to lie in a row in
// PATHTRACK.
PATHFADESTATS* Fades(PATHTRACK* t) { return &t->volumefade; }

void StartFade(PATHFADESTATS& f, int from, int to, int ms, int curve)
{
    f.fadestart = milliseconds;
    f.fadetime = static_cast<unsigned>(ms);
    f.fadefrom = static_cast<short>(from);
    f.fadeto = static_cast<short>(to);
    // fadenum picks the curve and also marks the fade as running while it is 0 or more. A negative
    // curve keeps the present value, so it does not start an idle fade.
    if (curve >= 0) f.fadenum = static_cast<short>(curve);
}

}  // namespace

unsigned PATH_milliseconds() { return IPathToPlenk::plenkimp ? IPathToPlenk::plenkimp->GetMilliseconds() : 0; }

// The first state that shares both an instance bit and a project bit with the mask decides: if its
// track slot is empty the answer is null, and no later state is tried.
PATHTRACK* PATHI_gettrackptr(unsigned mask)
{
    const int bit = LowestBit(mask & PATH_TRACKBITS);
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s || !(s->idflags & mask & PATH_INSTANCEBITS) || !(s->idflags & mask & PATH_PROJECTBITS)) continue;
        return bit < 0 ? nullptr : s->track[bit];
    }
    return nullptr;
}

int PATH_createstreamtrack(int mask, const char* file, int latency)
{
    if (!PATHI_lock(PATH_WAITFOREVER)) return PATHERR_LOCK;
    const unsigned m = static_cast<unsigned>(mask);
    int result = PATHERR_BADARG;
    bool selected = false;
    // Stops at the first project the mask selects, which leaves pfstate pointing at it for the
    // code below.
    for (unsigned slot = 0; slot < PATH_MAXPROJECTS && !selected; ++slot) selected = PATHI_switchproject(slot, m) != 0;
    const int bit = LowestBit(m & PATH_TRACKBITS);
    if (selected && bit >= 0 && (m & PATH_PROJECTBITS) && (m & PATH_INSTANCEBITS) && file) {
        PATHTRACK* t = nullptr;
        if (pfstate->track[bit]) result = PATHERR_NOROOM;
        else if (!(t = static_cast<PATHTRACK*>(PATHI_memalloc(sizeof(PATHTRACK))))) result = PATHERR_NOMEM;
        if (t) {
            // Fields for which 0 would be a real value (node, sub-bank, fade curve) are then set
            // to -1, so that the service pass takes none of them as in use.
            std::memset(static_cast<void*>(t), 0, sizeof(*t));
            t->trackID = static_cast<unsigned char>(bit);
            t->volscale = volscale;
            t->volume = 127;
            t->node = t->repeatnode = -1;
            t->nodebeat = -1;
            for (int f = 0; f < 5; ++f) Fades(t)[f].fadenum = -1;
            t->status = PATHTRACK_STOPPED;
            t->newestrequesthandle = -1;
            t->loadingsubbank = -1;
            t->fileop = PATH_NOFILEOP;
            t->sfxbus = static_cast<unsigned>(defaultfxbus) & 7;
            // True only when bit 28 is the mask's sole instance bit.
            t->mainvoice = (m & PATH_INSTANCEBITS) == 0x10000000u;
            std::snprintf(t->musicfilename, sizeof(t->musicfilename), "%s", file);
            MakeTrackName(t->trackname, sizeof(t->trackname), LowestBit(m & PATH_INSTANCEBITS) - 28, file);
            t->latency = static_cast<unsigned>(latency) & 0x7FFF;
            // The track has no back end yet; until PATH_createstreamimp gives it one, the service
            // pass skips it.
            pfstate->track[bit] = t;
            result = 0;
        }
    }
    PATHI_unlock();
    return result;
}

// The highest data rate among the track's samples, which sizes its stream pool. A sample's size is
// the gap to the next sample's offset, in units of 128 bytes: offsets 100 and 475 over 1000 ms
// give 375 * 128 / 1000 = 48 bytes per millisecond.
int PATHI_bytesperms(int track)
{
    const PATHTRACKINFO* info = PATHI_gettrackinfo(track);
    if (!info) return 0;
    const unsigned count = PATHI_numsamples();
    const PATHTRACKINFO* next = PATHI_gettrackinfo(track + 1);
    unsigned end = next ? next->startingsample : count;
    if (end > count) end = count;
    double best = 0;
    // The track's last sample has no successor inside the track and is left out, so a track with
    // one sample answers 0.
    for (unsigned i = info->startingsample; i + 1 < end; ++i) {
        const PATHFINDSAMPLE& s = pfstate->psampleoffsets[i];
        if (s.duration == 0) continue;
        const double rate = (static_cast<double>(pfstate->psampleoffsets[i + 1].offset) - s.offset) * 128.0 / s.duration;
        if (rate > best) best = rate;
    }
    return static_cast<int>(std::lround(best));
}

IPathTrack* PATH_createstreamimp(int mask, int maxrequests, float bufferseconds)
{
    if (!PATHI_lock(PATH_WAITFOREVER)) return nullptr;
    IPathTrack* imp = nullptr;
    PATHTRACK* t = PATHI_switchvoice(static_cast<unsigned>(mask)) ? PATHI_gettrackptr(static_cast<unsigned>(mask)) : nullptr;
    // A second call for the same track answers the back end it already has, with its settings
    // untouched.
    if (t && t->trackimp) {
        imp = t->trackimp;
    } else if (t && IPathToSnd::sndimp &&
               IPathToSnd::sndimp->CreateStreamTrack(&imp, maxrequests, bufferseconds, PATHI_bytesperms(t->trackID)) >= 0 &&
               imp) {
        t->trackimp = imp;
        imp->SetName(t->trackname);
        imp->SetFilePath(t->musicfilename);
        imp->SetTrackInfo(PATHI_gettrackinfo(t->trackID));
        imp->SetVolume(EffectiveVolume(t));
    } else {
        imp = nullptr;
    }
    PATHI_unlock();
    return imp;
}

// Hands the main voice between instances of one project that have the same track. Switching it off
// passes it to the first other instance and clears it on the rest; switching it on clears it on
// all the others.
void PATHI_mainvoice(PATHTRACK* t, int on)
{
    t->mainvoice = on != 0;
    PATHFINDERSTATE* owner = nullptr;
    for (PATHFINDERSTATE* s : pfstates)
        if (s && s->track[t->trackID] == t) owner = s;
    bool found = false;
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s || s == owner || !owner || !(s->idflags & owner->idflags & PATH_PROJECTBITS)) continue;
        PATHTRACK* other = s->track[t->trackID];
        if (!other) continue;
        other->mainvoice = !found && on <= 0;
        found = true;
    }
    // With no other instance to take over, the track keeps the main voice.
    if (!found && on <= 0) t->mainvoice = 1;
}

int PATH_volume(int mask, signed char volume)
{
    if (!PATHI_lock(PATH_WAITFOREVER)) return PATHERR_LOCK;
    const signed char v = static_cast<signed char>(PATHI_clamp(volume, 0, 100));
    // The mask -1 also sets the scale that tracks created later start with.
    if (mask == -1) volscale = v;
    bool touched = false;
    for (unsigned slot = 0; slot < PATH_MAXPROJECTS; ++slot) {
        if (!PATHI_switchproject(slot, static_cast<unsigned>(mask))) continue;
        for (int b = 0; b < PATH_MAXTRACKS; ++b) {
            PATHTRACK* t = pfstate->track[b];
            if (!(static_cast<unsigned>(mask) & (1u << b)) || !t) continue;
            t->volscale = v;
            // While a volume fade runs, the new scale is left to PATHI_setfadevolume, which
            // applies it to each level of the fade.
            if (t->volumefade.fadenum < 0 && t->trackimp) t->trackimp->SetVolume(EffectiveVolume(t));
            touched = true;
        }
    }
    PATHI_unlock();
    return touched ? 0 : PATHERR_BADARG;
}

void PATHI_volume(PATHTRACK* t, signed char volume)
{
    t->volume = volume;
    if (t->trackimp) t->trackimp->SetVolume(EffectiveVolume(t));
    // A volume set directly ends any fade in progress, which would otherwise overwrite it on the
    // next pass.
    t->volumefade.fadenum = -1;
}

int PATHI_status(PATHTRACK* t, PATHSTATUS* status)
{
    if (!t || !t->trackimp) return PATHERR_NOTLOADED;
    return t->trackimp->GetPathStatus(status);
}

void PATHI_stop(PATHTRACK* t)
{
    if (t->trackimp) t->trackimp->Stop();
    // A negative node makes the track inactive for the service pass, so its fades stop and no next
    // node is sought.
    t->node = -1;
    t->nodebeat = -1;
}

bool PATHI_readyfornewrequest(PATHTRACK* t)
{
    // While a sub-bank is loading the track takes no request, whatever its back end says.
    if (!t->trackimp || t->loadingsubbank >= 0) return false;
    return t->trackimp->ReadyForNewRequest() != 0;
}

PATHTRACKPLAYSTATUS PATHI_trackstatus(PATHTRACK* t)
{
    if (!t) return PATHTRACK_INVALID;
    PATHTRACKPLAYSTATUS s = PATHTRACK_STOPPED;
    if (t->paused) {
        s = PATHTRACK_PAUSED;
    } else if (t->node >= 0 && t->trackimp) {
        if (PATHI_readyfornewrequest(t) && PATHI_timeremaining(t) <= static_cast<int>(t->latency))
            s = PATHTRACK_READYFORNEXT;
        else if (t->trackimp->TimeBuffered() < t->trackimp->TimeRemaining(-1))
            s = PATHTRACK_QUEUEING;
        else
            s = PATHTRACK_PLAYING;
        // Fading replaces whichever state was found above, but not paused or stopped.
        if (t->volumefade.fadenum >= 0) s = PATHTRACK_FADING;
    }
    t->status = s;
    return s;
}

// With refresh set, recomputes each back end's status now; otherwise only marks it stale, so that
// the next query recomputes it.
void PATHI_statusall(int refresh)
{
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s) continue;
        for (PATHTRACK* t : s->track) {
            if (!t || !t->trackimp) continue;
            if (refresh) t->trackimp->CheckStatus();
            else t->trackimp->UpdateStatus();
        }
    }
}

int PATHI_getmastertrack()
{
    pfstate->mastertrack = -1;
    pfstate->masterlatency = 0;
    pfstate->mastersection = 0;
    for (PATHTRACK* t : pfstate->track) {
        if (!t || t->paused || t->node < 0 || !t->entryinfo || t->latency == 0) continue;
        // The longest latency wins and a tie stays with the lower slot: 100, 250, 250 picks the
        // second track. A latency of 0 never qualifies.
        if (pfstate->mastertrack >= 0 && t->latency <= pfstate->masterlatency) continue;
        pfstate->mastertrack = t->trackID;
        pfstate->masterlatency = t->latency;
        pfstate->mastersection = t->entryinfo->sectionID();
    }
    return pfstate->mastertrack;
}

// ---- fades -------------------------------------------------------------------

void PATHI_fade(PATHTRACK* t, int to, int ms, int curve)
{
    // The starting level must be read before volume takes the target on the next line, since a
    // track without a back end starts from volume itself.
    StartFade(t->volumefade, t->trackimp ? t->trackimp->GetVolume() : t->volume, to, ms, curve);
    t->volume = static_cast<signed char>(to);
}

void PATHI_sfxfade(PATHTRACK* t, int to, int ms, int curve)
{
    StartFade(t->sfxsendfade, t->trackimp ? t->trackimp->GetFXSendLevel(0) : t->sfxlevel, to, ms, curve);
}

void PATHI_drylevelfade(PATHTRACK* t, int to, int ms, int curve)
{
    StartFade(t->drylevelfade, t->trackimp ? t->trackimp->GetDryLevel() : t->drylevel, to, ms, curve);
}

void PATHI_pitchfade(PATHTRACK* t, int to, int ms, int curve)
{
    // 4096 is normal pitch; the upper limit is the highest value
    // PathTrackQVAudioCore::SetPitchMult accepts.
    StartFade(t->pitchfade, t->trackimp ? t->trackimp->GetPitchMult() : 4096, PATHI_clamp(to, 0, 16384), ms, curve);
}

void PATHI_stretchfade(PATHTRACK* t, int to, int ms, int curve)
{
    StartFade(t->stretchfade, t->trackimp ? t->trackimp->GetStretchMult() : 4096, PATHI_clamp(to, 2048, 8192), ms, curve);
}

// Answers the fade's level at the current service time, or -1 for no change, which the setters
// below ignore.
int PATHI_calcfade(PATHFADESTATS& f)
{
    const unsigned period = f.fadetime % 65536;
    // A period of 0 counts as finished, which avoids dividing by zero and goes straight to the
    // target.
    float t = period ? static_cast<float>(milliseconds - f.fadestart) / static_cast<float>(period) : 1.0f;
    if (t >= 1.0f) {
        // The target is saved first because the reset wipes it. Setting fadenum to -1 is what ends
        // the fade.
        const int to = f.fadeto;
        f.fadefrom = f.fadeto = f.fadenum = -1;
        f.fadestart = 0;
        return to;
    }
    // The curves below fall from 1 to 0, so a rising fade runs them backwards. From 0 to 100 over
    // 1000 ms, 250 ms in, t turns from 0.25 into 0.75: curve 1 gives 25 and curve 2 gives 43.
    if (f.fadeto >= f.fadefrom) t = 1.0f - t;
    float a = -1.0f;
    switch (f.fadenum) {
    case 1: a = 1.0f - t; break;
    case 2: a = 1.0f - t * t; break;
    // Exceeds 1 while t is below 0.04, so the level is left alone for that stretch; at 0.1 it
    // gives 0.4.
    case 3: a = t > 0.0f ? 1.0f / (25.0f * t) : -1.0f; break;
    default: break;
    }
    // A curve other than 1 to 3 also ends here, so the level holds until the time is up and then
    // jumps to the target.
    if (a < 0.0f || a > 1.0f) return -1;
    const int lo = f.fadefrom < f.fadeto ? f.fadefrom : f.fadeto;
    const int span = f.fadeto > f.fadefrom ? f.fadeto - f.fadefrom : f.fadefrom - f.fadeto;
    return lo + static_cast<int>(static_cast<float>(span) * a);
}

void PATHI_setfadevolume(PATHTRACK* t, int value)
{
    if (value < 0 || !t->trackimp) return;
    const int v = value * t->volscale / 100;
    if (v != t->trackimp->GetVolume()) t->trackimp->SetVolume(v);
}

void PATHI_setfadesfxlevel(PATHTRACK* t, int value)
{
    const int bus = static_cast<int>(t->sfxbus);
    if (value >= 0 && t->trackimp && value != t->trackimp->GetFXSendLevel(bus)) t->trackimp->SetFXSendLevel(bus, value);
}

void PATHI_setfadedrylevel(PATHTRACK* t, int value)
{
    if (value >= 0 && t->trackimp && value != t->trackimp->GetDryLevel()) t->trackimp->SetDryLevel(value);
}

void PATHI_setfadepitchmult(PATHTRACK* t, int value)
{
    if (value >= 0 && t->trackimp && value != t->trackimp->GetPitchMult()) t->trackimp->SetPitchMult(value);
}

void PATHI_setfadetimestretch(PATHTRACK* t, int value)
{
    if (value >= 0 && t->trackimp && value != t->trackimp->GetStretchMult()) t->trackimp->SetStretchMult(value);
}

// ---- the service pass ----------------------------------------------------------

void PATHI_servicetask()
{
    // If the lock is not obtained the pass is skipped. Fades follow the clock rather than a count
    // of passes, so the next pass still finds the right level.
    if (paused || !PATHI_lock(0)) return;
    PATHI_service(32);
    PATHI_unlock();
}

void PATHI_service(char kind)
{
    bankservice = kind;
    // Read once, so that all fades and due times of this pass are measured against the same
    // moment.
    milliseconds = PATH_milliseconds();
    // The decisions below rest on fresh status; the call at the end marks it stale again for
    // queries made between passes.
    PATHI_statusall(1);
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s) continue;
        pfstate = s;
        PATHI_getmastertrack();
        PATHI_serviceproject();
    }
    PATHI_statusall(0);
}

// Serves the tracks of pfstate. A pass of kind 'B' seeks next nodes for RAM tracks only; the other
// kind does so for the remaining tracks and also handles the event queue and sub-bank loads.
// Fades, pauses and resumes are handled in both.
void PATHI_serviceproject()
{
    const bool timerPass = bankservice == 'B';
    // Half an interval of lookahead acts on a due time at the nearest pass: with an interval of
    // 20, a pause due in 10 ms or less happens now.
    const unsigned lookahead = (timerPass ? pfstate->timerinterval : pfstate->taskinterval) / 2;
    if (!timerPass) PATHI_serviceeventqueue();
    for (int i = 0; i < PATH_MAXTRACKS; ++i) {
        PATHTRACK* t = pfstate->track[i];
        if (!t || !t->trackimp) continue;
        const bool active = t->node >= 0 && t->entryinfo;
        if (active) {
            if (t->volumefade.fadenum >= 0) PATHI_setfadevolume(t, PATHI_calcfade(t->volumefade));
            if (t->sfxsendfade.fadenum >= 0) PATHI_setfadesfxlevel(t, PATHI_calcfade(t->sfxsendfade));
            if (t->drylevelfade.fadenum >= 0) PATHI_setfadedrylevel(t, PATHI_calcfade(t->drylevelfade));
            if (t->pitchfade.fadenum >= 0) PATHI_setfadepitchmult(t, PATHI_calcfade(t->pitchfade));
            if (t->stretchfade.fadenum >= 0) PATHI_setfadetimestretch(t, PATHI_calcfade(t->stretchfade));
        }
        if (t->pauseat && milliseconds + lookahead >= t->pauseat) {
            t->trackimp->Pause(1);
            t->paused = 1;
            t->pauseat = 0;
        }
        // Tested after the pause, so a track with both due in one pass ends up running. A time of
        // 0 means none is set.
        if (t->resumeat && milliseconds + lookahead >= t->resumeat) {
            t->trackimp->Pause(0);
            t->paused = 0;
            t->resumeat = 0;
        }
        if (!timerPass && t->loadingsubbank >= 0) PATHI_subbankready(t, t->loadingsubbank);
        if (static_cast<bool>(t->ramtrack) != timerPass || !active || t->paused || !PATHI_readyfornewrequest(t)) continue;
        // A set beat time alone decides when to move on; without one the next node is sought once
        // less than the track's latency remains, so at latency 400 from 399 ms on.
        if (t->nextbeattime != 0) {
            if (milliseconds >= t->nextbeattime) PATHI_seeknextnode(i);
        } else if (PATHI_timeremaining(t) < static_cast<int>(t->latency)) {
            PATHI_seeknextnode(i);
        }
    }
    if (!timerPass)
        for (int pass = 0; pass < kMaxQueuePasses && PATHI_serviceeventqueue() > 0; ++pass) {
        }
}

}  // namespace Path
