// Save entry files: built from records and lines, and read back into them.
#include "lib/SaveEntryFile.h"

#include <cstring>

#include "core/crypto/DigitalSig.h"
#include "database/savelib/memcard_interface_impl.h"
#include "database/savelib/rev_driver.h"

namespace writer {

namespace {

// The two headers stand back to back at the start of the file. The header part begins at the sum
// of their sizes, with the body part right behind it.
constexpr unsigned int kDriverHeader = Plenkmc::kREVFileHeaderSize;
constexpr unsigned int kFileHeader = sizeof(PlenkmcIface::FileHeader);

// Counts the signature and the framed records but not the text lines. It must stay in step with
// BuildSaveBody, because ParseSaveBody takes this number as the place where the text begins.
unsigned int BinarySize(const SaveEntry& entry)
{
    unsigned int size = kMemcardSignatureSize;
    for (const SaveEntryRecord& r : entry.records) size += kMemcardRecordFrameSize + static_cast<unsigned int>(r.data.size());
    return size;
}

}  // namespace

std::vector<char> BuildSaveHeader(const SaveEntry& entry)
{
    std::vector<char> header(kMemcardHeaderPartSize, 0);
    MemcardProfileHeader h = entry.header;
    h.mBinaryDataSize = static_cast<int>(BinarySize(entry));
    h.Write(header.data());
    // Copying one byte less than the field into a zeroed buffer leaves a closing zero, so a longer
    // name is cut.
    std::strncpy(header.data() + MemcardProfileHeader::kSize, entry.contentName.c_str(), kMemcardContentNameSize - 1);
    return header;
}

std::vector<char> BuildSaveBody(const SaveEntry& entry)
{
    // Room for the signature is reserved first and filled last, once the bytes it covers are
    // final.
    std::vector<char> body(kMemcardSignatureSize, 0);
    for (const SaveEntryRecord& r : entry.records) {
        char frame[kMemcardRecordFrameSize] = {};
        MemcardPutBig32(frame, r.key);
        // The frame's size field counts the frame itself: 20 bytes of data are stored as 36. The
        // rest of the frame stays zero.
        MemcardPutBig32(frame + 4, kMemcardRecordFrameSize + static_cast<unsigned int>(r.data.size()));
        body.insert(body.end(), frame, frame + kMemcardRecordFrameSize);
        body.insert(body.end(), r.data.begin(), r.data.end());
    }
    for (const SaveEntryLine& line : entry.lines) {
        // The newline leads the line instead of ending it, and the parser relies on that. Key 5
        // with fields "\t1\t2" becomes "\n5:\t1\t2".
        const std::string text = "\n" + std::to_string(line.key) + ":" + line.fields;
        body.insert(body.end(), text.begin(), text.end());
    }
    // Besides content that does not fit, this refuses a body size that leaves nothing after the
    // signature to sign.
    if (body.size() > entry.bodySize || entry.bodySize <= kMemcardSignatureSize) return {};
    body.resize(entry.bodySize, 0);
    DigitalSig sig;
    // The signature covers the zero padding too, so it must follow the resize, and any later
    // change to the body needs a new one.
    sig.Calculate(body.data() + kMemcardSignatureSize, static_cast<int>(body.size() - kMemcardSignatureSize));
    std::memcpy(body.data(), sig.mBytes, kMemcardSignatureSize);
    return body;
}

std::vector<char> ReplaceSaveEntryParts(const std::vector<char>& file, const SaveEntry& entry)
{
    SaveEntryFileParts parts;
    std::string error;
    if (!ReadSaveEntryFile(file, parts, error)) return {};
    const std::vector<char> header = BuildSaveHeader(entry);
    const std::vector<char> body = BuildSaveBody(entry);
    // The sizes in the file's headers are kept, so the new parts must match them exactly. A body
    // that BuildSaveBody refused comes back empty and fails here against any body part that is not
    // empty.
    if (header.size() != parts.headerSize || body.size() != parts.bodySize) return {};
    // Starting from a copy keeps both headers and whatever follows the body as they were.
    std::vector<char> out = file;
    std::memcpy(out.data() + kDriverHeader + kFileHeader, header.data(), header.size());
    std::memcpy(out.data() + kDriverHeader + kFileHeader + header.size(), body.data(), body.size());
    return out;
}

bool ReadSaveEntryFile(const std::vector<char>& file, SaveEntryFileParts& parts, std::string& error)
{
    if (file.size() < kDriverHeader + kFileHeader) {
        error = "shorter than its headers";
        return false;
    }
    parts.driverFileSize = MemcardGetBig32(file.data());
    parts.driverUserSize = MemcardGetBig32(file.data() + 4);
    parts.fileSize = MemcardGetBig32(file.data() + 8);
    parts.headerSize = MemcardGetBig32(file.data() + 12);
    parts.bodySize = MemcardGetBig32(file.data() + 16);
    // The sum is made in 64 bits so that two large 32-bit sizes cannot wrap round to a small one.
    // A file longer than this is accepted, which the block padding needs.
    const unsigned long long need = 0ull + kDriverHeader + kFileHeader + parts.headerSize + parts.bodySize;
    if (need > file.size()) {
        error = "cut short: its parts need " + std::to_string(need) + " bytes, it has " + std::to_string(file.size());
        return false;
    }
    const char* at = file.data() + kDriverHeader + kFileHeader;
    parts.headerPart.assign(at, at + parts.headerSize);
    parts.bodyPart.assign(at + parts.headerSize, at + parts.headerSize + parts.bodySize);
    return true;
}

bool ParseSaveBody(const std::vector<char>& headerPart, const std::vector<char>& bodyPart, SaveEntry& entry,
                   std::string& error)
{
    if (headerPart.size() != static_cast<size_t>(kMemcardHeaderPartSize) || bodyPart.size() < kMemcardSignatureSize) {
        error = "parts of the wrong size";
        return false;
    }
    // Reset only after the size check, so parts of the wrong size leave the caller's entry alone.
    // Later failures leave it partly filled.
    entry = SaveEntry();
    entry.header = MemcardProfileHeader::Read(headerPart.data());
    entry.contentName.assign(headerPart.data() + MemcardProfileHeader::kSize,
                             strnlen(headerPart.data() + MemcardProfileHeader::kSize, kMemcardContentNameSize));
    entry.bodySize = static_cast<unsigned int>(bodyPart.size());
    // Going through unsigned turns a negative size into a huge one, which the upper bound below
    // then rejects.
    const size_t binaryEnd = static_cast<unsigned int>(entry.header.mBinaryDataSize);
    if (binaryEnd < kMemcardSignatureSize || binaryEnd > bodyPart.size()) {
        error = "binary part outside the body";
        return false;
    }
    for (size_t at = kMemcardSignatureSize; at < binaryEnd;) {
        if (binaryEnd - at < static_cast<size_t>(kMemcardRecordFrameSize)) {
            error = "record frame cut short";
            return false;
        }
        const unsigned int declared = MemcardGetBig32(bodyPart.data() + at + 4);
        // The lower bound makes every step move forward and keeps the data length from going below
        // zero. The upper bound keeps the copy inside the binary part, so at can end exactly on
        // binaryEnd but not pass it.
        if (declared < static_cast<unsigned int>(kMemcardRecordFrameSize) || declared > binaryEnd - at) {
            error = "record size leaves the binary part";
            return false;
        }
        SaveEntryRecord record;
        record.key = MemcardGetBig32(bodyPart.data() + at);
        record.data.assign(bodyPart.begin() + static_cast<long>(at + kMemcardRecordFrameSize),
                           bodyPart.begin() + static_cast<long>(at + declared));
        entry.records.push_back(std::move(record));
        at += declared;
    }
    // The text ends at the first zero, where the padding starts, or at the end of the body if it
    // is full.
    const std::string text(bodyPart.data() + binaryEnd, strnlen(bodyPart.data() + binaryEnd, bodyPart.size() - binaryEnd));
    // Each line begins at its newline, so characters before the first one are ignored and a text
    // without any gives no lines.
    for (size_t at = text.find('\n'); at != std::string::npos;) {
        const size_t next = text.find('\n', at + 1);
        const std::string line = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        const size_t colon = line.find(':');
        SaveEntryLine parsed;
        // Without a colon the whole line is read as the key and the fields stay empty; a key that
        // is not a number becomes 0.
        parsed.key = static_cast<unsigned int>(std::strtoul(line.substr(0, colon).c_str(), nullptr, 10));
        parsed.fields = colon == std::string::npos ? "" : line.substr(colon + 1);
        entry.lines.push_back(parsed);
        at = next;
    }
    return true;
}

}  // namespace writer
