#pragma once
// A sound ready to play: 16-bit signed mono samples.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct PcmClip {
    std::string id;
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    // Music: meant to play again from the start at once; the tail of the last notes is already folded
    // into the beginning, so the loop has no gap and no click.
    bool loop = false;

    float Seconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

}  // namespace Engine
