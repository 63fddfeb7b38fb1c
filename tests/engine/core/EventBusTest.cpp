#include <gtest/gtest.h>

#include "engine/core/EventBus.h"

using namespace Engine;

TEST(EventBus, HandlersRunInsideEmitWithPayload) {
    EventBus bus;
    float got = -1;
    int calls = 0;
    bus.StartListening("TIMER_UPDATE_EVENT", [&] {
        got = bus.PayloadFloat("TIMER_UPDATE_EVENT");
        calls++;
    });
    bus.Emit("TIMER_UPDATE_EVENT", 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(got, 0.25f);
    bus.Emit("OTHER");
    EXPECT_EQ(calls, 1);
}

TEST(EventBus, StoppingUnknownOrSelfRemovingHandlersIsSafe) {
    EventBus bus;
    int a = 0, b = 0;
    EventBus::ListenerId ida = 0;
    ida = bus.StartListening("E", [&] {
        a++;
        bus.StopListening("E", ida);            // removes itself mid-emission
        bus.StartListening("E", [&] { b++; });  // joins from the next emission on
    });
    bus.StopListening("E", EventBus::ListenerId{999});
    bus.StopListening("NEVER", ida);
    bus.Emit("E");
    bus.Emit("E");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(EventBus, NestedEmissionsKeepTheirOwnPayloads) {
    EventBus bus;
    std::vector<int> seen;
    int owner = 0;
    bus.StartListening(
        "N",
        [&] {
            int v = bus.PayloadInt("N");
            if (v == 1) bus.Emit("N", 2);
            seen.push_back(bus.PayloadInt("N"));
        },
        &owner);
    bus.Emit("N", 1);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    bus.Emit("P", Vector3{1, 2, 3});
    bus.StopListening("N", &owner);
    EXPECT_EQ(bus.ListenerCount("N"), 0u);
}
