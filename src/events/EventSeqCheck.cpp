// Checks of event-sequence images: record sizes against their counts, the
// references between records, event-list static data, filters, and that no
// payload the resolvers patch overlaps another record.
#include "events/EventSeqCheck.h"

#include <algorithm>
#include <cstring>
#include "events/EventRegistry.h"
#include "events/EventSeqData.h"
#include "events/EventSysAllocator.h"

namespace EventSys {
namespace Data {

namespace {

using Pipe::MakeTag;

// Validates a loaded tree of tagged records in stages: root order, shared bytes, section table
// size, engine numbering, then a recursive visit of the groups. The visit picks a layout check by
// record type and resolves reference words by tag inside the group that holds the record. A count
// is proved to fit its record before the words it governs are read. The first failure puts its
// text and tag into one result, and false travels back up to end the visit.
constexpr uint32_t kEngineType = MakeTag('e', 'E', ' ', ' ');
constexpr uint32_t kSystemType = MakeTag('e', 'S', ' ', ' ');
constexpr uint32_t kStateType = MakeTag('e', 'T', ' ', ' ');
constexpr uint32_t kActionType = MakeTag('e', 'A', ' ', ' ');
constexpr uint32_t kFilterType = MakeTag('s', 'f', ' ', ' ');
constexpr uint32_t kEventListType = MakeTag('e', 'l', ' ', ' ');
constexpr uint32_t kStringsTag = MakeTag('S', 't', 'r', 's');
constexpr uint32_t kSectTag = MakeTag('S', 'e', 'c', 't');
// Doubles as the mark for a text reference: Ref asks for a terminated string when it is given this
// type.
constexpr uint32_t kAnyType = 0;
constexpr uint64_t kFilterValues = 64;

// Half-open byte range, so spans that merely touch do not overlap.
struct Span {
    uintptr_t begin, end;
};

const uint32_t* Words(const Pipe::Data* d) { return static_cast<const uint32_t*>(d->GetDataConst()); }

// The record a reference word names in `group` when it has the type.
const Pipe::Data* Target(uint32_t word, const Pipe::Group* group, uint32_t type)
{
    // Neither zero nor all ones can name a record; Ref accepts zero itself where a reference is
    // optional.
    if (word == 0 || word == 0xFFFFFFFFu)
        return nullptr;
    const Pipe::Data* d = group->DataLocateTag(word);
    // The end test comes first because a failed lookup gives no record whose type could be read.
    if (d == group->DataEnd() || (type != kAnyType && d->Type() != type))
        return nullptr;
    return d;
}

bool IsText(const Pipe::Data* d)
{
    // The terminator must lie inside the payload: two bytes "ab" fail, while the same with a third
    // zero byte pass.
    return d != nullptr && d->DataSize() != 0 && std::memchr(d->GetDataConst(), 0, d->DataSize()) != nullptr;
}

// Each check returns true or passes on the false from Fail, so callers must stop at once; going on
// could overwrite the first error.
class Checker {
public:
    EventSeqCheckResult result;

    bool Group(const Pipe::Group* group, int depth)
    {
        for (const Pipe::Data* d = group->DataBegin(); d != group->DataEnd(); ++d)
            if (!Record(group, d))
                return false;
        // The depth limit bounds the recursion; CountRecords and CollectSpans use the same one.
        for (uint32_t i = 0; i < group->GroupCount() && depth < 32; ++i)
            if (!Group(group->GetGroup(i), depth + 1))
                return false;
        return true;
    }

    bool Fail(const Pipe::Data* d, const char* text)
    {
        result.error = text;
        result.tag = d != nullptr ? d->fTag : 0;
        return false;
    }

private:
    bool Ref(const Pipe::Data* d, uint32_t word, const Pipe::Group* group, uint32_t type, bool allowNull)
    {
        if (word == 0 && allowNull)
            return true;
        const Pipe::Data* target = Target(word, group, type);
        if (target == nullptr)
            return Fail(d, "a reference names no record of its kind");
        if (type == kAnyType && !IsText(target))
            return Fail(d, "a referenced text has no end");
        return true;
    }

    bool Record(const Pipe::Group* group, const Pipe::Data* d)
    {
        const uint32_t type = d->Type();
        // Handled before the alignment test, since this table is read as bytes. An empty table
        // passes.
        if (type == kStringsTag)
            return d->DataSize() == 0 || static_cast<const char*>(d->GetDataConst())[d->DataSize() - 1] == 0 ||
                   Fail(d, "a string table does not end its last text");
        if (type != kEngineType && type != kSystemType && type != kStateType && type != kActionType &&
            type != kFilterType && type != kEventListType)
            return true;
        // The checks below read the payload as 32-bit words.
        if ((reinterpret_cast<uintptr_t>(d->GetDataConst()) & 3) != 0)
            return Fail(d, "a record is not word-aligned");
        // Held in 64 bits so that sums and products of 32-bit counts cannot wrap around and seem
        // to fit.
        const uint64_t size = d->DataSize();
        const uint32_t* w = Words(d);
        // Engine and system headers take 12 bytes, the other types 16; this makes the header words
        // read below valid.
        if (size < 16 && !(size >= 12 && (type == kEngineType || type == kSystemType)))
            return Fail(d, "a record is too small for its header");
        switch (type) {
        case kEngineType: return Engine(group, d, w, size);
        // The count in w[2] is used twice: that many ids, then as many state references. Three
        // states need 12 + 12 + 12 = 36 bytes.
        case kSystemType: return Refs(group, d, 12, w[2], w[2], size, kStateType);
        case kStateType: return State(group, d, w, size);
        // The two counts are widened before they are added, so their sum cannot wrap.
        case kActionType: return Refs(group, d, 16, uint64_t(w[1]) + w[2], uint64_t(w[1]) + w[2], size, kEventListType);
        case kFilterType: return Filter(d, w, size);
        default: return EventListRecord(group, d, w, size);
        }
    }

    // A header, `ids` words of ids (and times), then `refs` references of `type`.
    bool Refs(const Pipe::Group* group, const Pipe::Data* d, uint64_t header, uint64_t ids, uint64_t refs,
              uint64_t size, uint32_t type)
    {
        // With a 12-byte header and two ids and two references, the record needs 28 bytes and the
        // references start at word (12 + 8) / 4 = 5.
        if (header + 4 * ids + 4 * refs > size)
            return Fail(d, "a count leaves its record");
        const uint32_t* w = Words(d) + (header + 4 * ids) / 4;
        for (uint64_t i = 0; i < refs; ++i)
            if (!Ref(d, w[i], group, type, false))
                return false;
        return true;
    }

    bool Engine(const Pipe::Group* group, const Pipe::Data* d, const uint32_t* w, uint64_t size)
    {
        if (!Ref(d, w[0], group, kAnyType, false))
            return false;
        return Refs(group, d, 12, w[1], w[1], size, kSystemType);
    }

    bool State(const Pipe::Group* group, const Pipe::Data* d, const uint32_t* w, uint64_t size)
    {
        const uint64_t k = w[0];
        // Each response costs 12 bytes: one word in a first array, then a pair whose second word
        // names an action. For k = 2 that is 40 bytes, with the pairs from word 6 and the
        // references in words 7 and 9.
        if (16 + 12 * k > size)
            return Fail(d, "a count leaves its record");
        if (!Ref(d, w[1], group, kFilterType, true) || !Ref(d, w[2], group, kActionType, true))
            return false;
        // A state's own action that is a transition of no time would enter the
        // default state again and again.
        if (w[2] != 0 && (w[3] & kActionFlag_State) == 0) {
            // Cannot be null: Ref has just accepted the same non-zero word in the same group.
            const Pipe::Data* action = Target(w[2], group, kActionType);
            // The action may not have been visited yet, so its size and alignment are tested
            // before its duration is read. An unreadable one is left to its own visit, which
            // reports it.
            const bool readable = action->DataSize() >= 16 && (reinterpret_cast<uintptr_t>(Words(action)) & 3) == 0;
            if (readable && reinterpret_cast<const EventSeqAction*>(Words(action))->mDuration == 0.0f)
                return Fail(d, "a state's own transition takes no time");
        }
        const uint32_t* responses = w + 4 + k;
        for (uint64_t i = 0; i < k; ++i)
            if (!Ref(d, responses[2 * i + 1], group, kActionType, false))
                return false;
        return true;
    }

    bool Filter(const Pipe::Data* d, const uint32_t* w, uint64_t size)
    {
        const uint64_t q = w[0], exprSize = w[2];
        // The layout is a 16-byte header, 20 bytes per query, the expression, then the queries'
        // static data. Two queries put the expression at byte 56.
        const uint64_t exprAt = 16 + 20 * q;
        if (exprAt + exprSize > size || exprSize < 8)
            return Fail(d, "a filter's expression leaves its record");
        const uint32_t* expr = w + exprAt / 4;
        // expr[0] counts opcode bytes and expr[1] parameter words, after two header words: 3
        // opcodes and 2 parameters need 8 + 8 + 3 = 19 bytes.
        if (8 + 4 * uint64_t(expr[1]) + expr[0] > exprSize)
            return Fail(d, "a filter's opcodes or parameters leave its expression");
        const uint64_t staticAt = exprAt + exprSize;
        const QueryDesc* queries = reinterpret_cast<const QueryDesc*>(w + 4);
        for (uint64_t i = 0; i < q; ++i) {
            const QueryDesc& desc = queries[i];
            // A count of 0 still takes one value. Index 63 with count 1 just fits, as 64 is not
            // above the limit; with count 2 it fails.
            if (uint64_t(desc.mIndex) + std::max<uint64_t>(desc.mCount, 1) > kFilterValues)
                return Fail(d, "a filter input leaves the input values");
            // Without a query name the data offset is not looked at.
            if (desc.mQueryName.Value == 0)
                continue;
            const uint64_t at = staticAt + desc.mDataOffset;
            if (at + 4 > size || (at & 3) != 0)
                return Fail(d, "a query's static data leaves its filter");
        }
        return true;
    }

    bool EventListRecord(const Pipe::Group* group, const Pipe::Data* d, const uint32_t* w, uint64_t size)
    {
        const uint64_t n = w[0];
        const uint64_t staticFrom = 16 + 16 * n;
        if (staticFrom > size)
            return Fail(d, "a count leaves its record");
        const unsigned char* base = static_cast<const unsigned char*>(d->GetDataConst());
        for (uint64_t i = 0; i < n; ++i) {
            const EventData& entry = reinterpret_cast<const EventData*>(base + 16)[i];
            // The offset counts from the entry itself, not from the list. In a list of two, entry
            // 1 sits at byte 32 and static data may start at byte 48, so its offset must be at
            // least 16.
            const uint64_t at = 16 + 16 * i + uint64_t(entry.fDataOffset);
            // The minimum of 4 bytes covers the event id read just below.
            if (at < staticFrom || (at & 3) != 0 || entry.fEventSize < 4 || at + entry.fEventSize > size)
                return Fail(d, "an event's static data leaves its list");
            const uint32_t* data = reinterpret_cast<const uint32_t*>(base + at);
            if (data[0] != entry.fEventID)
                return Fail(d, "an event's static data names another event");
            // Events without a definition stop the resolver with their id.
            const EventDef* def = Registry::LookupEvent(Hash32(entry.fEventID));
            if (def == nullptr)
                continue;
            if (entry.fEventSize < def->StaticDataSize)
                return Fail(d, "an event's static data is smaller than the event's");
            if ((def->Properties & kEventProp_TextFields) == 0 || def->StaticFields == nullptr)
                continue;
            // Fields follow the id word without padding, so each position is the sum of the sizes
            // before it: sizes 4 and 12 sit at 4 and 8 and end at 20.
            uint64_t pos = 4;
            for (unsigned int f = 0; f < def->StaticFieldsCount; ++f) {
                const FieldDef& field = def->StaticFields[f];
                if (pos + field.Size > entry.fEventSize)
                    return Fail(d, "an event's fields leave its static data");
                // Text fields alone must be word-aligned, and 0 stands for no text. When Ref fails
                // it has already stored its error, so the return below passes plain false and does
                // not replace it.
                if ((field.Properties & 0x2) != 0 &&
                    ((pos & 3) != 0 || !Ref(d, data[pos / 4], group, kAnyType, true)))
                    return (pos & 3) != 0 ? Fail(d, "an event's text field is not word-aligned") : false;
                pos += field.Size;
            }
        }
        return true;
    }
};

// Every record array and payload of the tree, for the overlap check.
void CollectSpans(const Pipe::Group* group, Span* spans, uint32_t* count, uint32_t capacity, int depth)
{
    // Child groups and data records share one array of 16-byte entries, so one span covers both.
    const uint32_t records = group->GroupCount() + group->fDataCount;
    const uintptr_t array = reinterpret_cast<uintptr_t>(group->GetArray());
    if (records != 0 && *count < capacity)
        spans[(*count)++] = Span{array, array + 16 * uintptr_t(records)};
    for (const Pipe::Data* d = group->DataBegin(); d != group->DataEnd(); ++d) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(d->GetDataConst());
        // Empty payloads hold no bytes, yet a zero-length span inside another would be reported as
        // an overlap.
        if (d->DataSize() != 0 && *count < capacity)
            spans[(*count)++] = Span{at, at + d->DataSize()};
    }
    for (uint32_t i = 0; i < group->GroupCount() && depth < 32; ++i)
        CollectSpans(group->GetGroup(i), spans, count, capacity, depth + 1);
}

uint32_t CountRecords(const Pipe::Group* group, int depth)
{
    // One span for the group's array plus one for each data record: the most that CollectSpans
    // adds for this group.
    uint32_t n = 1 + group->fDataCount;
    for (uint32_t i = 0; i < group->GroupCount() && depth < 32; ++i)
        n += CountRecords(group->GetGroup(i), depth + 1);
    return n;
}

// Resolvers write into payloads while the walk still reads record arrays,
// so no two of them may share a byte.
bool SpansOverlap(const Pipe::Group* root)
{
    // The extra place is for the root's own header, which lies in no parent's array.
    const uint32_t capacity = CountRecords(root, 0) + 1;
    const unsigned int bytes = capacity * sizeof(Span);
    Span* spans = static_cast<Span*>(Internal::Allocator->Alloc(bytes, "EventSeqCheck"));
    uint32_t count = 0;
    const uintptr_t rootAt = reinterpret_cast<uintptr_t>(root);
    spans[count++] = Span{rootAt, rootAt + 16};
    CollectSpans(root, spans, &count, capacity, 0);
    std::sort(spans, spans + count, [](const Span& a, const Span& b) { return a.begin < b.begin; });
    bool overlap = false;
    // With the spans sorted by start, comparing neighbours is enough: if a later span starts
    // before an earlier one ends, so does the one right after the earlier one.
    for (uint32_t i = 1; i < count && !overlap; ++i)
        overlap = spans[i].begin < spans[i - 1].end;
    // The scratch array is handed back with the same size and name it was allocated with.
    Internal::Allocator->Free(spans, bytes, "EventSeqCheck");
    return overlap;
}

}  // namespace

EventSeqCheckResult CheckEventSequenceImage(const Pipe::Group* root)
{
    Checker checker;
    if (!root->IsDataSorted()) {
        checker.Fail(nullptr, "the root records are not sorted by tag");
        return checker.result;
    }
    if (SpansOverlap(root)) {
        checker.Fail(nullptr, "records or payloads overlap");
        return checker.result;
    }
    const Pipe::Data* sect = root->DataLocateTag(kSectTag);
    // The section record may be absent; if present, it must hold exactly 128 bytes.
    if (sect != root->DataEnd() && sect->DataSize() != 32 * sizeof(uint32_t)) {
        checker.Fail(sect, "the section sizes are not 32 words");
        return checker.result;
    }
    const uint32_t engines = root->DataCountType(kEngineType);
    // Looks up each index below the count. Three engines numbered 0, 1 and 3 fail at index 2.
    for (uint32_t i = 0; i < engines; ++i)
        if (i > 0xFFFF || root->DataLocateFirst(kEngineType, i, i) == root->DataEnd()) {
            checker.Fail(nullptr, "the engines are not numbered from 0 without gaps");
            return checker.result;
        }
    // The returned flag can be dropped because a failure is already stored in the result.
    checker.Group(root, 0);
    return checker.result;
}

// Gives "?" whenever the name cannot be read. Otherwise the pointer leads into the image's own
// payload, so it must not outlive the image.
const char* FirstEngineName(const Pipe::Group* root)
{
    // Clearing the low half of the type's tag asks for the engine with index 0.
    const Pipe::Data* engine = root->DataLocateTag(kEngineType & 0xFFFF0000u);
    if (engine == root->DataEnd() || engine->DataSize() < 4 || !engine->IsIndexed() ||
        (reinterpret_cast<uintptr_t>(engine->GetDataConst()) & 3) != 0)
        return "?";
    const uint32_t word = Words(engine)[0];
    // Before resolution the name is a tag; after it, a pointer.
    const Pipe::Data* name = Target(word, root, kAnyType);
    if (IsText(name))
        return static_cast<const char*>(name->GetDataConst());
    return "?";
}

}  // namespace Data
}  // namespace EventSys
