#pragma once

#include <functional>
#include <vector>

// Sound being composed at 44.1 kHz, one or two channels of float samples. A
// circular buffer folds whatever rings past its end back onto its start: that
// is how a music loop's last notes flow into its first.
class CAudioBuffer {
public:
    static constexpr int kRate = 44100;
    // Produces the voice's next sample; `t` is seconds since the voice began.
    using Voice = std::function<float(double t)>;

    CAudioBuffer(int channels, int frames, bool circular = false);

    int Channels() const { return static_cast<int>(mData.size()); }
    int Frames() const { return mFrames; }
    float At(int channel, int frame) const {
        return mData[static_cast<size_t>(channel)][static_cast<size_t>(frame)];
    }
    float &At(int channel, int frame) {
        return mData[static_cast<size_t>(channel)][static_cast<size_t>(frame)];
    }

    // Adds `seconds` of the voice from `start` seconds on, placed left (-1) to
    // right (+1); a mono buffer ignores the placement.
    void AddVoice(double start, double seconds, float gain, float pan, Voice voice);
    // Adds `other` from frame `offset` on, scaled.
    void Mix(const CAudioBuffer &other, int offset, float gain);

    float Peak() const;
    // Over every channel and frame.
    float Rms() const;
    void Scale(float k);
    // Linear fades over the first / last frames, reaching silence at the ends.
    void FadeIn(int frames);
    void FadeOut(int frames);

    const std::vector<float> &Channel(int channel) const {
        return mData[static_cast<size_t>(channel)];
    }

private:
    void Add(int channel, long long frame, float value);

    int mFrames;
    bool mCircular;
    std::vector<std::vector<float>> mData;
};
