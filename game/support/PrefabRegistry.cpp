/*
 * Maps each pool key to a function that builds one new object in a given world, and logs a refused
 * registration or an unknown key.
 */
#include "game/support/PrefabRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Pooling {

bool PrefabRegistry::Register(std::string key, Builder builder) {
    if (key.empty() || !builder) {
        Engine::Log::Error("a template needs a key and a builder (key \"{}\")", key);
        return false;
    }
    if (builders_.count(key) != 0) {
        Engine::Log::Error("two templates share the pool key \"{}\"; the second is ignored", key);
        return false;
    }
    // The key is moved from here on, so the checks that log it have to come first.
    builders_.emplace(std::move(key), std::move(builder));
    return true;
}

bool PrefabRegistry::Has(std::string_view key) const {
    return builders_.find(key) != builders_.end();
}

Engine::GameObject* PrefabRegistry::Build(std::string_view key, Engine::World& world) const {
    auto it = builders_.find(key);
    if (it == builders_.end()) {
        Engine::Log::Error("no template is registered for the pool key \"{}\"", key);
        return nullptr;
    }
    // A builder returns a reference, so null from here means an unknown key.
    return &it->second(world);
}

}  // namespace Pooling
