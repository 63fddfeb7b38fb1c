/*
 * Checks that the event bus calls handlers synchronously, inside Emit, and matches them by event
 * name and payload type. The remaining tests change the listeners or emit again while an emission
 * is still running, which must neither disturb the handlers being called nor mix up their
 * payloads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EventBus.h"

using namespace Engine;

TEST(EventBus, HandlersRunInsideEmitWithPayload) {
    EventBus bus;
    float got = -1;
    int calls = 0;
    bus.Listen<float>("TIMER_UPDATE_EVENT", [&](float step) {
        got = step;
        calls++;
    });
    bus.Emit("TIMER_UPDATE_EVENT", 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(got, 0.25f);
    bus.Emit("OTHER");
    EXPECT_EQ(calls, 1);
}

TEST(EventBus, AHandlerOfAnotherPayloadKindIsSkippedNotHandedZero) {
    EventBus bus;
    std::vector<float> floats;
    int plain = 0;
    // Of the three emissions only 1.5f carries a float, so this handler runs once.
    bus.Listen<float>("ON_RECEVICE_EXP", [&](float v) { floats.push_back(v); });
    bus.StartListening("ON_RECEVICE_EXP", [&] { plain++; });
    bus.Emit("ON_RECEVICE_EXP", 3);  // an int where a float is taken: logged, that handler skipped
    bus.Emit("ON_RECEVICE_EXP");
    bus.Emit("ON_RECEVICE_EXP", 1.5f);
    EXPECT_EQ(floats, (std::vector<float>{1.5f}));
    EXPECT_EQ(plain, 3) << "a handler without a payload hears every emission";
}

TEST(EventBus, StoppingUnknownOrSelfRemovingHandlersIsSafe) {
    EventBus bus;
    int a = 0, b = 0;
    // Declared ahead of the handler, which captures it by reference: the id is known only after
    // StartListening returns.
    EventBus::ListenerId ida = 0;
    ida = bus.StartListening("E", [&] {
        a++;
        bus.StopListening("E", ida);            // removes itself mid-emission
        bus.StartListening("E", [&] { b++; });  // joins from the next emission on
    });
    // Neither an unknown id nor an unknown event name may disturb the real listener.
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
    bus.Listen<int>(
        "N",
        [&](int v) {
            // The inner emission runs to its end before this handler goes on, so 2 is logged
            // before 1, and v must still be 1 afterwards.
            if (v == 1) bus.Emit("N", 2);
            seen.push_back(v);
        },
        &owner);
    bus.Emit("N", 1);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    bus.Emit("P", Vector3{1, 2, 3});
    // Handlers can be removed by the owner given at Listen, without keeping their ids.
    bus.StopListening("N", &owner);
    EXPECT_EQ(bus.ListenerCount("N"), 0u);
}
