// Running assembled action streams the way a movie does: written by our
// assembler into 4-aligned memory, prepared in place, then run.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "FytTestRuntime.h"
#include "fyt/movie/FytActionStream.h"
#include "fyt/movie/FytMovieFormat.h"
#include "lib/FytAssembler.h"
#include "lib/FytConstantTableWriter.h"
#include "lib/FytImageBuilder.h"

// One prepared stream; it gives its items back when it goes.
struct FytPreparedStream {
    // Held as 32-bit words rather than bytes, so that the copied image and constant table both
    // start on a 4-byte boundary.
    std::vector<uint32_t> imageWords, constWords;
    // Both are in bytes: the code's offset from the start of the image, and the length from there
    // to the end of the image.
    uint32_t stream = 0, size = 0;

    unsigned char* Image() { return reinterpret_cast<unsigned char*>(imageWords.data()); }
    const unsigned char* Start() { return Image() + stream; }
    // Undoes resolveStream with the same code start and image base that Prepare gave it, so the
    // buffer must not have been replaced in between.
    void Unprepare()
    {
        long count = 0;
        unresolveStream(Image() + stream, Image(), &count);
    }
};

class FytScriptTest : public FytRuntimeTest {
protected:
    // The order matters: the stack is emptied and the streams give back their items while the
    // pools still exist, because the base TearDown shuts them down and expects no item left in
    // them.
    void TearDown() override
    {
        FytActionInterpreter& in = gFytActionInterpreter;
        in.stack.Pop(in.stack.GetCount());
        for (FytPreparedStream& s : streams) s.Unprepare();
        streams.clear();
        gFytFuncs.pfnUninitializedVarAccess = nullptr;
        FytRuntimeTest::TearDown();
    }

    // Assembles, copies and resolves one stream. The fixture keeps it until TearDown, so the
    // reference stays good while later streams are prepared.
    FytPreparedStream& Prepare(const std::string& code)
    {
        FytImageBuilder image;
        image.Alloc(16);
        FytConstantTableWriter constants;
        streams.emplace_back();
        FytPreparedStream& p = streams.back();
        std::string error;
        EXPECT_TRUE(FytAssemble(code, image, constants, &p.stream, &error)) << error;
        const std::vector<uint8_t> bytes = image.Finish(), constBytes = constants.Write(0);
        p.size = static_cast<uint32_t>(bytes.size()) - p.stream;
        // One word more than the whole quotient covers any remainder: 10 bytes give 3 words, and
        // so do 8. The vector is also never empty.
        p.imageWords.assign(bytes.size() / 4 + 1, 0);
        p.constWords.assign(constBytes.size() / 4 + 1, 0);
        std::memcpy(p.imageWords.data(), bytes.data(), bytes.size());
        std::memcpy(p.constWords.data(), constBytes.data(), constBytes.size());
        auto* constFile = reinterpret_cast<FytConstFile*>(p.constWords.data());
        // The table's reference to its constants is made a pointer only for the call to
        // resolveStream and is turned back right after it.
        constFile->aConstants = FytResolve(constFile->aConstants, constFile);
        long count = 0;
        resolveStream(p.Image() + p.stream, p.Image(), constFile, &count);
        constFile->aConstants = FytUnResolve(constFile->aConstants, constFile);
        return p;
    }

    // Runs frame code to its End in `context`, as a top-level caller does.
    void RunFrame(const std::string& code, FytCIH* context = nullptr)
    {
        FytPreparedStream& p = Prepare(code);
        FytActionInterpreter& in = gFytActionInterpreter;
        FytActionSetup setup;
        void* token = in.PrepareForExecution(&setup);
        in.runStream(p.Start(), context, -1, nullptr);
        in.CleanupAfterExecution(token, &setup);
    }

    // Runs code as a bounded block and describes the one value it leaves.
    std::string Eval(const std::string& code, FytCIH* context = nullptr)
    {
        FytPreparedStream& p = Prepare(code);
        FytActionInterpreter& in = gFytActionInterpreter;
        // The height is taken before the run, so values already on the stack are neither counted
        // as the result nor popped.
        const long before = in.stack.GetCount();
        FytActionSetup setup;
        void* token = in.PrepareForExecution(&setup);
        in.runStream(p.Start(), context, static_cast<int>(p.size), nullptr);
        // The value is described before the pop below, which may give back the last reference to
        // it.
        std::string shown = in.stack.GetCount() == before + 1 ? Show(in.stackAt(0)) : "(no single result)";
        if (in.stack.GetCount() > before) in.stack.Pop(in.stack.GetCount() - before);
        in.CleanupAfterExecution(token, &setup);
        return shown;
    }

    // A value with its kind: i:3, f:3.5, s:abc, b:true, undefined, object ...
    static std::string Show(const FytValue* v)
    {
        // The order of the tests decides the answer: an array is asked for before an object, so a
        // value passing both is shown with its elements.
        if (!v->getIsDefined()) return "undefined";
        if (v->isInteger()) return "i:" + Text(v);
        if (v->isFloat()) {
            char text[32];
            std::snprintf(text, sizeof text, "f:%g", static_cast<double>(v->toFloat()));
            return text;
        }
        if (v->isBoolean()) return std::string("b:") + (v->toBool() ? "true" : "false");
        if (v->isString()) return "s:" + Text(v);
        if (v->isArray()) return "array:" + Elements(v);
        if (v->isObject()) return "object";
        if (v->isCIH(false)) return "clip";
        return "other";
    }

    // A list, because growing a vector would move the elements and break references that Prepare
    // handed out.
    std::list<FytPreparedStream> streams;
};
