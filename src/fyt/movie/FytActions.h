// The action byte code: opcode names, the operand records that follow the
// padded opcodes, and each opcode's operand form, which the stream walks
// (preparation, checking) and our assembler share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fyt/FytActionInterpreter.h"

// These values are the bytes found in a stream and also the indices of gFytActionInfo, so a new
// opcode needs an entry in both places. The underlying type is wider than a byte to make room for
// the invalid value.
enum Actions : uint32_t {
    // Lies outside the byte range, so no opcode read from a stream can equal it.
    FytActionInvalid = 0xFFFFFFFFu,
    // Ends a stream walk. A zero byte in opcode position therefore always means the end, while
    // zeros inside operands or padding are skipped unread as opcodes.
    FytActionEnd = 0x00,
    FytActionNextFrame = 0x04,
    FytActionPrevFrame = 0x05,
    FytActionPlay = 0x06,
    FytActionStop = 0x07,
    FytActionToggleQuality = 0x08,
    FytActionStopSounds = 0x09,
    FytActionAdd = 0x0A,
    FytActionSubtract = 0x0B,
    FytActionMultiply = 0x0C,
    FytActionDivide = 0x0D,
    FytActionEquals = 0x0E,
    FytActionLessThan = 0x0F,
    FytActionAnd = 0x10,
    FytActionOr = 0x11,
    FytActionNot = 0x12,
    FytActionStringEquals = 0x13,
    FytActionStringLength = 0x14,
    FytActionSubString = 0x15,
    FytActionPop = 0x17,
    FytActionToInteger = 0x18,
    FytActionGetVariable = 0x1C,
    FytActionSetVariable = 0x1D,
    FytActionSetTarget2 = 0x20,
    FytActionStringAdd = 0x21,
    FytActionGetProperty = 0x22,
    FytActionSetProperty = 0x23,
    FytActionCloneSprite = 0x24,
    FytActionRemoveSprite = 0x25,
    FytActionTrace = 0x26,
    FytActionStartDragMovie = 0x27,
    FytActionStopDragMovie = 0x28,
    FytActionStringLessThan = 0x29,
    FytActionThrow = 0x2A,
    FytActionCastOp = 0x2B,
    FytActionImplementsOp = 0x2C,
    FytActionRandom = 0x30,
    FytActionMBLength = 0x31,
    FytActionCharToAscii = 0x32,
    FytActionAsciiToChar = 0x33,
    FytActionGetTimer = 0x34,
    FytActionMBSubString = 0x35,
    FytActionMBCharToAscii = 0x36,
    FytActionMBAsciiToChar = 0x37,
    FytActionDelete = 0x3A,
    FytActionDelete2 = 0x3B,
    FytActionDefineLocal = 0x3C,
    FytActionCallFunction = 0x3D,
    FytActionReturn = 0x3E,
    FytActionModulo = 0x3F,
    FytActionNewObject = 0x40,
    FytActionDefineLocal2 = 0x41,
    FytActionInitArray = 0x42,
    FytActionInitObject = 0x43,
    FytActionTypeOf = 0x44,
    FytActionTargetPath = 0x45,
    FytActionEnumerate = 0x46,
    FytActionAdd2 = 0x47,
    FytActionLessThan2 = 0x48,
    FytActionEquals2 = 0x49,
    FytActionToNumber = 0x4A,
    FytActionToString = 0x4B,
    FytActionPushDuplicate = 0x4C,
    FytActionStackSwap = 0x4D,
    FytActionGetMember = 0x4E,
    FytActionSetMember = 0x4F,
    FytActionIncrement = 0x50,
    FytActionDecrement = 0x51,
    FytActionCallMethod = 0x52,
    FytActionNewMethod = 0x53,
    FytActionInstanceOf = 0x54,
    FytActionEnumerate2 = 0x55,
    FytActionPushThis = 0x56,
    FytActionPushGlobal = 0x58,
    FytActionPush0 = 0x59,
    FytActionPush1 = 0x5A,
    FytActionCallFuncAndPop = 0x5B,
    FytActionCallFuncSetVar = 0x5C,
    FytActionCallMethodPop = 0x5D,
    FytActionCallMethodSetVar = 0x5E,
    FytActionBitAnd = 0x60,
    FytActionBitOr = 0x61,
    FytActionBitXor = 0x62,
    FytActionBitLShift = 0x63,
    FytActionBitRShift = 0x64,
    FytActionBitURShift = 0x65,
    FytActionStrictEquals = 0x66,
    FytActionGreater = 0x67,
    FytActionExtends = 0x69,
    FytActionPushThisVariable = 0x70,
    FytActionPushGlobalVariable = 0x71,
    FytActionPushZeroSetVar = 0x72,
    FytActionPushTrue = 0x73,
    FytActionPushFalse = 0x74,
    FytActionPushNULL = 0x75,
    FytActionPushUndefined = 0x76,
    FytActionTraceStart = 0x77,
    FytActionGotoFrame = 0x81,
    FytActionGetUrl = 0x83,
    FytActionStoreRegister = 0x87,
    FytActionDefineDictionary = 0x88,
    FytActionWaitForFrame = 0x8A,
    FytActionSetTarget = 0x8B,
    FytActionGotoLabel = 0x8C,
    FytActionDefineFunction2 = 0x8E,
    FytActionTry = 0x8F,
    FytActionWith = 0x94,
    FytActionPush = 0x96,
    FytActionBranchAlways = 0x99,
    FytActionGetUrl2 = 0x9A,
    FytActionDefineFunction = 0x9B,
    FytActionBranchIfTrue = 0x9D,
    FytActionCallFrame = 0x9E,
    FytActionGotoFrame2 = 0x9F,
    FytActionPushString = 0xA1,
    FytActionPushStringDictByte = 0xA2,
    FytActionPushStringDictWord = 0xA3,
    FytActionPushStringGetVar = 0xA4,
    FytActionPushStringGetMember = 0xA5,
    FytActionPushStringSetVar = 0xA6,
    FytActionPushStringSetMember = 0xA7,
    FytActionStringDictByteGetVar = 0xAE,
    FytActionStringDictByteGetMember = 0xAF,
    FytActionDictCallFuncPop = 0xB0,
    FytActionDictCallFuncSetVar = 0xB1,
    FytActionDictCallMethodPop = 0xB2,
    FytActionDictCallMethodSetVar = 0xB3,
    FytActionPushFloat = 0xB4,
    FytActionPushByte = 0xB5,
    FytActionPushWord = 0xB6,
    FytActionPushDWord = 0xB7,
    FytActionBranchIfFalse = 0xB8,
    FytActionPushRegister = 0xB9,
    // One past the highest opcode, 0xB9; it has no table entry of its own.
    LastFytAction = 0xBA,
};

// What follows an opcode byte.
enum FytOperandForm : uint8_t {
    // The order of these values matters: FytOperandIsPadded compares against FytOperand_Int, so
    // unpadded forms must stay above that line and padded ones from it onward.
    FytOperand_Unlisted,    // no handler: a stream must not hold it
    FytOperand_None,
    FytOperand_Byte,        // 1 byte
    FytOperand_Word,        // 2 bytes, not padded
    FytOperand_Long,        // 4 bytes, not padded (0x77, 0xB4, 0xB7)
    FytOperand_Int,         // padded int32, never rewritten
    // Relative to the end of the operand, so a delta of 0 goes on with the next opcode.
    FytOperand_Branch,      // padded int32 delta from the operand's end
    FytOperand_String,      // padded string offset
    FytOperand_StringPair,  // padded, two string offsets (0x83)
    FytOperand_Items,       // padded FytConstantPool (0x96, 0x88)
    FytOperand_With,        // padded block size / block end
    FytOperand_Function,    // padded FytAction_DefineFunction, then the body
    FytOperand_Function2,   // padded FytAction_DefineFunction2, then the body
    FytOperand_Try,         // padded FytAction_TryCatchFinallyBlock, then the blocks
};

// One table entry. The name is for people; walks go by the form alone.
struct FytActionInfo {
    const char* name;  // without the "FytAction" prefix; null when unlisted
    FytOperandForm form;
};
// Indexed by opcode, 0x00 to 0xFF.
extern const std::array<FytActionInfo, 256> gFytActionInfo;

// The operand's size after any padding.
std::size_t FytOperandRecordSize(FytOperandForm form);
// True for the forms from FytOperand_Int to the end of the enum, and false for the byte, word and
// long forms, whose data directly follows the opcode.
inline bool FytOperandIsPadded(FytOperandForm form) { return form >= FytOperand_Int; }

// The stream walk uses this record for every opcode of the string form, SetTarget and GotoLabel
// included, so the records of those two must keep the same single-pointer layout.
struct FytAction_PushString {
    const char* szStringToBePushed;
};
// Both fields are offsets from the movie's base until the stream is prepared, and addresses
// afterwards.
struct FytAction_GetUrl {
    const char* szUrl;
    const char* szWin;
};
struct FytAction_SetTarget {
    const char* szTarget;
};
struct FytAction_GotoLabel {
    const char* szLabel;
};
// A plain number that preparation leaves as stored, like the other int-form records below.
struct FytAction_GotoFrame {
    int32_t nFrame;
};
struct FytAction_GotoFrame2 {
    int32_t bPlay;
};
struct FytAction_StoreRegister {
    int32_t nRegister;
};
// Signed, so that loops can jump back: with the operand at 0x1004 its end is 0x1008, and a delta
// of -8 leads to 0x1000.
struct FytAction_BranchAddress {
    int32_t nTargetDelta;
};
struct FytAction_With {
    // Once prepared it is the address just past the block, so its meaning depends on whether the
    // stream has been prepared.
    unsigned char* pEnd;  // stored: the block's size
};

// What a define-function record's pool holds until the opcode first runs.
constexpr uint32_t kFytFunctionPoolItemsMarker = 0x98765432u;
// The two markers fill the pool's count and array pointer. The array marker is not a usable
// address, so the pool must not be read through while it is there.
constexpr uint32_t kFytFunctionPoolArrayMarker = 0x12345678u;

// Stored in front of an inline body. Preparing rewrites the name, the parameter array and each
// parameter name, but leaves the constant pool alone; unpreparing puts the markers back into it.
struct FytAction_DefineFunction {
    const char* szName;
    int32_t nParams;
    const char** aszParams;
    // The body's length in bytes. The stream walk does not use it, as it goes straight on into the
    // body.
    int32_t nCodeSize;
    FytConstantPool constantPool;
};

// Eight bytes per parameter, against four in the plain record's array of names, so the two arrays
// cannot be indexed alike.
struct FytRegisterParam {
    uint32_t nRegister;  // 0: a local variable
    const char* szParamName;
};

// Differs from FytAction_DefineFunction by two 16-bit fields, which push the parameter array from
// offset 8 to 12 and the pool from 16 to 20. The two records must not be cast to each other.
struct FytAction_DefineFunction2 {
    const char* szName;
    int32_t nParams;
    int16_t nRegisterCount;
    int16_t nFlags;
    FytRegisterParam* aszParams;
    int32_t nCodeSize;
    FytConstantPool constantPool;
};

// Bit flags that can be combined: 0x03 means both a catch and a finally block, and 0x07 adds
// catching into a register.
enum : uint8_t {
    FytTryFlag_HasCatch = 0x01,
    FytTryFlag_HasFinally = 0x02,
    FytTryFlag_CatchInRegister = 0x04,
};

// The three sizes describe the blocks that follow the record. They are lengths, so preparation
// leaves them as stored.
struct FytAction_TryCatchFinallyBlock {
    uint32_t uTryCodeSize;
    uint32_t uCatchCodeSize;
    uint32_t uFinallyCodeSize;
    uint8_t uFlags;
    // These two bytes place the register number at offset 15, which lets the name pointer start at
    // 16 without hidden padding.
    uint8_t uAlignment1;
    uint8_t uAlignment2;
    uint8_t uCaughtRegister;
    // Rewritten as a string offset only when FytTryFlag_CatchInRegister is clear; otherwise
    // uCaughtRegister says where the exception goes.
    const char* szCaughtVarName;
};

// The records are laid directly over stream bytes, so their sizes are part of the format. These
// checks hold only with 4-byte pointers, and they back the literal 4 and 8 that
// FytOperandRecordSize returns.
static_assert(sizeof(FytAction_PushString) == 4 && sizeof(FytConstantPool) == 8 && sizeof(FytAction_GetUrl) == 8);
static_assert(sizeof(FytAction_With) == 4 && sizeof(FytAction_BranchAddress) == 4);
static_assert(sizeof(FytAction_DefineFunction) == 24 && offsetof(FytAction_DefineFunction, constantPool) == 16);
static_assert(sizeof(FytAction_DefineFunction2) == 28 && offsetof(FytAction_DefineFunction2, nFlags) == 10 &&
              offsetof(FytAction_DefineFunction2, aszParams) == 12 &&
              offsetof(FytAction_DefineFunction2, constantPool) == 20);
static_assert(sizeof(FytRegisterParam) == 8);
static_assert(sizeof(FytAction_TryCatchFinallyBlock) == 20 &&
              offsetof(FytAction_TryCatchFinallyBlock, uCaughtRegister) == 15 &&
              offsetof(FytAction_TryCatchFinallyBlock, szCaughtVarName) == 16);

// The address of the next multiple of 4 at or after p.
inline unsigned char* FytAlign4(unsigned char* p)
{
    // Adding 3 and clearing the two low bits rounds up: 0x1001 to 0x1003 become 0x1004, while
    // 0x1004 stays as it is. Between zero and three bytes are skipped.
    return reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(p) + 3u) & ~uintptr_t(3));
}
