// Writes sound-module bank images (".abk"): the header, the module records,
// each module's interpreted code and instance template, the data blocks its
// components point at (tables, sample groups), the sample bank of sample
// files, and the pointer and interface fix-up tables with the interface
// names. Host byte order: the runtime uses the image in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/qums/QumsDef.h"

// A component's state template, laid out field by field.
class QumsStateBytes {
public:
    QumsStateBytes& i32(int32_t v) { return Raw(&v, 4); }
    QumsStateBytes& f32(float v) { return Raw(&v, 4); }
    QumsStateBytes& i16(int16_t v) { return Raw(&v, 2); }
    QumsStateBytes& u8(uint8_t v) { return Raw(&v, 1); }
    QumsStateBytes& zero(uint32_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    uint32_t size() const { return uint32_t(bytes.size()); }
    std::vector<uint8_t> bytes;

private:
    QumsStateBytes& Raw(const void* p, uint32_t n)
    {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        return *this;
    }
};

struct QumsBankSource {
    struct Routing {
        int32_t outputOffset;  // -1: the component's result; else a word of its state
        int32_t inputOffset;   // from the component's own state
    };
    struct InterfaceRef {
        uint32_t at;  // the 8-byte handle's place in the state
        uint8_t type = Snd9::QumsDef::INTERFACE_FUNCTION;
        std::string name;
        int16_t systemCrc = 0;
        int16_t interfaceCrc = 0;
    };
    struct DataRef {
        uint32_t at;    // the word in the state that points at the block
        uint32_t block; // index into `blocks`
    };
    struct Component {
        uint8_t type;
        std::vector<uint8_t> state;
        std::vector<Routing> routings;
        std::vector<InterfaceRef> interfaces;
        std::vector<DataRef> data;
    };
    struct Module {
        int32_t id = 0;
        std::string className;  // the class whose instances are this module's
        int16_t systemCrc = 0;
        int16_t interfaceCrc = 0;
        int16_t maxinstances = 1;
        // Binding components (class destructor, globals, class data,
        // functions) first, in that order; exactly one destroy component.
        std::vector<Component> components;
    };
    std::vector<Module> modules;
    std::vector<std::vector<uint8_t>> blocks;   // tables and sample groups
    std::vector<std::vector<uint8_t>> samples;  // sample files as kept in RAM
    uint16_t serialNumber = 0;
};

std::vector<uint8_t> WriteQumsBank(const QumsBankSource& source);

// Data blocks: a table of entries of 1, 2 or 4 bytes, and a sample group.
std::vector<uint8_t> QumsTable(uint8_t sizeofentry, int32_t minvalue, int32_t maxvalue, float resolution,
                               const std::vector<int32_t>& entries);
std::vector<uint8_t> QumsSampleGroup(const std::vector<Snd9::QumsDef::Snd10SampleEntry>& entries);

// The same description as JSON text, with the keys of QumsBankSource (see
// QumsBankJson.cpp for the forms of states, blocks and samples).
QumsBankSource QumsBankSourceFromJson(const std::string& text);
