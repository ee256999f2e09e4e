/*
 * Feeds hand-written JSON to the readers of run layouts and run tuning, and checks the values or
 * errors that come back. Layout puts a pool and a tag list among otherwise fixed scene fields, and
 * ReadScene parses such a text and hands its "run" object to the reader. The tuning test builds
 * its own document, because the tags go through a different reader. The file paths given to
 * JsonReader serve as labels for the messages; the JSON itself comes from strings.
 */
#include "content/run_content.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// A run layout read as one scene's "run" object: the errors name the JSON path and what was
// expected.
engine::JsonErrors ReadScene(const std::string& text, content::RunSceneContent& out) {
    // Text that is not valid JSON throws here and never reaches the collected errors, so a case
    // must be well formed even when its content is wrong.
    const nlohmann::json doc = nlohmann::json::parse(text);
    engine::JsonErrors errors;
    engine::JsonReader root(doc, "content/levels.json", errors);
    // The tuning is default-constructed, so the layout cases do not depend on the shipped tuning
    // values.
    content::ReadRunScene(root.Field("run"), content::RunTuning{}, out);
    return errors;
}

// Both arguments are pasted in as raw JSON, so a case can break them in any way. A pool passed
// alone needs a HumandBoom entry, or the default tag list is reported as well.
std::string Layout(const std::string& pool, const std::string& listTag = R"(["HumandBoom"])") {
    return R"({"run": {"countTurn": 10, "distanceBethweenTurn": 8, "countMaxEnemyInTurn": 4,
                       "startShowEnemy": 3, "startShowObstacle": 1, "listTag": )" +
           listTag + R"(, "pool": )" + pool + "}}";
}

// Has an entry for the enemy in the default tag list and one for the obstacle. They differ in
// Count and IsExtend, so a value taken from the wrong entry would show.
const char* kGoodPool =
    R"([{"Tag": "HumandBoom", "template": "crowdBoom", "parent": "spawnPoints", "Count": 4,
         "IsExtend": true},
        {"Tag": "Obstacle", "template": "obstacle", "parent": "spawnPoints", "Count": 2,
         "IsExtend": false}])";

TEST(RunContentTest, AGoodLayoutIsReadWhole) {
    content::RunSceneContent run;
    const engine::JsonErrors errors = ReadScene(Layout(kGoodPool), run);
    EXPECT_TRUE(errors.empty()) << errors.Joined();
    EXPECT_EQ(run.countTurn, 10);
    // Ends the test on a wrong size, since the lines below index both entries.
    ASSERT_EQ(run.pool.size(), 2u);
    EXPECT_EQ(run.pool[0].templ, content::RunTemplate::CrowdBoom);
    EXPECT_EQ(run.pool[1].count, 2);
    EXPECT_FALSE(run.pool[1].isExtend);
}

TEST(RunContentTest, BadLayoutsAreReportedWithTheirPaths) {
    struct Case {
        std::string json;
        const char* message;
    };
    // A valid entry to join with a broken one. Where it comes second, the broken obstacle is entry
    // 0 in the expected path.
    const std::string boom =
        R"({"Tag": "HumandBoom", "template": "crowdBoom", "parent": "spawnPoints", "Count": 4, "IsExtend": true})";
    // The first two cases share one layout, because two boom entries must give two errors: the
    // Obstacle entry is missing, and the tag at index 1 is a repeat. Reading therefore has to go
    // on after the first problem.
    const Case cases[] = {
        {Layout("[" + boom + "," + boom + "]"), "/run/pool: expected an entry for \"Obstacle\""},
        {Layout("[" + boom + "," + boom + "]"), "/run/pool/1/Tag: expected each tag once"},
        {Layout(kGoodPool, R"(["HumandNormal"])"),
         "/run/listTag/0: expected an enemy kind that the pool has an entry for"},
        {Layout(kGoodPool, R"(["Obstacle"])"), "/run/listTag/0"},
        {Layout(kGoodPool, "[]"), "/run/listTag"},
        {Layout(R"([{"Tag": "HumandNormal", "template": "crowdBoom", "parent": "spawnPoints",
                     "Count": 1, "IsExtend": true},
                    {"Tag": "Obstacle", "template": "obstacle", "parent": "spawnPoints",
                     "Count": 1, "IsExtend": true}])",
                R"(["HumandNormal"])"),
         "/run/pool/0/Tag: expected \"HumandBoom\", the tag of this template's kind"},
        {Layout(R"([{"Tag": "Obstacle", "template": "obstacle", "parent": "track", "Count": 1,
                     "IsExtend": true}, )" +
                boom + "]"),
         "/run/pool/0/parent: expected \"spawnPoints\""},
        {Layout(R"([{"Tag": "Obstacle", "template": "barrel", "parent": "spawnPoints",
                     "Count": 1, "IsExtend": true}, )" +
                boom + "]"),
         "/run/pool/0/template"},
        {R"({"run": {"countTurn": 0}})", "/run/countTurn"},
        {R"({"run": {"countTurn": 5, "distanceBethweenTurn": 8, "countMaxEnemyInTurn": 1}})",
         "/run/countMaxEnemyInTurn"},
        {R"({"run": {"startShowEnemy": 0}})", "/run/startShowEnemy"},
        {R"({"run": {"lanes": 3}})", "/run/lanes"},
    };
    for (const Case& c : cases) {
        content::RunSceneContent run;
        const std::string joined = ReadScene(c.json, run).Joined();
        // The shortest cases leave out most fields, so the expected message is looked for among
        // whatever else is reported.
        EXPECT_NE(joined.find(c.message), std::string::npos) << c.message << "\n" << joined;
        EXPECT_NE(joined.find("content/levels.json"), std::string::npos);
    }
}

TEST(RunContentTest, TheRunsTagsMustBeDistinctAndTheObstaclesTagFixed) {
    struct Case {
        const char* boom;
        const char* normal;
        const char* obstacle;
        const char* message;  // null: no error
    };
    // The third row has three distinct tags and fails for the name "Enemy" alone; in the last, the
    // enemies' tags are those of the good row and only "Crate" is wrong.
    const Case cases[] = {{"HumandBoom", "HumandNormal", "Obstacle", nullptr},
                          {"Crowd", "Crowd", "Obstacle", "three distinct"},
                          {"Enemy", "HumandNormal", "Obstacle", "other than \"Player\""},
                          {"HumandBoom", "HumandNormal", "Crate", "/run/tagObstacle"}};
    for (const Case& c : cases) {
        // Everything except the tags is valid here. That lets the first row demand an empty error
        // list and leaves the tags as the cause of errors in the others.
        nlohmann::json doc = nlohmann::json::parse(R"({"run": {
            "moveVerticalSpeed": 10, "maxPosXWorld": 3, "maxPosXViewport": 0.5,
            "smothlessMoveHorizontal": 10, "angleCharMove": 20, "timeRoateAngleMove": 0.2,
            "endgamePos": [0, 0, 0], "timeTriggerToHide": 2,
            "camera": {"followOffset": [0, 6, -8], "lookAtOffset": [0, 1, 6], "fieldOfView": 60}}})");
        // On a json object that is not const, operator[] adds a missing key, so the tags can be
        // set after parsing.
        doc["run"]["tagHumandBoom"] = c.boom;
        doc["run"]["tagHumandNormal"] = c.normal;
        doc["run"]["tagObstacle"] = c.obstacle;
        engine::JsonErrors errors;
        engine::JsonReader root(doc, "content/tuning.json", errors);
        content::RunTuning tuning;
        content::ReadRunTuning(root.Field("run"), tuning);
        // The null message has to be sorted out first, as passing it to find would be undefined.
        if (!c.message) {
            EXPECT_TRUE(errors.empty()) << errors.Joined();
        } else {
            EXPECT_NE(errors.Joined().find(c.message), std::string::npos) << errors.Joined();
        }
    }
}

}  // namespace
