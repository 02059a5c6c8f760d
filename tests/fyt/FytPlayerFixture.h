// A target with a test host: movies written by our writer are handed to the
// runtime when it asks for them (at once, when the test says, or never), and
// frame code logs its steps through a host command.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "FytMovieFixture.h"
#include "FytScriptFixture.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"

// Runs movies held in memory: Offer writes one under a name, HostLoad finds it when the runtime
// asks, and Complete hands its bytes over. The host callbacks are static and reach the running
// test through sTest, which is set between SetUp and TearDown. Frame code made by Log comes back
// through HostCommand and collects in log, so a test can compare the order of steps as one string.
// The runtime uses the fixture's bytes in place, so movies and retired must outlive target.
class FytPlayerTest : public FytScriptTest {
protected:
    // AtOnce completes the load inside the runtime's own request, Later holds it until
    // AnswerPending, and Never counts the request and leaves it open.
    enum Answer { AtOnce, Later, Never };

    void SetUp() override
    {
        FytScriptTest::SetUp();
        sTest = this;
        gFytFuncs.pfnLoadAnimation = HostLoad;
        gFytFuncs.pfnCommand = HostCommand;
        gFytFuncs.pfnSetBackgroundColour = HostColour;
        // Made last, so that host calls it may cause find the callbacks and sTest in place.
        target = new FytScopedTarget();
    }
    void TearDown() override
    {
        // The order matters: the file references held here go first, then the target, and the
        // movie bytes only after it.
        pending.clear();
        delete target;
        target = nullptr;
        movies.clear();
        retired.clear();
        sTest = nullptr;
        FytScriptTest::TearDown();
    }

    struct Offered {
        FytMoviePair pair;
        Answer answer;
        // Counts the requests for this movie, whichever answer it gives.
        int reads = 0;
    };

    // The movie the host gives for that name.
    void Offer(const std::string& name, const FytSourceMovie& movie, Answer answer = AtOnce)
    {
        // Offering a name again replaces the movie and its bytes and sets reads back to 0. Call
        // RetireMovies first if the runtime may still hold the old one.
        movies[name] = Offered{FytWriteTestMovie(movie), answer, 0};
    }
    // Answers every request held back.
    void AnswerPending()
    {
        std::vector<std::pair<std::string, FytSharedPtr<FytFile>>> now;
        // Swapped out first, because completing a load can make the runtime ask for another movie,
        // and HostLoad would then add to the list being walked. Such new requests wait for the
        // next call.
        now.swap(pending);
        for (auto& p : now) Complete(p.first, p.second);
    }
    void Complete(const std::string& name, FytSharedPtr<FytFile> file)
    {
        // The name must still be offered: at() throws if the movies were retired while the request
        // was held back.
        Offered& o = movies.at(name);
        FytCompleteAnimationAsyncLoad(file, o.pair.Image(), o.pair.Const(), reinterpret_cast<void*>(0x100));
    }

    static void HostLoad(const char* name, FytSharedPtr<FytFile> file)
    {
        auto it = sTest->movies.find(name);
        // A name that was not offered is left unanswered and is not counted.
        if (it == sTest->movies.end()) return;
        ++it->second.reads;
        if (it->second.answer == AtOnce) sTest->Complete(name, file);
        if (it->second.answer == Later) sTest->pending.push_back({name, file});
    }
    static void HostCommand(const char* command, const char* argument)
    {
        // A space follows each word, so logging "a" and then "b" gives "a b ".
        if (std::string(command) == "log") sTest->log += std::string(argument ? argument : "") + " ";
    }
    static void HostColour(unsigned colour) { sTest->colours.push_back(colour); }

    static FytAnimationTarget* Pool() { return FytSimAnimationTarget(); }
    static void LinkerUpdate() { FytSimLinkerUpdate(); }
    static bool Tick(unsigned long ms, FytAnimLevelE levels = FytAnimLevel_ALL) { return Pool()->_tick(ms, levels); }
    // The clip at a path from level 0, or null.
    static FytCIH* Clip(const char* path)
    {
        const QxStringC p(path);
        FytValue* v = gFytActionInterpreter.getVariable(_FytGetAnimationAtLevel(0), nullptr, &p, 1, 0, 0);
        // The kind is checked before the cast. A handle that is no longer defined gives null, just
        // like a path that leads nowhere.
        return v && v->getVtblIndex() == FytVFT_CharacterInstHandle && v->getIsDefined() ? static_cast<FytCIH*>(v)
                                                                                          : nullptr;
    }
    // The clip must not be null, so check what Clip returned first.
    static long Frame(const FytCIH* clip) { return clip->GetSpriteInstBase()->mnFrame; }

    // Frame code that logs a word.
    static FytSourceControl Log(const std::string& word)
    {
        // The word goes between quotes unescaped, so it must not contain a quote mark.
        return FytDoAction("GetUrl \"FSCommand:log\", \"" + word + "\"");
    }
    static FytSourceControl Place(int depth, int id, const char* name = nullptr)
    {
        FytSourceControl c;
        c.type = FytControlType_PlaceObject2;
        c.flags = FytPlaceObjectFlags_Character | (name ? FytPlaceObjectFlags_Name : 0);
        c.depth = depth;
        c.characterId = id;
        if (name) c.name = name;
        c.clipDepth = -1;
        return c;
    }
    static FytSourceControl Remove(int depth)
    {
        FytSourceControl c;
        c.type = FytControlType_RemoveObject2;
        // A removal carries its depth in value, not in the depth field that Place fills.
        c.value = depth;
        return c;
    }
    static FytSourceControl InitAction(int spriteId, const std::string& code)
    {
        FytSourceControl c;
        c.type = FytControlType_DoInitAction;
        c.spriteId = spriteId;
        c.code = code;
        return c;
    }
    static FytSourceCharacter Sprite(std::vector<FytSourceFrame> frames)
    {
        FytSourceCharacter c;
        c.type = FytCharacterType_Sprite;
        c.frames = std::move(frames);
        return c;
    }
    static FytSourceMovie Movie(std::vector<FytSourceFrame> frames, std::vector<FytSourceCharacter> characters = {})
    {
        FytSourceMovie m;
        m.frames = std::move(frames);
        // Slot 0 stays empty so that ids start at 1: with characters {a, b}, Place(1, 2) puts b on
        // depth 1.
        m.characters.resize(1);
        for (auto& c : characters) m.characters.push_back(std::move(c));
        return m;
    }

    static inline FytPlayerTest* sTest = nullptr;
    FytScopedTarget* target = nullptr;
    std::map<std::string, Offered> movies;
    // Movies no longer offered: the runtime may still hold them (a level kept
    // as a zombie), so their bytes live until the target is gone.
    std::vector<std::map<std::string, Offered>> retired;
    // A moved-from map has unspecified contents, hence the clear. Answer pending requests before
    // this, since Complete looks in movies.
    void RetireMovies() { retired.push_back(std::move(movies)), movies.clear(); }
    std::vector<std::pair<std::string, FytSharedPtr<FytFile>>> pending;
    std::string log;
    std::vector<unsigned> colours;
};
