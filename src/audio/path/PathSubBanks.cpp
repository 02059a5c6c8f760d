// Sub-banks of bank tracks: loading their files within the track's memory
// budgets, handing them to the back end, and unloading them.
#include <cstdio>
#include <cstring>

#include "audio/path/PathEngine.h"

namespace Path {

namespace {

PATHSUBBANKSTATUS* Record(PATHTRACK* t, int n)
{
    if (!t->trackimp || n < 0 || n >= t->trackimp->GetNumSubBanks()) return nullptr;
    return t->trackimp->GetSubBankPtr(n);
}

void ForgetLoad(PATHTRACK* t)
{
    t->loadingsubbank = -1;
    t->loadingfile = 0;
    t->fileop = PATH_NOFILEOP;
}

// A sub-bank whose load ended without data is dropped.
int DropLostLoad(PATHTRACK* t, PATHSUBBANKSTATUS* rec)
{
    PATHI_printf("music sub-bank %d of \"%s\" lost its file load", rec->subbanknum, t->musicfilename);
    PATHI_memfree(rec->filedata);
    rec->filedata = nullptr;
    rec->ready = 0;
    rec->subbanknum = -1;
    ForgetLoad(t);
    return PATHERR_NOTLOADED;
}

}  // namespace

// Starts loading sub-bank `n`, one load at a time per track. PATHERR_NOTREADY means either that
// another load is under way or that this one has begun and PATHI_subbankready must be called
// again; loadingsubbank tells the two apart.
int PATHI_loadbankdata(PATHTRACK* t, int n, int size)
{
    IPathTrack* imp = t->trackimp;
    if (!imp || n < 0 || n >= imp->GetNumSubBanks()) return PATHERR_BADARG;
    if (t->loadingsubbank >= 0) return PATHERR_NOTREADY;
    if (imp->GetSubBankPtr(n)) return PATHERR_LOADED;
    PATHSUBBANKSTATUS* rec = imp->GetAvailSubBankPtr();
    if (!rec) return PATHERR_NOROOM;
    char name[sizeof(t->musicfilename)];
    // Drops a four-character ending and adds the number: "song.mpf" with n = 3 gives "song3.mus".
    // A name shorter than four characters gives an empty stem.
    const int stem = static_cast<int>(std::strlen(t->musicfilename)) - 4;
    const int length = std::snprintf(name, sizeof(name), "%.*s%d.mus", stem < 0 ? 0 : stem, t->musicfilename, n);
    // snprintf returns the full length wanted, so a result that reaches the buffer size means the
    // name was cut short.
    if (length < 0 || length >= static_cast<int>(sizeof(name))) {
        PATHI_printf("music sub-bank name of \"%s\" is longer than %zu characters", t->musicfilename, sizeof(name) - 1);
        return PATHERR_BADARG;
    }
    IPathToPlenk* plenk = IPathToPlenk::plenkimp;
    int handle = 0;
    char* data = plenk ? plenk->LoadFile(name, handle, size) : nullptr;
    if (!data) return PATHERR_NOTLOADED;
    // All of this must be set before PATHI_subbankready runs: it rejects a record without filedata
    // and polls the file only while loadingfile is set.
    rec->ready = 0;
    rec->subbanknum = n;
    rec->filedata = data;
    t->loadingsubbank = n;
    t->loadingfile = 1;
    t->fileop = handle;
    return PATHI_subbankready(t, n);
}

// Moves a load on by as many stages as are finished: first the file, then the back end's
// AddSubBank. loadingfile marks the first stage and loadingsubbank the whole load, so a repeated
// call resumes where the last one stopped.
int PATHI_subbankready(PATHTRACK* t, int n)
{
    PATHSUBBANKSTATUS* rec = Record(t, n);
    if (!rec || !rec->filedata) return PATHERR_BADARG;
    IPathTrack* imp = t->trackimp;
    if (t->loadingfile) {
        IPathToPlenk* plenk = IPathToPlenk::plenkimp;
        if (!plenk) return DropLostLoad(t, rec);
        char* data = nullptr;
        if (!plenk->LoadFileDone(t->fileop, data)) return PATHERR_NOTREADY;
        // A synchronous load filled the buffer when it started; a background
        // one that answers "done" without handing its buffer over was lost.
        if (!data && plenk->GetSynchMode() == FILELOAD_SYNC) data = static_cast<char*>(rec->filedata);
        if (!data) return DropLostLoad(t, rec);
        rec->filedata = data;
        t->fileop = PATH_NOFILEOP;
        // Kept in the track because AddSubBankDone may need several calls before
        // DetachSubBankHeader can use it.
        t->freeable = imp->AddSubBank(n, data);
        t->loadingfile = 0;
    }
    if (t->loadingsubbank >= 0) {
        if (imp->AddSubBankDone(n) == 0) return PATHERR_NOTREADY;
        imp->DetachSubBankHeader(n, t->freeable);
        t->freeable = 0;
        t->loadingsubbank = -1;
    }
    rec->ready = 1;
    rec->subbanknum = n;
    return 0;
}

int PATHI_unloadbank(PATHTRACK* t, int n)
{
    PATHSUBBANKSTATUS* rec = Record(t, n);
    if (!rec) return PATHERR_BADARG;
    // The high 16 bits of a sample offset are the sub-bank number: 0x00030010 lies in sub-bank 3.
    // A track whose current node plays from this sub-bank is stopped before the sub-bank is
    // removed.
    if (t->node >= 0 && static_cast<int>(PATHI_sampleoffset(t->node) >> 16) == n) PATHI_stop(t);
    const unsigned aram = rec->info.aramsize, mram = rec->info.mramsize;
    t->trackimp->RemoveSubBank(n);
    // The totals are unsigned, so a plain 100 - 120 would wrap to a huge value; they stop at 0.
    t->subbankaramuse = t->subbankaramuse > aram ? t->subbankaramuse - aram : 0;
    t->subbankmramuse = t->subbankmramuse > mram ? t->subbankmramuse - mram : 0;
    if (t->loadingsubbank == n) ForgetLoad(t);
    return 0;
}

int PATHI_unloadmostneglectedsubbank(PATHTRACK* t)
{
    IPathTrack* imp = t->trackimp;
    if (!imp || !imp->mSubBanks) return PATHERR_BADARG;
    int choice = -1;
    int oldest = 0x7FFFFFF;
    for (int i = 0; i < imp->mMaxSubBanks; ++i) {
        const PATHSUBBANKSTATUS& r = imp->mSubBanks[i];
        if (r.subbanknum < 0 || r.lastplaytime < 0 || r.lastplaytime >= oldest) continue;
        oldest = r.lastplaytime;
        choice = r.subbanknum;
    }
    return choice < 0 ? PATHERR_BADARG : PATHI_unloadbank(t, choice);
}

int PATHI_loadbank(PATHTRACK* t, int n)
{
    IPathTrack* imp = t->trackimp;
    if (!imp) return PATHERR_NOIMP;
    if (n < 0 || n >= imp->GetNumSubBanks()) return PATHERR_BADARG;
    if (imp->GetSubBankPtr(n)) return PATHERR_LOADED;
    const PATHTRACKINFO* info = PATHI_gettrackinfo(t->trackID);
    if (!info || n >= info->numsubbanks) return PATHERR_BADARG;
    const PATHSUBBANKINFO& bank = info->subbanks()[n];
    // Each memory total against its own budget; 0 is unlimited.
    const bool room = (info->maxaram && t->subbankaramuse + bank.aramsize > info->maxaram) ||
                      (info->maxmram && t->subbankmramuse + bank.mramsize > info->maxmram) || !imp->GetAvailSubBankPtr();
    // `room` is true when space is lacking. At most one sub-bank is unloaded, and the load is
    // tried even if that did not free enough. Mode 2 picks the lowest priority and, among equals,
    // the oldest play time: priorities 5, 2, 2 with times 10, 40, 30 pick the third.
    if (room && info->purgemode == 2 && imp->mSubBanks) {
        int choice = -1;
        unsigned lowest = 0x7FFFFFFF;
        int oldest = 0x7FFFFFFF;
        for (int i = 0; i < imp->mMaxSubBanks; ++i) {
            const PATHSUBBANKSTATUS& r = imp->mSubBanks[i];
            if (r.subbanknum < 0) continue;
            if (r.info.priority < lowest || (r.info.priority == lowest && r.lastplaytime < oldest)) {
                lowest = r.info.priority;
                oldest = r.lastplaytime;
                choice = r.subbanknum;
            }
        }
        if (choice == n) return PATHERR_NOROOM;
        if (choice >= 0) PATHI_unloadbank(t, choice);
    } else if (room && info->purgemode == 1) {
        PATHI_unloadmostneglectedsubbank(t);
    }
    const int r = PATHI_loadbankdata(t, n, static_cast<int>((bank.aramsize + bank.mramsize) * 1024));
    // A load still under way counts too, so that the next call sees its memory as taken. The
    // loadingsubbank test leaves out a PATHERR_NOTREADY caused by another sub-bank's load. The
    // copied info is what PATHI_unloadbank later subtracts.
    if (r == 0 || (r == PATHERR_NOTREADY && t->loadingsubbank == n)) {
        t->subbankaramuse += bank.aramsize;
        t->subbankmramuse += bank.mramsize;
        if (PATHSUBBANKSTATUS* rec = imp->GetSubBankPtr(n)) rec->info = bank;
    }
    return r;
}

}  // namespace Path
