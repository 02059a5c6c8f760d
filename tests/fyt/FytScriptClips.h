// A small clip tree for script tests: a root sprite and named children.
#pragma once

#include <vector>

#include "fyt/movie/FytFile.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytNativeHash.h"

class FytScriptClips {
public:
    FytScriptClips()
    {
        sprite.base.eType = FytCharacterType_Sprite;
        sprite.movie.nFrames = 3;
        shape.base.eType = FytCharacterType_Shape;
        field.base.eType = FytCharacterType_Text;
    }
    ~FytScriptClips() { Release(); }
    void Release()
    {
        for (FytCIH* c : clips) c->Release();
        clips.clear();
    }
    // A clip of that character, named in its parent's members.
    FytCIH* Make(FytCharacter* c, FytCIH* parent = nullptr, const char* name = nullptr)
    {
        auto* clip = new FytCIH(c, parent);
        clip->AddRef();
        clips.insert(clips.begin(), clip);  // children go before their parents
        if (parent && name) {
            clip->mMyName = name;
            const QxStringC key(name);
            parent->GetNativeHash()->Set(&key, clip);
        }
        return clip;
    }
    FytCIH* Sprite(FytCIH* parent = nullptr, const char* name = nullptr) { return Make(&sprite.base, parent, name); }

    FytCharacterSprite sprite{};
    FytCharacterShape shape{};
    FytCharacterText field{};
    std::vector<FytCIH*> clips;
};
