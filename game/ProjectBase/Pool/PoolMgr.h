#pragma once
// Object pool: idle objects wait deactivated under "Pool", first in first out.
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/object/Object.h"
#include "game/ProjectBase/Base/BaseManager.h"

class PoolData {
public:
    PoolData(engine::Object* obj, engine::Object* poolObj);
    void PushObj(engine::Object* obj);
    engine::Object* GetObj();  // nullptr when every idle object has been destroyed meanwhile

    engine::Ref<engine::Object> fatherObj;
    std::deque<engine::Ref<engine::Object>> poolList;
};

class PoolMgr : public BaseManager<PoolMgr> {
public:
    void GetObj(const std::string& name, std::function<void(engine::Object*)> callBack);
    void PushObj(const std::string& name, engine::Object* obj);
    void Clear();

    std::map<std::string, PoolData> poolDic;
    engine::Ref<engine::Object> poolObj;
};
