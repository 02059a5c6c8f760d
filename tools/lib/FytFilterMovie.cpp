// The built-in filter movie: 550 x 400 at 83 ms a frame, one sprite per class
// of the filter package, exported under "__Packages.<dotted name>", and one
// init action per sprite that makes the dotted global name a constructor
// function with a prototype object.
#include "lib/FytFilterMovie.h"

#include <cstdio>
#include <vector>

const char* const kFytFilterClassNames[11] = {
    "__Packages.flash.filters.BitmapFilter",    "__Packages.flash.filters.GlowFilter",
    "__Packages.flash.filters.GradientGlowFilter", "__Packages.flash.filters.DisplacementMapFilter",
    "__Packages.flash.filters.BlurFilter",      "__Packages.fyt.effects.Specular",
    "__Packages.flash.filters.BevelFilter",     "__Packages.flash.filters.ConvolutionFilter",
    "__Packages.flash.filters.DropShadowFilter", "__Packages.flash.filters.GradientBevelFilter",
    "__Packages.flash.filters.ColorMatrixFilter",
};

namespace {

// Pushes _global, then the members parts[0 .. n) one after another.
std::string FytFilterPushPath(const std::vector<std::string>& parts, std::size_t n)
{
    std::string code = "PushGlobal\nGetVariable\n";  // the name, then the object it names
    for (std::size_t k = 0; k < n; ++k) code += "Push \"" + parts[k] + "\"\nGetMember\n";
    return code;
}

// The class definition of one dotted name: each package object made when
// missing, then the constructor and its prototype.
std::string FytFilterClassCode(const std::string& dotted)
{
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t dot = dotted.find('.', from);
        parts.push_back(dotted.substr(from, dot - from));
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    std::string code;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
        const std::string have = "package" + std::to_string(k);
        code += FytFilterPushPath(parts, k + 1) + "BranchIfTrue " + have + "\n";
        code += FytFilterPushPath(parts, k) + "Push \"" + parts[k] + "\", 0\nInitObject\nSetMember\n" + have + ":\n";
    }
    const std::size_t last = parts.size() - 1;
    code += FytFilterPushPath(parts, last) + "Push \"" + parts[last] + "\"\n";
    code += "DefineFunction \"\", (), constructorEnd\nconstructorEnd:\nSetMember\n";
    code += FytFilterPushPath(parts, last + 1) + "Push \"prototype\", 0\nInitObject\nSetMember\n";
    return code;
}

}  // namespace

FytSourceMovie FytFilterMovieSource()
{
    FytSourceMovie movie;
    movie.headerDigits[0] = '1';
    movie.headerDigits[1] = '7';
    movie.headerDigits[2] = '4';
    movie.width = 550;
    movie.height = 400;
    movie.millisecondsPerFrame = 83;
    movie.characters.resize(12);
    FytSourceFrame frame;
    for (int i = 1; i <= 11; ++i) {
        movie.characters[i].type = FytCharacterType_Sprite;
        const std::string name = kFytFilterClassNames[i - 1];
        movie.exports.push_back({name, i});
        FytSourceControl init;
        init.type = FytControlType_DoInitAction;
        init.spriteId = i;
        init.code = FytFilterClassCode(name.substr(std::string("__Packages.").size()));
        frame.controls.push_back(init);
    }
    movie.frames.push_back(frame);
    return movie;
}

static void FytFilterAppendArray(std::string& out, const char* name, const std::vector<uint8_t>& bytes)
{
    char line[16];
    out += "alignas(4) unsigned char " + std::string(name) + "[" + std::to_string(bytes.size()) + "] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) out += "\n   ";
        std::snprintf(line, sizeof(line), " 0x%02x,", bytes[i]);
        out += line;
    }
    out += "\n};\n";
}

std::string FytFilterMovieDataSource(const FytMovieImages& images)
{
    std::string out =
        "// The built-in filter movie's animation image and constant file, written by\n"
        "// tools/mkfiltermovie.cpp from tools/lib/FytFilterMovie.cpp; do not edit.\n"
        "#include \"fyt/movie/FytFilterMovie.h\"\n\n";
    FytFilterAppendArray(out, "g_arrFiltersFytFile", images.image);
    out += "\n";
    FytFilterAppendArray(out, "g_arrFiltersConstFile", images.constFile);
    out += "\nconst unsigned long g_nFiltersFytFileSize = sizeof(g_arrFiltersFytFile);\n";
    out += "const unsigned long g_nFiltersConstFileSize = sizeof(g_arrFiltersConstFile);\n";
    return out;
}
