/*
 * Parses small drop tables from text and checks both the values read and the faults reported.
 * Parse gathers the table and its errors together, so a test can first require that there are no
 * errors, or exactly one, and then look at the details. The last test reads the shipped content
 * instead and checks that the rows and weights the game relies on are there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "game/run/DataZoneChestDrop.h"
#include "tests/support/TestGame.h"

using Data::DataZoneChestDrop;

namespace {

struct Parsed {
    DataZoneChestDrop table;
    Engine::ContentErrors errors;
};

// The table is filled only if the text could be read as a file; otherwise it stays as constructed
// and the errors tell why. Faults found while the table is being read land in the same list.
Parsed Parse(const std::string& text) {
    Parsed p;
    Engine::ContentFile file = Engine::ContentFile::Parse(text, "content/drops.json", p.errors);
    if (file.Ok()) p.table = DataZoneChestDrop::FromJson(file.Root());
    return p;
}

// A fragment without the outer braces: each test adds "{" before it and the weight tables after
// it. It holds the four rows that a table must have, so a case built on it has only the fault that
// the case adds.
const char* Rows = R"("ZoneChestDropData": {
    "Small_Coin": {"dropType": "Coin", "Quantity": 1, "Priority": 1},
    "Normal_Coin": {"Quantity": 5},
    "Big_Coin": {"Quantity": 25},
    "Heal": {"Quantity": 20}
})";

}  // namespace

TEST(DropTable, WeightTablesKeepTheirAuthoredOrder) {
    Parsed p = Parse(std::string("{") + Rows + R"(,
        "ZoneChestDropRate": [{"item": "Heal", "weight": 2}, {"item": "Bomb", "weight": 0.5},
                              {"item": "Small_Coin", "weight": 7}],
        "RateChestBoss": [{"grade": "Golden", "weight": 1}, {"grade": "Wooden", "weight": 9}]})");
    ASSERT_TRUE(p.errors.Empty()) << p.errors.Report();
    std::vector<std::string> order;
    for (const auto& [name, weight] : p.table.ZoneChestDropRate) order.push_back(name);
    // This order is neither alphabetical nor sorted by weight (2, 0.5, 7), so a container that
    // sorted its entries would fail here.
    EXPECT_EQ(order, (std::vector<std::string>{"Heal", "Bomb", "Small_Coin"}));
    EXPECT_FLOAT_EQ(p.table.ZoneChestDropRate.Get("Bomb"), 0.5f);
    ASSERT_EQ(p.table.RateChestBoss.Count(), 2u);
    EXPECT_EQ(p.table.RateChestBoss.begin()->first, TypeChest::Golden);
    EXPECT_EQ(p.table.Quantity(EItemInGame::Normal_Coin), 5);
    // An item without a row gives no value, which callers can tell apart from a quantity of zero.
    EXPECT_EQ(p.table.Quantity("Magnetic"), std::nullopt);
}

TEST(DropTable, FaultsNameTheirPlace) {
    struct Case {
        std::string text;
        std::string path;  // where the fault is reported
    };
    // Empty weight tables are not faults in themselves, so the cases that use this report only
    // what is wrong in the item rows.
    const std::string rates = R"("ZoneChestDropRate": [], "RateChestBoss": [])";
    // Each text has a single fault. Indexes in the paths count from zero, and a repeated item is
    // reported at its second entry, hence [1] for the second "Heal". A missing row is reported at
    // the path it would have had, and an unknown row at its own name.
    const Case cases[] = {
        {std::string("{") + Rows +
             R"(, "ZoneChestDropRate": [{"item": "Gold_Bar", "weight": 1}], "RateChestBoss": []})",
         "ZoneChestDropRate[0].item"},
        {std::string("{") + Rows +
             R"(, "ZoneChestDropRate": [{"item": "Heal", "weight": -1}], "RateChestBoss": []})",
         "ZoneChestDropRate[0].weight"},
        {std::string("{") + Rows +
             R"(, "ZoneChestDropRate": [{"item": "Heal", "weight": 1}, {"item": "Heal", "weight": 2}], "RateChestBoss": []})",
         "ZoneChestDropRate[1].item"},
        {std::string("{") + Rows +
             R"(, "ZoneChestDropRate": [], "RateChestBoss": [{"grade": "Platinum", "weight": 1}]})",
         "RateChestBoss[0].grade"},
        {R"({"ZoneChestDropData": {"Small_Coin": {"Quantity": 1}, "Normal_Coin": {"Quantity": 5},
             "Big_Coin": {"Quantity": 25}}, )" +
             rates + "}",
         "ZoneChestDropData.Heal"},
        {R"({"ZoneChestDropData": {"Small_Coin": {"Quantity": -1}, "Normal_Coin": {"Quantity": 5},
             "Big_Coin": {"Quantity": 25}, "Heal": {"Quantity": 20}}, )" +
             rates + "}",
         "ZoneChestDropData.Small_Coin.Quantity"},
        {R"({"ZoneChestDropData": {"Small_Coin": {"Quantity": 1}, "Normal_Coin": {"Quantity": 5},
             "Big_Coin": {"Quantity": 25}, "Heal": {"Quantity": 20}, "Ruby": {"Quantity": 3}}, )" +
             rates + "}",
         "ZoneChestDropData.Ruby"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.text);
        // Exactly one error also shows that a fault does not set off others after it. It must stop
        // the test on failure, because the checks below read the first entry.
        ASSERT_EQ(p.errors.Count(), 1u) << c.path << "\n" << p.errors.Report();
        EXPECT_EQ(p.errors.All()[0].path, c.path) << p.errors.Report();
        EXPECT_EQ(p.errors.All()[0].file, "content/drops.json");
    }
}

TEST(DropTable, ShippedTableHasEveryRowTheEffectsNeed) {
    const Data::DataZoneChestDrop& drops = TestSupport::ShippedContent().drops;
    for (EItemInGame item :
         {EItemInGame::Small_Coin, EItemInGame::Normal_Coin, EItemInGame::Big_Coin, EItemInGame::Heal})
        EXPECT_TRUE(drops.Quantity(item).has_value()) << Utils::EnumName(item);
    // An empty weight table parses without error, as the cases above show, so the shipped one has
    // to be checked for entries separately.
    EXPECT_GT(drops.ZoneChestDropRate.Count(), 0u);
    EXPECT_EQ(drops.RateChestBoss.Count(), 3u);
}
