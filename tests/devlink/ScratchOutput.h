// A scratch host output folder for the duration of a test, with the host-I/O
// channel reset around it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/hostio/cHIOFile.h"
#include "host/hio/HIO2.h"
#include "host/hio/HostOutputFile.h"

// Gives a test an empty temporary folder as the host output directory and puts the previous
// directory back when the object goes out of scope. The constructor saves the old directory before
// it installs its own; the destructor resets the channel, restores the directory and then deletes
// the folder. The settings are global, so instances that overlap must be nested.
class ScratchOutput {
public:
    ScratchOutput()
    {
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/zyl-devlink-XXXXXX";
        mFolder = mkdtemp(tmpl);
        mPrevious = HIOHostGetOutputDir();
        HIOHostReset();
        HIOHostSetOutputDir(mFolder.c_str());
        g_HIOUsb = -1;
        g_HIOUsbType = -1;
        g_HIOMailFromPC = -1;
        cHIOFile::mEnabled = 1;
    }
    ~ScratchOutput()
    {
        HIOHostReset();
        g_HIOUsb = -1;
        cHIOFile::mEnabled = 1;
        HIOHostSetOutputDir(mPrevious.c_str());
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }
    ScratchOutput(const ScratchOutput&) = delete;
    ScratchOutput& operator=(const ScratchOutput&) = delete;

    // The whole file of the output folder; empty when it is missing.
    static std::string Read(const char* name)
    {
        const int size = HIOHostOutputFileSize(name);
        std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
        // A failed read also gives an empty string, so callers can't tell it from a missing file.
        if (size > 0 && !HIOHostReadOutputFile(name, 0, bytes.data(), size)) bytes.clear();
        return bytes;
    }
    static std::vector<unsigned int> Blocks()
    {
        std::vector<unsigned int> sizes(64);
        sizes.resize(static_cast<size_t>(HIOHostGetBlockSizes(sizes.data(), static_cast<int>(sizes.size()))));
        return sizes;
    }
    const std::filesystem::path& Folder() const { return mFolder; }

private:
    std::filesystem::path mFolder;
    std::string mPrevious;
};
