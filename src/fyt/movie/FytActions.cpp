// The opcode table: each opcode's name and operand form.
#include "fyt/movie/FytActions.h"

#include <array>

namespace {

// Builds the table at compile time by assigning entries at their opcode numbers. The form given
// here decides how many bytes a walk skips and which fields it rewrites, so one wrong form throws
// off the reading of everything after that opcode.
constexpr std::array<FytActionInfo, 256> FytMakeActionInfo()
{
    std::array<FytActionInfo, 256> t{};
    // Opcodes without a line below, such as 0x16, 0x57 or 0xBA, keep the null name and the
    // unlisted form. Code that prints names must therefore allow for null.
    for (FytActionInfo& info : t) info = {nullptr, FytOperand_Unlisted};
    t[0x00] = {"End", FytOperand_None};
    t[0x04] = {"NextFrame", FytOperand_None};
    t[0x05] = {"PrevFrame", FytOperand_None};
    t[0x06] = {"Play", FytOperand_None};
    t[0x07] = {"Stop", FytOperand_None};
    t[0x08] = {"ToggleQuality", FytOperand_None};
    t[0x09] = {"StopSounds", FytOperand_None};
    t[0x0A] = {"Add", FytOperand_None};
    t[0x0B] = {"Subtract", FytOperand_None};
    t[0x0C] = {"Multiply", FytOperand_None};
    t[0x0D] = {"Divide", FytOperand_None};
    t[0x0E] = {"Equals", FytOperand_None};
    t[0x0F] = {"LessThan", FytOperand_None};
    t[0x10] = {"And", FytOperand_None};
    t[0x11] = {"Or", FytOperand_None};
    t[0x12] = {"Not", FytOperand_None};
    t[0x13] = {"StringEquals", FytOperand_None};
    t[0x14] = {"StringLength", FytOperand_None};
    t[0x15] = {"SubString", FytOperand_None};
    t[0x17] = {"Pop", FytOperand_None};
    t[0x18] = {"ToInteger", FytOperand_None};
    t[0x1C] = {"GetVariable", FytOperand_None};
    t[0x1D] = {"SetVariable", FytOperand_None};
    t[0x20] = {"SetTarget2", FytOperand_None};
    t[0x21] = {"StringAdd", FytOperand_None};
    t[0x22] = {"GetProperty", FytOperand_None};
    t[0x23] = {"SetProperty", FytOperand_None};
    t[0x24] = {"CloneSprite", FytOperand_None};
    t[0x25] = {"RemoveSprite", FytOperand_None};
    t[0x26] = {"Trace", FytOperand_None};
    t[0x27] = {"StartDragMovie", FytOperand_None};
    t[0x28] = {"StopDragMovie", FytOperand_None};
    t[0x29] = {"StringLessThan", FytOperand_None};
    t[0x2A] = {"Throw", FytOperand_None};
    t[0x2B] = {"CastOp", FytOperand_None};
    t[0x2C] = {"ImplementsOp", FytOperand_None};
    t[0x30] = {"Random", FytOperand_None};
    t[0x31] = {"MBLength", FytOperand_None};
    t[0x32] = {"CharToAscii", FytOperand_None};
    t[0x33] = {"AsciiToChar", FytOperand_None};
    t[0x34] = {"GetTimer", FytOperand_None};
    t[0x35] = {"MBSubString", FytOperand_None};
    t[0x36] = {"MBCharToAscii", FytOperand_None};
    t[0x37] = {"MBAsciiToChar", FytOperand_None};
    t[0x3A] = {"Delete", FytOperand_None};
    t[0x3B] = {"Delete2", FytOperand_None};
    t[0x3C] = {"DefineLocal", FytOperand_None};
    t[0x3D] = {"CallFunction", FytOperand_None};
    t[0x3E] = {"Return", FytOperand_None};
    t[0x3F] = {"Modulo", FytOperand_None};
    t[0x40] = {"NewObject", FytOperand_None};
    t[0x41] = {"DefineLocal2", FytOperand_None};
    t[0x42] = {"InitArray", FytOperand_None};
    t[0x43] = {"InitObject", FytOperand_None};
    t[0x44] = {"TypeOf", FytOperand_None};
    t[0x45] = {"TargetPath", FytOperand_None};
    t[0x46] = {"Enumerate", FytOperand_None};
    t[0x47] = {"Add2", FytOperand_None};
    t[0x48] = {"LessThan2", FytOperand_None};
    t[0x49] = {"Equals2", FytOperand_None};
    t[0x4A] = {"ToNumber", FytOperand_None};
    t[0x4B] = {"ToString", FytOperand_None};
    t[0x4C] = {"PushDuplicate", FytOperand_None};
    t[0x4D] = {"StackSwap", FytOperand_None};
    t[0x4E] = {"GetMember", FytOperand_None};
    t[0x4F] = {"SetMember", FytOperand_None};
    t[0x50] = {"Increment", FytOperand_None};
    t[0x51] = {"Decrement", FytOperand_None};
    t[0x52] = {"CallMethod", FytOperand_None};
    t[0x53] = {"NewMethod", FytOperand_None};
    t[0x54] = {"InstanceOf", FytOperand_None};
    t[0x55] = {"Enumerate2", FytOperand_None};
    t[0x56] = {"PushThis", FytOperand_None};
    t[0x58] = {"PushGlobal", FytOperand_None};
    t[0x59] = {"Push0", FytOperand_None};
    t[0x5A] = {"Push1", FytOperand_None};
    t[0x5B] = {"CallFuncAndPop", FytOperand_None};
    t[0x5C] = {"CallFuncSetVar", FytOperand_None};
    t[0x5D] = {"CallMethodPop", FytOperand_None};
    t[0x5E] = {"CallMethodSetVar", FytOperand_None};
    t[0x60] = {"BitAnd", FytOperand_None};
    t[0x61] = {"BitOr", FytOperand_None};
    t[0x62] = {"BitXor", FytOperand_None};
    t[0x63] = {"BitLShift", FytOperand_None};
    t[0x64] = {"BitRShift", FytOperand_None};
    t[0x65] = {"BitURShift", FytOperand_None};
    t[0x66] = {"StrictEquals", FytOperand_None};
    t[0x67] = {"Greater", FytOperand_None};
    t[0x69] = {"Extends", FytOperand_None};
    t[0x70] = {"PushThisVariable", FytOperand_None};
    t[0x71] = {"PushGlobalVariable", FytOperand_None};
    t[0x72] = {"PushZeroSetVar", FytOperand_None};
    t[0x73] = {"PushTrue", FytOperand_None};
    t[0x74] = {"PushFalse", FytOperand_None};
    t[0x75] = {"PushNULL", FytOperand_None};
    t[0x76] = {"PushUndefined", FytOperand_None};
    // The one listed opcode below 0x80 that carries an operand: four bytes that start right after
    // the opcode, without padding.
    t[0x77] = {"TraceStart", FytOperand_Long};
    t[0x81] = {"GotoFrame", FytOperand_Int};
    // Both strings are stored as offsets, and the walk rewrites the two of them together.
    t[0x83] = {"GetUrl", FytOperand_StringPair};
    t[0x87] = {"StoreRegister", FytOperand_Int};
    // Shares its form with Push (0x96), so dictionary entries are turned into ready values in the
    // same way and advance the same running constant counter.
    t[0x88] = {"DefineDictionary", FytOperand_Items};
    // An opcode of 0x80 or above does not imply an operand: this one, 0x9A and 0x9E have none.
    t[0x8A] = {"WaitForFrame", FytOperand_None};
    t[0x8B] = {"SetTarget", FytOperand_String};
    t[0x8C] = {"GotoLabel", FytOperand_String};
    // Only the 28-byte record counts as the operand; the body's opcodes follow it and are walked
    // as ordinary code.
    t[0x8E] = {"DefineFunction2", FytOperand_Function2};
    t[0x8F] = {"Try", FytOperand_Try};
    t[0x94] = {"With", FytOperand_With};
    t[0x96] = {"Push", FytOperand_Items};
    // A branch holds a distance, not an address, so it stays valid wherever the stream is loaded
    // and needs no rewriting. The same goes for 0x9D and 0xB8.
    t[0x99] = {"BranchAlways", FytOperand_Branch};
    t[0x9A] = {"GetUrl2", FytOperand_None};
    t[0x9B] = {"DefineFunction", FytOperand_Function};
    t[0x9D] = {"BranchIfTrue", FytOperand_Branch};
    t[0x9E] = {"CallFrame", FytOperand_None};
    t[0x9F] = {"GotoFrame2", FytOperand_Int};
    // This opcode and 0xA4 to 0xA7 carry a string offset that preparation turns into an address.
    // 0xA2 and 0xA3 carry a plain number of one or two bytes, which stays as stored.
    t[0xA1] = {"PushString", FytOperand_String};
    t[0xA2] = {"PushStringDictByte", FytOperand_Byte};
    t[0xA3] = {"PushStringDictWord", FytOperand_Word};
    t[0xA4] = {"PushStringGetVar", FytOperand_String};
    t[0xA5] = {"PushStringGetMember", FytOperand_String};
    t[0xA6] = {"PushStringSetVar", FytOperand_String};
    t[0xA7] = {"PushStringSetMember", FytOperand_String};
    t[0xAE] = {"StringDictByteGetVar", FytOperand_Byte};
    t[0xAF] = {"StringDictByteGetMember", FytOperand_Byte};
    t[0xB0] = {"DictCallFuncPop", FytOperand_Byte};
    t[0xB1] = {"DictCallFuncSetVar", FytOperand_Byte};
    t[0xB2] = {"DictCallMethodPop", FytOperand_Byte};
    t[0xB3] = {"DictCallMethodSetVar", FytOperand_Byte};
    // The four bytes may start at any address, so they must be read without assuming alignment,
    // unlike the padded int forms.
    t[0xB4] = {"PushFloat", FytOperand_Long};
    t[0xB5] = {"PushByte", FytOperand_Byte};
    t[0xB6] = {"PushWord", FytOperand_Word};
    t[0xB7] = {"PushDWord", FytOperand_Long};
    t[0xB8] = {"BranchIfFalse", FytOperand_Branch};
    // One unpadded byte, whereas StoreRegister (0x87) holds its register number in a padded int32.
    t[0xB9] = {"PushRegister", FytOperand_Byte};
    return t;
}

}  // namespace

// Constant initialization means the table is complete before any dynamic initializer runs. With
// 256 entries, an opcode read as an unsigned char cannot index past its end.
constinit const std::array<FytActionInfo, 256> gFytActionInfo = FytMakeActionInfo();

// Gives the distance from the operand's aligned start to the next opcode, so the caller must skip
// the padding first. For a Push at 0x1000 the operand starts at 0x1004, the size is 8, and the
// next opcode is at 0x100C. The item array lies elsewhere and is not counted.
std::size_t FytOperandRecordSize(FytOperandForm form)
{
    switch (form) {
    case FytOperand_Int:
    case FytOperand_Branch:
    case FytOperand_String:
    // For a with block this covers only the size field, not the block.
    case FytOperand_With: return 4;
    case FytOperand_StringPair:
    case FytOperand_Items: return 8;
    // The function records are measured with sizeof, so a field added to one of them changes the
    // stream format as well.
    case FytOperand_Function: return sizeof(FytAction_DefineFunction);
    case FytOperand_Function2: return sizeof(FytAction_DefineFunction2);
    case FytOperand_Try: return sizeof(FytAction_TryCatchFinallyBlock);
    case FytOperand_Byte: return 1;
    case FytOperand_Word: return 2;
    case FytOperand_Long: return 4;
    // Covers the none and unlisted forms: only the opcode byte itself is passed over.
    default: return 0;
    }
}
