/*
 * Answers ad requests without loading an ad: each call goes through record(), which logs it and
 * appends it to calls_ in call order.
 */
#include "platform/services/AdService.h"

namespace prowl {

void LocalAdService::record(std::string name, std::vector<std::string> arguments) {
    std::string line = "ads: " + name;
    for (const auto& a : arguments) line += " \"" + a + "\"";
    log_.write(line);
    // Moved only now, because the log line above still reads the name and arguments.
    calls_.push_back({std::move(name), std::move(arguments)});
}

void LocalAdService::loadInterstitial(std::string_view unitId, std::string_view keywords,
                                      std::string_view contentKeywords) {
    record("loadInterstitial", {std::string(unitId), std::string(keywords), std::string(contentKeywords)});
}

void LocalAdService::declareRegulationApplies() {
    record("declareRegulationApplies", {});
}

void LocalAdService::grantConsent() {
    consent_ = true;
    record("grantConsent", {});
}

}  // namespace prowl
