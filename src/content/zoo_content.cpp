/*
 * Loads the zoo's plots, camera limits and animal entries from zoo.json and keeps one shared copy
 * for the game. The loader takes the collection's animal ids as a parameter and checks the entries
 * against them in both directions: no unknown ids and none left out. Zoo() supplies those ids from
 * the game content, so calling it loads that content first. Faulty values are reported and kept,
 * and loading carries on.
 */
#include "content/zoo_content.h"

#include <fmt/format.h>

#include <set>
#include <utility>

#include "content/content_readers.h"
#include "content/game_content.h"
#include "core/game_config.h"
#include "platform/json/json_file.h"
#include "platform/runtime/log.h"

namespace content {

using engine::JsonReader;

namespace {

LandAvatar ReadAvatar(const JsonReader& node) {
    LandAvatar avatar;
    if (!node.Object()) return avatar;
    const JsonReader shape = node.Field("shape");
    // An unknown shape name leaves the sprite at its default and is reported; a missing shape
    // skips this message.
    if (auto parsed = engine::ParseSpriteShape(shape.String())) {
        avatar.sprite = engine::Sprite::Of(*parsed);
    } else if (shape.present()) {
        shape.Error("expected a sprite shape name (\"home\", \"star\", ...)");
    }
    avatar.color = ReadColor(node.Field("color"));
    node.RejectUnknownKeys({"shape", "color"});
    return avatar;
}

LandDataRef ReadLand(const JsonReader& node, int32_t id) {
    // A plot is returned even for a malformed node, so the caller can dereference every entry of
    // zoo.lands without a null check.
    auto land = std::make_shared<LandData>();
    land->ID = id;
    if (!node.Object()) return land;
    const int32_t statedId = node.Field("ID").Int(0, ZooContent::kLandCount - 1);
    // The position in the file decides the id. A differing stated ID is reported but does not
    // replace it, so lands[i] and ID i stay in step.
    if (statedId != id) node.Field("ID").Error(fmt::format("expected {} (plots in id order)", id));
    land->Name = node.Field("Name").String();
    if (land->Name.empty() && node.Field("Name").present())
        node.Field("Name").Error("expected a name");
    land->CountAnimalToUnlock = node.Field("CountAnimalToUnlock").Int(0, 1000);

    const auto avatars = node.Field("Avatars").Array(3, 3);
    // The three avatars fill entries 1 to 3; entry 0 keeps its default.
    for (size_t i = 0; i < avatars.size(); ++i)
        land->Avatars[i + 1] = ReadAvatar(avatars[i]);

    const auto earn = node.Field("IdleEarnCoin").Array(4, 4);
    for (size_t i = 0; i < earn.size(); ++i) {
        land->IdleEarnCoin[i] = earn[i].Float(0, 10000);
        // Equal neighbours pass: 5, 5, 8, 7 reports only the last value, since 7 is below 8.
        if (i > 0 && land->IdleEarnCoin[i] < land->IdleEarnCoin[i - 1])
            earn[i].Error("expected earnings that do not fall from one level to the next");
    }
    const auto cost = node.Field("LevelUpCost").Array(3, 3);
    for (size_t i = 0; i < cost.size(); ++i)
        land->LevelUpCost[i] = cost[i].Int(0, 100000000);
    // Entry 0 is unused (a plot is unlocked, not levelled, at level 0): the file lists the
    // two waits of levels 1 and 2.
    const auto delay = node.Field("TimeDelayLevelup").Array(2, 2);
    for (size_t i = 0; i < delay.size(); ++i)
        land->TimeDelayLevelup[i + 1] = delay[i].Int(1, 7 * 24 * 3600);
    node.RejectUnknownKeys({"ID", "Name", "CountAnimalToUnlock", "Avatars", "IdleEarnCoin",
                            "LevelUpCost", "TimeDelayLevelup"});
    return land;
}

void ReadCamera(const JsonReader& node, ZooCameraTuning& cam) {
    if (!node.Object()) return;
    cam.moveSensivity = node.Field("moveSensivity").Float(0.1f, 1000);
    cam.zoomSensivily = node.Field("zoomSensivily").Float(0.01f, 1000);
    cam.limitZoomCam = ReadVector2(node.Field("limitZoomCam"));
    cam.limitPosXCam = ReadVector2(node.Field("limitPosXCam"));
    cam.limitPosZCam = ReadVector2(node.Field("limitPosZCam"));
    // The pairs copy the values just read, so this table must come after the three reads. Each key
    // is kept beside its range to place the error on the right field.
    const std::pair<const char*, engine::Vector2> ranges[] = {{"limitZoomCam", cam.limitZoomCam},
                                                              {"limitPosXCam", cam.limitPosXCam},
                                                              {"limitPosZCam", cam.limitPosZCam}};
    for (const auto& [key, range] : ranges) {
        // Equal ends are accepted and pin the value; [34, 10] is reported but stored as it stands.
        if (range.x > range.y) node.Field(key).Error("expected [lowest, highest]");
    }
    cam.startPosition = ReadVector3(node.Field("startPosition"));
    cam.tutorialTarget = ReadVector3(node.Field("tutorialTarget"));
    node.RejectUnknownKeys({"moveSensivity", "zoomSensivily", "limitZoomCam", "limitPosXCam",
                            "limitPosZCam", "startPosition", "tutorialTarget"});
}

}  // namespace

// A linear search that returns the first match, or null for an id without an entry. The pointer
// leads into the animals vector, so it holds only while that vector is neither changed nor
// destroyed.
const ZooAnimal* ZooContent::Animal(int32_t id) const {
    for (const ZooAnimal& a : animals) {
        if (a.ID == id) return &a;
    }
    return nullptr;
}

ZooContent LoadZooContent(const std::string& contentDir, const std::vector<int32_t>& animalIds,
                          engine::JsonErrors& errors) {
    ZooContent zoo;
    const auto doc = engine::LoadJsonFile(contentDir + "/zoo.json", errors);
    if (!doc) return zoo;
    JsonReader root(*doc, "content/zoo.json", errors);

    // Every plot is read even when the count is wrong, so one run reports all their problems.
    const auto lands = root.Field("lands").Array();
    if (root.Field("lands").present() && lands.size() != ZooContent::kLandCount)
        root.Field("lands").Error(fmt::format("expected {} plots, ids 0 to {}",
                                              ZooContent::kLandCount, ZooContent::kLandCount - 1));
    // Plots past the fifth are not read, so zoo.lands never outgrows kLandCount; a shorter list
    // gives fewer plots, and callers can't count on five.
    for (size_t i = 0; i < lands.size() && i < ZooContent::kLandCount; ++i)
        zoo.lands.push_back(ReadLand(lands[i], static_cast<int32_t>(i)));
    for (size_t i = 1; i < zoo.lands.size(); ++i) {
        // Plot 0 is the tutorial's: it always unlocks; the others need a price to be bought at.
        if (zoo.lands[i]->LevelUpCost[0] <= 0)
            lands[i].Field("LevelUpCost").Index(0).Error("expected an unlock price above 0");
    }
    zoo.landSpacing = root.Field("landSpacing").Float(6, 50);
    ReadCamera(root.Field("camera"), zoo.camera);

    std::set<int32_t> seen;
    const std::set<int32_t> known(animalIds.begin(), animalIds.end());
    const JsonReader animals = root.Field("animals");
    for (const JsonReader& a : animals.Array()) {
        ZooAnimal animal;
        animal.ID = a.Field("ID").Int();
        animal.IsMove = a.Field("IsMove").Bool();
        animal.IdleCost = a.Field("IdleCost").Float(0, 1000);
        a.RejectUnknownKeys({"ID", "IsMove", "IdleCost"});
        // With no ids passed in there is nothing to compare with, and the check is skipped;
        // otherwise every entry would be reported as unknown.
        if (!known.empty() && !known.count(animal.ID))
            a.Field("ID").Error("expected an animal id of the collection (animals.json)");
        if (!seen.insert(animal.ID).second)
            a.Field("ID").Error(fmt::format("expected animal {} once", animal.ID));
        // A duplicate is stored too, but Animal() finds the earlier one first.
        zoo.animals.push_back(animal);
    }
    for (int32_t id : animalIds) {
        // Without the presence test, a file lacking the whole section would draw one error per
        // animal.
        if (!seen.count(id) && animals.present())
            animals.Error(fmt::format("expected an entry for animal {}", id));
    }
    root.RejectUnknownKeys({"lands", "landSpacing", "camera", "animals"});
    return zoo;
}

const ZooContent& Zoo() {
    // The lambda runs once, when Zoo() is first called, so the errors are logged a single time.
    // The object then lives until the program ends, which keeps references and Animal() pointers
    // into it valid.
    static const ZooContent zoo = [] {
        std::vector<int32_t> ids;
        for (const AnimalContent& a : Content().animals)
            ids.push_back(a.entry->CharacterInfo.ID);
        engine::JsonErrors errors;
        ZooContent z = LoadZooContent(GameConfig::contentDir(), ids, errors);
        if (!errors.empty()) engine::Log::Error(errors.Joined());
        return z;
    }();
    return zoo;
}

}  // namespace content
