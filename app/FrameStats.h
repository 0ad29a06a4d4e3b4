#pragma once
// What --stats prints about drawing: frames drawn, their rate, draw calls and vertices a frame,
// and where a frame's time went (building it, handing it to GL, presenting it: the GPU, or a
// software driver's threads, finishing the picture and the swap). The first frame, which compiles
// the driver's pipelines and uploads every texture, is counted apart; the rest are the steady run.
// Wall-clock time serves this profile alone, never the game.

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace prowl {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;

    // One frame drawn: when its building began, was done, was handed to GL and was presented.
    void drawn(Clock::time_point begin, Clock::time_point built, Clock::time_point submitted,
               Clock::time_point presented, int drawCalls, std::uint64_t vertices) {
        if (frames_++ == 0) {
            firstFrame_ = seconds(begin, presented);
            steadyFrom_ = presented;
        } else {
            build_ += seconds(begin, built);
            submit_ += seconds(built, submitted);
            present_ += seconds(submitted, presented);
            steadyUntil_ = presented;
        }
        drawCalls_ += static_cast<std::uint64_t>(drawCalls);
        vertices_ += vertices;
    }

    // One JSON object: framesDrawn, fps, drawCallsPerFrame, verticesPerFrame, firstFrameMs,
    // buildMs, submitMs, presentMs (the last three a frame of the steady run), and what is given.
    nlohmann::json json(std::uint64_t gameFrames, const std::string& device) const {
        const double steady = frames_ > 1 ? static_cast<double>(frames_ - 1) : 1.0;
        const double all = frames_ ? static_cast<double>(frames_) : 1.0;
        const double span = seconds(steadyFrom_, steadyUntil_);
        return {{"framesDrawn", frames_},
                {"gameFrames", gameFrames},
                {"fps", span > 0.0 ? static_cast<double>(frames_ - 1) / span : 0.0},
                {"drawCallsPerFrame", static_cast<double>(drawCalls_) / all},
                {"verticesPerFrame", static_cast<double>(vertices_) / all},
                {"firstFrameMs", 1000.0 * firstFrame_},
                {"buildMs", 1000.0 * build_ / steady},
                {"submitMs", 1000.0 * submit_ / steady},
                {"presentMs", 1000.0 * present_ / steady},
                {"device", device}};
    }

  private:
    static double seconds(Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    }

    std::uint64_t frames_ = 0;
    std::uint64_t drawCalls_ = 0;
    std::uint64_t vertices_ = 0;
    double firstFrame_ = 0.0, build_ = 0.0, submit_ = 0.0, present_ = 0.0;
    Clock::time_point steadyFrom_{}, steadyUntil_{};
};

}  // namespace prowl
