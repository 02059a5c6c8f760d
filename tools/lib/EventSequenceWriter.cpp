// Event-sequence data writer and the filter-expression compiler.
#include "tools/lib/EventSequenceWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "events/EventSysHash.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/TaggedGroupWriter.h"

namespace {

// Packs two letters into the high half of a tag, the first one uppermost: 'e', 'N' gives 0x654E.
constexpr uint16_t Type(char a, char b) { return uint16_t((uint8_t(a) << 8) | uint8_t(b)); }
constexpr uint32_t kStrings = 0x53747273u;  // 'Strs'
constexpr uint32_t kSect = 0x53656374u;     // 'Sect'

// Appends the word in the byte order of the machine running the tool.
void PutWord(std::vector<unsigned char>& out, uint32_t word)
{
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(&out[at], &word, 4);
}

void PutFloat(std::vector<unsigned char>& out, float f)
{
    uint32_t word;
    std::memcpy(&word, &f, 4);
    PutWord(out, word);
}

void SetWord(std::vector<unsigned char>& out, size_t at, uint32_t word) { std::memcpy(&out[at], &word, 4); }

// Stable, so entries with equal keys stay in the order the caller gave them.
template <class T>
void SortByFirst(std::vector<T>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.first < b.first; });
}

// Lays sorted items out as an implicit search tree in breadth-first order.
template <class T>
void TreeOrder(const std::vector<T>& sorted, std::vector<T>& out, size_t node, size_t& next)
{
    // The children of a node are 2 * node + 1 and 2 * node + 2, and walking left, node, right
    // hands out the sorted items in turn. Five items a b c d e end up as d b e a c. The output
    // must already have the size of the input, and next must start at 0.
    if (node >= sorted.size())
        return;
    TreeOrder(sorted, out, 2 * node + 1, next);
    out[node] = sorted[next++];
    TreeOrder(sorted, out, 2 * node + 2, next);
}

}  // namespace

uint32_t EventSequenceWriter::Add(uint16_t type, std::vector<unsigned char> payload, uint32_t count, uint16_t* next)
{
    // The type fills the high half and a running number the low half. Each type has its own 16-bit
    // counter, so numbers of different types may match while their tags differ. The returned tag
    // is what other records store to refer to this one.
    const uint32_t tag = (uint32_t(type) << 16) | (*next)++;
    mRecords.push_back(Record{tag, std::move(payload), count, true});
    return tag;
}

uint32_t EventSequenceWriter::AddText(const std::string& text)
{
    std::vector<unsigned char> payload(text.begin(), text.end());
    payload.push_back(0);
    // The record's count is the number of characters including the closing zero; the other records
    // made through Add count as 1.
    return Add(Type('e', 'N'), std::move(payload), uint32_t(text.size() + 1), &mNextText);
}

uint32_t EventSequenceWriter::AddEventList(uint32_t name, const std::vector<Event>& events)
{
    std::vector<unsigned char> p;
    PutWord(p, uint32_t(events.size()));
    PutWord(p, name);
    PutWord(p, 0);
    PutWord(p, 0);
    // The events' data starts after the 16-byte header and one 16-byte entry per event. Each entry
    // stores the distance from its own start, not from the payload's. With two events, the first
    // having one field, the data starts at 48: the first entry holds 48 - 16 = 32 and size 8, the
    // second 56 - 32 = 24.
    size_t staticAt = 16 + 16 * events.size();
    for (size_t i = 0; i < events.size(); ++i) {
        const uint32_t size = uint32_t(4 + 4 * events[i].fields.size());
        PutWord(p, events[i].id);
        PutWord(p, size);
        PutWord(p, uint32_t(staticAt - (16 + 16 * i)));
        PutWord(p, 0);
        staticAt += size;
    }
    // Must follow the order and sizes the entries were computed with: the id again, then the
    // fields.
    for (const Event& e : events) {
        PutWord(p, e.id);
        for (uint32_t w : e.fields)
            PutWord(p, w);
    }
    return Add(Type('e', 'l'), std::move(p), 1, &mNextList);
}

uint32_t EventSequenceWriter::AddAction(uint32_t name, float duration, std::vector<std::pair<uint32_t, uint32_t>> tags,
                                        std::vector<std::pair<float, uint32_t>> times)
{
    // Both lists are sorted before anything is written, because keys and values go into separate
    // arrays and match by position only. The layout is all tag keys, all time keys, then the tag
    // values and the time values.
    SortByFirst(tags);
    SortByFirst(times);
    std::vector<unsigned char> p;
    PutWord(p, name);
    PutWord(p, uint32_t(tags.size()));
    PutWord(p, uint32_t(times.size()));
    PutFloat(p, duration);
    for (const auto& t : tags)
        PutWord(p, t.first);
    for (const auto& t : times)
        PutFloat(p, t.first);
    for (const auto& t : tags)
        PutWord(p, t.second);
    for (const auto& t : times)
        PutWord(p, t.second);
    return Add(Type('e', 'A'), std::move(p), 1, &mNextAction);
}

uint32_t EventSequenceWriter::AddFilter(std::vector<Input> inputs, const std::vector<unsigned char>& expression)
{
    return Add(Type('s', 'f'), FilterPayload(std::move(inputs), expression), 1, &mNextFilter);
}

std::vector<unsigned char> EventSequenceWriter::FilterPayload(std::vector<Input> inputs,
                                                              const std::vector<unsigned char>& expression)
{
    // Sorted by name first, as the tree layout only allows a search by name if the walk met the
    // names in ascending order.
    std::stable_sort(inputs.begin(), inputs.end(), [](const Input& a, const Input& b) { return a.name < b.name; });
    std::vector<Input> tree(inputs.size());
    size_t next = 0;
    TreeOrder(inputs, tree, 0, next);

    std::vector<unsigned char> p;
    PutWord(p, uint32_t(tree.size()));
    PutWord(p, uint32_t(tree.size()));
    PutWord(p, uint32_t(expression.size()));
    PutWord(p, 0);
    // Offsets count from the end of the expression, where the static blocks begin. A block is the
    // query word and its static words, so after an input with two static words the next block is
    // at 12. An input without a query has no block and stores 0, which is also the offset of the
    // first block; the query word tells the two apart.
    uint32_t staticOffset = 0;
    for (const Input& in : tree) {
        PutWord(p, in.query);
        PutWord(p, in.name);
        PutWord(p, in.index);
        PutWord(p, in.count);
        PutWord(p, in.query != 0 ? staticOffset : 0);
        if (in.query != 0)
            staticOffset += uint32_t(4 + 4 * in.staticWords.size());
    }
    // CompileExpression pads its result to whole words, so the static blocks after it stay aligned
    // to 4 bytes.
    p.insert(p.end(), expression.begin(), expression.end());
    // Tree order again, not sorted order, since the offsets above were summed in it.
    for (const Input& in : tree) {
        if (in.query == 0)
            continue;
        PutWord(p, in.query);
        for (uint32_t w : in.staticWords)
            PutWord(p, w);
    }
    return p;
}

uint32_t EventSequenceWriter::AddState(uint32_t filter, uint32_t action, uint32_t actionFlags,
                                       std::vector<Response> responses)
{
    // The stimuli are written as one sorted array, followed by the pairs of end state and action
    // in the same order, so the position of a stimulus finds its pair.
    std::stable_sort(responses.begin(), responses.end(),
                     [](const Response& a, const Response& b) { return a.stimulus < b.stimulus; });
    std::vector<unsigned char> p;
    PutWord(p, uint32_t(responses.size()));
    PutWord(p, filter);
    PutWord(p, action);
    PutWord(p, actionFlags);
    for (const Response& r : responses)
        PutWord(p, r.stimulus);
    for (const Response& r : responses) {
        PutWord(p, r.endState);
        PutWord(p, r.action);
    }
    return Add(Type('e', 'T'), std::move(p), 1, &mNextState);
}

// Three header words, then the ids in ascending order, then their references.
static std::vector<unsigned char> IdTable(uint32_t a, uint32_t b, uint32_t c,
                                          std::vector<std::pair<uint32_t, uint32_t>> entries)
{
    SortByFirst(entries);
    std::vector<unsigned char> p;
    for (uint32_t word : {a, b, c})
        PutWord(p, word);
    for (const auto& e : entries)
        PutWord(p, e.first);
    for (const auto& e : entries)
        PutWord(p, e.second);
    return p;
}

uint32_t EventSequenceWriter::AddSystem(uint32_t initialState, uint32_t defaultState,
                                        std::vector<std::pair<uint32_t, uint32_t>> states)
{
    // Taken before the call: the list is moved in the same argument list, where the order of
    // evaluation isn't fixed, and could already be empty.
    const uint32_t count = uint32_t(states.size());
    return Add(Type('e', 'S'), IdTable(initialState, defaultState, count, std::move(states)), 1, &mNextSystem);
}

uint32_t EventSequenceWriter::AddEngine(const std::string& name, std::vector<std::pair<uint32_t, uint32_t>> systems,
                                        uint32_t version)
{
    // The name becomes a text record of its own and the engine stores its tag. The header words
    // here are name, count and version, while a system has its count last.
    const uint32_t nameTag = AddText(name);
    const uint32_t count = uint32_t(systems.size());
    return Add(Type('e', 'E'), IdTable(nameTag, count, version, std::move(systems)), 1, &mNextEngine);
}

void EventSequenceWriter::AddStrings(const std::vector<std::string>& texts)
{
    std::vector<unsigned char> p;
    for (const std::string& t : texts) {
        p.insert(p.end(), t.begin(), t.end());
        p.push_back(0);
    }
    // Added directly under a fixed tag without a running number, and marked as not indexed.
    mRecords.push_back(Record{kStrings, std::move(p), uint32_t(texts.size()), false});
}

void EventSequenceWriter::AddSectionSizes(uint32_t last)
{
    // 32 words, all zero but the last.
    std::vector<unsigned char> p(32 * 4, 0);
    SetWord(p, 31 * 4, last);
    mRecords.push_back(Record{kSect, std::move(p), 32, false});
}

std::vector<EventSequenceWriter::Record> EventSequenceWriter::Sorted() const
{
    std::vector<Record> records = mRecords;
    // Ascending tags also group the types: 'Sect' and 'Strs' come first because a capital S is
    // below the small letters, and the filters ('sf') come last. Records with the same tag keep
    // the order they were added in.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.tag < b.tag; });
    return records;
}

std::vector<unsigned char> EventSequenceWriter::BuildImage() const
{
    TaggedGroupWriter group(0x45565351u);  // 'EVSQ'
    group.SetSorted(TaggedGroupWriter::kRoot, true, true);
    const std::vector<Record> records = Sorted();
    // Payload offsets are asked for only after Build, so the handles are kept here in the order of
    // the records.
    std::vector<int> handles;
    for (const Record& r : records)
        handles.push_back(group.AddData(TaggedGroupWriter::kRoot, r.tag, r.payload.data(), r.payload.size(), r.count,
                                        r.indexed));
    std::vector<unsigned char> image = group.Build();
    // Replaces the offsets of any earlier image; PayloadOffset answers from this list.
    mPlaced.clear();
    for (size_t i = 0; i < records.size(); ++i)
        mPlaced.emplace_back(records[i].tag, group.GetPayloadOffset(handles[i]));
    return image;
}

size_t EventSequenceWriter::PayloadOffset(uint32_t tag) const
{
    // Knows only the last image built, by BuildImage or WriteChunk: before that, or for a tag not
    // in it, the result is 0. Records added since are not found until the image is built again.
    for (const auto& placed : mPlaced)
        if (placed.first == tag)
            return placed.second;
    return 0;
}

void EventSequenceWriter::WriteChunk(ChunkWriter& writer) const
{
    TaggedGroupWriter::WriteCarpSection(writer, kChunkId, 0, BuildImage());
}

void EventSequenceWriter::WriteContainer(ChunkWriter& writer, const std::vector<const EventSequenceWriter*>& files)
{
    // Each file becomes a chunk of its own inside the container, in the order of the list.
    writer.BeginChunk(kContainerId);
    for (const EventSequenceWriter* file : files)
        file->WriteChunk(writer);
    writer.EndChunk();
}

// ---- Expression compiler ---------------------------------------------------

namespace {

// A recursive descent parser that emits postfix code while it reads: operands first, then their
// operator. "a + 2 * b" gives ops 2 1 2 5 3 and as params the hash of a, 2.0 and the hash of b.
// Params stand in the order of the ops that use them, one each for 1, 2 and the calls. The text is
// held by reference and must outlive the compiler. After a failure both lists hold a partial
// result.
class ExpressionCompiler {
public:
    explicit ExpressionCompiler(const std::string& text) : s(text) {}

    bool Compile()
    {
        if (!Ternary())
            return false;
        Skip();
        // Text left over is an error, so "1 2" fails though it starts with a valid expression.
        return pos == s.size();
    }

    std::vector<uint32_t> params;
    std::vector<unsigned char> ops;

private:
    void Skip()
    {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
            ++pos;
    }
    bool Take(const char* token)
    {
        // Blanks are skipped even if the token then doesn't match; the position is otherwise left
        // alone, so callers can try one token after another.
        Skip();
        const size_t n = std::strlen(token);
        if (s.compare(pos, n, token) != 0)
            return false;
        // "<" must not take the start of "<=", "=" and so on.
        if (n == 1 && pos + 1 < s.size() && s[pos + 1] == '=' && std::strchr("<>!=", token[0]))
            return false;
        pos += n;
        return true;
    }
    void Op(unsigned char op) { ops.push_back(op); }

    bool Ternary()
    {
        if (!Or())
            return false;
        if (!Take("?"))
            return true;
        // Both branches are compiled in full, without jumps, and 18 follows them: "a ? b : c"
        // gives 2 2 2 18. The recursion after the colon lets conditionals be chained there without
        // brackets.
        if (!Ternary() || !Take(":") || !Ternary())
            return false;
        Op(18);
        return true;
    }
    // Left-associative binary operators, loosest first; "!=" is two opcodes.
    struct BinaryOp {
        const char* token;
        unsigned char op, then;  // then: 0 for none
    };
    static constexpr int kLevels = 6;
    static const std::vector<BinaryOp>& Level(int level)
    {
        static const std::vector<BinaryOp> levels[kLevels] = {
            {{"||", 11, 0}},
            {{"&&", 10, 0}},
            {{"==", 12, 0}, {"!=", 12, 9}},
            {{"<=", 15, 0}, {">=", 17, 0}, {"<", 14, 0}, {">", 16, 0}},
            {{"+", 3, 0}, {"-", 4, 0}},
            {{"*", 5, 0}, {"/", 6, 0}},
        };
        return levels[level];
    }
    bool Or() { return Binary(0); }
    // Goes to the next tighter level, and past the last one to the prefix operators.
    bool Operand(int level) { return level + 1 < kLevels ? Binary(level + 1) : Unary(); }
    bool Binary(int level)
    {
        if (!Operand(level))
            return false;
        // Looping here, with the right side read one level tighter, groups to the left: "a - b -
        // c" gives 2 2 4 2 4, the first difference being complete before c is read.
        for (;;) {
            const BinaryOp* found = nullptr;
            for (const BinaryOp& candidate : Level(level))
                if (Take(candidate.token)) {
                    found = &candidate;
                    break;
                }
            if (found == nullptr)
                return true;
            if (!Operand(level))
                return false;
            Op(found->op);
            if (found->then != 0)
                Op(found->then);
        }
    }
    // Prefix - and !, then a power (right-associative, binding tighter).
    bool Unary()
    {
        const unsigned char prefix = Take("-") ? 8 : Take("!") ? 9 : 0;
        // The operand is compiled before the prefix, and it includes any power: "-a^2" gives 2 1 7
        // 8, the negative of the square.
        if (prefix != 0)
            return Unary() && (Op(prefix), true);
        if (!Primary())
            return false;
        if (!Take("^"))
            return true;
        // Reading the exponent as a whole unary expression groups "a^b^c" from the right and
        // allows "a^-2".
        return Unary() && (Op(7), true);
    }
    bool Primary()
    {
        Skip();
        if (pos >= s.size())
            return false;
        if (Take("(")) {
            if (!Ternary())
                return false;
            return Take(")");
        }
        const char c = s[pos];
        if (c == '\'') {
            const size_t end = s.find('\'', pos + 1);
            if (end == std::string::npos)
                return false;
            // Quoted text is hashed here and loaded by op 1 just like a number; the text itself
            // isn't stored. There is no escape, so the next quote ends it.
            params.push_back(EventSys::ConstHash32(s.substr(pos + 1, end - pos - 1).c_str()));
            pos = end + 1;
            Op(1);
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            char* end = nullptr;
            // The bits of the float go into the param word unchanged. A minus sign has been taken
            // as a prefix before this point, so "-2" becomes ops 1 8.
            const float f = std::strtof(s.c_str() + pos, &end);
            pos = size_t(end - s.c_str());
            uint32_t word;
            std::memcpy(&word, &f, 4);
            params.push_back(word);
            Op(1);
            return true;
        }
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_')
            return false;
        size_t end = pos;
        while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_'))
            ++end;
        const uint32_t name = EventSys::ConstHash32(s.substr(pos, end - pos).c_str());
        pos = end;
        // The hash of a name is used either way: without a bracket it is loaded by op 2, with one
        // it names a function.
        if (!Take("(")) {
            params.push_back(name);
            Op(2);
            return true;
        }
        unsigned int args = 0;
        if (!Take(")")) {
            do {
                if (!Ternary())
                    return false;
                ++args;
            } while (Take(","));
            if (!Take(")"))
                return false;
        }
        // A call takes one to four arguments; "f()" fails here.
        if (args < 1 || args > 4)
            return false;
        // The name goes in after the arguments have added their params, matching the call op that
        // follows theirs. The ops 19 to 22 stand for one to four arguments: "f(a, 2)" gives ops 2
        // 1 20 and params hash of a, 2.0, hash of f.
        params.push_back(name);
        Op(static_cast<unsigned char>(18 + args));
        return true;
    }

    const std::string& s;
    size_t pos = 0;
};

}  // namespace

std::vector<unsigned char> EventSequenceWriter::CompileExpression(const std::string& source)
{
    ExpressionCompiler compiler(source);
    if (!compiler.Compile())
        return {};
    std::vector<unsigned char> out;
    PutWord(out, uint32_t(compiler.ops.size()));
    PutWord(out, uint32_t(compiler.params.size()));
    for (uint32_t w : compiler.params)
        PutWord(out, w);
    out.insert(out.end(), compiler.ops.begin(), compiler.ops.end());
    // The padding isn't part of the op count. "a + 2" has two params and three ops, 8 + 8 + 3 = 19
    // bytes, padded to 20.
    while (out.size() % 4 != 0)
        out.push_back(0);
    return out;
}
