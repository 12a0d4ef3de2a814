/*
 * Checks reading JSON into a record, writing it back as text, and refusing text that can't be
 * parsed. Crate names its fields in ReadJson, which As uses to fill it, nested crates included.
 */
#include "engine/json/json.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct Crate {
    std::string label = "plain";
    int count = 7;
    float weight = 0;
    std::int64_t packedAt = -1;
    std::vector<Crate> inside;

    // Read returns something to chain on, and leaves a field at its default when the member is
    // absent or unsuitable.
    void ReadJson(const Json& json) {
        json.Read("label", label).Read("count", count).Read("weight", weight);
        json.Read("packedAt", packedAt).Read("inside", inside);
    }
};

TEST(Json, FillsRecordsByFieldNameAndKeepsDefaultsForWhatDoesNotFit) {
    const auto crate = Json::Parse(R"({"Label": "x", "count": 3, "weight": 2, "packedAt": 1.7e12,
        "inside": [{"label": "箱", "count": 99999999999}, {"label": 5, "count": "3"}, null]})")
                           ->As<Crate>();

    // Names are case-sensitive, so "Label" is passed over.
    EXPECT_EQ(crate.label, "plain");
    EXPECT_EQ(crate.count, 3);
    EXPECT_EQ(crate.weight, 2);
    EXPECT_EQ(crate.packedAt, 1'700'000'000'000);
    // The null still takes its place in the list, as a crate of defaults.
    ASSERT_EQ(crate.inside.size(), 3u);
    EXPECT_EQ(crate.inside[0].label, "箱");
    EXPECT_EQ(crate.inside[1].label, "plain");
    // Neither a number beyond int nor the text "3" is accepted as a count.
    for (const Crate& inner : crate.inside) EXPECT_EQ(inner.count, 7);
}

TEST(Json, WritesMembersInTheOrderTheyWereSet) {
    Json json;
    json.Set("b", 1).Set("a", Json::Array{true, "\"", 0.5, Json()}).Set("b", 2);
    // Setting b again changes its value but not its place.
    EXPECT_EQ(json.ToString(), R"({"b":2,"a":[true,"\"",0.5,null]})");
    EXPECT_EQ(Json::Parse(json.ToString()), json);
    EXPECT_EQ(Json("\xff").ToString(), "\"\uFFFD\"");
}

TEST(Json, RefusesBrokenAndBottomlessText) {
    EXPECT_FALSE(Json::Parse(""));
    EXPECT_FALSE(Json::Parse(R"({"a": 1)"));
    // The brackets are balanced, so only the depth of 100'000 speaks against this text.
    EXPECT_FALSE(Json::Parse(std::string(100'000, '[') + std::string(100'000, ']')));
}

}  // namespace
}  // namespace zq
