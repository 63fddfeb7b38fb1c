#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/InputScript.h"
#include "game/run/GameplayManager.h"
#include "game/ui/UIText.h"
#include "game/ui/UiTree.h"
#include "tests/support/HomeGame.h"

using HomeTest::Home;

namespace {

// The game driven as a script drives it: each step reads the open screens, finds a widget by its path and
// taps the middle of its rectangle through a script line, at window coordinates.
class Scripted : public Home {
public:
    nlohmann::json Tree() { return nlohmann::json::parse(UI::DescribeOpenScreens(world)); }
    static std::vector<std::string> Open(const nlohmann::json& tree) {
        std::vector<std::string> names;
        for (const auto& s : tree["screens"]) names.push_back(s["name"]);
        return names;
    }
    static const nlohmann::json* Widget(const nlohmann::json& tree, const std::string& path) {
        for (const auto& s : tree["screens"])
            for (const auto& w : s["widgets"])
                if (w["path"] == path) return &w;
        return nullptr;
    }
    // Taps the widget at `path` now, by a line of script; false when the tree has no such widget that
    // takes presses.
    bool TapByScript(const std::string& path) {
        const nlohmann::json tree = Tree();
        const nlohmann::json* w = Widget(tree, path);
        if (!w || !(*w)["visible"].get<bool>() || !(*w)["interactable"].get<bool>()) return false;
        const auto& r = (*w)["rect"];
        const double x = r[0].get<double>() + r[2].get<double>() / 2.0;
        const double y = r[1].get<double>() + r[3].get<double>() / 2.0;
        std::string error;
        const std::string line = std::to_string(world.GetTime().unscaledTime) + " tap " + std::to_string(x) + " " +
                                 std::to_string(y) + "\n";
        std::optional<Engine::InputScript> script = Engine::InputScript::Parse(line, &error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        world.CreateObject("Script").AddComponent<Engine::InputScriptPlayer>().script = *script;
        Frames(3);
        return true;
    }
};

}  // namespace

TEST(ScriptedScreens, HomeToTheGarageAndBackThenPlay) {
    Scripted g;
    // Home, with the play button still locked: it shows but takes no press.
    nlohmann::json tree = g.Tree();
    EXPECT_EQ(Scripted::Open(tree), std::vector<std::string>{"UiHome"});
    const nlohmann::json* play = Scripted::Widget(tree, "UiHome/PlayButton");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ((*play)["class"], "Button");
    EXPECT_EQ((*play)["text"], "");  // the label is its child
    EXPECT_FALSE((*play)["interactable"].get<bool>());
    EXPECT_EQ((*Scripted::Widget(tree, "UiHome/PlayButton/Label"))["text"], UI::GetTranslation(g.world, "Home_Play"));

    // The garage opens over home; nothing of home takes presses through it.
    ASSERT_TRUE(g.TapByScript("UiHome/SelectCarButton"));
    g.RealSeconds(0.3f);
    tree = g.Tree();
    EXPECT_EQ(Scripted::Open(tree), (std::vector<std::string>{"UiHome", "UISelectVehicle"}));
    EXPECT_TRUE((*Scripted::Widget(tree, "UISelectVehicle/Panel/SelectedButton"))["visible"].get<bool>());
    EXPECT_FALSE((*Scripted::Widget(tree, "UISelectVehicle/Panel/SelectButton"))["visible"].get<bool>());
    EXPECT_FALSE((*Scripted::Widget(tree, "UiHome/SettingButton"))["interactable"].get<bool>());

    // Back home.
    ASSERT_TRUE(g.TapByScript("UISelectVehicle/Panel/CloseButton"));
    g.RealSeconds(0.4f);
    tree = g.Tree();
    EXPECT_EQ(Scripted::Open(tree), std::vector<std::string>{"UiHome"});

    // Play, once unlocked: the run's display replaces home.
    g.RealSeconds(1.5f);
    ASSERT_TRUE(g.TapByScript("UiHome/PlayButton"));
    EXPECT_EQ(g.Gameplay().State(), GameState::Gameplay);
    g.RealSeconds(0.4f);
    tree = g.Tree();
    EXPECT_EQ(Scripted::Open(tree), std::vector<std::string>{"UIInGame"});
}

TEST(InputScript, AMalformedLineIsRefusedWithItsNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0.5 tap 10 20\nsoon tap 1 2\n", "line 2: expected a time"},
        {"1 down 10 20\n0.5 up 10 20\n", "line 2: the time 0.5 s is before"},
        {"# header\n\n1 press 3 4\n", "line 3: unknown event 'press'"},
        {"1 key down shift\n", "line 1: unknown key 'shift'"},
        {"1 down 10\n", "line 1: expected 'down X Y [ID]'"},
        {"1 move 1 2 -3\n", "line 1: expected a pointer id"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Engine::InputScript::Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    const std::optional<Engine::InputScript> ok =
        Engine::InputScript::Parse("0 down 1 2 3 # finger 3\n0.5 move 4 5 3\r\n1 up 4 5 3\n2 key down escape\n"
                                   "2.5 text hello  world \n3 tap 7 8",
                                   &error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->Events().size(), 7u);
    EXPECT_EQ(ok->Events()[0].pointer, 3);
    EXPECT_EQ(ok->Events()[4].text, "hello  world");
    EXPECT_EQ(ok->Events()[5].kind, Engine::InputScriptEvent::Kind::PointerDown);
    EXPECT_EQ(ok->Events()[6].kind, Engine::InputScriptEvent::Kind::PointerUp);
    EXPECT_DOUBLE_EQ(ok->EndTime(), 3.0);
}
