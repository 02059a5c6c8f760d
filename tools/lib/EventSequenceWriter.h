// Builds event-sequence data: engines, systems, states, actions, event lists,
// stimulus filters and string tables in one pipe image, behind a CARP header
// in a 0x0003B811 chunk or a 0x8003B810 container; and a small compiler of
// filter expressions.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ChunkWriter;

class EventSequenceWriter {
public:
    static constexpr unsigned int kChunkId = 0x0003B811u;
    static constexpr unsigned int kContainerId = 0x8003B810u;

    // One event of a list: its id and its static fields after the id word.
    struct Event {
        uint32_t id;
        std::vector<uint32_t> fields;
    };
    struct Response {
        uint32_t stimulus, endState, action;  // action: the tag of an 'eA' record
    };
    // One input of a filter: a query's values (query id and its static words
    // after the id), or the stimulus itself (query 0).
    struct Input {
        uint32_t query, name, index, count;
        std::vector<uint32_t> staticWords;
    };

    // Each Add returns the record's tag, for references from other records.
    uint32_t AddText(const std::string& text);
    uint32_t AddEventList(uint32_t name, const std::vector<Event>& events);
    // Tags and times with the tags of their event lists; sorted here.
    uint32_t AddAction(uint32_t name, float duration, std::vector<std::pair<uint32_t, uint32_t>> tags,
                       std::vector<std::pair<float, uint32_t>> times);
    // Inputs are stored as a search tree by name; `expression` is a compiled
    // expression (CompileExpression).
    uint32_t AddFilter(std::vector<Input> inputs, const std::vector<unsigned char>& expression);
    // The payload of such a filter record on its own.
    static std::vector<unsigned char> FilterPayload(std::vector<Input> inputs,
                                                    const std::vector<unsigned char>& expression);
    uint32_t AddState(uint32_t filter, uint32_t action, uint32_t actionFlags, std::vector<Response> responses);
    uint32_t AddSystem(uint32_t initialState, uint32_t defaultState, std::vector<std::pair<uint32_t, uint32_t>> states);
    // Engines are numbered 0, 1, 2 ... in the order added.
    uint32_t AddEngine(const std::string& name, std::vector<std::pair<uint32_t, uint32_t>> systems,
                       uint32_t version = 10200);
    void AddStrings(const std::vector<std::string>& texts);
    void AddSectionSizes(uint32_t last);

    // The pipe image, records sorted by tag.
    std::vector<unsigned char> BuildImage() const;
    // Where BuildImage placed the payload of the record of that tag.
    size_t PayloadOffset(uint32_t tag) const;
    // A 0x0003B811 chunk: 16-byte aligned CARP header, then the image.
    void WriteChunk(ChunkWriter& writer) const;
    // A 0x8003B810 container of the files' chunks.
    static void WriteContainer(ChunkWriter& writer, const std::vector<const EventSequenceWriter*>& files);

    // A filter expression in infix form compiled to its record (counts,
    // parameter words, opcode bytes, padded to words). Numbers are floats;
    // 'text' pushes the hash of text as a raw word; a name reads the input of
    // that name's hash; f(a, ...) calls a function; operators + - * / ^, unary
    // - and !, == != < <= > >=, && ||, c ? a : b. "!=" compiles to equality
    // then not. Empty on a syntax error.
    static std::vector<unsigned char> CompileExpression(const std::string& source);

private:
    struct Record {
        uint32_t tag;
        std::vector<unsigned char> payload;
        uint32_t count;
        bool indexed;
    };
    uint32_t Add(uint16_t type, std::vector<unsigned char> payload, uint32_t count, uint16_t* next);
    std::vector<Record> Sorted() const;

    std::vector<Record> mRecords;
    uint16_t mNextText = 0, mNextList = 0, mNextAction = 0, mNextFilter = 0, mNextState = 0, mNextSystem = 0,
             mNextEngine = 0;
    mutable std::vector<std::pair<uint32_t, size_t>> mPlaced;
};
