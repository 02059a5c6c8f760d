// Writes sound-system description images: the 40-byte header, the function,
// class and global-variable tables and the names, from a list of interfaces
// or from a project of the control-interface table, with the registry's own
// record definitions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/gen/ControlInterfaceTable.h"

class TrelImageWriter {
public:
    struct Entry {
        Trel::ControlInterfaceKind kind = Trel::CONTROLINTERFACE_CLASS;
        std::string name;
        int16_t crc = 0;
        int32_t initialValue = 0;  // global variables
    };

    // Every interface of one project of the table, in its order.
    static TrelImageWriter FromProject(const char* project);

    // Tables in the entries' order within each kind; names after them.
    std::vector<unsigned char> Write() const;

    int16_t systemCrc = 0;
    std::vector<Entry> entries;
};
