// The README and the documents under docs/ name only what is there: every
// path of the source tree they name exists, every make target they name is
// the Makefile's, and the README's copy of zyl's options is what
// `zyl --help` prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

namespace {

// The source tree: data/demo's parent's parent.
const fs::path kRoot = fs::path(ZYL_DEMO_DATA_DIR).parent_path().parent_path();

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> Documents()
{
    std::vector<fs::path> docs = {kRoot / "README.md"};
    for (const auto& entry : fs::directory_iterator(kRoot / "docs"))
        if (entry.path().extension() == ".md") docs.push_back(entry.path());
    return docs;
}

// A name of the source tree: starts with one of its folders and holds no
// placeholder (`<target>`, `X`, `*`) or option.
bool IsTreePath(const std::string& text)
{
    static const std::regex path(
        R"(^(src|host|tools|tests|data|bench|fuzz|scripts|cmake|docs|\.ci)/[A-Za-z0-9_./+-]*$)");
    if (!std::regex_match(text, path)) return false;
    static const std::regex placeholder(R"((^|/)(X|N|I|FILE|DIR|NAME)(/|\.|$)|_X\b|_<|\.\.\.)");
    return !std::regex_search(text, placeholder);
}

TEST(Documents, EveryPathTheyNameExists)
{
    static const std::regex code("`([^`\n]+)`");
    static const std::regex link(R"(\]\(([^)#\s]+)\))");
    for (const fs::path& doc : Documents()) {
        const std::string text = ReadText(doc);
        for (std::sregex_iterator m(text.begin(), text.end(), code), end; m != end; ++m) {
            const std::string name = (*m)[1];
            if (!IsTreePath(name)) continue;
            // A source named without its extension names its header and file.
            const bool there = fs::exists(kRoot / name) || fs::exists(kRoot / (name + ".h")) ||
                               fs::exists(kRoot / (name + ".cpp"));
            EXPECT_TRUE(there) << doc.filename() << " names " << name;
        }
        for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
            const std::string target = (*m)[1];
            if (target.find("://") != std::string::npos) continue;
            EXPECT_TRUE(fs::exists(doc.parent_path() / target)) << doc.filename() << " links to " << target;
        }
    }
}

TEST(Documents, EveryMakeTargetTheyNameIsTheMakefiles)
{
    std::set<std::string> targets;
    static const std::regex phony(R"(^\.PHONY:(.*)$)");
    std::istringstream makefile(ReadText(kRoot / "Makefile"));
    for (std::string line; std::getline(makefile, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, phony)) continue;
        std::istringstream names(m[1].str());
        for (std::string name; names >> name;) targets.insert(name);
    }
    ASSERT_FALSE(targets.empty());
    // As a command: in a code span, or at the start of a line of a block.
    static const std::regex make(R"((`|^ +)make ([a-z][a-z-]*))", std::regex::multiline);
    for (const fs::path& doc : Documents()) {
        const std::string text = ReadText(doc);
        for (std::sregex_iterator m(text.begin(), text.end(), make), end; m != end; ++m)
            EXPECT_EQ(targets.count((*m)[2]), 1u) << doc.filename() << " names make " << (*m)[2];
    }
}

TEST(Documents, TheReadmesOptionsAreWhatZylPrints)
{
    const std::string readme = ReadText(kRoot / "README.md");
    const std::string start = "`build/run32 build/zyl --help` prints:\n\n```\n";
    const size_t from = readme.find(start);
    ASSERT_NE(from, std::string::npos) << "the README shows no --help text";
    const size_t body = from + start.size();
    const size_t to = readme.find("```", body);
    ASSERT_NE(to, std::string::npos);
    const fs::path out = fs::path(testing::TempDir()) / ("zyl_help_" + std::to_string(getpid()) + ".txt");
    const ZylRun run = RunZyl("--help", out);
    fs::remove(out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readme.substr(body, to - body), run.out);
}

}  // namespace
