// The local advertising service: every call is kept, with its arguments, and logged.

#include <gtest/gtest.h>

#include "platform/services/AdService.h"

using namespace prowl;

TEST(LocalAdService, KeepsAndLogsEachCallWithItsArguments) {
    DevLog log;
    LogCapture lines(log);
    LocalAdService ads(log);
    ads.loadInterstitial("3f2a9c1d7b8e4f60a5c2d9e1b7f3a8c4", "", "savanna");
    ads.declareRegulationApplies();
    // Declaring that the regulation applies does not count as consent; the answer turns true after
    // grantConsent().
    EXPECT_FALSE(ads.consentGranted());
    ads.grantConsent();
    EXPECT_TRUE(ads.consentGranted());

    // Five calls were made but three are kept: asking consentGranted() leaves no entry and no log
    // line.
    ASSERT_EQ(ads.calls().size(), 3u);
    EXPECT_EQ(ads.calls()[0].name, "loadInterstitial");
    EXPECT_EQ(ads.calls()[0].arguments,
              (std::vector<std::string>{"3f2a9c1d7b8e4f60a5c2d9e1b7f3a8c4", "", "savanna"}));
    EXPECT_EQ(ads.calls()[1].name, "declareRegulationApplies");
    EXPECT_TRUE(ads.calls()[1].arguments.empty());
    EXPECT_EQ(ads.calls()[2].name, "grantConsent");
    // Arguments are logged in quotes, separated by spaces; a call without arguments is logged as
    // its bare name.
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{
                                 R"(ads: loadInterstitial "3f2a9c1d7b8e4f60a5c2d9e1b7f3a8c4" "" "savanna")",
                                 "ads: declareRegulationApplies", "ads: grantConsent"}));
}
