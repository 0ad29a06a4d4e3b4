#pragma once
// The advertising service the game talks to: an interstitial request at each level start and the
// player's consent. A real ad network implements this interface; LocalAdService records the calls.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DevLog.h"

namespace prowl {

class AdService {
  public:
    static constexpr std::string_view kServiceName = "AdService";  // as the engine names it
    virtual ~AdService() = default;
    // Asks for an interstitial of ad unit `unitId`; the game reads no result.
    virtual void loadInterstitial(std::string_view unitId, std::string_view keywords,
                                  std::string_view contentKeywords) = 0;
    // Declares that the consent regulation applies to this player.
    virtual void declareRegulationApplies() = 0;
    // Grants consent to the use of personal data.
    virtual void grantConsent() = 0;
};

// Records each call and writes a line for it to the developer log.
class LocalAdService final : public AdService {
  public:
    struct Call {
        std::string name;
        std::vector<std::string> arguments;
    };
    explicit LocalAdService(DevLog& log) : log_(log) {}
    void loadInterstitial(std::string_view unitId, std::string_view keywords,
                          std::string_view contentKeywords) override;
    void declareRegulationApplies() override;
    void grantConsent() override;
    const std::vector<Call>& calls() const { return calls_; }
    bool consentGranted() const { return consent_; }

  private:
    void record(std::string name, std::vector<std::string> arguments);
    DevLog& log_;
    std::vector<Call> calls_;
    bool consent_ = false;
};

}  // namespace prowl
