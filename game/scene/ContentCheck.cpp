#include "game/scene/ContentCheck.h"

#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/platform/Localization.h"
#include "game/run/SoundManager.h"
#include "game/scene/Scene.h"
#include "game/scene/SpriteReferences.h"

namespace Game {

namespace {

// The sounds the sound manager plays, read the way it reads them.
void CheckSoundReferences(const GameContent& content, const Engine::SoundSynth& sounds,
                          Engine::ContentErrors& errors) {
    auto* saved = Manager::SoundManager::Instance;
    {
        Engine::ContentErrors ignored;  // the section itself was checked by GameContent::Load
        Engine::World scratch;
        auto& manager = scratch.CreateObject("check").AddComponent<Manager::SoundManager>();
        manager.Configure(content.SceneSection("sound", ignored));
        std::vector<std::string> ids = manager.musicBattle;
        for (const std::string* id :
             {&manager.musicHome, &manager.buttonSfx, &manager.openChestSfx, &manager.revicedItemSfx,
              &manager.upgradeSfx, &manager.revicedCoinSfx, &manager.coinMultiSfx, &manager.revicedExpSfx,
              &manager.reviveSfx, &manager.dieSfx, &manager.winSfx, &manager.loseSfx, &manager.warningSfx})
            ids.push_back(*id);
        for (const std::string& id : ids) {
            if (id.empty())
                errors.Add("content/scene.json", "sound", "expected a sound id, found an empty one");
            else if (!sounds.Has(id))
                errors.Add("content/sounds.json", id, "expected a sound named by content/scene.json sound");
        }
    }
    Manager::SoundManager::Instance = saved;
}

// The sprites that a built scene names: its screens and its pooled templates, the ids written in code
// included. One the library lacks would be drawn as nothing.
void CheckSceneSprites(const GameContent& content, const Engine::SpriteLibrary& sprites,
                       Engine::ContentErrors& errors) {
    std::set<std::string> missing;
    {
        Engine::World scratch;
        BuildScene(scratch, content);
        scratch.ForEachObject([&](const Engine::GameObject& go) {
            auto check = [&](const std::string& id) {
                if (!id.empty() && !sprites.Has(id)) missing.insert(id + " (object " + go.Name() + ")");
            };
            if (const auto* image = go.GetComponent<Engine::Image>()) check(image->Sprite());
            if (const auto* renderer = go.GetComponent<Engine::SpriteRenderer>()) check(renderer->Sprite());
        });
    }
    for (const std::string& id : missing)
        errors.Add("content/sprites.json", id, "expected a sprite that the scene draws");
}

}  // namespace

// Every language the game may choose (see Localization::SystemLanguage) must have its table: a missing
// one would show English to a player whose system asks for the other. Every table has every key of the
// others, or a player of that language would read a key (or, worse, another language) on screen.
void CheckLocalization(const std::filesystem::path& dir, Engine::ContentErrors& errors) {
    std::vector<std::pair<std::string, Engine::Localization>> tables;
    for (const char* language : {Engine::Localization::English, Engine::Localization::Chinese}) {
        const std::string name = std::string("localization/") + language + ".json";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(dir / name, ec)) {
            errors.Add("content/" + name, "",
                       std::string("expected the text table of language \"") + language + "\"");
            continue;
        }
        Engine::Localization table;
        errors.Append(table.Load(dir, language));
        tables.emplace_back(name, std::move(table));
    }
    for (const auto& [name, table] : tables)
        for (const auto& [otherName, other] : tables) {
            if (&table == &other) continue;
            for (const std::string& key : other.Keys())
                if (!table.Has(key))
                    errors.Add("content/" + name, key,
                               "expected a text for this key, which content/" + otherName + " has");
        }
}

void CheckContentReferences(const GameContent& content, const Engine::SpriteLibrary& sprites,
                            const Engine::SoundSynth& sounds, Engine::ContentErrors& errors) {
    CheckSpriteReferences(
        content, [&](const std::string& id) { return sprites.Has(id); }, errors);
    if (content.sceneDoc) CheckSoundReferences(content, sounds, errors);
    if (content.sceneDoc && errors.Empty()) CheckSceneSprites(content, sprites, errors);
}

GameContent LoadCheckedContent(const std::filesystem::path& dir, Engine::ContentErrors& errors,
                               Engine::SpriteLibrary* sprites, Engine::SoundSynth* sounds) {
    const size_t before = errors.Count();
    GameContent content = GameContent::Load(dir, errors);
    Engine::SpriteLibrary ownSprites;
    Engine::SpriteLibrary& spriteLibrary = sprites ? *sprites : ownSprites;
    spriteLibrary.LoadFile(dir / "sprites.json", "content/sprites.json", errors);
    Engine::SoundSynth ownSounds;
    Engine::SoundSynth& soundLibrary = sounds ? *sounds : ownSounds;
    soundLibrary.LoadFile(dir / "sounds.json", "content/sounds.json", errors);
    // References are only meaningful between files that loaded: after a fault, the defaults in its place
    // would name sprites and sounds nobody wrote.
    if (errors.Count() == before) CheckContentReferences(content, spriteLibrary, soundLibrary, errors);
    CheckLocalization(dir, errors);
    return content;
}

}  // namespace Game
