/*
 * Fills a list with deactivated objects from the configured entries and serves requests by
 * scanning it in creation order. Start and Prepare go through the same one-time fill, so either
 * may come first. Objects made later join the same list, which only grows.
 */
#include "runner/pool_enemy_manager.h"

#include <algorithm>

void PoolEnemyManager::Start() {
    CreateStartPoolObject();
}

void PoolEnemyManager::CreateStartPoolObject() {
    // Once: the map may prepare the pool before the pool's own start comes round.
    if (_startPoolMade) return;
    _startPoolMade = true;
    size_t total = _listPoolObject.size();
    // A negative Count adds nothing; cast directly to size_t it would wrap to a huge reserve.
    for (const PoolObjectData& entry : _listPoolData)
        total += static_cast<size_t>(std::max(0, entry.Count));
    _listPoolObject.reserve(total);
    for (const PoolObjectData& entry : _listPoolData) {
        for (int32_t i = 0; i < entry.Count; ++i)
            CreateNewPoolObject(&entry);
    }
}

engine::GameObject* PoolEnemyManager::CreateNewPoolObject(const PoolObjectData* objectData) {
    if (!objectData) return nullptr;
    engine::GameObject& made = engine::Instantiate(objectData->Template, objectData->Parrent.get());
    made.SetTag(objectData->Tag);
    made.SetActive(false);
    _listPoolObject.emplace_back(&made);
    return &made;
}

const PoolObjectData* PoolEnemyManager::EntryFor(std::string_view tag) const {
    for (const PoolObjectData& entry : _listPoolData) {
        // When entries share a tag, the first one decides the template and whether the kind may
        // grow.
        if (entry.Tag == tag) return &entry;
    }
    return nullptr;
}

engine::GameObject* PoolEnemyManager::CreateNewPoolObjectWithTag(std::string_view tag) {
    return CreateNewPoolObject(EntryFor(tag));
}

engine::GameObject* PoolEnemyManager::GetNextObjectInPoolWithTag(std::string_view tag) {
    for (const auto& ref : _listPoolObject) {
        engine::GameObject* go = ref.get();
        // Nothing is marked as taken here, so two requests without an activation in between return
        // the same object.
        if (go && !go->activeSelf() && go->CompareTag(tag)) return go;
    }
    const PoolObjectData* entry = EntryFor(tag);
    if (entry && entry->IsExtend) return CreateNewPoolObjectWithTag(tag);
    return nullptr;
}

void PoolEnemyManager::Prepare(std::string_view tag, int32_t count) {
    CreateStartPoolObject();
    const PoolObjectData* entry = EntryFor(tag);
    if (!entry || !entry->IsExtend) return;
    int32_t held = 0;
    for (const auto& ref : _listPoolObject) {
        // Objects in use count too: with 7 held and 10 wanted, three are made.
        if (ref && ref->CompareTag(tag)) ++held;
    }
    for (; held < count; ++held)
        CreateNewPoolObject(entry);
}

void PointEnemy::SetRandomTag() {
    // An empty list has no valid index to draw.
    if (_listTag.empty()) return;
    TagEnemy = _listTag[engine::Random::Range(0, static_cast<int32_t>(_listTag.size()))];
}
