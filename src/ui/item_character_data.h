// ItemCharacterData: the collection entry of one animal, hybrids included: owned from the
// start or not, its hybrid workshop row, its authored stats record and the model shown in
// previews. Read only, except the Level of its record, which the collection shop writes in
// memory whenever a cell shows the animal. The canvas holds the collection as an ordered list
// of shared entries; look-ups by id take the first entry whose CharacterInfo.ID matches.
//
// HybridRelationShip / HybridRelationshipData: the hybrid recipe table. A recipe matches only
// when its ID1 animal is picked in row 0 and its ID2 animal in row 1; the first matching
// recipe in table order wins.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/character_info.h"
#include "platform/runtime/prefab.h"

struct ItemCharacterData {
    bool IsUnlock = false;
    int32_t LineHybrid = 0;  // 0: row 0; anything else: row 1
    ::CharacterInfo CharacterInfo;
    engine::Prefab Object3DUI;
};
using ItemCharacterDataRef = std::shared_ptr<ItemCharacterData>;

struct HybridRelationShip {
    int32_t ID1 = 0;
    int32_t ID2 = 0;
    ItemCharacterDataRef HybridCharacter;
};

struct HybridRelationshipData {
    std::vector<HybridRelationShip> HybridRelationShips;
};
