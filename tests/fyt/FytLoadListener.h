// A listener object for script movie-clip loaders: every notification it
// hears is kept as one line, the handler's name and its arguments
// ("clip" for a clip, "s:TEXT" for a text).
#pragma once

#include <string>
#include <vector>

#include "fyt/value/FytMovieClipLoader.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/QxString.h"

struct FytLoadListener {
    static inline std::vector<std::string> sHeard;

    // A new plain object with the four handlers, holding one reference.
    static FytObject* Make()
    {
        auto* o = new FytObject(FytVFT_Object, 8);
        o->AddRef();
        Add<0>(o);
        Add<1>(o);
        Add<2>(o);
        Add<3>(o);
        return o;
    }

private:
    template <int N> static FytValue* Heard(FytValue*, int nArgs)
    {
        std::string line = FytMovieClipLoader::maListenerFunctions[N];
        for (int i = 0; i < nArgs; ++i) {
            const FytValue* v = FytGetNativeArgument(i);
            QxStringC text;
            v->toString(text);
            line += v->getVtblIndex() == FytVFT_CharacterInstHandle ? " clip" : std::string(" s:") + text.c_str();
        }
        sHeard.push_back(line);
        return gpUndefinedValue;
    }
    template <int N> static void Add(FytObject* o)
    {
        const QxStringC name(FytMovieClipLoader::maListenerFunctions[N]);
        o->Set(&name, new FytNativeFunction(Heard<N>));
    }
};
