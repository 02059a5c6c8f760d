// VeldScript: word cutting, entry table, includes and typed argument reads.
#include "core/script/VeldScript.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "platform/gamefile/bFile.h"

namespace {

// Cuts script text into zero-terminated words and then hands them out through a forward cursor.
// Init calls ParseNextWord until it returns -1 and adds one entry per word; when a word names a
// file to include, HandleIncludeScript appends that file's entries and word buffers on the spot. A
// last backward pass stores how far each entry is from the next command, which GetNextCommand uses
// to jump over unread arguments. The typed readers all go through GetNextArgument, which stops at
// a command without moving. Problems go through Error into ErrorText, and then to ErrorFunction if
// one is set.
bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '=' || c == ',';
}

// Finds the next word at `pos` in the text, copies it (quotes resolved) to
// `dest` with a terminator and returns its whole length; -1 when none is
// left. A word longer than `room` - 1 keeps its first `room` - 2 characters
// and its last.
int ParseNextWord(const char* text, int length, int& pos, int& line, char* dest, int room = 0x7fffffff)
{
    bool inComment = false;
    for (;;) {
        if (pos >= length || text[pos] == '\0') return -1;
        const char c = text[pos];
        if (c == '\r') {
            ++pos;
        } else if (c == '\n') {
            // Lines are counted only while looking for a word. The newline that ends a word is
            // left for the next call, so `line` still holds that word's own line on return.
            ++line;
            inComment = false;
            ++pos;
        } else if (inComment) {
            ++pos;
        } else if (c == '/' && pos + 1 < length && text[pos + 1] == '/') {
            // Comments are recognised only between words: `a //b` gives the word `a` and a
            // comment, while `a//b` is one word.
            inComment = true;
            pos += 2;
        } else if (IsWhiteSpace(c)) {
            ++pos;
        } else {
            break;
        }
    }
    bool inQuote = false;
    // Counts the whole word even when the copy is cut. A quoted empty word returns 0, so callers
    // must test for a negative result, not for zero, to find the end.
    int n = 0;
    while (pos < length && text[pos] != '\0') {
        const char c = text[pos];
        if (c == '"') {
            // Inside quotes a doubled quote stands for one quote character: `"a""b"` becomes a"b.
            if (inQuote && pos + 1 < length && text[pos + 1] == '"') {
                dest[n < room - 1 ? n : room - 2] = '"';
                ++n;
                pos += 2;
            } else {
                inQuote = !inQuote;
                ++pos;
            }
            continue;
        }
        if (!inQuote && IsWhiteSpace(c)) break;
        // With a room of 16, a word of 20 characters keeps its first 14 in slots 0 to 13. Each
        // later one overwrites slot 14, which ends up holding the 20th, and the terminator goes in
        // slot 15.
        dest[n < room - 1 ? n : room - 2] = c;
        ++n;
        ++pos;
    }
    dest[n < room - 1 ? n : room - 1] = '\0';
    return n;
}

// Written in capitals because words are passed through bToUpper before they are compared with it,
// so a script may use either case.
constexpr char kIncludeCommand[] = "INCLUDESCRIPT:";

// Include names come from the file's data: they must name a file inside the
// disc folder, so rooted names, device prefixes and ".." parts are refused.
bool IsSafeIncludeName(const char* name)
{
    const int len = bStrLen(name);
    if (len == 0 || len >= 256 || name[0] == '/' || name[0] == '\\') return false;
    int partStart = 0;
    // Runs up to and including the terminator, so that the last part is checked too. In `a/..` the
    // part starts at 2 and ends at 4, a length of 2, and is refused.
    for (int i = 0; i <= len; ++i) {
        const char c = name[i];
        if (c == ':') return false;
        if (c == '/' || c == '\\' || c == '\0') {
            if (i - partStart == 2 && name[partStart] == '.' && name[partStart + 1] == '.') return false;
            partStart = i + 1;
        }
    }
    return true;
}

}  // namespace

bool VeldScript::SplicesAFile(const char* text, int length)
{
    int pos = 0, line = 1;
    // Room for one character more than the command itself. Longer words are cut, which does no
    // harm because n still gives their real length.
    char word[sizeof kIncludeCommand + 1];
    const int room = int(sizeof word);
    bool afterInclude = false;
    for (int n; (n = ParseNextWord(text, length, pos, line, word, room)) >= 0;) {
        // The index picks the last character kept, which is the word's real last character even
        // after a cut, so a long command is still seen to end in a colon.
        const bool command = n > 0 && word[(n < room - 1 ? n : room - 1) - 1] == ':';
        // Tested before afterInclude is updated, so the flag still describes the previous word.
        if (afterInclude && !command) return true;  // the name of the file it would splice in
        bToUpper(word);
        afterInclude = command && n == int(sizeof kIncludeCommand) - 1 && bStrCmp(word, kIncludeCommand) == 0;
    }
    return false;
}

VeldScript::VeldScript(const char* filename, int useDefaultErrorFunction)
{
    // Must come before reading: ResizeEntryTable deletes the old EntryTable, which holds no valid
    // pointer until Clear sets it to null. ErrorFunction is also set first, because reading can
    // already raise errors.
    Clear();
    ErrorFunction = useDefaultErrorFunction ? DefaultErrorFunction : nullptr;
    InitFromFile(filename);
}

VeldScript::VeldScript(const char* name, const char* text, int useDefaultErrorFunction)
{
    Clear();
    ErrorFunction = useDefaultErrorFunction ? DefaultErrorFunction : nullptr;
    Init(name, text, bStrLen(text) + 1);
}

VeldScript::VeldScript(int includeDepth) : mIncludeDepth(includeDepth)
{
    Clear();
    ErrorFunction = DefaultErrorFunction;
}

VeldScript::~VeldScript()
{
    // Only the first NumFiles slots own a buffer. A script whose buffers were taken over by
    // HandleIncludeScript has a count of 0 here, so they are not freed twice.
    for (int i = 0; i < NumFiles; ++i) delete[] FileTable[i].ArgBuf;
    delete[] EntryTable;
}

void VeldScript::Clear()
{
    NumFiles = 0;
    for (VeldScriptFile& file : FileTable) {
        bSafeStrCpy(file.Filename, "<unknown>", sizeof(file.Filename));
        file.ArgBuf = nullptr;
    }
    NumEntries = 0;
    MaxEntries = 0;
    EntryTable = nullptr;
    NextEntryNum = 0;
    ErrorText[0] = '\0';
}

void VeldScript::InitFromFile(const char* filename)
{
    int size = 0;
    char* data = static_cast<char*>(bGetFile(filename, &size, 0, _kCategoryIndex_BE, 128, 0));
    bFileFlushCachedFiles();
    // When no data comes back, a length of 0 is read instead: the script then holds one file and
    // no entries, and no error is raised here.
    Init(filename, data ? data : "", data ? size : 0);
    // Init has copied the words into ArgBuf, so no entry refers to the file data any longer.
    delete[] data;
}

void VeldScript::Init(const char* /*name*/, const char* text, int length)
{
    if (length < 0) length = 0;
    ErrorText[0] = '\0';
    NumFiles = 1;
    bSafeStrCpy(FileTable[0].Filename, "<unknown>", sizeof(FileTable[0].Filename));
    // Enough for all words with their terminators, since each word but the last is followed by at
    // least one separator: `a b` has length 3 and fills 4 bytes. This is why ParseNextWord can be
    // called below without a room.
    const int buffer_size = length + 1;
    char* argBuf = new (kMemCategory_System, "VeldScriptEntry", 0) char[buffer_size];
    FileTable[0].ArgBuf = argBuf;

    NumEntries = 0;
    ResizeEntryTable(length / 16 + 32);
    NextEntryNum = 0;
    int pos = 0;
    int line = 1;
    int arg_buf_pos = 0;

    for (;;) {
        const int wordLength = ParseNextWord(text, length, pos, line, argBuf + arg_buf_pos);
        if (wordLength < 0) break;
        bAssert(arg_buf_pos <= buffer_size);
        VeldScriptEntry* entry = AddEntry();
        entry->FileNumber = 0;
        entry->LineNumber = u16(line);
        entry->ArgBufPos = u32(arg_buf_pos);
        char* word = argBuf + arg_buf_pos;
        // The colon must be the last character: `pos:` is a command, `pos:1` an argument. The
        // colon stays in the stored name.
        if (wordLength > 0 && word[wordLength - 1] == ':') {
            entry->IsCommand = 1;
            bToUpper(word);
        }
        arg_buf_pos += wordLength + 1;

        if (NumEntries >= 2 && !entry->IsCommand) {
            const VeldScriptEntry& previous = EntryTable[NumEntries - 2];
            if (previous.IsCommand && bStrCmp(GetName(&previous), kIncludeCommand) == 0) {
                // Must remain the last step for this word. Splicing adds entries and may move
                // EntryTable, which leaves `entry` and `previous` dangling; `word` points into
                // ArgBuf, which stays put.
                HandleIncludeScript(word);
            }
        }
    }

    // Done after all includes are spliced in, so distances run across file borders. For the words
    // `A: 1 2 B: 3` the offsets are 3, 2, 1, 2, 1.
    int nearestCommand = NumEntries;
    for (int i = NumEntries - 1; i >= 0; --i) {
        // Distances above 65535 keep their low 16 bits: 70000 is stored as 4464. The stored value
        // is never larger than the real distance, so a jump by it cannot pass a command.
        EntryTable[i].NextCommandOffset = u16(nearestCommand - i);
        if (EntryTable[i].IsCommand) nearestCommand = i;
    }
}

void VeldScript::ResizeEntryTable(int size)
{
    VeldScriptEntry* table = new (kMemCategory_System, "VeldScriptEntry", 0) VeldScriptEntry[size];
    if (NumEntries > 0) std::memcpy(table, EntryTable, sizeof(VeldScriptEntry) * NumEntries);
    delete[] EntryTable;
    EntryTable = table;
    MaxEntries = size;
}

// The returned pointer holds only until the next call, which may move the table.
VeldScriptEntry* VeldScript::AddEntry()
{
    // The added 1 makes even a very small table grow; 32 entries become 43.
    if (NumEntries >= MaxEntries) ResizeEntryTable(MaxEntries * 4 / 3 + 1);
    VeldScriptEntry* entry = &EntryTable[NumEntries++];
    std::memset(entry, 0, sizeof(*entry));
    return entry;
}

void VeldScript::HandleIncludeScript(const char* filename)
{
    if (!IsSafeIncludeName(filename)) {
        Error("Bad INCLUDESCRIPT file name at %s\n", GetPositionName());
        return;
    }
    // A chain of more than four files can never be held, so a file this deep
    // is not read: the levels above report the nesting. This also ends
    // include cycles.
    if (mIncludeDepth >= kMaxFiles) return;

    // Read with the default error function, so its own includes come first.
    VeldScript temporary(mIncludeDepth + 1);
    VeldScript* included = &temporary;
    // Reads the nested includes as well, so `included` already holds the entries and buffers of
    // its whole chain.
    included->InitFromFile(filename);

    // The limit is on files held in total, not only on depth: a script with three separate
    // includes is full. On refusal, the temporary script frees its own buffers.
    if (NumFiles + included->NumFiles > kMaxFiles) {
        Error("Too many nested INCLUDESCRIPT commands at %s\n", GetPositionName());
        return;
    }
    for (int i = 0; i < included->NumEntries; ++i) {
        VeldScriptEntry* entry = AddEntry();
        *entry = included->EntryTable[i];
        // File numbers are shifted past the files already held: with two held, the included files
        // 0 and 1 become 2 and 3.
        entry->FileNumber = u8(entry->FileNumber + NumFiles);
    }
    for (int i = 0; i < included->NumFiles; ++i) {
        FileTable[NumFiles + i] = included->FileTable[i];
        // The buffer now belongs to this script, and the temporary one must not delete it.
        included->FileTable[i].ArgBuf = nullptr;
    }
    // Raised only after both loops, which use the old count as their base.
    NumFiles += included->NumFiles;
    included->NumFiles = 0;
}

// ---- Reading -----------------------------------------------------------------

void VeldScript::DefaultErrorFunction(const char* /*text*/)
{
    bBreak();
}

void VeldScript::Error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The full length is measured first; the text itself is cut to the
    // buffer, and an overlong one is still reported as a fault.
    va_list measureArgs;
    // Formatting uses up a va_list, so measuring needs its own copy.
    va_copy(measureArgs, args);
    bOutputInfo measure = {nullptr, 0x7FFFFFFF, false, 0};
    const int len = _bOutput(&measure, format, measureArgs);
    va_end(measureArgs);
    bVSNPrintf(ErrorText, int(sizeof(ErrorText)), format, args);
    va_end(args);
    bAssert(len < (int)sizeof(ErrorText));
    if (ErrorFunction) ErrorFunction(ErrorText);
}

const char* VeldScript::GetPositionName()
{
    // One buffer shared by all scripts: the next call overwrites the returned text.
    static char position[280];
    const VeldScriptEntry* entry = GetCurrentEntry();
    if (entry) {
        bSNPrintf(position, sizeof(position), "line %d in %s", entry->LineNumber,
                  FileTable[entry->FileNumber].Filename);
    } else {
        bSNPrintf(position, sizeof(position), "%s", FileTable[0].Filename);
    }
    return position;
}

VeldScriptEntry* VeldScript::GetCurrentEntry()
{
    // The entry just before the cursor, that is, the last one read or skipped. There is none
    // before the first read, so errors raised while loading name only the file.
    if (NextEntryNum > 0 && NextEntryNum <= NumEntries) return &EntryTable[NextEntryNum - 1];
    return nullptr;
}

VeldScriptEntry* VeldScript::GetNextEntry()
{
    return NextEntryNum < NumEntries ? &EntryTable[NextEntryNum] : nullptr;
}

const char* VeldScript::GetName(const VeldScriptEntry* entry)
{
    return FileTable[entry->FileNumber].ArgBuf + entry->ArgBufPos;
}

const char* VeldScript::GetNextCommand()
{
    for (;;) {
        VeldScriptEntry* entry = GetNextEntry();
        if (!entry) return nullptr;
        if (entry->IsCommand) {
            ++NextEntryNum;
            return GetName(entry);
        }
        // Pending arguments: jump to the next command. The offset is 16 bits,
        // so a longer run of arguments takes more than one jump.
        NextEntryNum += entry->NextCommandOffset ? entry->NextCommandOffset : 1;
    }
}

const char* VeldScript::GetNextCommand(const char* name)
{
    // Searches forward only and drops the commands it passes; a miss leaves the cursor at the end.
    // The name must include its colon.
    for (const char* command; (command = GetNextCommand()) != nullptr;) {
        if (bStrICmp(command, name) == 0) return command;
    }
    return nullptr;
}

bool VeldScript::IsAnotherArgument()
{
    const VeldScriptEntry* entry = GetNextEntry();
    return entry && !entry->IsCommand;
}

const char* VeldScript::GetNextArgument()
{
    if (!IsAnotherArgument()) return nullptr;
    return GetName(&EntryTable[NextEntryNum++]);
}

const char* VeldScript::GetNextArgumentString()
{
    const char* argument = GetNextArgument();
    if (!argument) Error("Not enough arguments in %s\n", GetPositionName());
    return argument;
}

int VeldScript::GetNextArgumentInt()
{
    const char* argument = GetNextArgumentString();
    if (!argument) return 0;
    if (bStrICmp(argument, "yes") == 0 || bStrICmp(argument, "true") == 0) return 1;
    if (bStrICmp(argument, "no") == 0 || bStrICmp(argument, "false") == 0) return 0;
    // Other words, such as `+5` or `.5`, are reported and read as 0.
    if ((argument[0] == '0' && argument[1] == 'x') || (argument[0] >= '0' && argument[0] <= '9') ||
        argument[0] == '-') {
        return bStrToLong(argument);
    }
    // The word comes from the file: only its start goes into the message,
    // so the message always fits ErrorText.
    char shown[200];
    bSafeStrCpy(shown, argument, sizeof(shown));
    Error("Expected a number but found %s in %s\n", shown, GetPositionName());
    return 0;
}

short VeldScript::GetNextArgumentShort()
{
    const int value = GetNextArgumentInt();
    // Accepts both signed and unsigned 16-bit values: 65535 is allowed and returns -1. Anything
    // outside is reported but still returned, cut to its low 16 bits.
    if (value < -32768 || value > 65535) {
        Error("Parameter %d wouldn't fit into short in %s\n", value, GetPositionName());
    }
    return short(u16(value));
}

s8 VeldScript::GetNextArgumentChar()
{
    const int value = GetNextArgumentInt();
    // The same rule for 8 bits: 200 is accepted and returns -56.
    if (value < -128 || value > 255) {
        Error("Parameter %d wouldn't fit into char in %s\n", value, GetPositionName());
    }
    return s8(u8(value));
}

s64 VeldScript::GetNextArgumentS64()
{
    const char* argument = GetNextArgumentString();
    if (!argument) return 0;
    u64 value = 0;
    // Stops at the first character that is not a digit, so `12ab` gives 12.
    for (; *argument >= '0' && *argument <= '9'; ++argument) value = value * 10 + u64(*argument - '0');
    return s64(value);
}

float VeldScript::GetNextArgumentFloat()
{
    const char* argument = GetNextArgumentString();
    return argument ? bStrToFloat(argument) : 0.0f;
}

bVector3 VeldScript::GetNextArgumentVector3()
{
    // Read in separate statements because the evaluation order of constructor arguments is not
    // fixed, and the components could otherwise be swapped.
    const float x = GetNextArgumentFloat();
    const float y = GetNextArgumentFloat();
    const float z = GetNextArgumentFloat();
    return bVector3(x, y, z);
}
