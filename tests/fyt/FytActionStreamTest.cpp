// Preparing action streams in place and giving back their stored bytes.
#include <cmath>

#include "fyt/FytTestRuntime.h"
#include "fyt/movie/FytActionStream.h"
#include "fyt/movie/FytActions.h"
#include "fyt/movie/FytMovieFormat.h"
#include "lib/FytAssembler.h"
#include "lib/FytConstantTableWriter.h"
#include "lib/FytImageBuilder.h"

namespace {

// One assembled stream with its constant file, `lead` bytes past a 4-aligned offset.
struct FytStreamPair {
    // Words rather than bytes, so that the buffer starts on a 4-aligned address. Operand finds
    // records by aligning real addresses, which matches the stored offsets only if both agree
    // modulo 4.
    std::vector<uint32_t> imageWords, constWords;
    // Size of the image without the padding the word buffer adds; Bytes compares just this part.
    std::size_t imageSize = 0;
    // Offset of the first opcode from the start of the image, written by FytAssemble.
    uint32_t stream = 0;

    unsigned char* Image() { return reinterpret_cast<unsigned char*>(imageWords.data()); }
    unsigned char* Stream() { return Image() + stream; }
    FytConstFile* Const() { return reinterpret_cast<FytConstFile*>(constWords.data()); }
    std::vector<uint8_t> Bytes() { return {Image(), Image() + imageSize}; }
    // An operand record begins at the first 4-aligned address after its opcode byte. In a stream
    // that starts aligned, the opcode at 0 has its record at 4 and the one at 13 has it at 16.
    template <class T> T* Operand(std::size_t opcodeOffset)
    {
        return reinterpret_cast<T*>(FytAlign4(Stream() + opcodeOffset + 1));
    }
    // The constant table is stored as an offset from its file. It becomes a pointer just for the
    // walk and an offset again afterwards, so that another Prepare starts from the same stored
    // form instead of resolving an address.
    void Prepare(long* count)
    {
        Const()->aConstants = FytResolve(Const()->aConstants, Const());
        resolveStream(Stream(), Image(), Const(), count);
        Const()->aConstants = FytUnResolve(Const()->aConstants, Const());
    }
    void Unprepare(long* count) { unresolveStream(Stream(), Image(), count); }
};

// Before Prepare the pair holds offsets only, so it can be returned by value. Once prepared, the
// image holds addresses inside its own buffer, and a copy would still point into the first one.
FytStreamPair FytAssembleStream(const std::string& code, unsigned lead = 0)
{
    FytImageBuilder image;
    image.Alloc(16);
    image.Alloc(lead, 1);
    FytConstantTableWriter constants;
    FytStreamPair p;
    std::string error;
    EXPECT_TRUE(FytAssemble(code, image, constants, &p.stream, &error)) << error;
    const std::vector<uint8_t> bytes = image.Finish(), constBytes = constants.Write(0);
    p.imageSize = bytes.size();
    // One word more than the whole words: 12 bytes take 4 words, and so do 13. The remainder
    // always fits, and the buffer is never empty.
    p.imageWords.assign(bytes.size() / 4 + 1, 0);
    p.constWords.assign(constBytes.size() / 4 + 1, 0);
    std::memcpy(p.imageWords.data(), bytes.data(), bytes.size());
    std::memcpy(p.constWords.data(), constBytes.data(), constBytes.size());
    return p;
}

// Every operand form, with bodies, blocks and branches inline.
const char* const kEveryForm = R"(
    PushByte -3
    PushWord 300
    PushFloat 2.5
    PushDWord 70000
    TraceStart traceEnd
    Push "t"
    Trace
traceEnd:
    GotoFrame 2
    GetUrl "FSCommand:x", "w"
    StoreRegister 1
    DefineDictionary "a", "b"
    SetTarget "t"
    GotoLabel "l"
    DefineFunction2 "f2", 3, 0x0102, (1: "a", 0: "b"), f2End
    PushRegister 1
    Return
f2End:
    Try 0x03, 0, "e", tryEnd, catchEnd, finallyEnd
    Push 1
tryEnd:
    Push 2.5
catchEnd:
finallyEnd:
    With withEnd
    Push "x"
withEnd:
    Push 1, "x", "x", true, undefined
    DefineFunction "f", ("p", "q"), fEnd
    PushStringGetVar "p"
    Return
fEnd:
    BranchIfFalse next
next:
    PushStringDictByte 1
    PushStringDictWord 2
    PushString "s"
    PushStringSetMember "m"
)";

class FytStreamTest : public FytRuntimeTest {};

TEST_F(FytStreamTest, PreparingThenUnpreparingGivesBackTheStoredBytesAtEveryStart)
{
    // The four starts cover every amount of padding, 0 to 3 bytes, between an opcode byte and its
    // aligned record.
    for (unsigned lead = 0; lead < 4; ++lead) {
        FytStreamPair p = FytAssembleStream(kEveryForm, lead);
        const std::vector<uint8_t> stored = p.Bytes();
        long count = 0;
        p.Prepare(&count);
        // Push "t" gives 1, the dictionary 2, the two Pushes in the Try 1 each, the one in the
        // With 1 and the five-item Push 5: 11 in all. PushByte, PushWord and the other
        // single-value forms add nothing.
        EXPECT_EQ(count, 11) << "one step per push and dictionary item";
        // Without this check the comparison after Unprepare would also hold if neither walk did
        // anything.
        EXPECT_NE(p.Bytes(), stored);
        count = 0;
        p.Unprepare(&count);
        EXPECT_EQ(count, 11);
        EXPECT_EQ(p.Bytes(), stored) << "lead " << lead;
    }
}

TEST_F(FytStreamTest, ItemsBecomeReadyMadeValues)
{
    FytOverflowRecorder recorder;
    // Set before Prepare, because the overflow report expected below arises while the items are
    // being made.
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    FytStreamPair p = FytAssembleStream("Push 0.0, -0.0, 1.5, \"hi\", true, 7, undefined, r:2, d:3, raw:99:5, r:99999");
    long count = 0;
    p.Prepare(&count);
    EXPECT_EQ(count, 11);
    // The stream opens with its one Push, so the record belongs to the opcode at 0. Item i of the
    // source line is v[i].
    auto* pool = p.Operand<FytConstantPool>(0);
    ASSERT_EQ(pool->nItems, 11);
    FytValue** v = pool->apItems;
    EXPECT_TRUE(v[0]->isInteger() && v[0]->toInteger() == 0);
    EXPECT_TRUE(v[1]->isInteger() && v[1]->toInteger() == 0) << "-0.0 is the integer 0 too";
    EXPECT_TRUE(v[2]->isFloat() && v[2]->toFloat() == 1.5f);
    EXPECT_TRUE(v[3]->isString());
    EXPECT_EQ(Text(v[3]), "hi");
    // From here on most checks compare addresses: Create hands back the same object for the same
    // argument, and the item must be that object.
    EXPECT_EQ(v[4], FytBoolean::Create(true));
    EXPECT_EQ(v[5]->toInteger(), 7);
    EXPECT_EQ(v[6], gpUndefinedValue);
    EXPECT_EQ(v[7], FytRegister::Create(2));
    EXPECT_EQ(v[8], FytLookup::Create(3));
    EXPECT_EQ(v[9], gpUndefinedValue) << "a kind outside the table stores the undefined value";
    EXPECT_EQ(v[10], gpUndefinedValue) << "a register the table refuses stores the undefined value";
    EXPECT_FALSE(recorder.reports.empty());

    // The pooled string is counted once per item that holds it.
    FytValue* hi = v[3];
    // Taken while the item still holds its reference. Unprepare drops that one and GetFromPool
    // takes a new one, so the two counts match; an item that kept its reference would make the
    // second count one higher.
    const uint32_t held = hi->getGCRoot();
    count = 0;
    p.Unprepare(&count);
    EXPECT_EQ(count, 11);
    FytString* again = StringPool::GetFromPool("hi");
    EXPECT_EQ(again->getGCRoot(), held) << "unpreparing gave the item's count back";
    // Returns the reference GetFromPool took.
    StringPool::RemoveFromPool(again);
}

TEST_F(FytStreamTest, TheWalkStopsAtTheFirstEnd)
{
    // The End comes first, so the Push and GetUrl behind it must stay as stored, with no item
    // counted.
    FytStreamPair empty = FytAssembleStream("End\nPush \"x\"\nGetUrl \"a\", \"b\"");
    const std::vector<uint8_t> stored = empty.Bytes();
    long count = 0;
    empty.Prepare(&count);
    EXPECT_EQ(empty.Bytes(), stored);
    EXPECT_EQ(count, 0);

    FytStreamPair tail = FytAssembleStream("Push 1\nEnd\nPush \"x\"");
    long n = 0;
    tail.Prepare(&n);
    EXPECT_EQ(n, 1);
    auto* after = tail.Operand<FytConstantPool>(13);  // Push at 0 (operand 4 to 12), End at 12, Push at 13
    EXPECT_EQ(after->nItems, 1);
    // A field that was left alone holds an offset below the image size, while a resolved one would
    // hold a memory address.
    EXPECT_LT(reinterpret_cast<uintptr_t>(after->apItems), tail.imageSize) << "still an offset";
    n = 0;
    // Gives back what preparing the first Push took, before the image goes away.
    tail.Unprepare(&n);
}

TEST_F(FytStreamTest, OperandRecordsKeepTheirMarkersAndFlags)
{
    // The With record fills bytes 4 to 8, so DefineFunction's opcode is at 8 and its record at 12;
    // the Try opcode follows at 36. Operand below is given these opcode offsets.
    FytStreamPair p = FytAssembleStream(R"(
    With w
w:
    DefineFunction "f", (), f
f:
    Try 0x05, 3, "kept", t, c, e
t:
c:
e:
)");
    const std::vector<uint8_t> stored = p.Bytes();
    const auto caughtStored = reinterpret_cast<uintptr_t>(p.Operand<FytAction_TryCatchFinallyBlock>(36)->szCaughtVarName);
    // A zero field could compare equal later without showing that Prepare left it alone.
    ASSERT_NE(caughtStored, 0u);
    long count = 0;
    p.Prepare(&count);
    auto* with = p.Operand<FytAction_With>(0);
    EXPECT_EQ(with->pEnd, reinterpret_cast<unsigned char*>(with) + 4) << "a block of size 0 ends at its operand's end";
    auto* fn = p.Operand<FytAction_DefineFunction>(8);
    // The function's pool has the same type as a Push's, but Prepare must not treat its two fields
    // as an item count and an array.
    EXPECT_EQ(static_cast<uint32_t>(fn->constantPool.nItems), kFytFunctionPoolItemsMarker);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(fn->constantPool.apItems), kFytFunctionPoolArrayMarker);
    EXPECT_NE(reinterpret_cast<uintptr_t>(fn->szName), 0u);
    auto* tryBlock = p.Operand<FytAction_TryCatchFinallyBlock>(36);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(tryBlock->szCaughtVarName), caughtStored) << "a register catch keeps its name field";

    // The opcode stores the active dictionary there when it runs; unpreparing puts the markers back.
    fn->constantPool = {3, reinterpret_cast<FytValue**>(p.Image())};
    count = 0;
    p.Unprepare(&count);
    EXPECT_EQ(p.Bytes(), stored);
}

}  // namespace
