// A folder of its own under /tmp for one test, removed with everything in it
// when the test ends: runs of the same suite side by side never share files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class ScratchFolder {
public:
    ScratchFolder()
    {
        char tmpl[] = "/tmp/zyl-scratch-XXXXXX";
        if (mkdtemp(tmpl) != nullptr) mPath = tmpl;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Ok() const { return !mPath.empty(); }
    std::string File(const char* name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};
