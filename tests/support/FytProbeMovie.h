// A root movie "main" for tests of what movie scripts see of the game: its
// functions name a global's type, call a method of a named object (and read a
// member of its answer), assign to and read an object's member and read and
// write the game variables, each answering as text
// through the host's script call. It also defines the four functions the
// front end calls on the root movie; its gblGotoScreen keeps its arguments.
#pragma once

#include <string>

#include "fyt/FytHostCalls.h"
#include "fyt/value/FytExtObject.h"

inline const char* FytProbeMainSource()
{
    return R"({
  "width": 640, "height": 480, "millisecondsPerFrame": 32,
  "frames": [{"controls": [{"type": "DoAction", "code": [
    "DefineFunction \"kindOf\", (\"name\"), kindEnd",
    "PushStringGetVar \"name\"", "GetVariable", "TypeOf", "Return",
    "kindEnd:",
    "DefineFunction \"invoke0\", (\"obj\", \"method\"), invoke0End",
    "Push 0", "PushStringGetVar \"obj\"", "GetVariable", "PushStringGetVar \"method\"", "CallMethod", "Return",
    "invoke0End:",
    "DefineFunction \"invoke1\", (\"obj\", \"method\", \"a\"), invoke1End",
    "PushStringGetVar \"a\"", "Push 1", "PushStringGetVar \"obj\"", "GetVariable", "PushStringGetVar \"method\"",
    "CallMethod", "Return",
    "invoke1End:",
    "DefineFunction \"invoke2\", (\"obj\", \"method\", \"a\", \"b\"), invoke2End",
    "PushStringGetVar \"b\"", "PushStringGetVar \"a\"", "Push 2", "PushStringGetVar \"obj\"", "GetVariable",
    "PushStringGetVar \"method\"", "CallMethod", "Return",
    "invoke2End:",
    "DefineFunction \"invoke3\", (\"obj\", \"method\", \"a\", \"b\", \"c\"), invoke3End",
    "PushStringGetVar \"c\"", "PushStringGetVar \"b\"", "PushStringGetVar \"a\"", "Push 3",
    "PushStringGetVar \"obj\"", "GetVariable", "PushStringGetVar \"method\"", "CallMethod", "Return",
    "invoke3End:",
    "DefineFunction \"read0\", (\"obj\", \"method\", \"member\"), read0End",
    "Push 0", "PushStringGetVar \"obj\"", "GetVariable", "PushStringGetVar \"method\"", "CallMethod",
    "PushStringGetVar \"member\"", "GetMember", "Return",
    "read0End:",
    "DefineFunction \"read1\", (\"obj\", \"method\", \"a\", \"member\"), read1End",
    "PushStringGetVar \"a\"", "Push 1", "PushStringGetVar \"obj\"", "GetVariable", "PushStringGetVar \"method\"",
    "CallMethod", "PushStringGetVar \"member\"", "GetMember", "Return",
    "read1End:",
    "DefineFunction \"assign\", (\"obj\", \"member\", \"value\"), assignEnd",
    "PushStringGetVar \"obj\"", "GetVariable", "PushStringGetVar \"member\"", "PushStringGetVar \"value\"",
    "SetMember",
    "assignEnd:",
    "DefineFunction \"readMember\", (\"obj\", \"member\"), readMemberEnd",
    "PushStringGetVar \"obj\"", "GetVariable", "PushStringGetVar \"member\"", "GetMember", "Return",
    "readMemberEnd:",
    "DefineFunction \"readExtern\", (\"name\"), readEnd",
    "PushStringGetVar \"extern\"", "PushStringGetVar \"name\"", "GetMember", "Return",
    "readEnd:",
    "DefineFunction \"writeExtern\", (\"name\", \"value\"), writeEnd",
    "PushStringGetVar \"extern\"", "PushStringGetVar \"name\"", "PushStringGetVar \"value\"", "SetMember",
    "writeEnd:",
    "DefineFunction \"gblGotoScreen\", (\"screen\", \"pane\"), gotoEnd",
    "Push \"calls\"", "PushStringGetVar \"calls\"", "PushStringGetVar \"screen\"", "Add2", "Push \"/\"", "Add2",
    "PushStringGetVar \"pane\"", "PushStringGetMember \"toPane\"", "Add2", "Push \";\"", "Add2", "SetVariable",
    "gotoEnd:",
    "DefineFunction \"getCalls\", (), callsEnd",
    "PushStringGetVar \"calls\"", "Return",
    "callsEnd:",
    "DefineFunction \"gblControlSchemeChanged\", (), schemeEnd",
    "Push \"calls\"", "PushStringGetVar \"calls\"", "Push \"scheme;\"", "Add2", "SetVariable",
    "schemeEnd:",
    "DefineFunction \"gblMCOPComplete\", (), completeEnd", "completeEnd:",
    "DefineFunction \"gblMCOPCancel\", (), cancelEnd", "cancelEnd:",
    "Push \"calls\", \"\"", "SetVariable"
  ]}]}]
})";
}

// The probe root with a function "load" that loads a screen on level 1, as
// the demo's root does (the probe's gblGotoScreen only keeps the screens
// asked for).
inline std::string FytProbeRootThatLoadsScreens()
{
    std::string root = FytProbeMainSource();
    const std::string anchor = "\"DefineFunction \\\"kindOf\\\"";
    root.insert(root.find(anchor), "\"DefineFunction \\\"load\\\", (\\\"screen\\\"), loadEnd\", "
                                   "\"PushStringGetVar \\\"screen\\\"\", \"Push \\\".swf\\\"\", \"Add2\", "
                                   "\"Push \\\"_level1\\\"\", \"GetUrl2\", \"loadEnd:\", ");
    return root;
}

// A function of the root movie called with script values; its answer as text.
template <class... Values> std::string FytProbe(const char* function, Values... values)
{
    char answer[256] = "";
    FytCallFunctionOpti(function, answer, sizeof(answer), "_level0._root", static_cast<int>(sizeof...(values)),
                        static_cast<FytValue*>(values)...);
    return answer;
}

inline FytValue* FytText(const char* text) { return FytValueFactory::CreateString(text); }
