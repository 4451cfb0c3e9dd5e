#pragma once

#include "CAudioBuffer.h"

#include <vector>

// A small room: parallel damped comb filters into series all-passes, with the
// right channel's delays a little longer than the left's for width.
class CReverb {
public:
    CReverb(float roomSize, float damping);

    // Adds the wet signal to the buffer. For a circular buffer the room is
    // first filled by one silent pass, so the tail of the end rings on into
    // the start exactly as it will when the music loops.
    void Apply(CAudioBuffer &buffer, float wet, bool circular);

private:
    struct SComb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0;
    };
    struct SAllPass {
        std::vector<float> line;
        size_t at = 0;
    };
    struct SChannel {
        std::vector<SComb> combs;
        std::vector<SAllPass> passes;
    };
    float Step(SChannel &ch, float in);

    float mFeedback;
    float mDamping;
    std::vector<SChannel> mChannels;
};
