// The member table, objects and prototypes, cloning, native extension
// objects, registerClass and the host's member reader.
#include "fyt/FytTestRuntime.h"

namespace {

// Exercises the script object model through the runtime's own calls: members go in through
// SetMember or objectMemberSet, come back through Member, lookup or findChild, and the hash fields
// behind them are then read directly. Results are compared by pointer where identity matters, so a
// shared value is told apart from an equal copy. A null result means that the name was not found,
// while gpUndefinedValue is a real value that was found or substituted. The tests work on the
// runtime's globals, such as _global, the extension object and the interpreter's stacks, so a test
// that pushes a value by hand also pops it.
class FytObjectTest : public FytRuntimeTest {};

TEST_F(FytObjectTest, NamesIgnoreCaseAndPrototypeHasItsOwnSlot)
{
    FytObject* o = MakeObject();
    SetMember(o, "A", Int(1));
    SetMember(o, "a", Int(2));
    EXPECT_EQ(Member(o, "A")->toInteger(), 2);
    int count = 0;
    // "A" and "a" share one table item, so the walk counts 1 and the second value has replaced the
    // first.
    for (FytHashItem* i = o->mNativeHash.GetFirstItem(); i; i = o->mNativeHash.GetNextItem(i)) ++count;
    EXPECT_EQ(count, 1);

    FytObject* proto = MakeObject();
    // Stored in capitals and read back in lower case: the match that sends a name to a special
    // slot ignores case as well.
    SetMember(o, "PROTOTYPE", proto);
    EXPECT_EQ(o->mNativeHash.mpPrototype, proto);
    EXPECT_EQ(Member(o, "prototype"), proto);
    count = 0;
    for (FytHashItem* i = o->mNativeHash.GetFirstItem(); i; i = o->mNativeHash.GetNextItem(i)) ++count;
    // Still 1, because the walk steps through table items and the prototype is held in its own
    // field, outside the table.
    EXPECT_EQ(count, 1);
    SetMember(o, "__PROTO__", proto);
    EXPECT_EQ(o->mNativeHash.mp__proto__, proto);
    o->Release();
    proto->Release();
}

TEST_F(FytObjectTest, TableGrowsWhenAWindowFillsAndReusesDeletedSlots)
{
    FytObject* o = MakeObject();
    const char* names[] = {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"};
    for (const char* n : names) SetMember(o, n, Int(1));
    // Eight names fill all eight slots without growth. Size is driven by failing to find a free
    // slot, not by how full the table is.
    EXPECT_EQ(o->mNativeHash.mnTotalSize, 8);

    // With every slot taken, a name set after an unset takes the deleted slot.
    const QxStringC gone("n3");
    // The slot must be noted before Unset, since the name can no longer be found afterwards.
    const long slot = o->mNativeHash.HashFindKey(gone);
    o->mNativeHash.Unset(&gone);
    EXPECT_TRUE(o->mNativeHash.mpData[slot].IsDeleted());
    EXPECT_EQ(Member(o, "n3"), nullptr);
    SetMember(o, "late", Int(2));
    EXPECT_EQ(o->mNativeHash.mnTotalSize, 8);
    // The deleted slot is the one free place in the table, so "late" lands there whatever its own
    // hash asks for.
    EXPECT_EQ(o->mNativeHash.HashFindKey(QxStringC("late")), slot);

    // Seven old names and "late" occupy the eight slots, so this one finds no room and the table
    // doubles. The loop below checks that moving to the new table lost nothing.
    SetMember(o, "n3", Int(3));  // the ninth name
    EXPECT_EQ(o->mNativeHash.mnTotalSize, 16);
    for (const char* n : names) EXPECT_NE(Member(o, n), nullptr) << n;
    EXPECT_EQ(Member(o, "late")->toInteger(), 2);
    o->Release();
}

TEST_F(FytObjectTest, ProbeWindowHoldsSeventeenNamesOfOneHomeSlot)
{
    auto* o = new FytObject(FytVFT_Object, 32);
    // The object is built directly to choose a table of 32 slots, so the test takes the reference
    // that the Release at the end gives back.
    o->AddRef();
    std::vector<std::string> home0;
    for (int i = 0; home0.size() < 18; ++i) {
        const std::string name = "w" + std::to_string(i);
        // With 32 slots the home slot is the low five bits of the hash: a hash of 0x40 gives slot
        // 0 and is kept, 0x41 gives slot 1 and is passed over.
        if ((QxStringC::CalculateHashValue(name.c_str()) & 31) == 0) home0.push_back(name);
    }
    for (int i = 0; i < 17; ++i) SetMember(o, home0[i].c_str(), Int(i));
    EXPECT_EQ(o->mNativeHash.mnTotalSize, 32);
    // The eighteenth name finds its window of 17 slots taken. Although 15 of the 32 slots are
    // still free, the table must double.
    SetMember(o, home0[17].c_str(), Int(17));
    EXPECT_EQ(o->mNativeHash.mnTotalSize, 64);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(Member(o, home0[i].c_str())->toInteger(), i);
    o->Release();
}

TEST_F(FytObjectTest, NamesSharingOneHashStillFitAndAreFound)
{
    // Names with one 16-bit hash collide at every table size.
    std::vector<std::string> same;
    const uint16_t target = QxStringC::CalculateHashValue("k0");
    // The first match is "k0" itself. A 16-bit hash has 65536 values, so about one name in 65536
    // matches if they spread evenly, and 20 matches need roughly 1.3 million tries. The upper
    // bound keeps the loop from running on if they do not.
    for (int i = 0; same.size() < 20 && i < 5000000; ++i) {
        const std::string name = "k" + std::to_string(i);
        if (QxStringC::CalculateHashValue(name.c_str()) == target) same.push_back(name);
    }
    // Must stop the test here, because same[19] is read further down.
    ASSERT_EQ(same.size(), 20u);
    FytObject* o = MakeObject();
    for (size_t i = 0; i < same.size(); ++i) SetMember(o, same[i].c_str(), Int(static_cast<int>(i)));
    // 17 fit one probe window, so the table grows to 64 and then stops growing.
    EXPECT_EQ(o->mNativeHash.mnTotalSize, 64);
    // Three of the twenty names do not fit the window, and no larger table would separate them.
    // They must therefore be stored outside it, and lookup has to reach them there too.
    for (size_t i = 0; i < same.size(); ++i) ASSERT_EQ(Member(o, same[i].c_str())->toInteger(), int(i)) << same[i];
    SetMember(o, same[19].c_str(), Int(99));  // replaced, not added twice
    int count = 0;
    for (FytHashItem* i = o->mNativeHash.GetFirstItem(); i; i = o->mNativeHash.GetNextItem(i)) ++count;
    EXPECT_EQ(count, 20);
    o->Release();
}

TEST_F(FytObjectTest, CloneCopiesNumbersDeepOrSharesThem)
{
    FytObject* o = MakeObject();
    FytValue* one = Int(1);
    FytValue* x = Str("x");
    FytValue* half = Num(2.5f);
    // One integer, one string and one float, so the two kinds of clone can be told apart element
    // by element.
    SetMember(o, "list", MakeArray({one, x, half}));
    SetMember(o, "f", new FytNativeFunction(nullptr));
    SetMember(o, "u", gpUndefinedValue);

    FytObject* deep = o->Clone(true);
    FytArray* d = Member(deep, "list")->c_array();
    EXPECT_EQ(d->GetLength(), 3);
    EXPECT_EQ(d->get(0)->toInteger(), 1);
    // The value is equal but the pointer differs: a deep clone makes new numbers.
    EXPECT_NE(d->get(0), one);
    // The string is not carried over. Its place holds undefined, which keeps the length at 3 and
    // leaves 2.5 at index 2.
    EXPECT_EQ(d->get(1), gpUndefinedValue);
    EXPECT_EQ(d->get(2)->toFloat(), 2.5f);
    EXPECT_EQ(Member(deep, "f"), nullptr);  // functions are not copied
    // An undefined member is still a member of the copy, unlike the function above, whose name is
    // missing altogether.
    EXPECT_EQ(Member(deep, "u"), gpUndefinedValue);

    FytObject* shallow = o->Clone(false);
    FytArray* s = Member(shallow, "list")->c_array();
    // A shallow clone still makes a new array. What it shares are the elements, which are the same
    // pointers as in the source.
    EXPECT_NE(s, Member(o, "list"));
    EXPECT_EQ(s->get(0), one);
    EXPECT_EQ(s->get(1), x);
    EXPECT_EQ(s->get(2), half);
    o->Release();
}

// A native object with a single function. It keeps the name as a bare pointer, so the string
// passed in must outlive it; the tests here pass literals.
class CareerCommands : public FytExtObject {
public:
    explicit CareerCommands(const char* name) : FytExtObject(4), mName(name) {}
    const char* GetName() override { return mName; }
    // No test calls this directly. That "start" can be looked up after registration shows the
    // runtime has run it.
    void Initialize() override { SetFunction("start", CreateNewFytFunction(reinterpret_cast<void*>(Start))); }
    // Static, because its address is passed on as a plain void*, which a non-static member
    // function does not have.
    static FytValue* Start(FytValue*, int) { return FytValueFactory::CreateInteger(1); }
    const char* mName;
};

TEST_F(FytObjectTest, ScriptsAddToNativeObjectsButNeverReplace)
{
    auto* career = new CareerCommands("game");
    FytRegisterExtension(career);
    EXPECT_EQ(Member(gpGlobalExtensionObject, "game"), career);
    const QxStringC start("start"), extra("extra");
    FytValue* original = career->objectMemberLookup(career, &start);
    ASSERT_NE(original, nullptr);
    // The result 1 does not mean that the value was stored: the lookup on the next line still
    // gives the original function.
    EXPECT_EQ(career->objectMemberSet(career, &start, Int(5)), 1);
    EXPECT_EQ(career->objectMemberLookup(career, &start), original);
    career->objectMemberSet(career, &extra, Int(5));
    EXPECT_EQ(career->objectMemberLookup(career, &extra)->toInteger(), 5);
    // The recorded size covers the whole derived object, mName included, and not just the
    // FytExtObject part.
    EXPECT_EQ(career->mnObjectSize, sizeof(CareerCommands));
}

TEST_F(FytObjectTest, DottedExtensionNamesMakeScopesInGlobal)
{
    auto* career = new CareerCommands("ui.career");
    FytRegisterExtension(career);
    // The name is split at the dot: an object "ui" appears in _global and the extension becomes
    // its member "career".
    FytValue* ui = Member(gpGlobalGlobalObject, "ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->isObject());
    EXPECT_EQ(Member(ui, "career"), career);

    // The scope's name is taken by a number before registration, so no scope object can be made
    // there. The extension is then filed under its full dotted name, and the number stays as it
    // was.
    SetMember(gpGlobalGlobalObject, "hud", Int(3));
    auto* hud = new CareerCommands("hud.meter");
    FytRegisterExtension(hud);
    EXPECT_EQ(Member(gpGlobalExtensionObject, "hud.meter"), hud);
    EXPECT_EQ(Member(gpGlobalGlobalObject, "hud")->toInteger(), 3);
}

TEST_F(FytObjectTest, RegisterClassNeedsANameAndAClass)
{
    FytObject* cls = MakeObject();
    // The refused calls are a name without a class, a number as the name, and undefined as the
    // name.
    const struct {
        std::vector<FytValue*> args;
        bool result;
    } refused[] = {{{Str("Car")}, false}, {{Int(3), cls}, false}, {{gpUndefinedValue, cls}, false}};
    for (const auto& c : refused) {
        FytActionInterpreter& in = gFytActionInterpreter;
        // Pushed last to first, so the first argument ends on top of the stack, where argument 0
        // is read.
        for (auto it = c.args.rbegin(); it != c.args.rend(); ++it) in.stackPush(*it);
        EXPECT_EQ(_gObjRegistrationFunc(nullptr, static_cast<int>(c.args.size()))->toBool(), c.result);
        // These arguments were pushed by hand, so they are removed by hand. Left behind, they
        // could be read as arguments of the next case.
        in.stackSafePop(static_cast<long>(c.args.size()));
    }
    // Refused calls do not even create the registry. It exists from the first accepted
    // registration on, so it must not be used before that.
    EXPECT_EQ(gpObjRegistrationHash, nullptr);

    EXPECT_TRUE(CallNative(_gObjRegistrationFunc, nullptr, {Str("Car"), cls})->toBool());
    const QxStringC car("CAR");
    // Registered as "Car" and found as "CAR": class names ignore case like member names.
    EXPECT_EQ(gpObjRegistrationHash->Lookup(&car), cls);
    // Undefined in place of the class is accepted and removes the entry, whereas undefined in
    // place of the name was refused above.
    EXPECT_TRUE(CallNative(_gObjRegistrationFunc, nullptr, {Str("Car"), gpUndefinedValue})->toBool());
    EXPECT_EQ(gpObjRegistrationHash->Lookup(&car), nullptr);
    // Every object answers registerClass.
    const QxStringC registerClass("registerClass");
    EXPECT_EQ(cls->objectMemberLookup(cls, &registerClass), gpObjRegistrationFunc);
    cls->Release();
}

TEST_F(FytObjectTest, HostReadsOwnMembersIntoBoundedBuffers)
{
    FytObject* o = MakeObject();
    FytObject* proto = MakeObject();
    SetMember(proto, "inherited", Int(1));
    o->Set__Proto__(proto);
    SetMember(o, "name", Str("Harbour Sprint"));
    SetMember(o, "laps", Num(3.0f));

    long laps = 0;
    float lapsF = 0;
    EXPECT_TRUE(FytValueHelper::GetMember(o, "laps", &laps));
    EXPECT_EQ(laps, 3);
    EXPECT_TRUE(FytValueHelper::GetMember(o, "LAPS", &lapsF));
    EXPECT_EQ(lapsF, 3.0f);
    // The member is there through __proto__, but the host's reader looks at the object's own
    // members and does not follow the chain.
    EXPECT_FALSE(FytValueHelper::GetMember(o, "inherited", &laps));
    // A value that is not an object has no members to read, so the call fails instead of
    // converting it.
    EXPECT_FALSE(FytValueHelper::GetMember(Int(1), "laps", &laps));

    char buffer[8];
    // Filled with a letter so that a missing terminator would show up in the comparison below.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_TRUE(FytValueHelper::GetMember(o, "name", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Harbour");  // cut to size - 1 and ended
    char wide[32];
    // A number is turned into text on the way out, and 3.0 comes out as "3" without a decimal
    // part.
    EXPECT_TRUE(FytValueHelper::GetMember(o, "laps", wide, sizeof wide));
    EXPECT_STREQ(wide, "3");
    o->Release();
    proto->Release();
}

TEST_F(FytObjectTest, ArgumentsBeyondTheStackReadAsUndefined)
{
    gFytActionInterpreter.stackPush(Int(4));
    // Index 0 is the top of the stack. The checks below rely on the stack having been empty before
    // the push.
    EXPECT_EQ(FytExtObject::GetParam(0)->toInteger(), 4);
    EXPECT_EQ(FytExtObject::GetParam(1), gpUndefinedValue);
    EXPECT_EQ(FytExtObject::GetParam(-1), gpUndefinedValue);
    gFytActionInterpreter.stackPop();
    EXPECT_EQ(FytExtObject::GetParam(0), gpUndefinedValue);
}

TEST_F(FytObjectTest, BuiltInClassesHaveConstructorsAndPrototypes)
{
    // The mixed case is deliberate: these names are looked up as members, where case does not
    // count.
    const char* constructors[] = {"Object", "array", "SOUND", "color", "date", "textformat",
                                  "movieclip", "MovieClipLoader", "xml", "loadvars", "error", "string"};
    for (const char* name : constructors) {
        FytValue* ctor = Member(gpGlobalGlobalObject, name);
        ASSERT_NE(ctor, nullptr) << name;
        EXPECT_TRUE(ctor->isNativeFunction());
        EXPECT_EQ(ctor->getGCRoot(), 1u);
        FytValue* proto = ctor->GetNativeHashVirtual()->mpPrototype;
        ASSERT_NE(proto, nullptr) << name;
        EXPECT_EQ(proto->getVtblIndex(), FytVFT_Prototype);
        // The object prototype is where the chains of the other prototypes lead, so it is left out
        // of this check.
        if (proto != gpObjectPrototype) {
            EXPECT_EQ(proto->GetNativeHashVirtual()->mp__proto__, gpObjectPrototype);
        }
    }
    EXPECT_EQ(Member(Member(gpGlobalGlobalObject, "movieclip"), "prototype"), gpGlobalMovieclipPrototype);
    FytGC::CleanUnreachable();  // roots survive a collection
    EXPECT_EQ(Member(Member(gpGlobalGlobalObject, "array"), "prototype")->getVtblIndex(), FytVFT_Prototype);
}

TEST_F(FytObjectTest, FindChildResolvesSpecialNamesThenTheProtoChain)
{
    FytObject* base = MakeObject();
    FytObject* o = MakeObject();
    o->Set__Proto__(base);
    SetMember(base, "speed", Int(3));
    SetMember(gpGlobalExtensionObject, "garage", Int(4));
    SetMember(gpGlobalGlobalObject, "laps", Int(5));

    // The special names are matched with their case, so "Math" is found and "MATH" is not, unlike
    // members. "Mouse" is recognised but yields undefined, which differs from the null of an
    // unknown name.
    const struct {
        const char* name;
        FytValue* withObject;
        FytValue* expected;
    } cases[] = {
        {"_global", nullptr, gpGlobalGlobalObject}, {"Math", nullptr, gpGlobalMathObject},
        {"String", nullptr, gpGlobalStringObject},  {"extern", nullptr, gpExternValue},
        {"Mouse", nullptr, gpUndefinedValue},        {"_level3", nullptr, nullptr},
        {"_parent", nullptr, nullptr},               {"_target", nullptr, nullptr},
        {"MATH", nullptr, nullptr},                  {"nothing", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const QxStringC name(c.name);
        EXPECT_EQ(o->findChild(&name, c.withObject, false), c.expected) << c.name;
    }
    const QxStringC speed("SPEED"), garage("garage"), laps("laps");
    EXPECT_EQ(o->findChild(&speed, nullptr, false)->toInteger(), 3);   // through __proto__
    EXPECT_EQ(o->findChild(&garage, nullptr, false)->toInteger(), 4);  // the global extension object
    EXPECT_EQ(o->findChild(&laps, nullptr, false)->toInteger(), 5);    // _global
    // Given the value itself as the second argument, the search ends with its own chain and does
    // not go on to _global, where "laps" is.
    EXPECT_EQ(o->findChild(&laps, o, false), nullptr);                 // not when searching the value itself
    EXPECT_EQ(gpUndefinedValue->findChild(&speed, nullptr, false), nullptr);

    const QxStringC self("this");
    // `this` is now base, which o reaches through __proto__. The search answers with the value it
    // was started on, so o gives o and base gives base.
    gFytActionInterpreter.thisStack.push(base);
    EXPECT_EQ(o->findChild(&self, nullptr, false), o);  // `this` is on the value's chain
    EXPECT_EQ(base->findChild(&self, nullptr, false), base);
    gFytActionInterpreter.thisStack.pop();
    o->Release();
    base->Release();
}

TEST_F(FytObjectTest, HandlerNamesKeepTheEventMask)
{
    FytObject* o = MakeObject();
    FytNativeHash& hash = o->mNativeHash;
    const QxStringC enterFrame("onEnterFrame"), wheel("onMouseWheel"), focus("onSetFocus");
    hash.UpdateObjectMethods(o, &enterFrame, 0);
    hash.UpdateObjectMethods(o, &wheel, 0);
    hash.UpdateObjectMethods(o, &focus, 0);  // no bit
    // Two handlers leave two bits: 0x2 for onEnterFrame and 0x80000 for onMouseWheel. onSetFocus
    // adds none.
    EXPECT_EQ(hash.nEventHandlers, 0x80002u);
    // A last argument of 1 clears the handler's bit where 0 sets it, so 0x80002 becomes 0x80000.
    hash.UpdateObjectMethods(o, &enterFrame, 1);
    EXPECT_EQ(hash.nEventHandlers, 0x80000u);
    hash.UpdateObjectMethods(gpUndefinedCIH, &enterFrame, 0);  // clips keep their own mask
    EXPECT_EQ(hash.nEventHandlers, 0x80000u);
    o->Release();
}

}  // namespace
