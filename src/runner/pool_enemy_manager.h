// PoolEnemyManager: the reusable enemies and obstacles of a run level, grouped by a tag text.
// It creates `Count` objects of each kind when it starts, hands out the earliest-created idle
// one of a kind on request and creates one more only when none is idle and the kind may grow.
// An object is idle while it is itself deactivated; users give it back by deactivating it.
// Nothing is ever destroyed.
//
// PointEnemy: the spawn point of a run's map, which draws the kind of enemy that stands there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/engine.h"

// One kind of pooled object.
struct PoolObjectData {
    std::string Tag;  // also written as the object tag of every object made for it
    engine::Prefab Template;
    engine::Ref<engine::Transform> Parrent;
    int32_t Count = 0;
    bool IsExtend = false;
};

class PoolEnemyManager : public Kovex::Base::Singleton<PoolEnemyManager> {
  public:
    // ---- Scene-supplied ----
    std::vector<PoolObjectData> _listPoolData;

    // An idle object of the kind `tag`, still deactivated (the caller positions and activates
    // it), or null: no entry names the tag, or none is idle and the kind may not grow.
    engine::GameObject* GetNextObjectInPoolWithTag(std::string_view tag);
    // Makes objects of the kind `tag` until the pool holds `count` of them, so that a run that
    // needs that many at once takes them all without making one in play. A kind that may not
    // grow keeps the count its entry gives.
    void Prepare(std::string_view tag, int32_t count);

    // ---- Observable state ----
    const std::vector<engine::Ref<engine::GameObject>>& listPoolObject() const {
        return _listPoolObject;
    }

  protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

  private:
    void CreateStartPoolObject();
    engine::GameObject* CreateNewPoolObject(const PoolObjectData* objectData);
    engine::GameObject* CreateNewPoolObjectWithTag(std::string_view tag);
    const PoolObjectData* EntryFor(std::string_view tag) const;

    std::vector<engine::Ref<engine::GameObject>> _listPoolObject;
    bool _startPoolMade = false;
};

class PointEnemy : public engine::Component {
  public:
    std::string TagEnemy;
    std::vector<std::string> _listTag;  // the kinds this point may draw (template data)

    // TagEnemy = one of _listTag, each equally likely; unchanged when the list is empty.
    void SetRandomTag();

  protected:
    bool WantsUpdate() const override { return false; }
};
