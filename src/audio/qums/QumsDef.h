// The records of a sound-module bank image and of a module instance: the
// bank header, module records, fix-up tables, the instance block with its
// binding states, and the sample bank. The image is used in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/core/List.h"
#include "audio/core/System.h"
#include "audio/trel/Trel.h"

namespace Snd9 {

// Lays out, byte for byte, the records that a loaded bank and its running module instances are
// made of. A ModuleBank heads the image and holds offsets to its parts, and a Module record leads
// to the module's code and to the template its instances are copied from. An instance starts with
// its list links, followed by the binding states that registry callbacks write into, and it also
// holds the player, control class and destroy states. Several records end in a tail whose length
// depends on a count, so positions come from those counts and from byte offsets. The asserted
// sizes hold only with 4-byte pointers.
class IQumsSamplePlayer;

namespace QumsDef {

using qv::audio::core::ListDNode;

// Component types run from 0 to 39, so this value can't be mistaken for one of them.
constexpr uint8_t kEndOfCode = 0xFF;

// The record `offset` bytes into a bank or instance.
template <typename T>
T* At(void* base, int64_t offset)
{
    // The offset counts bytes, not elements of T, and neither bounds nor alignment are checked.
    // The 64-bit parameter takes signed and unsigned 32-bit offsets without changing their value.
    return reinterpret_cast<T*>(static_cast<uint8_t*>(base) + offset);
}
// One more than the last value of ComponentType, so the two must change together.
constexpr int kNumComponentTypes = 40;

// Component types (index into the component table).
enum ComponentType : uint8_t {
    COMPONENT_CLASSDESTRUCTOR = 0,
    COMPONENT_CLASSDATA = 1,
    COMPONENT_GLOBALVARIABLE = 2,
    COMPONENT_CREATE = 3,
    COMPONENT_DESTROY = 4,
    COMPONENT_CALLFUNCTION = 5,
    COMPONENT_COUNTER = 6,
    COMPONENT_RANDOM = 7,
    COMPONENT_RANDOMSHUFFLE = 8,
    COMPONENT_RANDOMWEIGHTED = 9,
    COMPONENT_RANGETRIG = 10,
    COMPONENT_DELAYTRIG = 11,
    COMPONENT_STATEGEN = 12,
    COMPONENT_MERGE = 13,
    COMPONENT_ENVELOPE = 14,
    COMPONENT_TABLE = 15,
    COMPONENT_DELAYLINE = 16,
    COMPONENT_MUX = 17,
    COMPONENT_DEMUX = 18,
    COMPONENT_MIN = 19,
    COMPONENT_MAX = 20,
    COMPONENT_SCALE = 21,
    COMPONENT_ADD = 22,
    COMPONENT_SUBTRACT = 23,
    COMPONENT_MULTIPLY = 24,
    COMPONENT_DIVIDE = 25,
    COMPONENT_MODULO = 26,
    COMPONENT_PLAYER = 27,
    COMPONENT_OSCILLATOR = 28,
    COMPONENT_RAMP = 29,
    COMPONENT_ADDMAX = 30,
    COMPONENT_SUBTRACTMIN = 31,
    COMPONENT_MULTIPLYMAX = 32,
    COMPONENT_MIN2 = 33,
    COMPONENT_MAX2 = 34,
    COMPONENT_SCALE2 = 35,
    COMPONENT_ADD2 = 36,
    COMPONENT_FUNCTION = 37,
    COMPONENT_CONTROLCLASS = 38,
    COMPONENT_SETGLOBALVARIABLE = 39,
};

struct ModuleBank;

struct ModuleBankLink {
    ModuleBank* pnext;
    ModuleBank* pprev;
};

// This layout is read straight from the image, so adding or reordering a field shifts everything
// behind it. The asserts below pin the size and a few key offsets.
struct ModuleBank {
    char id[4];
    uint8_t ver;
    uint8_t vertulmomajor;
    uint8_t vertulmominor;
    uint8_t vertulmopatch;
    uint8_t platform;
    uint8_t targetType;
    uint16_t nummodules;
    int32_t debugcrc;
    int32_t uniqueid;
    int32_t totalsize;
    int32_t residentsize;
    int32_t moduleoffset;
    int32_t sfxbankoffset;
    int32_t sfxbanksizepadded;
    int32_t midibankoffset;
    int32_t midibanksizepadded;
    int32_t funcfixupoffset;
    int32_t staticdatafixupoffset;
    int32_t interfaceOffset;
    int32_t modulebankhandle;
    struct Snd10SampleBankHeader* pSnd10SampleBankHeader;
    int32_t midibhandle;
    char* streamfilepath;
    int32_t streamfileoffset;
    ModuleBankLink ln;
    void* ptweakheader;
};
static_assert(sizeof(ModuleBank) == 92);
static_assert(offsetof(ModuleBank, totalsize) == 20 && offsetof(ModuleBank, interfaceOffset) == 56 &&
              offsetof(ModuleBank, pSnd10SampleBankHeader) == 64 && offsetof(ModuleBank, ln) == 80);

// Function and pointer fix-ups: a count, then that many word offsets.
struct FUNCFIXUPHEADER {
    int32_t count;
};
typedef FUNCFIXUPHEADER STATICDATAFIXUPHEADER;

struct InterfaceReference {
    int32_t handleOffset;
    int32_t IDOffset;
    uint8_t type;  // 0 global variable, 1 class, else function
    uint8_t pad[3];
};
static_assert(sizeof(InterfaceReference) == 12);

struct InterfaceFixupHeader {
    int32_t count;
};

// {system crc, interface crc, NUL-terminated name}
struct InterfaceIdRecord {
    int16_t systemCrc;
    int16_t interfaceCrc;
    // The name runs on past the declared single byte, so sizeof can't be used to step from one
    // record to the next.
    char name[1];
};

enum InterfaceType : uint8_t { INTERFACE_GLOBALVARIABLE = 0, INTERFACE_CLASS = 1, INTERFACE_FUNCTION = 2 };

struct Module;

struct TIMERCLIENT {
    // Links the instance into the list of running instances, separately from the per-module list
    // in MODULEINSTANCE.
    ListDNode ln;
    uint8_t* pclientfn;  // the module's code
    void* pclientdata;                    // the instance's component states
};

struct MODULEINSTANCE {
    // Must stay the first member: on removal a neighbour's node pointer is cast straight back to a
    // MODULEINSTANCE.
    ListDNode ln;
    TIMERCLIENT timerclient;
};
static_assert(sizeof(MODULEINSTANCE) == 24);
// The binding states start directly behind the instance head, at byte 24.
constexpr uint32_t kFirstStateOffset = sizeof(MODULEINSTANCE);

struct Module {
    int32_t id;
    Trel::ClassHandle classHandle;
    Trel::ClassConstructorClient constructorClient;
    int16_t curinstances;
    // Instantiating the class while curinstances has reached this limit creates no further
    // instance.
    int16_t maxinstances;
    uint16_t numGlobals;
    uint16_t numFunctions;
    uint8_t numPlayers;
    uint8_t classDestructorPresent;
    uint8_t classDataPresent;
    uint8_t numClassControllers;
    uint32_t pcode;  // offset in the image; a pointer once loaded
    // Like pcode, this has to be a real address before Template() is used.
    uint32_t pdata;
    // Size of the whole instance, head included: this many bytes are allocated and then copied
    // from the template.
    int32_t datasize;
    // Counted from the start of the instance, not from its first state.
    int32_t destroydataoffset;
    MODULEINSTANCE* moduleInstance;

    // The offsets follow the record directly: first one per player, then one per class controller,
    // each counted from the start of the instance.
    const uint32_t* StateOffsets() const { return reinterpret_cast<const uint32_t*>(this + 1); }
    uint8_t* Code() const { return reinterpret_cast<uint8_t*>(pcode); }
    uint8_t* Template() const { return reinterpret_cast<uint8_t*>(pdata); }
    // The offset words belong to the record, so sizeof alone is too short. With 2 players and 1
    // class controller it is 60 + 4 * 3 = 72 bytes.
    uint32_t RecordSize() const { return sizeof(Module) + 4u * (numPlayers + numClassControllers); }
};
static_assert(sizeof(Module) == 60);
static_assert(offsetof(Module, constructorClient) == 12 && offsetof(Module, curinstances) == 28 &&
              offsetof(Module, pcode) == 40 && offsetof(Module, moduleInstance) == 56);

// A component in the code: its head, its routings, then its state size.
struct CodeHead {
    // The routings in between move the state size: with 2 routings it lies 4 + 2 * 8 = 20 bytes
    // from the head.
    uint8_t type;
    uint8_t numRoutings;
    uint8_t pad[2];
};
struct InterpretedRouting {
    int32_t outputOffset;  // -1: the component's return value
    int32_t inputOffset;
};

// Binding states, at the start of every instance's states.
struct ClassDestructorState {
    Trel::ClassDestructorClient client;
    // Set to 1 by the destructor callback; that callback frees nothing itself.
    int32_t triggered;
};
static_assert(sizeof(ClassDestructorState) == 20);

struct GlobalVariableState {
    Trel::GlobalVariableHandle globalVariableHandle;
    Trel::FunctionClient client;
    // Holds the variable's raw 4 bytes, so the bit pattern survives whatever its type.
    int32_t globalValue;
};
static_assert(sizeof(GlobalVariableState) == 28);

struct ClassDataState {
    Trel::FunctionClient client;
    // Comes from the template and sets both how much the callback copies and where the next
    // binding state begins, so it must not change while the instance lives.
    uint8_t numOutputs;
    uint8_t pad[3];
    int32_t values[1];
};
// Size without values, since sizeof would count one value too many. A state with 3 outputs takes
// 20 + 4 * 3 = 32 bytes.
constexpr uint32_t kClassDataStateHead = 20;

struct FunctionState {
    Trel::FunctionHandle functionHandle;
    Trel::FunctionClient client;
    uint8_t numParameters;
    // Set on every call, even one that passes no values.
    uint8_t triggered;
    uint8_t pad[2];
    int32_t values[1];
};
// As with class data, the values come on top: 2 parameters make 28 + 4 * 2 = 36 bytes.
constexpr uint32_t kFunctionStateHead = 28;

struct CREATESTATE {
    int32_t triggered;
};

struct DESTROYSTATE {
    // These three pointers are filled in when the instance is created, after the template copy,
    // and hold what is needed to destroy it later.
    Module* pModule;
    MODULEINSTANCE* pModuleInstance;
    Trel::Class* pClass;
    int32_t triggered;
};
static_assert(sizeof(DESTROYSTATE) == 16);

// Call function and control class share a head and optional clamp pairs.
struct CallFunctionState {
    Trel::FunctionHandle functionHandle;
    uint8_t clampParameters;
    uint8_t numParameters;
    uint8_t pad[2];
};
struct ControlClassState {
    Trel::ClassHandle classHandle;
    // When not null, this is a reference the instance has to give back: destruction releases it
    // and clears the pointer.
    Trel::Class* pClass;
    uint8_t clampParameters;
    uint8_t numParameters;
    uint8_t pad[2];
};
static_assert(sizeof(CallFunctionState) == 12 && sizeof(ControlClassState) == 16);

struct SetGlobalVariableState {
    Trel::GlobalVariableHandle globalVariableHandle;
    int32_t minValue;
    int32_t maxValue;
    int32_t prevValue;
    int32_t value;
};

struct RANDOMSTATE {
    int32_t minvalue;
    uint32_t range;
    int32_t outputcurrent;
    int32_t triggered;
};

struct RANDOMSHUFFLESETTINGS {
    uint16_t inputoffset;
    uint8_t sizeofnumbersetentry;
    int8_t avoidrepeat;
    int32_t minvalue;
    uint16_t numbersetindex;
    uint16_t range;
    int32_t outputcurrent;
    // then `range` entries of 1 or 2 bytes
};
static_assert(sizeof(RANDOMSHUFFLESETTINGS) == 16);

struct TABLE {
    uint8_t sizeofentry;
    uint8_t pad;
    uint16_t numentries;
    int32_t minvalue;
    int32_t maxvalue;
    float resolution;
    // then the entries
};
static_assert(sizeof(TABLE) == 16);

struct RANDOMWEIGHTEDSTATE {
    TABLE* ptable;
    int32_t minvalue;
    int32_t range;
    int32_t outputcurrent;
    int32_t triggered;
};

struct TABLESTATE {
    TABLE* ptable;
    int32_t previnputvalue;
    int32_t outputvalue;
    int32_t inputvalue;
};

struct ENVELOPESEGMENT {
    float duration;
    float targetvalue;
};
// The segments start at byte 24 and take 8 bytes each, so segment 2 lies at 24 + 2 * 8 = 40.
struct ENVELOPESETTINGS {
    uint16_t inputoffset;
    int8_t prevcontrol;
    uint8_t cursegment;
    float segmentremaining;
    float delta;
    float outputvalue;
    uint8_t numsegments;
    uint8_t pad;
    int16_t releasesegment;
    float initialvalue;
    // then numsegments segments
};
static_assert(sizeof(ENVELOPESETTINGS) == 24);

struct DELAYLINESETTINGS {
    uint16_t inputoffset;  // {inputvalue, delaytime}
    uint16_t maxslots;
    uint16_t inputslot;
    uint16_t outputslot;
    int32_t prevdelaytime;
    // then maxslots slots
};
static_assert(sizeof(DELAYLINESETTINGS) == 12);

struct OSCILLATORSTATE {
    uint8_t waveform;
    uint8_t pad[3];
    float percentofcycle;
    int32_t period;
    int32_t amplitude;
};

// Sample bank: a header, then one offset per sample (from the header).
struct Snd10SampleBankHeader {
    char id[4];
    uint8_t version;
    uint8_t pad;
    uint16_t serialNumber;
    int32_t numSamples;
};
static_assert(sizeof(Snd10SampleBankHeader) == 12);

struct Snd10SampleEntry {
    int16_t sampleNum;  // -1: silence
    uint8_t priority;
    uint8_t azimuth[5];  // per source channel, 256 = full circle
    // Relative to the bank's own streamfileoffset; the two are added when a player is created.
    int32_t streamFileOffset;
};
static_assert(sizeof(Snd10SampleEntry) == 12);

struct SAMPLEGROUP {
    // The count may be 0, so check it before indexing Entries().
    int32_t numentries;
    // then numentries entries
    Snd10SampleEntry* Entries() { return reinterpret_cast<Snd10SampleEntry*>(this + 1); }
};

struct PLAYERINPUTSTATE {
    // Input selector that decides which range the value is clipped to, or whether it is passed on
    // at all.
    uint8_t type;
    uint8_t pad[3];
    // The value last handed to the sample player. An input is sent again only when value differs
    // from it.
    int32_t prevvalue;
    int32_t value;
};
static_assert(sizeof(PLAYERINPUTSTATE) == 12);

struct PLAYEROUTPUTS {
    int32_t timeleft;
    int32_t timecurr;
};
struct PLAYERUSEROUTPUTS {
    int32_t value[8];
};

struct PLAYERSTATE {
    ModuleBank* pModuleBank;
    SAMPLEGROUP* psamplegroup;
    // Null when nothing is playing or paused. The state owns the player and must release it before
    // clearing the pointer.
    IQumsSamplePlayer* pSamplePlayer;
    // Moves on only when the clipped play control changes, so the two entries are the last two
    // distinct settings, not the last two updates.
    int8_t prevplaycontrol[2];  // previous, the one before
    uint8_t numinputs;
    // Also part of the layout: when it is 0 there is no PLAYEROUTPUTS block and the user outputs
    // move up by 8 bytes.
    uint8_t updateoutputs;
    int8_t sampletype;
    uint8_t numuseroutputs;
    uint8_t pad[2];
    // Index into the sample group, clipped to its entries when a sound starts; later changes don't
    // affect the sound already playing.
    int32_t sampleselect;
    int32_t playcontrol;  // 0 stop, 1 play, 2 pause

    PLAYERINPUTSTATE* Inputs() { return reinterpret_cast<PLAYERINPUTSTATE*>(this + 1); }
    // Valid only if updateoutputs is set; otherwise this address belongs to whatever follows.
    PLAYEROUTPUTS* Outputs() { return reinterpret_cast<PLAYEROUTPUTS*>(Inputs() + numinputs); }
    // Valid only if numuseroutputs is nonzero. Any nonzero count reserves the full block of 8
    // values.
    PLAYERUSEROUTPUTS* UserOutputs()
    {
        return reinterpret_cast<PLAYERUSEROUTPUTS*>(reinterpret_cast<uint8_t*>(Outputs()) +
                                                    (updateoutputs ? sizeof(PLAYEROUTPUTS) : 0));
    }
    uint32_t Size() const
    {
        // Must add up the same parts in the same order as the accessors above. With 3 inputs and
        // both output blocks it is 28 + 36 + 8 + 32 = 104 bytes.
        return sizeof(PLAYERSTATE) + numinputs * sizeof(PLAYERINPUTSTATE) + (updateoutputs ? sizeof(PLAYEROUTPUTS) : 0) +
               (numuseroutputs ? sizeof(PLAYERUSEROUTPUTS) : 0);
    }
};
static_assert(sizeof(PLAYERSTATE) == 28);

// The bank-removal command.
struct RemoveModuleBankCommand {
    // Has to come first, so that the command starts with its handler and object.
    qv::audio::core::Command head;  // handler and object
    int32_t moduleBankHandle;
};
static_assert(sizeof(RemoveModuleBankCommand) == 12);

}  // namespace QumsDef
}  // namespace Snd9
