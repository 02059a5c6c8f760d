// Test helpers for packages read from files: a game that answers package
// requests from a table of writer-made images and records what the engine
// asks of it, and builders for objects at a depth.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/feng/FEPackageFile.h"
#include "frontend/feng/FEPackageReader.h"
#include "host/os/OSReport.h"
#include "lib/FngWriter.h"
#include "FEngTestSupport.h"

class PackageGame : public RecordingGame {
public:
    bool GetPackageData(const char* name, unsigned char** buffer, bool& owns, unsigned long& size) override
    {
        requested.push_back(name);
        auto it = images.find(name);
        if (it == images.end()) return false;
        // An owned copy, as the game hands over a file it read.
        *buffer = new unsigned char[it->second.size()];
        std::copy(it->second.begin(), it->second.end(), *buffer);
        owns = true;
        size = static_cast<unsigned long>(it->second.size());
        return true;
    }
    bool LoadResources(FEPackage*, long count, FEResourceRequest* requests) override
    {
        for (long i = 0; i < count; ++i) {
            requests[i].Handle = 0x1000 + static_cast<unsigned long>(i);
            requests[i].UserParam = 0x2000 + static_cast<unsigned long>(i);
        }
        return resourcesLoad;
    }
    void PackageWasLoaded(FEPackage* package) override { loaded.push_back(package->name); }
    void BeginPackageRendering(FEPackage* package) override { drawn.push_back({package, {}, {}}); }
    void GenerateRenderContext(unsigned short context, FEObject* group) override { contexts.push_back({context, group}); }
    void RenderObjectList(FEObjectListEntry* list, unsigned long count) override
    {
        for (unsigned long i = 0; i < count; ++i) {
            drawn.back().objects.push_back(list[i].pObj);
            drawn.back().keys.push_back(list[i].uSortKey);
        }
    }

    struct Drawn {
        FEPackage* package;
        std::vector<FEObject*> objects;  // in the order handed over
        std::vector<unsigned long> keys;
    };
    std::map<std::string, std::vector<unsigned char>> images;
    std::vector<std::string> requested;
    std::vector<std::string> loaded;
    bool resourcesLoad = true;
    std::vector<Drawn> drawn;
    std::vector<std::pair<unsigned short, FEObject*>> contexts;
};

// Keeps the debug reports made while it lives, and keeps them off the test's output.
class ReportCatcher {
public:
    ReportCatcher()
    {
        mPrevious = OSHostSetReportHook(&Catch);
        OSHostSetReportMode(OS_HOST_REPORT_QUIET);
        sReports.clear();
    }
    ~ReportCatcher()
    {
        OSHostSetReportMode(OS_HOST_REPORT_SHOWN);
        OSHostSetReportHook(mPrevious);
    }
    const std::vector<std::string>& Reports() const { return sReports; }

private:
    static void Catch(const char* text) { sReports.push_back(text); }
    static inline std::vector<std::string> sReports;
    OSHostReportHook mPrevious;
};

// An object of the type with alpha 255, at the position, its pivot 0, size 1;
// `edit` changes the data block's common fields.
inline fng::Object ObjectAt(unsigned long guid, FEVector3 position, unsigned long type = FE_Image,
                            const std::function<void(FEObjData&)>& edit = {})
{
    fng::Object o;
    o.type = type;
    o.guid = guid;
    FEColoredImageData data;  // the largest standard block; cut to the type's size
    data.Col = FEColor(255, 255, 255, 255);
    data.Pos = position;
    data.Size = FEVector3(1.0f, 1.0f, 1.0f);
    if (edit) edit(data);
    o.data = fng::WordsOf(data);
    o.data.resize(FEObjTypeDataSize(type) / 4);
    return o;
}
