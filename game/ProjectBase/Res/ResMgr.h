#pragma once
// The game's one resource loader: templates come back as new objects, other assets are shared.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "game/ProjectBase/Base/BaseManager.h"

class ResMgr : public BaseManager<ResMgr> {
public:
    // Object templates: a new object in the current scene (nullptr if missing).
    engine::Object* LoadObject(const std::string& name) { return engine::Resources::Instantiate(name); }

    template <class T>
    auto Load(const std::string& name) {
        if constexpr (std::is_same_v<T, engine::Object>)
            return LoadObject(name);
        else
            return engine::Resources::Load<T>(name);
    }

    // Loads on the frame-routine host in a later frame, then calls back on the main thread.
    void LoadObjectAsync(const std::string& name, std::function<void(engine::Object*)> callback);
    template <class T>
    void LoadAsync(const std::string& name, std::function<void(std::shared_ptr<T>)> callback) {
        LoadLater([name, callback = std::move(callback)] {
            if (callback) callback(engine::Resources::Load<T>(name));
        });
    }

private:
    void LoadLater(std::function<void()> load);
};
