/*
 * Loads the game's animals, recipes, tuning, levels and panels into one GameContent and checks the
 * rules that tie them together. LoadGameContent runs the loaders in a fixed order, because
 * recipes, tuning and levels look up animals that must already be in place, and run scenes need
 * the run tuning. The loaders report problems to a shared JsonErrors and usually keep the faulty
 * entry, so content can be returned even when errors is not empty. Content() and ContentErrors()
 * expose the two halves of a single load that is done on first use and then kept.
 */
#include "content/game_content.h"

#include <fmt/format.h>

#include <set>

#include "content/content_readers.h"
#include "core/game_config.h"
#include "platform/json/json_file.h"
#include "platform/runtime/log.h"

namespace content {

using engine::JsonErrors;
using engine::JsonReader;
using engine::Vector3;

namespace {

// The number of entries levels.json must hold and the size of GameContent::levels. Level rules
// repeat every six scenes, so 36 makes six full rounds.
constexpr int32_t kLevelScenes = 36;

// OneOf yields the position of the matching name, which indexes kShapes directly. The two lists
// must keep the same order and length, or a name would pick another shape.
engine::PrimitiveType ReadShape(const JsonReader& node) {
    static constexpr engine::PrimitiveType kShapes[] = {
        engine::PrimitiveType::Box, engine::PrimitiveType::Sphere, engine::PrimitiveType::Capsule,
        engine::PrimitiveType::Cylinder, engine::PrimitiveType::Cone};
    return kShapes[node.OneOf({"box", "sphere", "capsule", "cylinder", "cone"})];
}

// A size: one number for all three axes, or [x, y, z]; every axis above 0.
Vector3 ReadSize(const JsonReader& node) {
    Vector3 size{1, 1, 1};
    // A single number is spread over the axes: 0.5 becomes {0.5, 0.5, 0.5}. Only this form has an
    // upper limit of 100 here.
    if (node.present() && node.node()->is_number()) {
        const float s = node.Float(0.001f, 100);
        size = {s, s, s};
    } else {
        size = ReadVector3(node);
        // ReadVector3 gives zeros for a list of the wrong length, so such a size gets this error
        // as well.
        if (node.present() && (size.x <= 0 || size.y <= 0 || size.z <= 0))
            node.Error("expected every size above 0");
    }
    return size;
}

// The fallback stands in for a missing key only. A present value of the wrong length becomes zeros
// through ReadVector3.
Vector3 ReadVector3Or(const JsonReader& node, Vector3 fallback) {
    return node.present() ? ReadVector3(node) : fallback;
}

// A node that is not an object yields a default PartLook. Offset and rotation may be left out and
// are then zero; shape, size and color are read without a fallback.
PartLook ReadPart(const JsonReader& node) {
    PartLook part;
    if (!node.Object()) return part;
    part.shape = ReadShape(node.Field("shape"));
    part.size = ReadSize(node.Field("size"));
    part.color = ReadColor(node.Field("color"));
    part.offset = ReadVector3Or(node.Field("offset"), {0, 0, 0});
    part.rotation = ReadVector3Or(node.Field("rotation"), {0, 0, 0});
    node.RejectUnknownKeys({"shape", "size", "color", "offset", "rotation"});
    return part;
}

// Empty means the key is absent. A present but malformed part still returns a value, holding
// PartLook's defaults, so callers see the part as existing.
std::optional<PartLook> ReadOptionalPart(const JsonReader& node) {
    if (!node.present()) return std::nullopt;
    return ReadPart(node);
}

// Unlike ReadOptionalPart, this returns empty for a malformed node too. It reads the part's keys
// itself instead of calling ReadPart, whose unknown-key check would reject "spread".
std::optional<PairLook> ReadPair(const JsonReader& node) {
    if (!node.present() || !node.Object()) return std::nullopt;
    PairLook pair;
    pair.spread = node.Field("spread").Float(0, 5);
    // The part's own keys sit beside "spread".
    PartLook part;
    part.shape = ReadShape(node.Field("shape"));
    part.size = ReadSize(node.Field("size"));
    part.color = ReadColor(node.Field("color"));
    part.offset = ReadVector3Or(node.Field("offset"), {0, 0, 0});
    part.rotation = ReadVector3Or(node.Field("rotation"), {0, 0, 0});
    pair.part = part;
    node.RejectUnknownKeys({"shape", "size", "color", "offset", "rotation", "spread"});
    return pair;
}

// Builds an animal's look from its parts. Snout, nose, ears, horns, tail, eyes and extras may be
// missing, while body, head and legs are read without testing for presence first.
AnimalLook ReadLook(const JsonReader& node) {
    AnimalLook look;
    if (!node.Object()) return look;
    look.scale = node.Field("scale").FloatOr(1, 0.2f, 5);
    look.body = ReadPart(node.Field("body"));
    look.head = ReadPart(node.Field("head"));
    look.snout = ReadOptionalPart(node.Field("snout"));
    look.nose = ReadOptionalPart(node.Field("nose"));
    const JsonReader eyes = node.Field("eyes");
    // Testing present() first lets a missing block keep AnimalLook's own eye values; inside a
    // present block, each key has its own fallback.
    if (eyes.present() && eyes.Object()) {
        look.eyeColor = ReadColorOr(eyes.Field("color"), engine::Color::Black());
        look.eyeSize = eyes.Field("size").FloatOr(0.12f, 0.01f, 1);
        eyes.RejectUnknownKeys({"color", "size"});
    }
    look.ears = ReadPair(node.Field("ears"));
    look.horns = ReadPair(node.Field("horns"));
    look.tail = ReadOptionalPart(node.Field("tail"));
    const JsonReader legs = node.Field("legs");
    if (legs.Object()) {
        look.legs.count = legs.Field("count").Int(2, 4);
        // The range 2 to 4 lets 3 through, so it is refused separately. The count stays 3 in the
        // result, with the error recorded.
        if (look.legs.count == 3) legs.Field("count").Error("expected 2 or 4 legs");
        look.legs.size = ReadSize(legs.Field("size"));
        look.legs.color = ReadColor(legs.Field("color"));
        look.legs.spread = ReadVector2(legs.Field("spread"));
        legs.RejectUnknownKeys({"count", "size", "color", "spread"});
    }
    // An entry that is not an object is dropped, so extras may end up shorter than the JSON list.
    for (const JsonReader& e : node.Field("extras").ArrayOrEmpty()) {
        if (!e.Object()) continue;
        ExtraLook extra;
        extra.name = e.Field("name").String();
        // Index 0 is "body", and any other result counts as head, so a third place would need a
        // real mapping here.
        extra.on =
            e.Field("on").OneOf({"body", "head"}) == 0 ? ExtraLook::On::Body : ExtraLook::On::Head;
        extra.mirrored = e.Field("mirrored").BoolOr(false);
        extra.part.shape = ReadShape(e.Field("shape"));
        extra.part.size = ReadSize(e.Field("size"));
        extra.part.color = ReadColor(e.Field("color"));
        extra.part.offset = ReadVector3Or(e.Field("offset"), {0, 0, 0});
        extra.part.rotation = ReadVector3Or(e.Field("rotation"), {0, 0, 0});
        e.RejectUnknownKeys(
            {"name", "on", "mirrored", "shape", "size", "color", "offset", "rotation"});
        look.extras.push_back(std::move(extra));
    }
    node.RejectUnknownKeys({"scale", "body", "head", "snout", "nose", "eyes", "ears", "horns",
                            "tail", "legs", "extras"});
    return look;
}

// Attack timing: a fixed DeltaTimeAttack, or a RandomDeltaTimeAttack range [low, high].
void ReadAttackTiming(const JsonReader& node, bool& isRandom, float& delta,
                      engine::Vector2& range) {
    // Fills all three outputs in both branches, so a caller can read delta or range whichever form
    // the file used. When both keys are present, the range decides and isRandom is true.
    const JsonReader fixed = node.Field("DeltaTimeAttack");
    const JsonReader random = node.Field("RandomDeltaTimeAttack");
    if (random.present()) {
        range = ReadVector2(random);
        if (range.x <= 0 || range.y < range.x)
            random.Error("expected [low, high] with 0 < low <= high seconds");
        isRandom = true;
        // Without a fixed value the low end stands in: [1.5, 3] alone gives delta 1.5.
        delta = fixed.present() ? fixed.Float(0.05f, 60) : range.x;
    } else {
        delta = fixed.Float(0.05f, 60);
        // A fixed time becomes a range of zero width: 2 gives {2, 2}.
        range = {delta, delta};
        isRandom = false;
    }
}

// Reads the animals one by one, then checks rules about the collection as a whole. It must run
// before the other loaders that resolve ids through GameContent::Animal. If the file cannot be
// loaded, out.animals stays empty, which those loaders take as a sign to skip their id checks.
void LoadAnimals(const std::string& dir, GameContent& out, JsonErrors& errors) {
    const std::string name = "content/animals.json";
    const auto doc = engine::LoadJsonFile(dir + "/animals.json", errors);
    if (!doc) return;
    JsonReader root(*doc, name, errors);
    const JsonReader list = root.Field("animals");
    std::set<int32_t> ids;
    int32_t plain = 0, hybrids = 0;
    bool firstHybridSeen = false;
    for (const JsonReader& a : list.Array(1, 1000)) {
        if (!a.Object()) continue;
        // Held by shared pointer because recipes later point to the same entry as their hybrid,
        // not to a copy.
        auto entry = std::make_shared<ItemCharacterData>();
        ::CharacterInfo& info = entry->CharacterInfo;
        info.ID = a.Field("ID").Int(0, 999);
        // insert() reports false for an id seen before. The duplicate is still appended below, but
        // lookups through Animal() find the earlier one.
        if (!ids.insert(info.ID).second)
            a.Field("ID").Error(fmt::format("duplicate animal id {}", info.ID));
        info.Name = a.Field("Name").String();
        if (a.Field("Name").present() && info.Name.empty())
            a.Field("Name").Error("expected a name");
        info.IsHybrid = a.Field("IsHybrid").Bool();
        entry->IsUnlock = a.Field("IsUnlock").Bool();
        entry->LineHybrid = a.Field("LineHybrid").Int(0, 1);
        // Not read from the file: each animal starts at level 1, and a "Level" key would be
        // rejected as unknown.
        info.Level = 1;
        info.Damage = a.Field("Damage").Int(1, 100000);
        info.HP = a.Field("HP").Int(1, 100000);
        ReadAttackTiming(a, info.IsRandomDeltaTimeAttack, info.DeltaTimeAttack,
                         info.RandomDeltaTimeAttack);
        info.SpecialSkillID = a.Field("SpecialSkillID").IntOr(0, 0, 7);
        info.IdleEarnCoin = a.Field("IdleEarnCoin").Float(0, 1000);
        const JsonReader icon = a.Field("CombatIcon");
        if (icon.Object()) {
            auto sprite = std::make_shared<CombatIconSprite>();
            const std::string shapeName = icon.Field("shape").String();
            // With an unknown shape name the icon is still created and coloured, but its sprite
            // keeps the default value.
            if (auto shape = engine::ParseSpriteShape(shapeName)) {
                sprite->sprite = engine::Sprite::Of(*shape);
            } else if (icon.Field("shape").present()) {
                icon.Field("shape").Error("expected a sprite shape name (\"paw\", \"star\", ...)");
            }
            sprite->color = ReadColor(icon.Field("color"));
            icon.RejectUnknownKeys({"shape", "color"});
            info.CombatIcon = sprite;
        }
        AnimalContent animal;
        animal.entry = entry;
        animal.look = ReadLook(a.Field("look"));
        if (info.IsHybrid) {
            ++hybrids;
            // Checks only the first hybrid in file order, so moving entries around in animals.json
            // can trigger this error without any id changing.
            if (!firstHybridSeen && info.ID != 4)
                a.Field("ID").Error("expected the first hybrid of the collection to have id 4");
            firstHybridSeen = true;
        } else {
            ++plain;
        }
        a.RejectUnknownKeys({"ID", "Name", "IsHybrid", "IsUnlock", "LineHybrid", "Damage", "HP",
                             "DeltaTimeAttack", "RandomDeltaTimeAttack", "SpecialSkillID",
                             "IdleEarnCoin", "CombatIcon", "look"});
        out.animals.push_back(std::move(animal));
    }
    // Without a list the rules below would only add follow-up errors to the real one.
    if (!list.present() || !list.node()->is_array()) return;
    // The ids index the fighter's model list: 0 to N-1, each once.
    for (int32_t i = 0; i < static_cast<int32_t>(ids.size()); ++i) {
        // The set holds N distinct ids, so finding each of 0 to N-1 also proves that none lies
        // above. With ids 0, 1 and 3, N is 3 and 2 is reported missing. Only the first gap is
        // reported.
        if (!ids.count(i)) {
            list.Error(fmt::format("expected the ids 0 to {} without gaps; {} is missing",
                                   ids.size() - 1, i));
            break;
        }
    }
    // Looked up by id, so the starting animal need not be the first entry in the file.
    const AnimalContent* first = out.Animal(0);
    if (!first) {
        list.Error("expected an animal with id 0 (the starting animal)");
    } else if (!first->entry->IsUnlock || first->entry->CharacterInfo.IsHybrid) {
        list.Error("expected animal 0 to be a plain animal owned from the start (IsUnlock)");
    }
    if (!out.Animal(24)) list.Error("expected an animal with id 24");
    // Both totals count list entries rather than distinct ids, so a duplicate id still adds to
    // them.
    if (plain < 20) list.Error(fmt::format("expected at least 20 plain animals, found {}", plain));
    if (hybrids < 10) list.Error(fmt::format("expected at least 10 hybrids, found {}", hybrids));
}

// Resolves each recipe's ids against the loaded animals, then makes sure the pair used by the
// tutorial has a recipe. LoadAnimals must have run first.
void LoadRecipes(const std::string& dir, GameContent& out, JsonErrors& errors) {
    const std::string name = "content/recipes.json";
    const auto doc = engine::LoadJsonFile(dir + "/recipes.json", errors);
    if (!doc) return;
    JsonReader root(*doc, name, errors);
    const JsonReader list = root.Field("recipes");
    for (const JsonReader& r : list.Array(1, 1000)) {
        if (!r.Object()) continue;
        HybridRelationShip recipe;
        recipe.ID1 = r.Field("ID1").Int();
        recipe.ID2 = r.Field("ID2").Int();
        const int32_t hybrid = r.Field("HybridCharacter").Int();
        r.RejectUnknownKeys({"ID1", "ID2", "HybridCharacter"});
        // These point into out.animals, which must not grow while they are in use.
        const AnimalContent* a = out.Animal(recipe.ID1);
        const AnimalContent* b = out.Animal(recipe.ID2);
        const AnimalContent* h = out.Animal(hybrid);
        // If no animals were loaded, each recipe would fail for the same reason, so the id checks
        // are skipped.
        if (!out.animals.empty()) {
            // Order matters in a recipe: ID1 must come from row 0 and ID2 from the other row, so
            // swapping two valid ids gives two errors.
            if (!a || a->entry->CharacterInfo.IsHybrid || a->entry->LineHybrid != 0)
                r.Field("ID1").Error("expected a plain animal of workshop row 0");
            if (!b || b->entry->CharacterInfo.IsHybrid || b->entry->LineHybrid == 0)
                r.Field("ID2").Error("expected a plain animal of workshop row 1");
            if (!h || !h->entry->CharacterInfo.IsHybrid)
                r.Field("HybridCharacter").Error("expected the id of a hybrid");
        }
        // An unknown id leaves HybridCharacter at its default. The recipe is appended even when a
        // check above failed, so users of the list must allow for that.
        if (h) recipe.HybridCharacter = h->entry;
        out.recipes.HybridRelationShips.push_back(recipe);
    }
    if (!list.present() || out.animals.empty()) return;
    // The hybrid tutorial pairs the first animal of row 0 with the first of row 1.
    const AnimalContent* row0 = nullptr;
    const AnimalContent* row1 = nullptr;
    // "First" means first in file order, with hybrids skipped, so reordering animals.json can
    // change which recipe is required.
    for (const AnimalContent& a : out.animals) {
        if (a.entry->CharacterInfo.IsHybrid) continue;
        if (a.entry->LineHybrid == 0 && !row0) row0 = &a;
        if (a.entry->LineHybrid != 0 && !row1) row1 = &a;
    }
    bool found = false;
    for (const auto& r : out.recipes.HybridRelationShips) {
        // If either row has no plain animal, nothing can match and the error below is reported as
        // well.
        if (row0 && row1 && r.ID1 == row0->entry->CharacterInfo.ID &&
            r.ID2 == row1->entry->CharacterInfo.ID)
            found = true;
    }
    if (!found)
        list.Error("expected a recipe for the first animal of row 0 with the first of row 1");
}

// Reads one duel enemy or boss; both lists in a level share this format. A node that is not an
// object gives a default EnemyContent, which the caller still appends.
EnemyContent ReadEnemy(const JsonReader& e, const GameContent& out) {
    EnemyContent enemy;
    if (!e.Object()) return enemy;
    enemy.animal = e.Field("animal").Int();
    // Skipped when no animals were loaded, so a broken animals.json does not raise an error for
    // each enemy.
    if (!out.animals.empty() && !out.Animal(enemy.animal))
        e.Field("animal").Error(
            fmt::format("expected an animal id; {} is not in the collection", enemy.animal));
    enemy.hp = e.Field("HP").Int(1, 1000000);
    enemy.damage = e.Field("Damage").Int(0, 100000);
    ReadAttackTiming(e, enemy.isRandomDeltaTimeAttack, enemy.deltaTimeAttack,
                     enemy.randomDeltaTimeAttack);
    enemy.scale = e.Field("scale").FloatOr(1, 0.3f, 4);
    enemy.isGoldBonus = e.Field("isGoldBonus").BoolOr(false);
    e.RejectUnknownKeys({"animal", "HP", "Damage", "DeltaTimeAttack", "RandomDeltaTimeAttack",
                         "scale", "isGoldBonus"});
    return enemy;
}

// Fills one slot per scene and checks the pattern of duel, run and boss levels. It needs the
// animals for its id checks and out.run for the run scenes.
void LoadLevels(const std::string& dir, GameContent& out, JsonErrors& errors) {
    const std::string name = "content/levels.json";
    const auto doc = engine::LoadJsonFile(dir + "/levels.json", errors);
    // Done before the test for a failed load, so levels has all 36 slots, each with its scene
    // number, even without levels.json.
    out.levels.resize(kLevelScenes);
    for (int32_t i = 0; i < kLevelScenes; ++i)
        out.levels[i].scene = i;
    if (!doc) return;
    JsonReader root(*doc, name, errors);
    // Exactly 36 entries are asked for, the same as the number of slots that the loop below
    // indexes with i.
    const auto scenes = root.Field("scenes").Array(kLevelScenes, kLevelScenes);
    for (size_t i = 0; i < scenes.size(); ++i) {
        const JsonReader& s = scenes[i];
        LevelSceneContent& level = out.levels[i];
        // Skipping a malformed entry leaves its slot with the defaults and the scene number set
        // above.
        if (!s.Object()) continue;
        const int32_t index = s.Field("scene").Int(0, kLevelScenes - 1);
        // The place in the list decides the slot; "scene" only confirms it. An entry with scene 7
        // at place 5 is reported, and its data still goes into slot 5.
        if (s.Field("scene").present() && index != static_cast<int32_t>(i))
            s.Field("scene").Error(fmt::format("expected scene {} at this place", i));
        level.isNewControll = s.Field("isNewControll").BoolOr(false);
        level.isLevelBoss = s.Field("isLevelBoss").BoolOr(false);
        // A run has no duel enemies; its crowd and obstacles come from its "run" layout.
        const auto enemies = level.isNewControll ? s.Field("enemies").ArrayOrEmpty()
                                                 : s.Field("enemies").Array(1, 12);
        for (const JsonReader& e : enemies)
            level.enemies.push_back(ReadEnemy(e, out));
        // Run scenes are read with out.run, so LoadTuning must have filled it by now.
        if (level.isNewControll) {
            ReadRunScene(s.Field("run"), out.run, level.run);
        } else if (s.Has("run")) {
            s.Field("run").Error("expected a run layout only where isNewControll is true");
        }
        for (const JsonReader& e : s.Field("bosses").ArrayOrEmpty())
            level.bosses.push_back(ReadEnemy(e, out));
        level.earnCoin = s.Field("earnCoin").Int(0, 1000000);
        level.earnCharID = s.Field("earnCharID").Int(-1000, 999);
        // A negative id skips the lookup, while 0 and above must name a plain animal.
        if (level.earnCharID >= 0 && !out.animals.empty()) {
            const AnimalContent* a = out.Animal(level.earnCharID);
            if (!a || a->entry->CharacterInfo.IsHybrid)
                s.Field("earnCharID").Error("expected -1 or the id of a plain animal");
        }
        level.loopSceneReward = ReadVector2(s.Field("loopSceneReward"));
        // The pair is split into start and end values. [0.2, 0.5] passes; [0.5, 0.2] is reported
        // because the end lies below the start.
        const engine::Vector2 reward = ReadVector2(s.Field("reward"));
        level.startValueReward = reward.x;
        level.endValueReward = reward.y;
        if (reward.x < 0 || reward.y < reward.x)
            s.Field("reward").Error("expected [start, end] fills with 0 <= start <= end");
        // The place within a round of six: scene 10 gives 10 % 6 = 4, a boss level. Boss levels
        // are therefore scenes 4, 10, 16, 22, 28 and 34.
        const int32_t position = static_cast<int32_t>(i) % 6;
        if (position == 4) {
            if (!level.isLevelBoss)
                s.Field("isLevelBoss").Error("expected a boss level (scene mod 6 = 4)");
            // The set drops repeats, so comparing sizes finds them: animals 3, 3 and 5 give a set
            // of 2 against a list of 3, which is an error.
            std::set<int32_t> bossIds;
            for (const auto& b : level.bosses)
                bossIds.insert(b.animal);
            if (bossIds.size() < 2 || bossIds.size() != level.bosses.size())
                s.Field("bosses").Error(
                    "expected at least two boss candidates with distinct animals");
        } else if (level.isLevelBoss) {
            s.Field("isLevelBoss").Error("expected boss levels only where scene mod 6 = 4");
        }
        // This leaves positions 0, 2 and 5 of each round as the places where a run is allowed.
        if (level.isNewControll && (position == 1 || position == 3 || position == 4))
            s.Field("isNewControll").Error("expected a duel level at scene positions 1, 3 and 4");
        s.RejectUnknownKeys({"scene", "isNewControll", "isLevelBoss", "enemies", "bosses",
                             "earnCoin", "earnCharID", "loopSceneReward", "reward", "run"});
    }
}

// Reads tuning.json section by section straight into out, with an unknown-key check for each
// section. A new key must be added both to the reads and to that section's list, or a file using
// it is reported.
void LoadTuning(const std::string& dir, GameContent& out, JsonErrors& errors) {
    const auto doc = engine::LoadJsonFile(dir + "/tuning.json", errors);
    if (!doc) return;
    JsonReader root(*doc, "content/tuning.json", errors);

    const JsonReader f = root.Field("fighter");
    FighterTuning& ft = out.fighter;
    ft.playPos = ReadVector3(f.Field("playPos"));
    ft.endgamePos = ReadVector3(f.Field("endgamePos"));
    ft.timeMoveStartToPlayPos = f.Field("timeMoveStartToPlayPos").Float(0.05f, 10);
    ft.attackPoint = ReadVector3(f.Field("attackPoint"));
    ft.dodgePoint = ReadVector3(f.Field("dodgePoint"));
    ft.timeAttack = f.Field("timeAttack").Float(0.1f, 5);
    ft.timeDodge = f.Field("timeDodge").Float(0.25f, 5);
    ft.maxTimeIsSwipe = f.Field("maxTimeIsSwipe").Float(0.05f, 5);
    ft.minViewportIsSwipe = f.Field("minViewportIsSwipe").Float(0.001f, 1);
    ft.attackCurve = ReadCurve(f.Field("attackCurve"));
    ft.dodgeCurve = ReadCurve(f.Field("dodgeCurve"));
    ft.moveVerticalSpeed = f.Field("moveVerticalSpeed").Float(0, 100);
    ft.maxSpecialSkillValue = f.Field("maxSpecialSkillValue").Int(1, 1000);
    ft.timeUseSpecialSkill = f.Field("timeUseSpecialSkill").Float(0.1f, 60);
    ft.maxPosXWorld = f.Field("maxPosXWorld").Float(0.1f, 100);
    ft.maxPosXViewport = f.Field("maxPosXViewport").Float(0.01f, 1);
    ft.smothlessMoveHorizontal = f.Field("smothlessMoveHorizontal").Float(0, 1000);
    ft.angleCharMove = f.Field("angleCharMove").Float(0, 90);
    ft.timeRoateAngleMove = f.Field("timeRoateAngleMove").Float(0.01f, 5);
    ft.bodyColliderSize = ReadSize(f.Field("bodyColliderSize"));
    // The limit is slightly stricter than zero: -0.05 is reported, -0.2 passes. A malformed point
    // is read as zeros and so lands here too.
    if (ft.attackPoint.x >= -0.1f)
        f.Field("attackPoint").Error("expected the attack point on the enemy's side (x below 0)");
    f.RejectUnknownKeys({"playPos",
                         "endgamePos",
                         "timeMoveStartToPlayPos",
                         "attackPoint",
                         "dodgePoint",
                         "timeAttack",
                         "timeDodge",
                         "maxTimeIsSwipe",
                         "minViewportIsSwipe",
                         "attackCurve",
                         "dodgeCurve",
                         "moveVerticalSpeed",
                         "maxSpecialSkillValue",
                         "timeUseSpecialSkill",
                         "maxPosXWorld",
                         "maxPosXViewport",
                         "smothlessMoveHorizontal",
                         "angleCharMove",
                         "timeRoateAngleMove",
                         "bodyColliderSize"});

    const JsonReader e = root.Field("enemy");
    EnemyTuning& et = out.enemy;
    et.startPos = ReadVector3(e.Field("startPos"));
    et.playPos = ReadVector3(e.Field("playPos"));
    et.timeMoveStartToPlayPos = e.Field("timeMoveStartToPlayPos").Float(0.05f, 10);
    et.attackPoint = ReadVector3(e.Field("attackPoint"));
    et.dodgePoint = ReadVector3(e.Field("dodgePoint"));
    et.timeAttack = e.Field("timeAttack").Float(0.1f, 5);
    et.attackCurve = ReadCurve(e.Field("attackCurve"));
    et.bossScale = e.Field("bossScale").Float(0.5f, 4);
    e.RejectUnknownKeys({"startPos", "playPos", "timeMoveStartToPlayPos", "attackPoint",
                         "dodgePoint", "timeAttack", "attackCurve", "bossScale"});

    const JsonReader m = root.Field("map");
    MapTuning& mt = out.map;
    // Lengths are appended, so this relies on planeLengths being empty at the start, as it is in a
    // fresh GameContent unless its defaults say otherwise.
    for (const JsonReader& w : m.Field("planeLengths").Array(2, 16))
        mt.planeLengths.push_back(w.Float(5, 500));
    mt.trackWidth = m.Field("trackWidth").Float(4, 200);
    mt.offsetFinishUnFollow = m.Field("offsetFinishUnFollow").Float(0, 100);
    // Copies a list of three colours into a fixed array. Slots without a matching item keep their
    // previous value.
    const auto readThree = [](const JsonReader& node, std::array<engine::Color, 3>& into) {
        const auto items = node.Array(3, 3);
        for (size_t i = 0; i < items.size(); ++i)
            into[i] = ReadColor(items[i]);
    };
    readThree(m.Field("fogColor"), mt.fogColor);
    readThree(m.Field("groundColor"), mt.groundColor);
    readThree(m.Field("skyColor"), mt.skyColor);
    mt.fogStart = m.Field("fogStart").Float(0, 1000);
    mt.fogEnd = m.Field("fogEnd").Float(1, 5000);
    mt.wallColumns = m.Field("wallColumns").Int(1, 20);
    mt.wallRows = m.Field("wallRows").Int(1, 20);
    m.RejectUnknownKeys({"planeLengths", "trackWidth", "offsetFinishUnFollow", "fogColor",
                         "groundColor", "skyColor", "fogStart", "fogEnd", "wallColumns",
                         "wallRows"});

    const JsonReader c = root.Field("canvas");
    CanvasTuning& ct = out.canvas;
    ct.timeHideShadowPanel = c.Field("timeHideShadowPanel").Float(0, 10);
    ct.timeCoinAni = c.Field("timeCoinAni").Float(0.05f, 10);
    ct.timeDisCoinPlay = c.Field("timeDisCoinPlay").Float(0, 5);
    ct.flyingCoins = c.Field("flyingCoins").Int(1, 50);
    ct.spinTimeAni = c.Field("spinTimeAni").Float(0.1f, 10);
    ct.timeShowBtnCollect = c.Field("timeShowBtnCollect").Float(0, 30);
    ct.timeShowRestart = c.Field("timeShowRestart").Float(0, 30);
    c.RejectUnknownKeys({"timeHideShadowPanel", "timeCoinAni", "timeDisCoinPlay", "flyingCoins",
                         "spinTimeAni", "timeShowBtnCollect", "timeShowRestart"});

    const JsonReader g = root.Field("giftbox");
    GiftboxTuning& gt = out.giftbox;
    gt.animal = g.Field("animal").Int();
    // Another reason for the animals to be loaded before the tuning; the check is skipped when
    // there are none.
    if (!out.animals.empty() && !out.Animal(gt.animal))
        g.Field("animal").Error("expected an animal id of the collection");
    gt.timeRunAni = g.Field("timeRunAni").Float(0.1f, 10);
    gt.waitPosition = ReadVector3(g.Field("waitPosition"));
    g.RejectUnknownKeys({"animal", "timeRunAni", "waitPosition"});

    // Fills the run tuning that LoadLevels later hands to ReadRunScene.
    ReadRunTuning(root.Field("run"), out.run);
    root.RejectUnknownKeys({"fighter", "enemy", "map", "canvas", "giftbox", "run"});
}

}  // namespace

// Searches linearly and returns the first match, or null for an unknown id. The pointer refers to
// an element of animals, so it is lost if that vector is resized or its GameContent is destroyed.
const AnimalContent* GameContent::Animal(int32_t id) const {
    for (const AnimalContent& a : animals) {
        if (a.entry && a.entry->CharacterInfo.ID == id) return &a;
    }
    return nullptr;
}

// Build indices are two ahead of the level slots: 2 gives levels[0] and 37 gives levels[35].
// Indices below 2 or past the last slot give null.
const LevelSceneContent* GameContent::LevelForBuildIndex(int buildIndex) const {
    const int i = buildIndex - 2;
    if (i < 0 || i >= static_cast<int>(levels.size())) return nullptr;
    return &levels[i];
}

// Runs all the loaders even if an earlier one failed, so errors covers as many files as possible.
// The caller must look at errors to know whether the result is complete.
GameContent LoadGameContent(const std::string& contentDir, JsonErrors& errors) {
    GameContent content;
    LoadAnimals(contentDir, content, errors);
    LoadRecipes(contentDir, content, errors);
    LoadTuning(contentDir, content, errors);  // first: the run scenes check the run's tags
    LoadLevels(contentDir, content, errors);
    LoadPanelContent(contentDir, content.panels, errors);
    return content;
}

namespace {
// Keeps the content together with the errors from the same load, so the two accessors below cannot
// disagree.
struct Loaded {
    JsonErrors errors;
    GameContent content;
};
// The static is initialised on the first call only, and later calls return the same object.
// Changes to the files after that are not picked up, and GameConfig::contentDir() must already
// give the right folder at that moment.
Loaded& LoadedContent() {
    static Loaded loaded = [] {
        Loaded l;
        l.content = LoadGameContent(GameConfig::contentDir(), l.errors);
        // Errors are logged once, here, and do not stop the game's content from being returned.
        if (!l.errors.empty()) engine::Log::Error(l.errors.Joined());
        return l;
    }();
    return loaded;
}
}  // namespace

// The first call may read all the content files, so it can take much longer than later ones. The
// reference stays valid until the program's static objects are destroyed.
const GameContent& Content() {
    return LoadedContent().content;
}

// Triggers the load itself if Content() has not been called yet, so the two can be used in either
// order.
const engine::JsonErrors& ContentErrors() {
    return LoadedContent().errors;
}

}  // namespace content
