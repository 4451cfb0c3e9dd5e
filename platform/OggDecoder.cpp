/*
 * Decodes a whole Ogg Vorbis file into 16-bit samples at the mixer's rate and channel count,
 * returning a reason string that is empty on success. DecodeOggFile calls Load, which checks the
 * arguments and checks that the path is a non-empty regular file that starts with an Ogg page and
 * ends with a whole one. Load then opens the file through vorbisfile on a FILE it keeps.
 * CheckFormat refuses unusable formats, mixed chains and overlong files, and Decode reads all the
 * audio, resamples it in one piece and converts channels through an SDL audio stream.
 */
#include "platform/OggDecoder.h"

#include "platform/Internal.h"
#include "platform/Mixer.h"
#include "platform/Resampler.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <SDL.h>
#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace plat {
namespace {

// CheckFormat refuses first-link rates outside 1000 to 384000 Hz.
constexpr long kMinRate = 1000;
constexpr long kMaxRate = 384000;
// An Ogg page is at most a 27-byte header, 255 lacing values and 255 * 255
// bytes of body.
constexpr long kMaxPageBytes = 27 + 255 + 255 * 255;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Hands vorbisfile the stdio calls on the FILE that Load owns.
std::size_t ReadFile(void *to, std::size_t size, std::size_t count, void *file) {
    return std::fread(to, size, count, static_cast<std::FILE *>(file));
}
int SeekFile(void *file, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<std::FILE *>(file), static_cast<off_t>(offset), whence);
}
long TellFile(void *file) { return static_cast<long>(ftello(static_cast<std::FILE *>(file))); }

// The file stays ours: vorbisfile gets no close function.
const ov_callbacks kFileCallbacks{ReadFile, SeekFile, nullptr, TellFile};

// Owns the vorbisfile state: zero-filled at construction, passed to ov_clear at destruction
// whether or not opening succeeded.
class COpenOgg {
public:
    COpenOgg() { std::memset(&mFile, 0, sizeof mFile); }
    ~COpenOgg() { ov_clear(&mFile); }
    COpenOgg(const COpenOgg &) = delete;
    COpenOgg &operator=(const COpenOgg &) = delete;
    OggVorbis_File *Get() { return &mFile; }

private:
    OggVorbis_File mFile;
};

struct StreamFree {
    void operator()(SDL_AudioStream *stream) const { SDL_FreeAudioStream(stream); }
};
using StreamPtr = std::unique_ptr<SDL_AudioStream, StreamFree>;

// vorbisfile opens a cut-off file happily and plays what is left of it, so
// the file must end with a whole page (its checksum right). Bytes after that
// page, such as the tags some tools append, are left alone; but bytes that
// begin like a page are a last page the file's end has cut.
bool EndsWithWholePage(std::FILE *file, off_t size) {
    // At most twice a maximal page, 130614 bytes, or the whole file when it is smaller.
    const off_t tail = std::min<off_t>(size, 2 * kMaxPageBytes);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(tail));
    if (fseeko(file, size - tail, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        return false;
    }
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char *into = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(into, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::size_t at = 0;
    std::size_t wholeEnd = 0;
    ogg_page page;
    // ogg_sync_pageseek returns a whole page's length, a negative count of skipped bytes, or 0
    // when the rest is too short for a page; at adds up both kinds, and wholeEnd marks where the
    // last whole page stops.
    for (long step = 0; (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
        at += static_cast<std::size_t>(step > 0 ? step : -step);
        if (step > 0) {
            wholeEnd = at;
        }
    }
    ogg_sync_clear(&sync);
    // No whole page anywhere in the tail.
    if (wholeEnd == 0) {
        return false;
    }
    // Example: a whole page ends 100 bytes before the tail's end; the first 4 of those bytes are
    // compared, and OggS there means a cut page. With only 2 bytes left, Og alone marks a cut page
    // too.
    const std::size_t rest = std::min<std::size_t>(bytes.size() - wholeEnd, 4);
    return rest == 0 || std::memcmp(&bytes[wholeEnd], "OggS", rest) != 0;
}

const char *OpenError(int code) {
    switch (code) {
    case OV_EREAD:
        return "the file cannot be read";
    case OV_ENOTVORBIS:
        return "not an Ogg Vorbis file";
    case OV_EVERSION:
        return "an unsupported Vorbis version";
    case OV_EBADHEADER:
        return "a damaged Vorbis header";
    default:
        return "not a readable Ogg Vorbis file";
    }
}

// Every link of a chained file must share the first one's format, since the
// whole file becomes one sound.
std::string CheckFormat(OggVorbis_File *ogg) {
    // Link 0 sets the format that every other link and the decoder assume.
    const vorbis_info *first = ov_info(ogg, 0);
    if (first == nullptr) {
        return "no stream information";
    }
    if (first->channels < 1 || first->channels > 2) {
        return std::to_string(first->channels) + " channels (only mono and stereo are played)";
    }
    if (first->rate < kMinRate || first->rate > kMaxRate) {
        return "an unusable sample rate of " + std::to_string(first->rate) + " Hz";
    }
    for (long link = 1; link < ov_streams(ogg); ++link) {
        const vorbis_info *info = ov_info(ogg, static_cast<int>(link));
        if (info == nullptr || info->channels != first->channels || info->rate != first->rate) {
            return "chained streams of different formats";
        }
    }
    // Total frames of all links; a negative value means vorbisfile could not tell.
    const ogg_int64_t frames = ov_pcm_total(ogg, -1);
    if (frames < 0) {
        return "its length cannot be read";
    }
    if (frames == 0) {
        return "it holds no audio";
    }
    // Widened before multiplying so the limit cannot overflow int; the message rounds
    // kMaxSoundSeconds down to whole minutes.
    if (frames > static_cast<ogg_int64_t>(kMaxSoundSeconds) * first->rate) {
        return "it lasts longer than " + std::to_string(kMaxSoundSeconds / 60) + " minutes";
    }
    return {};
}

// Appends whatever the stream holds: the vector grows by the bytes available, then shrinks to what
// was actually read, so 1000 bytes add 500 samples. Nothing available counts as success; a failed
// read leaves the vector as before and returns false.
bool Drain(SDL_AudioStream *stream, std::vector<std::int16_t> &samples) {
    const int bytes = SDL_AudioStreamAvailable(stream);
    if (bytes <= 0) {
        return true;
    }
    const std::size_t old = samples.size();
    samples.resize(old + static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    const int got = SDL_AudioStreamGet(stream, samples.data() + old, bytes);
    samples.resize(old + static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t));
    return got >= 0;
}

std::string DecodeError(long code) {
    return code == OV_EBADLINK ? "a damaged chained stream" : "the audio cannot be decoded";
}

// The whole stream as the file holds it. A hole, a stretch that cannot be
// decoded (a damaged or lost page), is left out and the rest kept: a small
// gap is better than a silent sound.
std::string ReadAll(OggVorbis_File *ogg, const char *path, std::vector<std::int16_t> &pcm) {
    // CheckFormat made every link match link 0, so its rate and channels hold for all decoded
    // data.
    const vorbis_info *info = ov_info(ogg, 0);
    const ogg_int64_t limit = static_cast<ogg_int64_t>(kMaxSoundSeconds) * info->rate;
    std::array<char, 16384> buffer{};
    // Native byte order and 16-bit signed words, so the buffer can be read directly as int16
    // samples.
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    ogg_int64_t decoded = 0;
    int holes = 0;
    for (;;) {
        int link = 0;
        const long got =
            ov_read(ogg, buffer.data(), static_cast<int>(buffer.size()), bigEndian, 2, 1, &link);
        if (got == 0) {
            break;
        }
        // A hole is counted and skipped, not fatal.
        if (got == OV_HOLE) {
            ++holes;
            continue;
        }
        if (got < 0) {
            return DecodeError(got);
        }
        // got is in bytes: 16384 bytes of stereo are 16384 / (2 * 2) = 4096 frames.
        decoded += got / (2 * info->channels);
        // The decoded data is checked against the same limit, in frames, as it arrives.
        if (decoded > limit) {
            return "it decodes to more than " + std::to_string(kMaxSoundSeconds / 60) + " minutes";
        }
        const auto *from = reinterpret_cast<const std::int16_t *>(buffer.data());
        pcm.insert(pcm.end(), from, from + got / 2);
    }
    if (holes > 0) {
        LogLine("sound \"%s\": %d damaged stretch%s of audio left out", path, holes,
                holes == 1 ? "" : "es");
    }
    return pcm.empty() ? "it holds no audio" : "";
}

// Changes only the channel count, since the rate is the same on both sides. Input goes in
// 8192-sample chunks, with a drain after each chunk.
std::string ConvertChannels(const std::vector<std::int16_t> &pcm, int from, int rate, int channels,
                            std::vector<std::int16_t> &samples) {
    StreamPtr stream(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(from), rate, AUDIO_S16SYS,
                                        static_cast<Uint8>(channels), rate));
    if (!stream) {
        return std::string("no converter to the device format: ") + SDL_GetError();
    }
    samples.reserve(pcm.size() / static_cast<std::size_t>(from) *
                    static_cast<std::size_t>(channels));
    constexpr std::size_t kChunk = 8192;
    for (std::size_t at = 0; at < pcm.size(); at += kChunk) {
        const std::size_t count = std::min(kChunk, pcm.size() - at);
        if (SDL_AudioStreamPut(stream.get(), pcm.data() + at,
                               static_cast<int>(count * sizeof(std::int16_t))) != 0 ||
            !Drain(stream.get(), samples)) {
            return std::string("conversion failed: ") + SDL_GetError();
        }
    }
    // Flushing releases what the converter still holds, and the final drain collects it.
    if (SDL_AudioStreamFlush(stream.get()) != 0 || !Drain(stream.get(), samples)) {
        return std::string("conversion failed: ") + SDL_GetError();
    }
    // Drops a trailing partial frame: 2001 samples at two channels become 2000.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return samples.empty() ? "it holds no audio" : "";
}

// Decodes the whole file, then brings it to the mixer's rate in one piece,
// which keeps its length to the frame, and to the device's channels.
std::string Decode(OggVorbis_File *ogg, const char *path, int rate, int channels,
                   std::vector<std::int16_t> &samples) {
    const vorbis_info *info = ov_info(ogg, 0);
    std::vector<std::int16_t> pcm;
    if (std::string refused = ReadAll(ogg, path, pcm); !refused.empty()) {
        return refused;
    }
    // Resampled only when the rates differ; an empty result is refused just below.
    if (info->rate != rate) {
        pcm = ResampleWhole(pcm, info->channels, info->rate, rate);
    }
    if (pcm.empty()) {
        return "it holds no audio";
    }
    // Same channel count: the buffer moves into samples without conversion.
    if (info->channels == channels) {
        samples = std::move(pcm);
        return {};
    }
    return ConvertChannels(pcm, info->channels, rate, channels, samples);
}

std::string Load(const char *path, int rate, int channels, std::vector<std::int16_t> &samples) {
    if (path == nullptr || *path == '\0') {
        return "no file name";
    }
    // The device format itself must be usable before the file is opened.
    if (rate <= 0 || channels < 1 || channels > CMixer::kMaxChannels) {
        return "no usable device format";
    }
    FilePtr file(std::fopen(path, "rb"));
    if (!file) {
        return std::strerror(errno);
    }
    struct stat status {};
    // Only a regular file is read; a folder or a device is refused here.
    if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    if (status.st_size == 0) {
        return "the file is empty";
    }
    // The first four bytes must be an Ogg page's capture pattern.
    std::array<char, 4> magic{};
    if (std::fread(magic.data(), 1, magic.size(), file.get()) != magic.size() ||
        std::memcmp(magic.data(), "OggS", magic.size()) != 0) {
        return "not an Ogg Vorbis file";
    }
    if (!EndsWithWholePage(file.get(), status.st_size)) {
        return "the file is truncated (its last page is cut)";
    }
    // EndsWithWholePage left the position at the file's end, and vorbisfile must start reading at
    // offset 0.
    if (fseeko(file.get(), 0, SEEK_SET) != 0) {
        return "the file cannot be read";
    }
    // Declared after file, so it is destroyed first: ov_clear runs while the FILE is still open,
    // and FilePtr closes the FILE afterwards because the callbacks have no close function.
    COpenOgg ogg;
    const int opened = ov_open_callbacks(file.get(), ogg.Get(), nullptr, 0, kFileCallbacks);
    if (opened != 0) {
        return OpenError(opened);
    }
    if (std::string refused = CheckFormat(ogg.Get()); !refused.empty()) {
        return refused;
    }
    return Decode(ogg.Get(), path, rate, channels, samples);
}

} // namespace

bool DecodeOggFile(const char *path, int rate, int channels, std::vector<std::int16_t> &samples,
                   std::string &reason) {
    // Cleared first, since ConvertChannels appends to samples.
    samples.clear();
    try {
        reason = Load(path, rate, channels, samples);
    } catch (const std::bad_alloc &) {
        reason = "out of memory";
    }
    if (!reason.empty()) {
        // On failure samples are emptied, so no partial sound is handed back.
        samples = {};
    }
    return reason.empty();
}

} // namespace plat
