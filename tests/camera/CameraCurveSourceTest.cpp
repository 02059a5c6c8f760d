// Camera curves in a vault source: knots that the evaluation could not search
// (out of order, repeated, malformed) are refused with the field's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/VaultWriter.h"

namespace {

std::string Source(const std::string& knots)
{
    return R"({"vaults": [{"name": "db", "database": true, "classes": ["cameraimpact"], "collections": [
      {"class": "cameraimpact", "name": "default",
       "fields": {"EyePush": {"xMin": 0.0, "xMax": 1.0, "yMin": 0.0, "yMax": 1.0, "knots": )" +
           knots + "}}}]}]}";
}

TEST(CameraCurveSource, KnotsMustRiseStrictlyAndComeInPairs)
{
    struct Case {
        const char* knots;
        bool ok;
    } cases[] = {
        {"[[0.0, 0.0], [0.5, 1.0], [1.0, 0.0]]", true},
        {"[]", true},
        {"[[0.0, 0.0], [0.5, 1.0], [0.4, 0.0]]", false},  // falls back
        {"[[0.0, 0.0], [0.5, 1.0], [0.5, 0.0]]", false},  // repeated position
        {"[[0.0, 0.0], [0.5]]", false},
        {"[[0.0, \"high\"]]", false},
        {"7", false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pack;
        std::string error;
        EXPECT_EQ(VaultWriter::BuildVaultPackFromJson(Source(c.knots), pack, error), c.ok) << c.knots;
        if (!c.ok) {
            EXPECT_NE(error.find("EyePush"), std::string::npos) << error;
        }
    }
}

}  // namespace
