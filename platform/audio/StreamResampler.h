// Brings the mixer's stream to the audio device's rate while it plays, for a
// device that does not run at the mixer's rate, and limits it last.
//
// The stream is converted as one: the position between two mixer frames
// carries over from one device buffer to the next, so a buffer boundary
// neither slips nor clicks (SDL's own stream conversion drops the part of a
// frame left over at the end of each buffer), and a loop keeps its length to
// the sample over any number of times round.
//
// The mixer's sum is converted before it is limited: the filter swings past
// a hard edge in what it is given, and only a limiter after it can keep that
// swing from being clamped.
//
// Like the mixer, it never allocates, locks or waits after construction, so
// the audio callback can call it directly.
#pragma once

#include "platform/audio/Limiter.h"
#include "platform/audio/SincKernel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class CMixer;

class CStreamResampler {
public:
    // The mixer's channels and rate, and the device's rate.
    CStreamResampler(int channels, long fromRate, long toRate);

    // Writes frames frames at the device's rate into out, mixing as many
    // frames from mixer as that takes. What comes out lags the conversion by
    // the limiter's delay, in the device's frames.
    void Fill(CMixer &mixer, std::int16_t *out, std::size_t frames);

private:
    static constexpr std::size_t kBlockFrames = 256;

    // Converts frames frames (at most kBlockFrames), not yet limited.
    void Convert(CMixer &mixer, float *out, std::size_t frames);
    // Mixes a block more, first letting go of the frames before keepFrom.
    void MixMore(CMixer &mixer, long long keepFrom);

    CSincKernel mKernel;
    std::size_t mChannels;
    long mFromRate;
    long mToRate;
    std::vector<float> mInput; // the mixer's sums, from frame mFirst on
    long long mFirst;
    std::size_t mFilled;
    // Where the next device frame lies: mixer frame mBase, and mRemainder /
    // mToRate of the way to the next.
    long long mBase = 0;
    long long mRemainder = 0;
    std::vector<float> mConverted; // one block at the device's rate
    CLimiter mLimiter;
};

} // namespace plat
