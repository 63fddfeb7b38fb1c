/*
 * Runs the text helpers over tables of inputs and expected results. Each conversion reports bad
 * input in its own way: a false return, an empty string or an empty optional. The input text is
 * streamed into most checks so that a failing table row can be recognised.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "game/support/Helper.h"

using Support::Helper;

namespace {

TEST(HelperText, EnumNamesParseExactly) {
    struct Case {
        const char* text;
        bool ok;
        EItemInGame item;
    };
    for (Case c :
         {Case{"Big_Coin", true, EItemInGame::Big_Coin}, Case{"EndlessKey", true, EItemInGame::EndlessKey},
          Case{"big_coin", false, EItemInGame::Small_Coin}, Case{"Big_Coin ", false, EItemInGame::Small_Coin},
          Case{"", false, EItemInGame::Small_Coin}}) {
        // Heal is not expected in any row, so the check on item shows that a failed parse also
        // writes to it, leaving Small_Coin.
        EItemInGame item = EItemInGame::Heal;
        EXPECT_EQ(Helper::TryToEnum(c.text, item), c.ok) << c.text;
        EXPECT_EQ(item, c.item) << c.text;
    }
}

TEST(HelperText, ClockText) {
    struct Case {
        int seconds;
        const char* text;
    };
    // The hour part appears from 3600 seconds on and wraps after a day: 90061 is 86400 + 3661 and
    // reads 01:01:01. A negative time gives empty text.
    for (Case c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{61, "01:01"}, Case{3599, "59:59"},
                   Case{3600, "01:00:00"}, Case{3661, "01:01:01"}, Case{86399, "23:59:59"},
                   Case{86400, "00:00:00"}, Case{90061, "01:01:01"}, Case{-1, ""}}) {
        EXPECT_EQ(Helper::ConvertTimer(c.seconds), c.text) << c.seconds;
    }
}

TEST(HelperText, NumbersReadWithPointOrComma) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // A comma is read as a decimal point, not as a thousands separator, so "1,000.5" is refused
    // instead of giving 1000.5. Spaces around the number are accepted.
    for (Case c :
         {Case{"2,5", 2.5f}, Case{"2.5", 2.5f}, Case{" -1.5e2 ", -150.0f}, Case{"+3", 3.0f}, Case{".5", 0.5f},
          Case{"10", 10.0f}, Case{"abc", std::nullopt}, Case{"", std::nullopt}, Case{"  ", std::nullopt},
          Case{"1.2.3", std::nullopt}, Case{"1,000.5", std::nullopt}, Case{"+-1", std::nullopt},
          Case{"5x", std::nullopt}, Case{"nan", std::nullopt}, Case{"1e999", std::nullopt}}) {
        EXPECT_EQ(Helper::ParseFloat(c.text), c.value) << c.text;
    }
}

TEST(HelperText, SubStatsReadKeyValuePairsInTextOrder) {
    using Stats = Helper::SubStats;
    EXPECT_EQ(Helper::GetSubStats("{Add_Projectile:1}"), (Stats{{"Add_Projectile", "1"}}));
    EXPECT_EQ(Helper::GetSubStats("{Increase_Damage:10}{Reduce_Cooldown:0.5}"),
              (Stats{{"Increase_Damage", "10"}, {"Reduce_Cooldown", "0.5"}}));
    EXPECT_EQ(Helper::GetSubStats(""), Stats{});
    // Doubled braces and anything after the second colon are passed over without counting as a
    // fault.
    EXPECT_EQ(Helper::GetSubStats("{{a:1:ignored}}"), (Stats{{"a", "1"}}));
    // Faults abort the whole text.
    EXPECT_EQ(Helper::GetSubStats("{a:1}{b}"), std::nullopt);
    EXPECT_EQ(Helper::GetSubStats("{a:1}{:2}"), std::nullopt);
    // A repeated key is a fault too; neither value wins.
    EXPECT_EQ(Helper::GetSubStats("{a:1}{a:2}"), std::nullopt);
}

}  // namespace
