/*
 * Keeps idle objects for reuse in one PoolData per name. PushObj deactivates an object and files
 * it; GetObj hands back the oldest live one, or asks ResMgr for a new one when none is left. A
 * pooled object reaches the callback before GetObj returns, a loaded one in a later frame, so
 * callers must cope with both.
 */
#include "game/ProjectBase/Pool/PoolMgr.h"

#include "game/ProjectBase/Res/ResMgr.h"

PoolData::PoolData(engine::Object* obj, engine::Object* poolObj) {
    // The group node is named after the first object pushed, not after the key in poolDic.
    fatherObj = engine::Ref<engine::Object>(engine::Object::Create(obj->name(), &poolObj->transform()));
    PushObj(obj);
}

void PoolData::PushObj(engine::Object* obj) {
    obj->SetActive(false);
    poolList.push_back(engine::Ref<engine::Object>(obj));
    if (fatherObj) obj->transform().SetParent(&fatherObj->transform());
}

engine::Object* PoolData::GetObj() {
    while (!poolList.empty()) {
        engine::Ref<engine::Object> ref = poolList.front();
        poolList.pop_front();
        if (!ref) continue;  // destroyed while idle
        ref->SetActive(true);
        ref->transform().SetParent(nullptr);
        return ref.get();
    }
    return nullptr;
}

void PoolMgr::GetObj(const std::string& name, std::function<void(engine::Object*)> callBack) {
    auto it = poolDic.find(name);
    if (it != poolDic.end() && !it->second.poolList.empty()) {
        // A null result means that the list held only destroyed objects, which GetObj has now
        // removed; the request then falls through to a load.
        if (engine::Object* obj = it->second.GetObj()) {
            if (callBack) callBack(obj);
            return;
        }
    }
    ResMgr::GetInstance()->LoadObjectAsync(name, [name, callBack](engine::Object* obj) {
        // Gives the new object the pool key as its name, so obj->name() can later serve as the key
        // for PushObj.
        if (obj != nullptr) obj->SetName(name);
        if (callBack) callBack(obj);
    });
}

void PoolMgr::PushObj(const std::string& name, engine::Object* obj) {
    if (obj == nullptr) return;
    if (!poolObj) poolObj = engine::Ref<engine::Object>(engine::Object::Create("Pool"));
    auto it = poolDic.find(name);
    // An entry whose fatherObj is gone is replaced as a whole, and the references left in its list
    // go with it.
    if (it != poolDic.end() && it->second.fatherObj)
        it->second.PushObj(obj);
    else
        poolDic.insert_or_assign(name, PoolData(obj, poolObj.get()));
}

void PoolMgr::Clear() {
    // Only the references are dropped; nothing here calls Destroy on the idle objects.
    poolDic.clear();
    poolObj.Reset();
}
