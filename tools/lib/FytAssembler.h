// An assembler for the UI player's action byte code, in a text of our own:
// one instruction a line, mnemonics the opcode names without their
// "FytAction" prefix, "name:" labels, ';' comments. Operands:
//   Push / DefineDictionary   items: "text", 12, 1.5, -0.0, true, false,
//                             undefined, r:N (register), d:N (dictionary
//                             entry), raw:KIND:VALUE
//   PushString, GotoLabel, SetTarget, PushString{Get,Set}{Var,Member}  "text" or null
//   GetUrl "url", "window"      GotoFrame / GotoFrame2 / StoreRegister N
//   BranchAlways / BranchIfTrue / BranchIfFalse label     With endLabel
//   DefineFunction "name", ("a", "b"), endLabel
//   DefineFunction2 "name", registers, flags, (1:"a", 0:"b"), endLabel
//   Try flags, register, "name"|null, tryEnd, catchEnd, finallyEnd
//   PushByte / PushWord / PushDWord N, PushFloat F, PushRegister N,
//   PushStringDictByte / PushStringDictWord / ...DictByte... N, TraceStart endLabel
// Padding follows the absolute image offset; branch deltas count from the
// operand's end; strings become image offsets and items constant indices.
// An End is added when the text does not finish with one.
#pragma once

#include <cstdint>
#include <string>

class FytImageBuilder;
class FytConstantTableWriter;

// Assembles `text` at the image's current end (no alignment added before the
// first opcode), then its item and parameter arrays. False with a message
// naming the line on a fault.
bool FytAssemble(const std::string& text, FytImageBuilder& image, FytConstantTableWriter& constants,
                 uint32_t* streamOffset, std::string* error);
