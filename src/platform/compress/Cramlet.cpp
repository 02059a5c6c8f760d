// The Cramlet codec: the compressor (levels 0 to 9), a bounded decoder and the "Cramlet" job entry point.
#include "platform/compress/Cramlet.h"

#include <cstring>
#include "core/qx/QxJobs.h"
#include "host/os/OSReport.h"

namespace qv {
namespace core {
namespace codec {

// Each mask is a power of two less one, so position & mask indexes a ring of mask + 1 chain links.
// Mask 0 (level 0) turns matching off and stores everything as literals.
const CramletLevel gQMapTable[10] = {
    {0, 0}, {3, 1023}, {3, 16383}, {1, 1023}, {1, 2047}, {1, 4095}, {0, 16383}, {0, 32767}, {0, 65535}, {0, 131071},
};

namespace {

constexpr unsigned kHashHeads = 16384;
// The 4-byte command has a 10-bit length field biased by 5: 1023 + 5.
constexpr unsigned kMaxLength = 1028;
// The 3-byte command has a 6-bit length field biased by 4: 63 + 4.
constexpr unsigned kShortMaxLength = 67;
// Run commands are 0xE0 to 0xFB, 28 values of 4 bytes each; 0xFC and above end the stream.
constexpr unsigned kMaxLiteralRun = 112;

// Output cursor that refuses to write past the buffer.
struct CramletOut {
    unsigned char* p;
    unsigned char* end;
    bool overflow;

    void Put(unsigned b)
    {
        if (p < end) *p++ = static_cast<unsigned char>(b);
        else overflow = true;
    }
    void Put(const unsigned char* bytes, unsigned n)
    {
        for (unsigned i = 0; i < n; ++i) Put(bytes[i]);
    }
};

// Literal runs of multiples of 4 (at most 112) while 4 or more are pending.
void FlushLiteralRuns(CramletOut& out, const unsigned char*& literals, unsigned& pending)
{
    while (pending >= 4) {
        unsigned run = pending & ~3u;
        if (run > kMaxLiteralRun) run = kMaxLiteralRun;
        out.Put(0xDF + run / 4);
        out.Put(literals, run);
        literals += run;
        pending -= run;
    }
}

// Short lengths at long distances need no case of their own: length 3 beyond 1024 costs 3 and
// length 4 beyond 16384 costs 4. Neither saves a byte, so Compress never encodes them and the
// biased length fields cannot go negative.
unsigned CommandSize(unsigned distanceMinus1, unsigned length)
{
    if (distanceMinus1 < 1024 && length <= 10) return 2;
    if (distanceMinus1 < 16384 && length <= kShortMaxLength) return 3;
    return 4;
}

}  // namespace

unsigned CramletDeflate::GetHash(const unsigned char* p)
{
    // Reads three bytes, so callers must stay below the last two positions of the input. Different
    // triples may share a bucket; MatchLength sorts that out.
    return (p[0] * 1089u + p[1] * 33u + p[2]) & (kHashHeads - 1);
}

unsigned CramletDeflate::MatchLength(const unsigned char* a, const unsigned char* b, unsigned limit)
{
    unsigned n = 0;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

int CramletDeflate::Exec(Mode mode)
{
    if (mode != FINISH) return OK;
    return Compress() ? STREAM_END : ERROR;
}

bool CramletDeflate::Compress()
{
    const unsigned char* in = mInputBuffer;
    const unsigned n = mInputBytesAvailable;
    // mLevel indexes the table unchecked and must be 0 to 9.
    const CramletLevel level = gQMapTable[mLevel];
    CramletOut out = {mOutputBuffer, mOutputBuffer + mOutputBytesAvailable, false};

    if (n >= (1u << 24)) {
        out.Put(0x90); out.Put(0xFB);
        out.Put(n >> 24);
    } else {
        out.Put(0x10); out.Put(0xFB);
    }
    out.Put(n >> 16); out.Put(n >> 8); out.Put(n);

    unsigned* heads = nullptr;
    unsigned* chain = nullptr;
    if (level.mask != 0) {
        heads = static_cast<unsigned*>(mAllocator->Alloc(kHashHeads * sizeof(unsigned), "CramletHash", 0));
        chain = static_cast<unsigned*>(mAllocator->Alloc((level.mask + 1) * sizeof(unsigned), "CramletChain", 0));
        if (heads == nullptr || chain == nullptr) {
            if (heads) mAllocator->Free(heads, kHashHeads * sizeof(unsigned));
            if (chain) mAllocator->Free(chain, (level.mask + 1) * sizeof(unsigned));
            return false;
        }
        // Position 0 doubles as the end-of-chain mark, so zeroed tables mean "no candidate" and a
        // match never starts its copy at input position 0.
        std::memset(heads, 0, kHashHeads * sizeof(unsigned));
        std::memset(chain, 0, (level.mask + 1) * sizeof(unsigned));
    }
    auto insert = [&](unsigned position, bool cut) {
        unsigned h = GetHash(in + position);
        // The former head becomes the next older candidate of this position; cutting the chain
        // stores 0 instead, so a search that reaches this position stops there.
        chain[position & level.mask] = cut ? 0 : heads[h];
        heads[h] = position;
    };

    // The last 3 bytes are always literals; matches end before them.
    const unsigned limit = n > 3 ? n - 3 : 0;
    const unsigned char* literals = in;
    // Throughout the loop, literals + pending is the address of in[pos].
    unsigned pending = 0;
    unsigned pos = 0;
    while (pos < limit && heads != nullptr) {
        unsigned maxLength = limit - pos;
        if (maxLength > kMaxLength) maxLength = kMaxLength;
        if (level.mode == 3 && maxLength > kShortMaxLength) maxLength = kShortMaxLength;
        unsigned bestLength = 0, bestDistance = 0, bestScore = 0, bestCommand = 0;
        unsigned windowStart = pos > level.mask ? pos - level.mask : 0;
        // Candidates run from newest to oldest, so the distance only grows and the command never
        // gets cheaper.
        for (unsigned cand = heads[GetHash(in + pos)]; cand != 0 && cand >= windowStart && cand < pos;) {
            // A better score therefore needs a longer match, which must agree at index bestLength;
            // this one comparison skips most hopeless candidates before the full count.
            if (in[cand + bestLength] == in[pos + bestLength]) {
                unsigned length = MatchLength(in + cand, in + pos, maxLength);
                unsigned command = CommandSize(pos - cand - 1, length);
                // The score is bytes saved: length 10 at distance 500 takes a 2-byte command and
                // scores 8.
                if (length > command && length - command > bestScore) {
                    bestScore = length - command;
                    bestLength = length;
                    bestDistance = pos - cand;
                    bestCommand = command;
                }
                if (bestLength >= maxLength) break;
            }
            unsigned next = chain[cand & level.mask];
            // A ring slot may have been overwritten by a newer position. A link that does not lead
            // backwards is stale, and following it could loop.
            if (next >= cand) break;
            cand = next;
        }
        if (bestScore == 0) {
            ++pending;
            insert(pos, false);
            ++pos;
            continue;
        }
        // Must come before L is taken, as the commands have room for at most 3 literals.
        FlushLiteralRuns(out, literals, pending);
        unsigned d = bestDistance - 1;
        unsigned L = pending;
        if (bestCommand == 2) {
            // Length 6 at distance 300 with 2 literals: d = 299 = 0x12B, giving 0x2E, 0x2B.
            out.Put(((d >> 8) & 3) << 5 | (bestLength - 3) << 2 | L);
            out.Put(d & 0xFF);
        } else if (bestCommand == 3) {
            // Length 20 at distance 5000 with 1 literal: d = 0x1387, giving 0x90, 0x53, 0x87.
            out.Put(0x80 | (bestLength - 4));
            out.Put(L << 6 | ((d >> 8) & 0x3F));
            out.Put(d & 0xFF);
        } else {
            // Length 600 at distance 70000 with 3 literals: d = 0x1116F and 595 = 0x253, giving
            // 0xDB, 0x11, 0x6F, 0x53.
            out.Put(0xC0 | ((d >> 16) & 1) << 4 | ((bestLength - 5) >> 8) << 2 | L);
            out.Put((d >> 8) & 0xFF);
            out.Put(d & 0xFF);
            out.Put((bestLength - 5) & 0xFF);
        }
        // The literals follow the command bytes, but the decoder copies them before the match.
        out.Put(literals, L);
        literals += L;
        pending = 0;
        if (level.mode == 0) {
            for (unsigned k = 0; k < bestLength; ++k) insert(pos + k, false);
        } else {
            // Positions inside the match stay out of the tables: less work, but later searches
            // cannot find them.
            insert(pos, level.mode == 3);
        }
        pos += bestLength;
        literals = in + pos;
    }
    // Every byte from here on is a literal.
    pending += n - pos;
    FlushLiteralRuns(out, literals, pending);
    out.Put(0xFC | pending);
    out.Put(literals, pending);

    if (heads) mAllocator->Free(heads, kHashHeads * sizeof(unsigned));
    if (chain) mAllocator->Free(chain, (level.mask + 1) * sizeof(unsigned));
    unsigned written = static_cast<unsigned>(out.p - mOutputBuffer);
    mInputBuffer += n;
    mInputBytesAvailable = 0;
    mOutputBuffer += written;
    mOutputBytes = written;
    mOutputBytesAvailable = written;
    // Put drops bytes once the buffer is full, so one check at the end covers all the writes
    // above.
    if (out.overflow) OSReport("Cramlet: the output buffer is too small\n");
    return !out.overflow;
}

unsigned CramletInflate::Decode(void* destination, const void* source)
{
    unsigned size = 0, decoded = 0;
    if (!CramletDecodedSize(source, mSourceSize, &size)) return 0;
    // The header's size serves as the destination size, so the destination must hold that much. A
    // result of 0 means either a rejected stream or an empty one.
    return CramletDecode(source, mSourceSize, destination, size, &decoded) ? decoded : 0;
}

unsigned CramletInflate::GetDecodedSize(const void* source)
{
    unsigned size = 0;
    return CramletDecodedSize(source, mSourceSize, &size) ? size : 0;
}

namespace {

// The job entry point: arg0 is the CramletDeflate to run.
void CramletJob(unsigned long deflate, unsigned long, unsigned long, unsigned long)
{
    // The object and its buffers must outlive the job, which gets only the address.
    reinterpret_cast<CramletDeflate*>(deflate)->Compress();
}

Qx::Jobs::EntryPoint MakeCramletEntryPoint()
{
    Qx::Jobs::EntryPoint entry(CramletJob);
    entry.SetName("Cramlet");
    return entry;
}

}  // namespace

}  // namespace codec
}  // namespace core
}  // namespace qv

Qx::Jobs::EntryPoint CramletEntryPointWrapper = qv::core::codec::MakeCramletEntryPoint();

namespace {

// Returns 0, which becomes false in the bool decoder, so a check can report and leave in one
// statement.
int CramletReject(const char* what)
{
    OSReport("Cramlet: corrupt stream: %s\n", what);
    return 0;
}

}  // namespace

bool CramletDecodedSize(const void* source, unsigned sourceSize, unsigned* size)
{
    const unsigned char* s = static_cast<const unsigned char*>(source);
    if (source == nullptr || sourceSize < 5 || s[1] != 0xFB || (s[0] != 0x10 && s[0] != 0x90)) return false;
    if (s[0] == 0x90) {
        if (sourceSize < 6) return false;
        *size = static_cast<unsigned>(s[2]) << 24 | s[3] << 16 | s[4] << 8 | s[5];
    } else {
        *size = static_cast<unsigned>(s[2]) << 16 | s[3] << 8 | s[4];
    }
    return true;
}

bool CramletDecode(const void* source, unsigned sourceSize, void* destination, unsigned destinationSize,
                   unsigned* decoded)
{
    unsigned size;
    if (!CramletDecodedSize(source, sourceSize, &size)) return CramletReject("not a Cramlet header");
    if (destination == nullptr || size > destinationSize) return CramletReject("output does not fit");
    const unsigned char* in = static_cast<const unsigned char*>(source) + (static_cast<const unsigned char*>(source)[0] == 0x90 ? 6 : 5);
    const unsigned char* end = static_cast<const unsigned char*>(source) + sourceSize;
    unsigned char* dst = static_cast<unsigned char*>(destination);
    unsigned out = 0;
    for (;;) {
        if (in >= end) return CramletReject("stream ends without an end command");
        unsigned b0 = *in++;
        unsigned literals, length = 0, distance = 0, extra;
        bool last = false;
        if (b0 < 0x80) extra = 1;
        else if (b0 < 0xC0) extra = 2;
        else if (b0 < 0xE0) extra = 3;
        else extra = 0;
        // Operand bytes are read only after this check, so in[0] to in[2] lie inside the source.
        if (static_cast<unsigned>(end - in) < extra) return CramletReject("command cut short");
        if (b0 < 0x80) {
            literals = b0 & 3;
            length = ((b0 >> 2) & 7) + 3;
            distance = (((b0 >> 5) & 3) << 8 | in[0]) + 1;
        } else if (b0 < 0xC0) {
            length = (b0 & 0x3F) + 4;
            literals = in[0] >> 6;
            distance = ((in[0] & 0x3F) << 8 | in[1]) + 1;
        } else if (b0 < 0xE0) {
            literals = b0 & 3;
            distance = (((b0 >> 4) & 1) << 16 | in[0] << 8 | in[1]) + 1;
            length = (((b0 >> 2) & 3) << 8 | in[2]) + 5;
        } else if (b0 < 0xFC) {
            literals = (b0 - 0xDF) * 4;
        } else {
            literals = b0 & 3;
            last = true;
        }
        in += extra;
        if (static_cast<unsigned>(end - in) < literals) return CramletReject("literals cut short");
        // out never exceeds size, so the subtraction cannot wrap.
        if (literals > size - out) return CramletReject("literals run past the output");
        std::memcpy(dst + out, in, literals);
        in += literals;
        out += literals;
        if (last) break;
        if (length) {
            // distance is at least 1, so a match before any output is rejected too.
            if (distance > out) return CramletReject("match reaches before the output");
            if (length > size - out) return CramletReject("match runs past the output");
            unsigned char* d = dst + out;
            const unsigned char* from = d - distance;  // checked above to lie inside the output
            // Source and target may overlap, so the copy must go forward byte by byte: distance 1
            // with length 5 repeats the last byte five times, which memcpy would not guarantee.
            for (unsigned k = 0; k < length; ++k) d[k] = from[k];
            out += length;
        }
    }
    // *decoded is written only on success, though a rejected stream may already have filled part
    // of the destination.
    if (out != size) return CramletReject("stream decodes to a different size than its header");
    *decoded = out;
    return true;
}

// The 8 covers a 6-byte header, the end command and one partly filled run. A match is taken only
// when it saves a byte, which pays for the extra run command it may cause by splitting literals.
// 1000 incompressible bytes take 5 + 9 + 1000 + 1 = 1015, within the 1016 returned.
unsigned CramletMaxCompressedSize(unsigned n)
{
    // Header, one literal-run byte per 112 bytes, the end command.
    return n + n / 112 + 8;
}
