// The demo disc's UI movies (data/demo/frontend/ui) written into a folder of
// the test's own and mounted as the disc with the file layer over it, so the
// front end's vector UI loads its root movie "main" as the game does. More
// files may be added under the folder before the scope mounts it. The disc
// mounted before comes back when the scope goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/FytMovieSource.h"
#include "platform/gamefile/bFile.h"
#include "support/DiscFolder.h"

class DemoUIMoviesDisc {
public:
    explicit DemoUIMoviesDisc(const std::string& tag, bool mount = true)
        : mRoot(std::filesystem::path(testing::TempDir()) / (tag + "_" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(mRoot);
        mBuilt = FytBuildDemoMovies(ZYL_DEMO_DATA_DIR, mRoot.string());
        EXPECT_TRUE(mBuilt) << "the demo UI movies were not built";
        if (mount) Mount();
    }
    ~DemoUIMoviesDisc()
    {
        if (!mPrevious.empty()) {
            bFileFlushCachedFiles();  // handles kept open on this folder's files
            DVDHostSetRoot(mPrevious.c_str());
            DVDInit();
        }
        std::filesystem::remove_all(mRoot);
    }
    DemoUIMoviesDisc(const DemoUIMoviesDisc&) = delete;
    DemoUIMoviesDisc& operator=(const DemoUIMoviesDisc&) = delete;

    // The file layer is started when it is not (another test may have stopped it).
    void Mount()
    {
        const char* previous = DVDHostGetRoot();
        if (mPrevious.empty() && previous != nullptr) mPrevious = previous;
        bFileFlushCachedFiles();  // handles kept open on the last folder's files
        EXPECT_TRUE(MountDiscFolder(mRoot.c_str())) << mRoot;
    }
    // A file of the screens folder, FRONTEND/FytScreens/<name>.
    std::filesystem::path Screen(const std::string& name) const { return mRoot / "FRONTEND" / "FytScreens" / name; }
    void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A movie from its text source (data/demo/README.md), as the demo's are
    // built: "<name>.fyt", ".const" and, when a shape gives elements, ".geo".
    void WriteMovie(const std::string& name, const std::string& source) const
    {
        FytSourceMovie movie;
        std::vector<FytGeoSourceShape> shapes;
        FytMovieImages images;
        std::string error;
        ASSERT_TRUE(FytReadMovieSource(source, &movie, &shapes, &error) && FytWriteMovie(movie, &images, &error))
            << name << ": " << error;
        Write(Screen(name + ".fyt"), images.image);
        Write(Screen(name + ".const"), images.constFile);
        if (!shapes.empty()) Write(Screen(name + ".geo"), FytWriteGeo(shapes));
    }
    bool Built() const { return mBuilt; }

private:
    std::filesystem::path mRoot;
    std::string mPrevious;  // the disc's folder before this one, if any
    bool mBuilt = false;
};
