/*
 * Gives two sets of delay lines, one per output side, and runs each input frame through them.
 * Apply mixes the buffer's channels into one mono input. Step passes that input through eight
 * parallel comb filters, sums their outputs, then sends the sum through four all-passes in series.
 * Apply adds the result to the buffer, scaled by wet. The lines, their positions and the comb
 * stores persist between calls, so a second Apply carries on from the room's current state.
 */
#include "CReverb.h"

namespace {

constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kPasses[] = {556, 441, 341, 225};
// Added to every line of side 1 only, so a 1116-sample comb becomes 1139 samples on the right and
// the two sides drift apart.
constexpr int kSpread = 23;

} // namespace

CReverb::CReverb(float roomSize, float damping) : mFeedback(roomSize), mDamping(damping) {
    for (int side = 0; side < 2; ++side) {
        SChannel ch;
        for (int length : kCombs) {
            ch.combs.push_back(
                {std::vector<float>(static_cast<size_t>(length + side * kSpread), 0.0f)});
        }
        for (int length : kPasses) {
            ch.passes.push_back(
                {std::vector<float>(static_cast<size_t>(length + side * kSpread), 0.0f)});
        }
        mChannels.push_back(std::move(ch));
    }
}

float CReverb::Step(SChannel &ch, float in) {
    float out = 0;
    for (SComb &c : ch.combs) {
        const float delayed = c.line[c.at];
        // A one-pole low-pass inside the feedback loop: the closer mDamping is to 1, the more of
        // the old store is kept, so highs fade faster on each round trip.
        c.store = delayed * (1 - mDamping) + c.store * mDamping;
        c.line[c.at] = in + c.store * mFeedback;
        c.at = (c.at + 1) % c.line.size();
        out += delayed;
    }
    for (SAllPass &a : ch.passes) {
        const float delayed = a.line[a.at];
        // The all-pass feeds back half of what it reads, and its output is the delayed value minus
        // its input.
        a.line[a.at] = out + delayed * 0.5f;
        a.at = (a.at + 1) % a.line.size();
        out = delayed - out;
    }
    return out;
}

void CReverb::Apply(CAudioBuffer &buffer, float wet, bool circular) {
    const int channels = buffer.Channels();
    auto input = [&](int frame) {
        float sum = 0;
        for (int ch = 0; ch < channels; ++ch) {
            sum += buffer.At(ch, frame);
        }
        return sum / static_cast<float>(channels) * 0.015f;
    };
    // The warm-up runs both sides over the whole buffer and throws the output away, so the second
    // pass starts with the lines already holding the buffer's end.
    if (circular) {
        for (int i = 0; i < buffer.Frames(); ++i) {
            const float in = input(i);
            for (SChannel &ch : mChannels) {
                Step(ch, in);
            }
        }
    }
    for (int i = 0; i < buffer.Frames(); ++i) {
        const float in = input(i);
        const float left = Step(mChannels[0], in);
        const float right = Step(mChannels[1], in);
        if (channels == 1) {
            buffer.At(0, i) += wet * (left + right) * 0.5f;
        } else {
            buffer.At(0, i) += wet * left;
            buffer.At(1, i) += wet * right;
        }
    }
}
