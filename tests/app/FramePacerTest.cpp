// The window's pacing of the engine's fixed frames against the wall clock.

#include <gtest/gtest.h>

#include <cmath>

#include "app/FramePacer.h"

using namespace prowl;

// Feeds the pacer made-up refresh times and counts the frames it hands out. Time adds up across
// calls, so each case needs its own pacer and the order of refreshes matters.
TEST(FramePacer, RealTimeBuysWholeFramesAndAStallDoesNotSpiral) {
    constexpr double frame = 1.0 / 60.0;
    struct Case {
        const char* what;
        std::vector<double> refreshes;  // seconds between refreshes
        std::vector<int> frames;        // frames due at each
    };
    // The jitter case needs some tolerance: 0.0164 s is short of a sixtieth, yet one frame is due.
    // The stall is cut to 0.25 s, which is 15 frames, and the rest is dropped, as the single frame
    // after it shows.
    const Case cases[] = {
        {"60 Hz: one each", {frame, frame, frame}, {1, 1, 1}},
        {"a 60 Hz display's jitter is no frame more or less", {0.0164, 0.0169, 0.0165, 0.0168}, {1, 1, 1, 1}},
        {"120 Hz: every other refresh", {frame / 2, frame / 2, frame / 2, frame / 2}, {0, 1, 0, 1}},
        {"30 Hz: two each, none stretched", {2 * frame, 2 * frame}, {2, 2}},
        {"a stall of 5 s is capped at a quarter second", {5.0, frame}, {15, 1}},
        {"a clock going back or broken adds nothing", {-1.0, std::nan(""), frame}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        FramePacer pacer(frame, 0.25);
        std::vector<int> due;
        for (double elapsed : c.refreshes) due.push_back(pacer.framesDue(elapsed));
        EXPECT_EQ(due, c.frames) << c.what;
    }
}

TEST(FramePacer, TimeLeftOverCarriesToTheNextRefresh) {
    FramePacer pacer(0.01, 1.0);
    EXPECT_EQ(pacer.framesDue(0.025), 2);
    EXPECT_NEAR(pacer.untilNext(), 0.005, 1e-9);
    EXPECT_EQ(pacer.framesDue(0.004), 0);
    EXPECT_EQ(pacer.framesDue(0.0011), 1) << "0.005 + 0.004 + 0.0011 buys one more";
    int total = 0;
    // 1000 times 0.0037 s is 3.7 s, or 370 frames of 0.01 s. One either way allows for the
    // remainder at each end.
    for (int i = 0; i < 1000; ++i) total += pacer.framesDue(0.0037);
    EXPECT_NEAR(total, 370, 1) << "over many refreshes the frames match the time";
}
