// The module components other than the player: bindings, triggers and
// choices, arithmetic and the time-based ones, and the component table.
// Each reads its state (earlier routings wrote its inputs there), updates
// it and returns the word later routings can carry on.
#include <cstring>

#include "audio/qums/Qums.h"
#include "audio/qums/QumsComponents.h"
#include "audio/qums/QumsDef.h"
#include "audio/qums/QumsInstance.h"
#include "audio/qums/QumsMath.h"
#include "core/ConsoleArith.h"

namespace Snd9 {

using namespace QumsDef;

namespace {

// Advances one component of a sound module by one timer step: each update function receives the
// raw state, works out its result and returns it as a 32-bit word. States are packed memory,
// viewed as words, floats or bytes, and variable parts such as inputs, clamp pairs or slots follow
// a fixed head. The functions are reached through the table at the end. Timed components share the
// timer period in milliseconds, so their speed does not depend on the update rate. Counts and
// offsets in a state are used as they stand, which relies on the bank check having accepted the
// template.
int32_t* W(void* s) { return static_cast<int32_t*>(s); }
float* F(void* s) { return static_cast<float*>(s); }
uint8_t* B(void* s) { return static_cast<uint8_t*>(s); }
// Keeps the low 32 bits, so results wrap instead of overflowing a signed type: 2147483647 + 1
// gives -2147483648.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
int32_t Trunc(float v) { return FloatToInt32Sat(v); }

// Entries follow the table header directly and are sign-extended, so a one-byte 0xFF reads as -1.
// The index is not checked; callers keep it below the entry count.
int32_t TableEntry(const TABLE* t, uint32_t i)
{
    const uint8_t* e = reinterpret_cast<const uint8_t*>(t + 1) + i * t->sizeofentry;
    if (t->sizeofentry == 1) return int8_t(e[0]);
    if (t->sizeofentry == 2) {
        int16_t v;
        std::memcpy(&v, e, 2);
        return v;
    }
    int32_t v;
    std::memcpy(&v, e, 4);
    return v;
}

// Bindings.

// A one-shot flag: its value, then cleared.
template <typename T>
int32_t Take(T& flag)
{
    // The value is read before the flag is cleared, so one trigger is seen by exactly one update.
    const int32_t r = flag;
    flag = 0;
    return r;
}

int32_t SNDQUMSI_UpdateClassDestructor(void* s) { return Take(static_cast<ClassDestructorState*>(s)->triggered); }

int32_t SNDQUMSI_UpdateClassData(void* s)
{
    auto* b = static_cast<ClassDataState*>(s);
    // Without outputs there is no first value to read.
    return b->numOutputs ? b->values[0] : 0;
}

int32_t SNDQUMSI_UpdateGlobalVariable(void* s) { return static_cast<GlobalVariableState*>(s)->globalValue; }

int32_t UpdateFunction(void* s) { return Take(static_cast<FunctionState*>(s)->triggered); }

int32_t SNDQUMSI_updatecreate(void* s) { return Take(static_cast<CREATESTATE*>(s)->triggered); }

// The instance goes once its update returns: freeing it here would pull
// the states from under the interpreter.
int32_t SNDQUMSI_updatedestroyInterpret(void* s)
{
    auto* d = static_cast<DESTROYSTATE*>(s);
    if (d->triggered) sndqums.pDestroyPending = d;
    return 0;
}

// Pairs hold minimum then maximum, so parameter 1 uses words 2 and 3. The parameters are changed
// in place.
void Clamp(int32_t* params, const int32_t* pairs, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) params[i] = SNDI_clipint32(params[i], pairs[2 * i], pairs[2 * i + 1]);
}

int32_t UpdateCallFunction(void* s)
{
    auto* c = static_cast<CallFunctionState*>(s);
    int32_t* pairs = W(c + 1);
    // The clamp pairs exist only when clamping is on, so the trigger moves with them. With two
    // clamped parameters the pairs fill words 0 to 3 after the head, the trigger is word 4 and the
    // parameters are words 5 and 6.
    int32_t* triggered = pairs + (c->clampParameters ? 2 * c->numParameters : 0);
    int32_t* params = triggered + 1;
    if (c->clampParameters) Clamp(params, pairs, c->numParameters);
    // The trigger is not cleared here, so the call repeats on every update that finds it nonzero.
    if (*triggered) Trel::Function::CallFast(&c->functionHandle, params);
    return 0;
}

int32_t UpdateControlClass(void* s)
{
    auto* c = static_cast<ControlClassState*>(s);
    int32_t* pairs = W(c + 1);
    int32_t* ctor = pairs + (c->clampParameters ? 2 * c->numParameters : 0);
    int32_t* dtor = ctor + 1;
    int32_t* params = ctor + 2;
    // Destroy wins over construct when both are set in the same update.
    if (*dtor) {
        if (c->pClass) c->pClass->ReleaseFast();
        // Cleared so that later updates neither release the instance again nor write members to
        // it.
        c->pClass = nullptr;
    } else if (*ctor) {
        // A construct trigger while an instance exists does nothing, and the parameters are not
        // passed on in that update either.
        if (!c->pClass) {
            if (c->clampParameters) Clamp(params, pairs, c->numParameters);
            // A failed creation leaves a null pointer, so the next construct trigger can try
            // again.
            if (Trel::Class::CreateInstanceFast(&c->classHandle, params, &c->pClass) < 0) c->pClass = nullptr;
        }
    } else if (c->pClass) {
        if (c->clampParameters) Clamp(params, pairs, c->numParameters);
        // With no trigger set, a live instance receives the current parameters on every update.
        c->pClass->SetMemberDataFast(params);
    }
    // The result is the instance's reference count, or 0 when there is none.
    int count = 0;
    if (c->pClass) c->pClass->GetRefCount(&count);
    return count;
}

int32_t UpdateSetGlobalVariable(void* s)
{
    auto* g = static_cast<SetGlobalVariableState*>(s);
    // The global is written only when the input changes. The comparison uses the unclamped input,
    // so going from 300 to 400 with a maximum of 255 writes 255 twice.
    if (g->value != g->prevValue) {
        g->prevValue = g->value;
        // Clamps a copy, leaving the state's value as the routing wrote it.
        int32_t v = SNDI_clipint32(g->value, g->minValue, g->maxValue);
        Trel::GlobalVariable::SetFast(&g->globalVariableHandle, &v);
    }
    return 0;
}

// Triggers and choices.

int32_t SNDQUMSI_updatecounter(void* s)
{
    int32_t* w = W(s);  // min, max, current, step, trigger, set
    const int32_t min = w[0], max = w[1], set = w[5];
    // A set value within the limits overrides the counter: it is returned without being stored,
    // and the trigger is ignored. A set value outside the limits lets the counter run.
    if (min <= set && set <= max) return set;
    if (w[4] > 0) {
        // The step is a signed byte, so the counter can run down as well.
        w[2] = Wrap(int64_t(w[2]) + int8_t(B(s)[12]));
        // Leaving one end lands on the other end, whatever the overshoot. With limits 1 and 4,
        // stepping up from 4 gives 1 and stepping down from 1 gives 4.
        if (w[2] > max) w[2] = min;
        else if (w[2] < min) w[2] = max;
    }
    return w[2];
}

int32_t SNDQUMSI_updaterandom(void* s)
{
    auto* r = static_cast<RANDOMSTATE*>(s);
    if (r->triggered) {
        // A range of 0 has only its minimum to give.
        const uint32_t pick = r->range ? uint32_t(iSNDrandom()) % r->range : 0;
        // A minimum of 10 and a range of 5 give 10 to 14. Without a trigger the last result is
        // held.
        r->outputcurrent = Wrap(int64_t(r->minvalue) + pick);
    }
    return r->outputcurrent;
}

int32_t SNDQUMSI_updaterandomshuffle(void* s)
{
    auto* r = static_cast<RANDOMSHUFFLESETTINGS*>(s);
    // Without a trigger nothing is drawn and the last result stands.
    if (*reinterpret_cast<int32_t*>(B(s) + r->inputoffset) == 0) return r->outputcurrent;
    if (r->range == 0) return r->outputcurrent = r->minvalue;
    uint8_t* set8 = B(r + 1);
    // Set entries are unsigned, one or two bytes wide; the minimum is added only to the result,
    // not to the stored numbers.
    auto get = [&](uint32_t i) -> int32_t {
        if (r->sizeofnumbersetentry == 1) return set8[i];
        uint16_t v;
        std::memcpy(&v, set8 + 2 * i, 2);
        return v;
    };
    auto put = [&](uint32_t i, int32_t v) {
        if (r->sizeofnumbersetentry == 1) set8[i] = uint8_t(v);
        else {
            const uint16_t u = uint16_t(v);
            std::memcpy(set8 + 2 * i, &u, 2);
        }
    };
    uint32_t pos = r->numbersetindex;
    // A bag of one (or a last slot that must be skipped) leaves only `pos`.
    const int32_t span = int32_t(r->range) - int32_t(pos) - r->avoidrepeat;
    const uint32_t pick = span > 0 ? pos + uint32_t(iSNDrandom()) % uint32_t(span) : pos;
    const int32_t value = get(pick);
    // Swapping the drawn number into pos keeps the set complete, so each number in it comes up
    // once before the next round starts.
    put(pick, get(pos));
    put(pos, value);
    ++pos;
    r->outputcurrent = Wrap(int64_t(value) + r->minvalue);
    if (pos >= r->range) {
        pos = 0;
        r->avoidrepeat = 1;
    } else {
        r->avoidrepeat = 0;
    }
    r->numbersetindex = uint16_t(pos);
    return r->outputcurrent;
}

int32_t SNDQUMSI_updaterandomweighted(void* s)
{
    auto* r = static_cast<RANDOMWEIGHTEDSTATE*>(s);
    if (r->triggered) {
        // The roll is 0 to 99 and the weights act as percentages. With weights 50, 30 and 20, a
        // roll of 65 passes the first sum of 50 and stops at 80, giving the minimum plus 1. If the
        // weights never exceed the roll, the previous output stays.
        const int32_t roll = int32_t(uint32_t(iSNDrandom()) % 100u);
        int32_t sum = 0;
        for (int32_t i = 0; i < r->range; ++i) {
            sum += int8_t(TableEntry(r->ptable, uint32_t(i)));
            if (sum > roll) {
                r->outputcurrent = r->minvalue + i;
                break;
            }
        }
    }
    return r->outputcurrent;
}

int32_t SNDQUMSI_updaterangetrig(void* s)
{
    int32_t* w = W(s);  // low, high, reset low, reset high, armed/fired, input
    int8_t& armed = reinterpret_cast<int8_t&>(B(s)[16]);
    uint8_t& fired = B(s)[17];
    const int32_t in = w[5];
    // Fires once on entering the range; a nonzero armed byte means it has already fired. With
    // range 10 to 20 and reset range 0 to 5, the inputs 12, 15, 8, 3, 12 fire on the first and the
    // last.
    if (w[0] <= in && in <= w[1] && !armed) {
        armed = 1;
        fired = 1;
        return 1;
    }
    if (w[2] <= in && in <= w[3]) armed = 0;
    fired = 0;
    return 0;
}

int32_t SNDQUMSI_updatedelaytrig(void* s)
{
    float& elapsed = F(s)[0];
    uint8_t& fired = B(s)[4];
    const int32_t start = W(s)[2], delay = W(s)[3];
    // A negative elapsed time means idle. A start resets it to 0, even in the middle of a delay.
    if (start) elapsed = 0.0f;
    if (elapsed >= 0.0f) {
        // With a period of 8 ms and a delay of 20, elapsed runs 0, 8, 16, 24 and fires on the
        // fourth update, counting the starting one. A delay of 0 fires in the starting update
        // itself.
        if (elapsed >= float(delay)) {
            elapsed = -1.0f;
            fired = 1;
            return 1;
        }
        elapsed += gQumsTimerPeriod;
    }
    fired = 0;
    return 0;
}

int32_t SNDQUMSI_updatestategen(void* s)
{
    const uint32_t inputs = *reinterpret_cast<uint16_t*>(s), count = B(s)[2];
    int32_t* out = W(s) + 1;
    const int32_t* values = W(s) + 2;
    const auto* trig = reinterpret_cast<const int32_t*>(B(s) + inputs);
    // The lowest trigger that is set wins. With none set, the last chosen value is held in the
    // state.
    for (uint32_t i = 0; i < count; ++i)
        if (trig[i]) {
            *out = values[i];
            break;
        }
    return *out;
}

int32_t SNDQUMSI_updatemerge(void* s)
{
    const uint32_t count = B(s)[0];
    for (uint32_t i = 0; i < count; ++i)
        if (W(s)[1 + i]) return 1;
    return 0;
}

int32_t SNDQUMSI_updatemux(void* s)
{
    const int32_t count = B(s)[0], select = W(s)[1];
    // Selections count from 1, and any other value gives 0 instead of reading outside the inputs.
    return select >= 1 && select <= count ? W(s)[1 + select] : 0;
}

int32_t SNDQUMSI_updatedemux(void* s)
{
    int32_t* w = W(s);
    const int32_t count = B(s)[0];
    int16_t prev;
    std::memcpy(&prev, B(s) + 2, 2);
    w[prev + 2] = 0;
    const int32_t select = w[1];
    if (select >= 1 && select <= count) {
        w[select + 2] = w[2];
        prev = int16_t(select);
        std::memcpy(B(s) + 2, &prev, 2);
    }
    return w[3];
}

// Arithmetic.

int32_t MinMax(void* s, bool smaller)
{
    const uint32_t count = B(s)[0];
    const int32_t* in = W(s) + 1;
    // The first input is read even when the count is 0, so the state needs room for at least one.
    int32_t v = in[0];
    for (uint32_t i = 1; i < count; ++i)
        if (smaller ? in[i] < v : in[i] > v) v = in[i];
    return v;
}
int32_t SNDQUMSI_updatemin(void* s) { return MinMax(s, true); }
int32_t SNDQUMSI_updatemax(void* s) { return MinMax(s, false); }

// Adds in 64 bits and wraps once at the end, so the order of the inputs does not affect the
// result.
int32_t Sum(const int32_t* in, uint32_t count)
{
    int64_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) sum += in[i];
    return Wrap(sum);
}
int32_t SNDQUMSI_updateadd(void* s) { return Sum(W(s) + 1, B(s)[0]); }
int32_t SNDQUMSI_updateaddmax(void* s)
{
    const int32_t sum = Sum(W(s) + 2, B(s)[0]), max = W(s)[1];
    return sum < max ? sum : max;
}

int32_t SNDQUMSI_updatescale(void* s)
{
    const uint32_t count = B(s)[0];
    float product = 1.0f;
    // Inputs are multiplied as floats, so a large product loses precision instead of wrapping.
    // With no inputs the result is the factor alone, truncated.
    for (uint32_t i = 0; i < count; ++i) product *= float(W(s)[2 + i]);
    return Trunc(F(s)[1] * product);
}
// Unlike the version with a variable number of inputs, this multiplies the two integers first, so
// their product can wrap before the factor applies.
int32_t SNDQUMSI_updatescale2(void* s) { return Trunc(F(s)[0] * float(Wrap(int64_t(W(s)[1]) * W(s)[2]))); }

int32_t SNDQUMSI_updatesubtract(void* s) { return Wrap(int64_t(W(s)[0]) - W(s)[1]); }
int32_t SNDQUMSI_updatemultiply(void* s) { return Wrap(int64_t(W(s)[0]) * W(s)[1]); }
int32_t SNDQUMSI_updatedivide(void* s) { return DivOrZero(W(s)[0], W(s)[1]); }
int32_t SNDQUMSI_updatemodulo(void* s) { return ModOrZero(W(s)[0], W(s)[1]); }
// Word 0 is a lower bound: 3 - 5 with a bound of 0 gives 0.
int32_t SNDQUMSI_updatesubtractmin(void* s)
{
    const int32_t d = Wrap(int64_t(W(s)[1]) - W(s)[2]);
    return d > W(s)[0] ? d : W(s)[0];
}
// Word 0 is an upper bound here, applied after the product has wrapped.
int32_t SNDQUMSI_updatemultiplymax(void* s)
{
    const int32_t p = Wrap(int64_t(W(s)[1]) * W(s)[2]);
    return p < W(s)[0] ? p : W(s)[0];
}
int32_t SNDQUMSI_updatemin2(void* s) { return W(s)[1] < W(s)[0] ? W(s)[1] : W(s)[0]; }
int32_t SNDQUMSI_updatemax2(void* s) { return W(s)[1] > W(s)[0] ? W(s)[1] : W(s)[0]; }
int32_t SNDQUMSI_updateadd2(void* s) { return Wrap(int64_t(W(s)[0]) + W(s)[1]); }

// Time-based.

void ProgramSegment(ENVELOPESETTINGS* e)
{
    // Past the last segment there is no record to read, so the state is left as it is.
    if (e->cursegment >= e->numsegments) return;
    const ENVELOPESEGMENT& seg = reinterpret_cast<ENVELOPESEGMENT*>(e + 1)[e->cursegment];
    e->segmentremaining = seg.duration;
    // The change for each update, starting from the current output so that a jump into the release
    // segment has no step. From 0 to 100 over 200 ms at a period of 10 ms, it is 5.
    e->delta = (seg.targetvalue - e->outputvalue) / seg.duration * gQumsTimerPeriod;
}

int32_t SNDQUMSI_updateenvelope(void* s)
{
    auto* e = static_cast<ENVELOPESETTINGS*>(s);
    const int32_t ctl = *reinterpret_cast<int32_t*>(B(s) + e->inputoffset);
    // A restart needs the control to go from 0 to 1; going from 3 straight to 1 carries on with
    // the current segment.
    if (ctl == 1 && e->prevcontrol == 0) {
        e->cursegment = 0;
        e->outputvalue = e->initialvalue;
        ProgramSegment(e);
    } else if (ctl == 3 && e->prevcontrol != 3 && int32_t(e->cursegment) < e->releasesegment) {
        e->cursegment = uint8_t(e->releasesegment);
        ProgramSegment(e);
    } else if ((ctl == 1 || ctl == 3) && e->cursegment < e->numsegments) {
        e->segmentremaining -= gQumsTimerPeriod;
        if (e->segmentremaining <= 0.0f) {
            // The target is taken exactly, so rounding in the added steps does not carry into the
            // next segment.
            e->outputvalue = reinterpret_cast<ENVELOPESEGMENT*>(e + 1)[e->cursegment].targetvalue;
            ++e->cursegment;
            if (e->cursegment < e->numsegments) ProgramSegment(e);
            else e->outputvalue = 0.0f;
        } else {
            e->outputvalue += e->delta;
        }
    } else if (ctl != 2) {
        e->outputvalue = 0.0f;
    }
    e->prevcontrol = int8_t(ctl);
    return Trunc(e->outputvalue);
}

int32_t SNDQUMSI_updatetable(void* s)
{
    auto* t = static_cast<TABLESTATE*>(s);
    // An unchanged input returns the stored output without another lookup.
    if (t->inputvalue == t->previnputvalue) return t->outputvalue;
    t->previnputvalue = t->inputvalue;
    const TABLE* tab = t->ptable;
    const uint32_t last = tab->numentries - 1u;
    const int32_t x = Wrap(int64_t(SNDI_clipint32(t->inputvalue, tab->minvalue, tab->maxvalue)) - tab->minvalue);
    if (tab->resolution == 1.0f) {
        // The index is capped at the last entry; compared as unsigned, so a negative index would
        // also land there.
        t->outputvalue = TableEntry(tab, uint32_t(x) < last ? uint32_t(x) : last);
    } else {
        // Blends two neighbouring entries. At resolution 0.5, an input 3 above the minimum gives
        // 1.5, so entries 10 and 20 at positions 1 and 2 yield 15.
        const float f = float(x) * tab->resolution;
        int32_t i = Trunc(f);
        // A table shorter than its input range holds at its last entry.
        i = SNDI_clipint32(i, 0, int32_t(last));
        // At the last entry both neighbours are the same, so the blend adds nothing.
        const uint32_t j = uint32_t(i) + 1 < last ? uint32_t(i) + 1 : last;
        const int32_t a = TableEntry(tab, uint32_t(i)), b = TableEntry(tab, j);
        t->outputvalue = Trunc(float(a) + (f - float(i)) * float(b - a));
    }
    return t->outputvalue;
}

int32_t SNDQUMSI_updatedelayline(void* s)
{
    auto* d = static_cast<DELAYLINESETTINGS*>(s);
    int32_t* in = reinterpret_cast<int32_t*>(B(s) + d->inputoffset);  // value, delay
    int32_t* slot = reinterpret_cast<int32_t*>(d + 1);
    // The distance between the two slots is the delay, so the input slot is placed again only when
    // the delay changes.
    if (in[1] != d->prevdelaytime) {
        d->prevdelaytime = in[1];
        if (in[1] < 0) in[1] = 0;
        // Rounds to the nearest number of updates: 42 ms at a period of 10 ms gives 4 slots. The
        // cap below keeps the input slot from going all the way round onto the output slot.
        int32_t slots = Trunc(float(in[1]) / gQumsTimerPeriod + 0.5f);
        if (slots > d->maxslots - 1) slots = d->maxslots - 1;
        d->inputslot = uint16_t(d->outputslot + slots);
    }
    // The slots form a ring. The input slot can be less than one full round too far, so one
    // subtraction brings it back.
    if (d->inputslot >= d->maxslots) d->inputslot = uint16_t(d->inputslot - d->maxslots);
    if (d->outputslot >= d->maxslots) d->outputslot = 0;
    // Written before the read, so a delay of 0 returns the input in the same update.
    slot[d->inputslot] = in[0];
    const int32_t out = slot[d->outputslot];
    ++d->inputslot;
    ++d->outputslot;
    return out;
}

int32_t SNDQUMSI_updateoscillator(void* s)
{
    auto* o = static_cast<OSCILLATORSTATE*>(s);
    // Also keeps the phase step below from dividing by zero.
    if (o->period <= 0) return 0;
    while (o->percentofcycle >= 1.0f) o->percentofcycle -= 1.0f;
    const float phase = o->percentofcycle;
    float value;
    // At phase 0.25 with amplitude 100, waveform 1 gives 0, waveform 2 gives 25 and the default
    // triangle gives 50.
    switch (o->waveform) {
        case 0: value = float(int64_t(iSNDsin(Trunc(1024.0f * phase))) * o->amplitude / 65536); break;
        case 1: value = phase >= 0.5f ? float(o->amplitude) : 0.0f; break;
        case 2: value = phase * float(o->amplitude); break;
        default:
            value = phase < 0.5f ? 2.0f * phase * float(o->amplitude) : 2.0f * (1.0f - phase) * float(o->amplitude);
            break;
    }
    // Advances after the value is taken, so the starting phase is heard first. A period of 1000 ms
    // at a 10 ms timer adds 0.01 for each update.
    o->percentofcycle += gQumsTimerPeriod / float(o->period);
    return Trunc(value);
}

int32_t SNDQUMSI_updateramp(void* s)
{
    float& current = F(s)[0];
    float& delta = F(s)[1];
    int32_t* w = W(s);  // [2] previous target, [3] previous time, [4] time, [5] speed, [6] target
    const int32_t time = w[4], speed = w[5], target = w[6];
    if (current == float(target)) return target;
    // A new target or time restarts the slope from the current value, so the output does not jump
    // unless the time is 0 or less.
    if (target != w[2] || time != w[3]) {
        w[2] = target;
        w[3] = time;
        if (time <= 0) {
            current = float(target);
            return target;
        }
        // The division by 4096 cancels a speed of 4096. From 0 to 100 in 1000 ms at a period of 10
        // ms, that speed moves 1 for each update, and 8192 moves 2.
        delta = (float(target) - current) * gQumsTimerPeriod / float(time) / 4096.0f;
    }
    current += delta * float(speed);
    // A step past the target lands exactly on it, which makes the equality test at the top hold
    // from then on.
    if ((delta > 0.0f && current > float(target)) || (delta < 0.0f && current < float(target))) current = float(target);
    return Trunc(current);
}

}  // namespace

// An entry's position is the component type it serves, so entries must keep their order; a moved
// one would run on another type's state layout.
const QumsComponentFn sndqumsfuncs[kNumComponentTypes] = {
    SNDQUMSI_UpdateClassDestructor, SNDQUMSI_UpdateClassData,   SNDQUMSI_UpdateGlobalVariable,
    SNDQUMSI_updatecreate,          SNDQUMSI_updatedestroyInterpret, UpdateCallFunction,
    SNDQUMSI_updatecounter,         SNDQUMSI_updaterandom,      SNDQUMSI_updaterandomshuffle,
    SNDQUMSI_updaterandomweighted,  SNDQUMSI_updaterangetrig,   SNDQUMSI_updatedelaytrig,
    SNDQUMSI_updatestategen,        SNDQUMSI_updatemerge,       SNDQUMSI_updateenvelope,
    SNDQUMSI_updatetable,           SNDQUMSI_updatedelayline,   SNDQUMSI_updatemux,
    SNDQUMSI_updatedemux,           SNDQUMSI_updatemin,         SNDQUMSI_updatemax,
    SNDQUMSI_updatescale,           SNDQUMSI_updateadd,         SNDQUMSI_updatesubtract,
    SNDQUMSI_updatemultiply,        SNDQUMSI_updatedivide,      SNDQUMSI_updatemodulo,
    SNDQUMSI_updateplayer,          SNDQUMSI_updateoscillator,  SNDQUMSI_updateramp,
    SNDQUMSI_updateaddmax,          SNDQUMSI_updatesubtractmin, SNDQUMSI_updatemultiplymax,
    SNDQUMSI_updatemin2,            SNDQUMSI_updatemax2,        SNDQUMSI_updatescale2,
    SNDQUMSI_updateadd2,            UpdateFunction,             UpdateControlClass,
    UpdateSetGlobalVariable,
};

}  // namespace Snd9
