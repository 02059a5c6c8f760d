// Two passes: the first places every instruction and label (padding depends
// only on where an instruction starts), the second writes the bytes.
#include "lib/FytAssembler.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "lib/FytConstantTableWriter.h"
#include "lib/FytImageBuilder.h"
#include "fyt/movie/FytActions.h"
#include "fyt/value/FytValue.h"

namespace {

// Assembles a text of instructions into an action stream at the end of an image. Parse turns the
// lines into FytAsmLine records, with operands as nested tokens, and notes which line each label
// precedes. Run then gives lines and labels their absolute offsets, and Emit fills a byte buffer
// using those offsets while queueing arrays and strings. Only when every line has been emitted
// does Run append the buffer, then the arrays, then the strings, because the queued offsets hold
// only in that order.
struct FytAsmToken {
    enum Kind { Word, Text, List } kind = Word;
    std::string text;             // a word or a string's text
    bool isNull = false;
    std::vector<FytAsmToken> items;  // a parenthesised list
};

// One instruction. `start` is its opcode byte, `operand` its operand record after any padding, and
// `end` the first byte after the record. Run's first pass sets these three, and Emit relies on
// them.
struct FytAsmLine {
    int number = 0;
    unsigned op = 0;
    FytOperandForm form = FytOperand_None;
    std::vector<FytAsmToken> operands;
    uint32_t start = 0, operand = 0, end = 0;  // absolute offsets
};

// Serves a single Run: lines, labels and queues are not cleared, so FytAssemble makes a new object
// for each text.
class FytAsm {
public:
    FytAsm(FytImageBuilder& image, FytConstantTableWriter& constants, std::string* error)
        : mImage(image), mConstants(constants), mError(error)
    {
    }
    bool Run(const std::string& text, uint32_t* streamOffset);

private:
    bool Fail(int line, const std::string& what)
    {
        // Returns false so that callers can write "return Fail(...)". A later call replaces the
        // message, which lets an outer check put a broader one over an inner one.
        if (mError) *mError = "line " + std::to_string(line) + ": " + what;
        return false;
    }
    bool Parse(const std::string& text);
    bool ParseOperands(const std::string& rest, int line, std::vector<FytAsmToken>& out);
    bool Emit(const FytAsmLine& l);
    bool Label(const FytAsmLine& l, const FytAsmToken& t, uint32_t* at);
    bool Number(const FytAsmLine& l, const FytAsmToken& t, long long lo, long long hi, long long* out);
    bool Item(const FytAsmLine& l, const FytAsmToken& t, uint32_t* index);
    void String(uint32_t at, const FytAsmToken& t);
    uint32_t NewArray(std::size_t bytes);
    // Writes exactly as many bytes as T has, at an absolute image offset inside the stream.
    // Callers cast to the width of the field, since a wider type would overwrite the field next to
    // it.
    template <class T> void Put(uint32_t at, const T& v) { std::memcpy(&mBytes[at - mBase], &v, sizeof(T)); }

    FytImageBuilder& mImage;
    FytConstantTableWriter& mConstants;
    std::string* mError;
    std::vector<FytAsmLine> mLines;
    std::map<std::string, std::size_t> mLabelAt;  // label -> index of the next line
    // Label to absolute image offset, known only after Run's first pass.
    std::map<std::string, uint32_t> mLabels;
    uint32_t mBase = 0;
    std::vector<uint8_t> mBytes;
    // Fields of the stream that refer to a string, by absolute offset. They stay zero in mBytes
    // until Run passes them to StringAt.
    std::vector<std::pair<uint32_t, std::string>> mStrings;
    // Name fields go into the words as 0, and mArrayStrings holds the offset and text for each of
    // them.
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> mArrays;  // offset, words (string fields as ~0 marks)
    std::vector<std::pair<uint32_t, std::string>> mArrayStrings;
    // Where the next array will lie once the stream has been appended; a forecast that Run checks
    // against Alloc.
    uint32_t mNextArray = 0;
};

// A string of nothing but white space gives an empty one. The casts are needed because isspace is
// undefined for negative char values.
std::string FytAsmTrim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool FytAsm::ParseOperands(const std::string& rest, int line, std::vector<FytAsmToken>& out)
{
    // The top of the stack is the list that receives tokens. The pointers stay valid because an
    // outer list does not grow while an inner one is open.
    std::vector<std::vector<FytAsmToken>*> stack{&out};
    std::size_t i = 0;
    while (i < rest.size()) {
        const char c = rest[i];
        // Commas count as white space, so "1, 2" and "1 2" read the same.
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            ++i;
        } else if (c == '"') {
            FytAsmToken t;
            t.kind = FytAsmToken::Text;
            for (++i; i < rest.size() && rest[i] != '"'; ++i) {
                if (rest[i] == '\\' && i + 1 < rest.size()) {
                    const char e = rest[++i];
                    // Any other escaped character stands for itself, which is how a quote or a
                    // backslash gets into a text.
                    t.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    t.text += rest[i];
                }
            }
            if (i >= rest.size()) return Fail(line, "unterminated text");
            ++i;
            stack.back()->push_back(t);
        } else if (c == '(') {
            FytAsmToken t;
            t.kind = FytAsmToken::List;
            stack.back()->push_back(t);
            // Later tokens go into the new token's own items until the matching ')'.
            stack.push_back(&stack.back()->back().items);
            ++i;
        } else if (c == ')') {
            if (stack.size() < 2) return Fail(line, "unbalanced ')'");
            stack.pop_back();
            ++i;
        } else {
            // The character at i is none of the stop characters, so the word has at least one
            // character and the outer loop moves on.
            std::size_t j = i;
            // A register parameter "N:"text"" keeps its number as a word ending in ':'.
            while (j < rest.size() && !std::isspace(static_cast<unsigned char>(rest[j])) && rest[j] != ',' &&
                   rest[j] != '(' && rest[j] != ')' && rest[j] != '"')
                ++j;
            FytAsmToken t;
            t.text = rest.substr(i, j - i);
            // Only the bare word counts as null; the quoted text "null" is an ordinary string.
            t.isNull = t.text == "null";
            stack.back()->push_back(t);
            i = j;
        }
    }
    if (stack.size() != 1) return Fail(line, "unbalanced '('");
    return true;
}

bool FytAsm::Parse(const std::string& text)
{
    std::map<std::string, unsigned> byName;
    // Opcodes without a name cannot be written in a source, so they are left out of the table.
    for (unsigned op = 0; op < 256; ++op)
        if (gFytActionInfo[op].name) byName[gFytActionInfo[op].name] = op;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A ';' outside a text starts a comment.
        bool quoted = false;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '"' && (i == 0 || raw[i - 1] != '\\')) quoted = !quoted;
            if (raw[i] == ';' && !quoted) {
                raw.resize(i);
                break;
            }
        }
        std::string lineText = FytAsmTrim(raw);
        if (lineText.empty()) continue;
        const std::size_t space = lineText.find_first_of(" \t");
        const std::string head = lineText.substr(0, space);
        // A label stands alone on its line. Several labels may precede the same instruction.
        if (head.size() > 1 && head.back() == ':' && space == std::string::npos) {
            const std::string name = head.substr(0, head.size() - 1);
            if (mLabelAt.count(name)) return Fail(number, "label '" + name + "' defined twice");
            // The index may equal the final number of lines, for a label at the very end; Run's
            // first pass allows for that.
            mLabelAt[name] = mLines.size();
            continue;
        }
        auto it = byName.find(head);
        if (it == byName.end()) return Fail(number, "unknown instruction '" + head + "'");
        FytAsmLine l;
        l.number = number;
        l.op = it->second;
        l.form = gFytActionInfo[l.op].form;
        if (space != std::string::npos && !ParseOperands(lineText.substr(space), number, l.operands)) return false;
        mLines.push_back(l);
    }
    // The stream must finish with an end action, so one is added unless the source already closes
    // with it. A label at the end of the text then points at the added line.
    if (mLines.empty() || mLines.back().op != FytActionEnd) {
        FytAsmLine end;
        end.number = number + 1;
        mLines.push_back(end);
    }
    return true;
}

bool FytAsm::Label(const FytAsmLine& l, const FytAsmToken& t, uint32_t* at)
{
    auto it = mLabels.find(t.text);
    if (t.kind != FytAsmToken::Word || it == mLabels.end()) return Fail(l.number, "unknown label '" + t.text + "'");
    *at = it->second;
    return true;
}

// Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0. A value too large for long
// long is clamped by strtoll and then falls outside the caller's range.
bool FytAsm::Number(const FytAsmLine& l, const FytAsmToken& t, long long lo, long long hi, long long* out)
{
    char* end = nullptr;
    const long long v = std::strtoll(t.text.c_str(), &end, 0);
    if (t.kind != FytAsmToken::Word || t.text.empty() || *end || v < lo || v > hi)
        return Fail(l.number, "'" + t.text + "' is not a number in range");
    *out = v;
    return true;
}

// Turns one push operand into a constant table entry and returns its index. The order of the tests
// matters: "true", "undefined" and "null" contain letters that the float test looks for, so they
// must be caught before it.
bool FytAsm::Item(const FytAsmLine& l, const FytAsmToken& t, uint32_t* index)
{
    FytConstantEntry e;
    const std::string& w = t.text;
    long long n = 0;
    if (t.kind == FytAsmToken::Text) {
        e.kind = FytVFT_StringValue;
        e.text = w;
    } else if (w == "true" || w == "false") {
        e.kind = FytVFT_Boolean;
        e.value = w == "true";
    } else if (w == "undefined" || w == "null") {
        e.kind = FytVFT_None;
    } else if (w.rfind("r:", 0) == 0 || w.rfind("d:", 0) == 0) {
        FytAsmToken num{FytAsmToken::Word, w.substr(2), false, {}};
        if (!Number(l, num, 0, INT32_MAX, &n)) return false;
        e.kind = w[0] == 'r' ? FytVFT_Register : FytVFT_Lookup;
        e.value = static_cast<uint32_t>(n);
    } else if (w.rfind("raw:", 0) == 0) {
        // The form is raw:kind:value. "raw:7:-1" gives kind 7 and value 0xFFFFFFFF.
        const std::size_t colon = w.find(':', 4);
        long long kind = 0;
        if (colon == std::string::npos || !Number(l, {FytAsmToken::Word, w.substr(4, colon - 4), false, {}}, 0, 255, &kind) ||
            !Number(l, {FytAsmToken::Word, w.substr(colon + 1), false, {}}, INT32_MIN, UINT32_MAX, &n))
            return Fail(l.number, "bad raw item '" + w + "'");
        e.kind = static_cast<uint32_t>(kind);
        e.value = static_cast<uint32_t>(n);
    } else if (w.find_first_of(".eEn") != std::string::npos) {
        char* end = nullptr;
        const float f = std::strtof(w.c_str(), &end);
        if (w.empty() || *end) return Fail(l.number, "bad item '" + w + "'");
        e.kind = FytVFT_Float;
        // The entry keeps the bit pattern of the float, not a converted integer.
        std::memcpy(&e.value, &f, 4);
    } else {
        if (!Number(l, t, INT32_MIN, INT32_MAX, &n)) return false;
        e.kind = FytVFT_Integer;
        e.value = static_cast<uint32_t>(n);
    }
    *index = mConstants.Add(e);
    return true;
}

void FytAsm::String(uint32_t at, const FytAsmToken& t)
{
    // A null operand queues nothing, so its field keeps the zero the buffer was filled with.
    if (!t.isNull || t.kind == FytAsmToken::Text) mStrings.emplace_back(at, t.text);
}

uint32_t FytAsm::NewArray(std::size_t bytes)
{
    const uint32_t at = mNextArray;
    // Sizes round up to whole words: 5 bytes would reserve 8.
    mNextArray += static_cast<uint32_t>((bytes + 3) & ~std::size_t(3));
    return at;
}

// Writes one line into the buffer at the offsets of the first pass. It appends nothing to the
// image itself; arrays and strings are only queued.
bool FytAsm::Emit(const FytAsmLine& l)
{
    const auto& ops = l.operands;
    // Must run before the operands are indexed; the short-circuit in each case keeps ops[0] from
    // being read when there is none.
    auto need = [&](std::size_t n) {
        return ops.size() == n ? true : Fail(l.number, std::string(gFytActionInfo[l.op].name) + " takes " +
                                                          std::to_string(n) + " operand(s)");
    };
    mBytes[l.start - mBase] = static_cast<uint8_t>(l.op);
    const uint32_t at = l.operand;
    long long n = 0;
    uint32_t target = 0;
    switch (l.form) {
    case FytOperand_None: return need(0);
    case FytOperand_Byte:
        // The range takes signed and unsigned spellings alike: -1 and 255 both store 0xFF. The
        // word and long forms do the same at their widths.
        if (!need(1) || !Number(l, ops[0], -128, 255, &n)) return false;
        Put(at, static_cast<uint8_t>(n));
        return true;
    case FytOperand_Word:
        if (!need(1) || !Number(l, ops[0], -32768, 65535, &n)) return false;
        Put(at, static_cast<uint16_t>(n));
        return true;
    case FytOperand_Long:
        // The same four bytes hold a float, a distance to a label or a plain number, depending on
        // the opcode.
        if (!need(1)) return false;
        if (l.op == FytActionPushFloat) {
            char* end = nullptr;
            const float f = std::strtof(ops[0].text.c_str(), &end);
            if (ops[0].text.empty() || *end) return Fail(l.number, "bad float '" + ops[0].text + "'");
            Put(at, f);
        } else if (l.op == FytActionTraceStart) {
            if (!Label(l, ops[0], &target)) return false;
            // This distance counts from the operand field itself, unlike a branch, which counts
            // from the byte after it.
            Put(at, static_cast<int32_t>(target - at));
        } else {
            if (!Number(l, ops[0], INT32_MIN, UINT32_MAX, &n)) return false;
            Put(at, static_cast<uint32_t>(n));
        }
        return true;
    case FytOperand_Int:
        if (!need(1) || !Number(l, ops[0], INT32_MIN, INT32_MAX, &n)) return false;
        Put(at, static_cast<int32_t>(n));
        return true;
    case FytOperand_Branch:
    case FytOperand_With:
        if (!need(1) || !Label(l, ops[0], &target)) return false;
        // With the operand at 104, a label at 120 stores 12 and a label at 90 stores -18.
        Put(at, static_cast<int32_t>(target - (at + 4)));
        return true;
    case FytOperand_String:
        if (!need(1)) return false;
        String(at, ops[0]);
        return true;
    case FytOperand_StringPair:
        if (!need(2)) return false;
        String(at, ops[0]);
        String(at + 4, ops[1]);
        return true;
    case FytOperand_Items: {
        std::vector<uint32_t> items;
        for (const FytAsmToken& t : ops) {
            uint32_t index = 0;
            if (!Item(l, t, &index)) return false;
            items.push_back(index);
        }
        Put(at, static_cast<int32_t>(items.size()));
        // Offset 0 means no array. A real one cannot get it, because arrays lie behind at least
        // one instruction.
        const uint32_t array = items.empty() ? 0 : NewArray(items.size() * 4);
        Put(at + 4, array);
        if (array) mArrays.emplace_back(array, items);
        return true;
    }
    case FytOperand_Function:
    case FytOperand_Function2: {
        const bool two = l.form == FytOperand_Function2;
        // The operand count is tested first, which makes the indexing after it valid. The message
        // below also replaces the one Label sets for an unknown end label.
        if (!need(two ? 5 : 3) || ops[0].kind != FytAsmToken::Text || ops[two ? 3 : 1].kind != FytAsmToken::List ||
            !Label(l, ops.back(), &target))
            return Fail(l.number, "expects \"name\", " + std::string(two ? "registers, flags, " : "") + "(parameters), end");
        const std::vector<FytAsmToken>& params = ops[two ? 3 : 1].items;
        // The body starts right after this record, and its size is the distance from there to the
        // end label.
        const uint32_t body = l.end;
        String(at, ops[0]);
        // A register parameter takes two tokens, its number and its name, so the count is halved
        // for that form.
        Put(at + 4, static_cast<int32_t>(params.size() / (two ? 2 : 1)));
        std::vector<uint32_t> words;
        const uint32_t array = params.empty() ? 0 : NewArray(params.size() * 4);
        if (two) {
            if (!Number(l, ops[1], -32768, 32767, &n)) return false;
            Put(at + 8, static_cast<int16_t>(n));
            if (!Number(l, ops[2], -32768, 65535, &n)) return false;
            Put(at + 10, static_cast<uint16_t>(n));
            if (params.size() % 2) return Fail(l.number, "register parameters come as N: \"name\"");
            for (std::size_t k = 0; k < params.size(); k += 2) {
                std::string reg = params[k].text;
                if (!reg.empty() && reg.back() == ':') reg.pop_back();
                if (!Number(l, {FytAsmToken::Word, reg, false, {}}, 0, UINT32_MAX, &n)) return false;
                words.push_back(static_cast<uint32_t>(n));
                words.push_back(0);
                // Each pair is a register word followed by a name word. For (1:"a" 2:"b") the
                // names lie at bytes 4 and 12 of a 16-byte array.
                mArrayStrings.emplace_back(array + static_cast<uint32_t>(k * 4 + 4), params[k + 1].text);
            }
            Put(at + 12, array);
            Put(at + 16, static_cast<int32_t>(target - body));
            Put(at + 20, kFytFunctionPoolItemsMarker);
            Put(at + 24, kFytFunctionPoolArrayMarker);
        } else {
            for (std::size_t k = 0; k < params.size(); ++k) {
                if (params[k].kind != FytAsmToken::Text) return Fail(l.number, "parameter names are texts");
                words.push_back(0);
                mArrayStrings.emplace_back(array + static_cast<uint32_t>(k * 4), params[k].text);
            }
            Put(at + 8, array);
            Put(at + 12, static_cast<int32_t>(target - body));
            Put(at + 16, kFytFunctionPoolItemsMarker);
            Put(at + 20, kFytFunctionPoolArrayMarker);
        }
        if (array) mArrays.emplace_back(array, words);
        return true;
    }
    case FytOperand_Try: {
        uint32_t tryEnd = 0, catchEnd = 0, finallyEnd = 0;
        if (!need(6) || !Number(l, ops[0], 0, 255, &n)) return false;
        const auto flags = static_cast<uint8_t>(n);
        if (!Number(l, ops[1], 0, 255, &n)) return false;
        const auto reg = static_cast<uint8_t>(n);
        if (!Label(l, ops[3], &tryEnd) || !Label(l, ops[4], &catchEnd) || !Label(l, ops[5], &finallyEnd)) return false;
        // The blocks follow one another, so each size is the distance from the end of the one
        // before. With this record ending at 120 and labels at 150, 180 and 200 the sizes are 30,
        // 30 and 20. The labels must come in that order, as the differences are unsigned; naming
        // one offset twice gives an empty block.
        Put(at, tryEnd - l.end);
        Put(at + 4, catchEnd - tryEnd);
        Put(at + 8, finallyEnd - catchEnd);
        Put(at + 12, flags);
        // The two bytes between the flags and the register stay zero.
        Put(at + 15, reg);
        String(at + 16, ops[2]);
        return true;
    }
    default: return Fail(l.number, "instruction without a form");
    }
}

bool FytAsm::Run(const std::string& text, uint32_t* streamOffset)
{
    if (!Parse(text)) return false;
    // Every offset below builds on this size, so the image must not grow before Append.
    mBase = mImage.Size();
    uint32_t pos = mBase;
    // Runs one step past the last line so that labels at the very end get an offset too.
    for (std::size_t i = 0; i <= mLines.size(); ++i) {
        for (const auto& [name, index] : mLabelAt)
            if (index == i) mLabels[name] = pos;
        if (i == mLines.size()) break;
        FytAsmLine& l = mLines[i];
        l.start = pos++;
        // Alignment is that of the image offset, not of the distance from the start of the stream.
        // An opcode at 101 leaves 102, which is padded to 104.
        if (FytOperandIsPadded(l.form)) pos = (pos + 3) & ~3u;
        l.operand = pos;
        pos += static_cast<uint32_t>(FytOperandRecordSize(l.form));
        l.end = pos;
    }
    // Zero filling gives padding bytes and unset fields their value.
    mBytes.assign(pos - mBase, 0);
    // Must follow the first pass and precede Emit, as NewArray hands out offsets from here.
    mNextArray = (pos + 3) & ~3u;
    for (const FytAsmLine& l : mLines)
        if (!Emit(l)) return false;
    mImage.Append(mBytes);
    for (const auto& [at, words] : mArrays) {
        const uint32_t where = mImage.Alloc(words.size() * 4);
        if (where != at) return Fail(0, "array placement disagrees");
        for (std::size_t k = 0; k < words.size(); ++k) mImage.PutU32(where + static_cast<uint32_t>(k * 4), words[k]);
    }
    // Strings wait until the arrays are in place, because some of the fields they fill lie inside
    // those arrays.
    for (const auto& [at, s] : mStrings) mImage.StringAt(at, s);
    for (const auto& [at, s] : mArrayStrings) mImage.StringAt(at, s);
    *streamOffset = mBase;
    return true;
}

}  // namespace

bool FytAssemble(const std::string& text, FytImageBuilder& image, FytConstantTableWriter& constants,
                 uint32_t* streamOffset, std::string* error)
{
    return FytAsm(image, constants, error).Run(text, streamOffset);
}
