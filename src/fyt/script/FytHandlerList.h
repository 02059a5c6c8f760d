// Every opcode the interpreter runs, by name: the one list from which the
// handlers are declared and the dispatch table is filled.
#pragma once

// The handlers that compute values from values.
#define FYT_VALUE_HANDLERS(X)                                                                                        \
    X(ToggleQuality) X(StopSounds) X(Add) X(Subtract) X(Multiply) X(Divide) X(Equals) X(LessThan) X(And) X(Or)      \
    X(Not) X(StringEquals) X(StringLength) X(SubString) X(ToInteger) X(StringAdd) X(StringLessThan) X(Random)       \
    X(MBLength) X(CharToAscii) X(AsciiToChar) X(GetTimer) X(MBSubString) X(MBCharToAscii) X(MBAsciiToChar)          \
    X(Modulo) X(TypeOf) X(Add2) X(LessThan2) X(Equals2) X(ToNumber) X(ToString) X(Increment) X(Decrement)           \
    X(BitAnd) X(BitOr) X(BitXor) X(BitLShift) X(BitRShift) X(BitURShift) X(StrictEquals) X(Greater)

// The handlers that push literals and keep the stack.
#define FYT_PUSH_HANDLERS(X)                                                                                         \
    X(Pop) X(PushDuplicate) X(StackSwap) X(PushThis) X(PushGlobal) X(Push0) X(Push1) X(PushThisVariable)            \
    X(PushGlobalVariable) X(PushTrue) X(PushFalse) X(PushNULL) X(PushUndefined) X(StoreRegister)                    \
    X(DefineDictionary) X(Push) X(PushString) X(PushStringDictByte) X(PushStringDictWord) X(PushFloat) X(PushByte)  \
    X(PushWord) X(PushDWord) X(PushRegister)

// The handlers of variables, members, numbered properties, literals and enumeration.
#define FYT_VARIABLE_HANDLERS(X)                                                                                     \
    X(GetVariable) X(SetVariable) X(GetProperty) X(SetProperty) X(Delete) X(Delete2) X(DefineLocal)                 \
    X(DefineLocal2) X(InitArray) X(InitObject) X(Enumerate) X(GetMember) X(SetMember) X(Enumerate2)                 \
    X(PushZeroSetVar) X(PushStringGetVar) X(PushStringGetMember) X(PushStringSetVar) X(PushStringSetMember)         \
    X(StringDictByteGetVar) X(StringDictByteGetMember)

// The handlers that steer the run, the timeline, clips, dragging, URLs, trace and exceptions.
#define FYT_CONTROL_HANDLERS(X)                                                                                      \
    X(End) X(NextFrame) X(PrevFrame) X(Play) X(Stop) X(SetTarget2) X(CloneSprite) X(RemoveSprite) X(Trace)          \
    X(StartDragMovie) X(StopDragMovie) X(Throw) X(Return) X(TargetPath) X(TraceStart) X(GotoFrame) X(GetUrl)        \
    X(WaitForFrame) X(SetTarget) X(GotoLabel) X(Try) X(With) X(BranchAlways) X(GetUrl2) X(BranchIfTrue)            \
    X(CallFrame) X(GotoFrame2) X(BranchIfFalse)

// The handlers that define and call functions, construct objects and build classes.
#define FYT_CALL_HANDLERS(X)                                                                                         \
    X(DefineFunction) X(DefineFunction2) X(CallFunction) X(CallMethod) X(NewObject) X(NewMethod)                    \
    X(CallFuncAndPop) X(CallFuncSetVar) X(CallMethodPop) X(CallMethodSetVar) X(DictCallFuncPop)                      \
    X(DictCallFuncSetVar) X(DictCallMethodPop) X(DictCallMethodSetVar) X(Extends) X(InstanceOf) X(CastOp)            \
    X(ImplementsOp)

#define FYT_ALL_HANDLERS(X)                                                                                          \
    FYT_VALUE_HANDLERS(X) FYT_PUSH_HANDLERS(X) FYT_VARIABLE_HANDLERS(X) FYT_CONTROL_HANDLERS(X) FYT_CALL_HANDLERS(X)
