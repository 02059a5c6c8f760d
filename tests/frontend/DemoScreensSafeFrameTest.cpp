// The demo disc's menu movies keep every text inside the TV's safe frame (the
// middle 90 % of the picture) at 4:3 and at 16:9: each text field a movie
// places, by its own bounds and placement matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Box {
    double x0, y0, x1, y1;
    bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << '(' << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ')';
}

// A text field's box on the stage: its bounds through the placement's matrix
// (a, b, c, d, tx, ty), as the corners' hull.
Box Placed(const json& bounds, const json& m)
{
    Box box{1e9, 1e9, -1e9, -1e9};
    for (int corner = 0; corner < 4; ++corner) {
        const double x = bounds[corner & 1 ? 2 : 0].get<double>(), y = bounds[corner & 2 ? 3 : 1].get<double>();
        const double sx = m[0].get<double>() * x + m[2].get<double>() * y + m[4].get<double>();
        const double sy = m[1].get<double>() * x + m[3].get<double>() * y + m[5].get<double>();
        box = {std::min(box.x0, sx), std::min(box.y0, sy), std::max(box.x1, sx), std::max(box.y1, sy)};
    }
    return box;
}

struct PlacedText {
    std::string name;
    Box box;
};

// Every text field placed by a movie's frames, its sprites' frames among them.
std::vector<PlacedText> TextsOf(const json& movie)
{
    const json characters = movie.value("characters", json::array());
    std::map<int, const json*> texts;
    for (const json& c : characters)
        if (c.value("kind", "") == "text") texts[c["id"].get<int>()] = &c;
    std::vector<PlacedText> placed;
    auto walk = [&](const json& frames, auto&& self) -> void {
        for (const json& frame : frames)
            for (const json& control : frame.value("controls", json::array())) {
                if (control.value("type", "") != "PlaceObject2" || !control.contains("character")) continue;
                const auto text = texts.find(control["character"].get<int>());
                if (text == texts.end() || !control.contains("matrix")) continue;
                placed.push_back({control.value("name", "?"), Placed((*text->second)["bounds"], control["matrix"])});
            }
        (void)self;
    };
    walk(movie.value("frames", json::array()), walk);
    for (const json& c : characters)
        if (c.value("kind", "") == "sprite") walk(c.value("frames", json::array()), walk);
    return placed;
}

TEST(DemoScreensSafeFrame, EveryMenuTextLiesInsideTheSafeFrame)
{
    int checked = 0;
    const fs::path ui = fs::path(ZYL_DEMO_DATA_DIR) / "frontend" / "ui";
    for (const auto& entry : fs::recursive_directory_iterator(ui)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const json movie = json::parse(in);
        const double width = movie.value("width", 640.0), height = movie.value("height", 480.0);
        // The middle 90 % of the 4:3 picture; at 16:9 the stage is squeezed to
        // three quarters of its width about the picture's middle, and the safe
        // frame is the same 90 % of the wide picture.
        const Box safe{width * 0.05, height * 0.05, width * 0.95, height * 0.95};
        for (const PlacedText& text : TextsOf(movie)) {
            ++checked;
            const std::string where = entry.path().lexically_relative(ui).string() + ": " + text.name;
            EXPECT_TRUE(text.box.Inside(safe)) << where << " at " << text.box << " at 4:3";
            const Box wide{width / 2 + (text.box.x0 - width / 2) * 0.75, text.box.y0,
                           width / 2 + (text.box.x1 - width / 2) * 0.75, text.box.y1};
            EXPECT_TRUE(wide.Inside(safe)) << where << " at " << wide << " at 16:9";
        }
    }
    EXPECT_GT(checked, 20) << "the menus' texts were found";
}

// A list's highlight bar (the sprite placed as "cursor") lights its own row
// and none of the next: no taller than the step between the list's rows
// (the placements "item0", "item1", ...).
TEST(DemoScreensSafeFrame, AListsHighlightCoversOneRowOnly)
{
    int lists = 0;
    const fs::path ui = fs::path(ZYL_DEMO_DATA_DIR) / "frontend" / "ui";
    for (const auto& entry : fs::recursive_directory_iterator(ui)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const json movie = json::parse(in);
        if (!movie.is_object() || !movie.contains("characters") || !movie.contains("frames")) continue;
        std::map<int, json> characters;
        for (const json& c : movie.at("characters"))
            if (c.is_object() && c.contains("id")) characters[c["id"].get<int>()] = c;
        json cursor;
        std::vector<double> rows;
        for (const json& frame : movie.at("frames"))
            for (const json& control : frame.value("controls", json::array())) {
                const std::string name = control.value("name", "");
                if (name == "cursor") cursor = control;
                if (name.rfind("item", 0) == 0 && control.contains("matrix")) rows.push_back(control["matrix"][5].get<double>());
            }
        if (!cursor.contains("character") || rows.size() < 2) continue;
        std::sort(rows.begin(), rows.end());
        double step = 1e9;
        for (size_t i = 1; i < rows.size(); ++i) step = std::min(step, rows[i] - rows[i - 1]);
        // The bar: the tallest shape the cursor's sprite places.
        double bar = 0;
        const json sprite = characters.at(cursor["character"].get<int>());
        for (const json& frame : sprite.at("frames"))
            for (const json& control : frame.at("controls")) {
                const auto shape = characters.find(control.value("character", -1));
                if (shape != characters.end() && shape->second.value("kind", "") == "shape")
                    bar = std::max(bar, shape->second["bounds"][3].get<double>() - shape->second["bounds"][1].get<double>());
            }
        ++lists;
        EXPECT_LE(bar, step) << entry.path().lexically_relative(ui).string() << ": a bar of " << bar
                             << " over rows " << step << " apart";
    }
    EXPECT_GT(lists, 2) << "the menus' lists were found";
}

}  // namespace
