#pragma once
// The templates the pools copy. A template is content plus code: its pool key names a builder that makes a
// fresh object with all its components (read from the content record the builder was given). The scene
// set-up registers one builder per key; the pooler calls it whenever a pool has to grow.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Pooling {

class PrefabRegistry {
public:
    using Builder = std::function<Engine::GameObject&(Engine::World&)>;

    // Two templates must not share a key: a second registration of a key is refused and logged.
    bool Register(std::string key, Builder builder);
    bool Has(std::string_view key) const;
    // A fresh copy of the template, or null (logged) when the key is unknown.
    Engine::GameObject* Build(std::string_view key, Engine::World& world) const;
    size_t Count() const { return builders_.size(); }

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace Pooling
