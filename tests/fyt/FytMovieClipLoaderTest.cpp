// The script MovieClipLoader: its load keys, the notifications its listeners
// hear as a movie loads into a clip or fails, and its listener set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FytLoadListener.h"
#include "FytPlayerFixture.h"
#include "fyt/value/FytGC.h"
#include "fyt/value/FytMovieClipLoader.h"
#include "fyt/value/FytString.h"

namespace {

using Lines = std::vector<std::string>;

// Every test starts with a root movie on _level0 that holds the clip "box", and with a loader that
// already has one listener. Objects a test has to keep go into held, and TearDown releases them.
class FytMovieClipLoaderTest : public FytPlayerTest {
protected:
    void SetUp() override
    {
        FytPlayerTest::SetUp();
        FytLoadListener::sHeard.clear();
        // A root movie on _level0 whose first frame places the sprite "box".
        Offer("root", Movie({FytSourceFrame{{Place(1, 1, "box")}}}, {Sprite({FytSourceFrame{}})}));
        FytLoadAnimation("root", "_level0");
        // The root attaches during this update, so "box" cannot be found before it.
        LinkerUpdate();
        box = Clip("box");
        ASSERT_NE(box, nullptr);
        loader = Hold(new FytMovieClipLoader());
        listener = static_cast<FytObject*>(Keep(FytLoadListener::Make()));
        Call(loader, "addListener", {listener})->Release();
    }
    void TearDown() override
    {
        // Gives back one reference per entry, whether Hold took it or Keep received it. A test
        // that releases them earlier must also clear the list, or they would be released twice
        // here.
        for (FytValue* v : held) v->Release();
        held.clear();
        FytPlayerTest::TearDown();
    }
    // For a new object that has no reference yet: takes one and records it for TearDown.
    template <class T> T* Hold(T* v)
    {
        v->AddRef();
        held.push_back(v);
        return v;
    }
    // For a value that already comes with a reference, such as Make()'s result. Using Hold on it
    // would leave one reference too many.
    FytValue* Keep(FytValue* v)
    {
        held.push_back(v);
        return v;
    }
    // Returns the answer as text, such as "b:true". The text is made before the release, since the
    // value may not outlive it.
    std::string LoadClip(std::initializer_list<FytValue*> args)
    {
        FytValue* r = Call(loader, "loadClip", args);
        const std::string s = Show(r);
        r->Release();
        return s;
    }
    // The keys of the loads in progress, in slot order.
    Lines Keys() const
    {
        Lines keys;
        // Walks all slots and not just the number of elements, because entries can sit in any slot
        // and an empty one gives null.
        for (uint16_t i = 0; i < loader->mLoadingSet.mnMaxElements; ++i)
            if (FytString* s = loader->mLoadingSet.at(i)) keys.push_back(s->str.c_str());
        return keys;
    }

    FytCIH* box = nullptr;
    FytMovieClipLoader* loader = nullptr;
    FytObject* listener = nullptr;
    std::vector<FytValue*> held;
};

TEST_F(FytMovieClipLoaderTest, ALoadIntoAClipIsKeyedAndHeardToItsInit)
{
    Offer("menu", Movie({FytSourceFrame{}}), Later);
    EXPECT_EQ(LoadClip({Str("menu.SWF"), box}), "b:true");
    // A key is the movie's name without its suffix, then '*', then the clip's path, so "menu.SWF"
    // into box gives "menu*_level0.box".
    EXPECT_EQ(Keys(), (Lines{"menu*_level0.box"}));
    // loadClip only files the request. The read starts with the linker's next update.
    EXPECT_EQ(movies["menu"].reads, 0);
    LinkerUpdate();
    EXPECT_EQ(movies["menu"].reads, 1);  // the linker asked for "menu"
    // The start passes on the target as the script gave it, here a clip. The later notifications
    // carry the clip's path as text.
    EXPECT_EQ(FytLoadListener::sHeard, (Lines{"onLoadStart clip"}));
    AnswerPending();
    LinkerUpdate();
    EXPECT_EQ(FytLoadListener::sHeard,
              (Lines{"onLoadStart clip", "onLoadComplete s:_level0.box", "onLoadInit s:_level0.box"}));
    EXPECT_TRUE(Keys().empty());
    EXPECT_TRUE(box->IsAnimationInst());
    // The file lets its watcher go after the init.
    EXPECT_EQ(loader->getRefCount(), 1u);
}

TEST_F(FytMovieClipLoaderTest, LoadClipAnswersFalseOnlyWithoutATarget)
{
    EXPECT_EQ(LoadClip({Str("menu")}), "b:false");
    EXPECT_EQ(LoadClip({Str("menu"), Int(40000)}), "b:false");  // a level the runtime cannot make
    FytObject* other = Hold(new FytObject(FytVFT_Object, 8));
    // The method is called on a plain object instead of a loader. It answers false and leaves
    // neither a key nor a notification behind.
    FytValue* r = CallNative(FytMovieClipLoader::sMethod_loadClip, other, {Str("menu"), Str("_level0")});
    EXPECT_EQ(Show(r), "b:false");
    r->Release();
    EXPECT_TRUE(Keys().empty());
    EXPECT_TRUE(FytLoadListener::sHeard.empty());

    // A level number is that level's clip; the four characters of the suffix alone stay.
    Offer(".swf", Movie({FytSourceFrame{}}));
    EXPECT_EQ(LoadClip({Str(".swf"), Int(3)}), "b:true");
    EXPECT_EQ(Keys(), (Lines{".swf*_level3"}));
    LinkerUpdate();
    EXPECT_EQ(movies[".swf"].reads, 1);

    // A movie that never arrives is still a true load; its failure is heard as an error.
    Offer("broken", Movie({FytSourceFrame{}}), Never);
    FytLoadListener::sHeard.clear();
    EXPECT_EQ(LoadClip({Str("broken"), Str("_level0.box")}), "b:true");
    LinkerUpdate();
    FytFile* file = FytTarget::GetTargetSim()->mpLoader->findFile("broken");
    ASSERT_NE(file, nullptr);
    // Null data reports the failed read. The error is heard and the load's key is removed, just as
    // after a finished load.
    FytCompleteAnimationAsyncLoad(FytSharedPtr<FytFile>(file), nullptr, nullptr, nullptr);
    EXPECT_EQ(FytLoadListener::sHeard, (Lines{"onLoadStart s:_level0.box", "onLoadError s:_level0.box s:broken"}));
    EXPECT_TRUE(Keys().empty());
}

TEST_F(FytMovieClipLoaderTest, TwoLoadsOfOneMovieAreBothHeard)
{
    Offer("menu", Movie({FytSourceFrame{}}), Later);
    FytCIH* second = _FytGetAnimationAtLevel(2);
    LoadClip({Str("menu"), box});
    // The movie's name is the same, but the path part keeps the keys apart: "menu*_level0.box" and
    // "menu*_level2". Both completes are heard before the first init.
    LoadClip({Str("menu"), second});
    LinkerUpdate();
    AnswerPending();
    LinkerUpdate();
    EXPECT_EQ(FytLoadListener::sHeard,
              (Lines{"onLoadStart clip", "onLoadStart clip", "onLoadComplete s:_level0.box",
                     "onLoadComplete s:_level2", "onLoadInit s:_level0.box", "onLoadInit s:_level2"}));
    EXPECT_TRUE(Keys().empty());
}

TEST_F(FytMovieClipLoaderTest, ALoaderOnlyAFileHoldsSurvivesACollection)
{
    Offer("menu", Movie({FytSourceFrame{}}), Later);
    LoadClip({Str("menu"), box});
    LinkerUpdate();
    // The script lets go of both the loader and its listener.
    for (FytValue* v : held) v->Release();
    // Without this, TearDown would release the same references a second time.
    held.clear();
    // The collection runs while the movie's data is still outstanding. The waiting file has to
    // keep the loader alive, and the loader's set has to keep the listener alive, for the later
    // lines to be heard.
    FytGC::CleanUnreachable();
    AnswerPending();
    LinkerUpdate();
    EXPECT_EQ(FytLoadListener::sHeard,
              (Lines{"onLoadStart clip", "onLoadComplete s:_level0.box", "onLoadInit s:_level0.box"}));
}

TEST_F(FytMovieClipLoaderTest, ListenersProgressAndUnload)
{
    // Held once however often added; only plain objects can listen.
    Call(loader, "addListener", {listener})->Release();
    // A clip is refused as a listener, and the call without arguments below adds nothing, so the
    // count stays at 1.
    Call(loader, "addListener", {box})->Release();
    Call(loader, "addListener", {})->Release();
    EXPECT_EQ(loader->mListenersSet.mnElements, 1);
    FytObject* stranger = Hold(new FytObject(FytVFT_Object, 8));
    Call(loader, "removeListener", {stranger})->Release();
    EXPECT_EQ(loader->mListenersSet.mnElements, 1);
    // Here the object the method is called on is no loader, so the set is left alone.
    CallNative(FytMovieClipLoader::sMethod_addListener, stranger, {stranger})->Release();
    EXPECT_EQ(loader->mListenersSet.mnElements, 1);

    // A clip into which no movie was loaded still gets a progress object, with both numbers 0.
    // Without a clip the answer is undefined.
    FytValue* progress = Call(loader, "getProgress", {box});
    ASSERT_TRUE(progress->isObject());
    EXPECT_EQ(Show(Member(progress, "bytesLoaded")), "i:0");
    EXPECT_EQ(Show(Member(progress, "bytesTotal")), "i:0");
    progress->Release();
    FytValue* none = Call(loader, "getProgress", {});
    EXPECT_FALSE(none->getIsDefined());
    none->Release();

    Offer("menu", Movie({FytSourceFrame{}}));
    LoadClip({Str("menu"), box});
    LinkerUpdate();
    ASSERT_TRUE(box->IsAnimationInst());
    // The clip may be named by its path as well as passed directly. The result is checked after
    // the next update.
    Call(loader, "unloadClip", {Str("_level0.box")})->Release();
    LinkerUpdate();
    // Passes whether "box" is gone or is merely no longer showing a movie.
    EXPECT_FALSE(Clip("box") && Clip("box")->IsAnimationInst());

    Call(loader, "removeListener", {listener})->Release();
    EXPECT_EQ(loader->mListenersSet.mnElements, 0);
    FytLoadListener::sHeard.clear();
    LoadClip({Str("menu"), Int(4)});
    EXPECT_TRUE(FytLoadListener::sHeard.empty());
}

TEST_F(FytMovieClipLoaderTest, MemberNamesAreExact)
{
    // Member names respect letter case, unlike movie names and their suffix.
    const QxStringC exact("loadClip"), other("LoadClip");
    EXPECT_NE(loader->objectMemberLookup(loader, &exact), nullptr);
    EXPECT_EQ(loader->objectMemberLookup(loader, &other), nullptr);
}

}  // namespace
