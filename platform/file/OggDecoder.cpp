#include "platform/file/OggDecoder.h"

#include "platform/core/Core.h"
#include "platform/file/VorbisHeaders.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace plat {
namespace {

constexpr long kMinRate = 1000;
constexpr long kMaxRate = 384000;
// An Ogg page is at most a 27-byte header, 255 lacing values and 255 * 255
// bytes of body.
constexpr long kMaxPageBytes = 27 + 255 + 255 * 255;

// The file's bytes as vorbisfile reads them: from memory, seeking freely.
struct MemoryFile {
    std::span<const unsigned char> bytes;
    std::size_t at = 0;
};

std::size_t ReadMemory(void *to, std::size_t size, std::size_t count, void *from) {
    auto *file = static_cast<MemoryFile *>(from);
    if (size == 0) {
        return 0;
    }
    const std::size_t items = std::min(count, (file->bytes.size() - file->at) / size);
    std::memcpy(to, file->bytes.data() + file->at, items * size);
    file->at += items * size;
    return items;
}
int SeekMemory(void *from, ogg_int64_t offset, int whence) {
    auto *file = static_cast<MemoryFile *>(from);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) {
        return -1;
    }
    const auto size = static_cast<ogg_int64_t>(file->bytes.size());
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file->at)
                                                  : size;
    if (offset < -base || offset > size - base) {
        return -1;
    }
    file->at = static_cast<std::size_t>(base + offset);
    return 0;
}
long TellMemory(void *from) { return static_cast<long>(static_cast<MemoryFile *>(from)->at); }

// The bytes stay ours: vorbisfile gets no close function.
const ov_callbacks kMemoryCallbacks{ReadMemory, SeekMemory, nullptr, TellMemory};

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

// vorbisfile opens a cut-off file happily and plays what is left of it, so
// the file must end with a whole page (its checksum right). Bytes after that
// page, such as the tags some tools append, are left alone; but bytes that
// begin like a page are a last page the file's end has cut.
bool EndsWithWholePage(std::span<const unsigned char> file) {
    const std::span<const unsigned char> bytes =
        file.last(std::min<std::size_t>(file.size(), 2 * kMaxPageBytes));
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char *into = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(into, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::size_t at = 0;
    std::size_t wholeEnd = 0;
    ogg_page page;
    for (long step = 0; (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
        at += static_cast<std::size_t>(step > 0 ? step : -step);
        if (step > 0) {
            wholeEnd = at;
        }
    }
    ogg_sync_clear(&sync);
    if (wholeEnd == 0) {
        return false;
    }
    const std::size_t rest = std::min<std::size_t>(bytes.size() - wholeEnd, 4);
    return rest == 0 || std::memcmp(&bytes[wholeEnd], "OggS", rest) != 0;
}

std::string OpenError(int code) {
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

constexpr const char *kOverBudget = "the sounds of this run would pass their decoding budget";

std::string Minutes(int seconds) { return std::to_string(seconds / 60) + " minutes"; }

// The work of a sound is counted in frames, the more of those decoded from
// the file and those held after conversion to the mixer's rate: a file's own
// high rate buys no more decoding. This is the most a sound may take: its own
// cap at the mixer's rate, or what is left of the run's budget.
struct FrameLimit {
    std::uint64_t frames;
    bool byBudget;

    bool Refusal(const char *capped, std::string &reason) const {
        return Refuse(byBudget ? kOverBudget : capped + Minutes(kMaxSoundSeconds), reason);
    }
};

FrameLimit LimitAt(int rate, const std::uint64_t *framesLeft) {
    const std::uint64_t cap = static_cast<std::uint64_t>(kMaxSoundSeconds) * rate;
    return framesLeft != nullptr && *framesLeft < cap ? FrameLimit{*framesLeft, true}
                                                      : FrameLimit{cap, false};
}

// Every link of a chained file must share the first one's format, since the
// whole file becomes one sound.
bool CheckFormat(OggVorbis_File *ogg, int rate, const FrameLimit &limit, std::string &reason) {
    const vorbis_info *first = ov_info(ogg, 0);
    if (first == nullptr) {
        return Refuse("no stream information", reason);
    }
    if (first->channels < 1 || first->channels > 2) {
        return Refuse(std::to_string(first->channels) +
                          " channels (only mono and stereo are played)",
                      reason);
    }
    if (first->rate < kMinRate || first->rate > kMaxRate) {
        return Refuse("an unusable sample rate of " + std::to_string(first->rate) + " Hz", reason);
    }
    for (long link = 1; link < ov_streams(ogg); ++link) {
        const vorbis_info *info = ov_info(ogg, static_cast<int>(link));
        if (info == nullptr || info->channels != first->channels || info->rate != first->rate) {
            return Refuse("chained streams of different formats", reason);
        }
    }
    const ogg_int64_t frames = ov_pcm_total(ogg, -1);
    if (frames < 0) {
        return Refuse("its length cannot be read", reason);
    }
    if (frames == 0) {
        return Refuse("it holds no audio", reason);
    }
    const auto fileFrames = static_cast<std::uint64_t>(frames);
    if (fileFrames > limit.frames ||
        fileFrames * static_cast<std::uint64_t>(rate) / static_cast<std::uint64_t>(first->rate) >
            limit.frames) {
        return limit.Refusal("it lasts longer than ", reason);
    }
    return true;
}

std::string DecodeError(long code) {
    return code == OV_EBADLINK ? "a damaged chained stream" : "the audio cannot be decoded";
}

// The whole stream as the file holds it. A hole, a stretch that cannot be
// decoded (a damaged or lost page), is left out and the rest kept: a small
// gap is better than a silent sound. work: the frames decoded so far or held
// once at the mixer's rate, the more of the two.
bool ReadAll(OggVorbis_File *ogg, const char *name, int rate, const FrameLimit &limit,
             std::vector<std::int16_t> &pcm, std::uint64_t &work, std::string &reason) {
    const vorbis_info *info = ov_info(ogg, 0);
    const auto fileRate = static_cast<std::uint64_t>(info->rate);
    std::array<char, 16384> buffer{};
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    std::uint64_t decoded = 0;
    int holes = 0;
    for (;;) {
        int link = 0;
        const long got =
            ov_read(ogg, buffer.data(), static_cast<int>(buffer.size()), bigEndian, 2, 1, &link);
        if (got == 0) {
            break;
        }
        if (got == OV_HOLE) {
            ++holes;
            continue;
        }
        if (got < 0) {
            return Refuse(DecodeError(got), reason);
        }
        decoded += static_cast<std::uint64_t>(got) / (2u * static_cast<unsigned>(info->channels));
        work = std::max(decoded, decoded * static_cast<std::uint64_t>(rate) / fileRate);
        if (work > limit.frames) {
            return limit.Refusal("it decodes to more than ", reason);
        }
        const auto *from = reinterpret_cast<const std::int16_t *>(buffer.data());
        pcm.insert(pcm.end(), from, from + got / 2);
    }
    if (holes > 0) {
        LogLine("sound \"%s\": %d damaged stretch%s of audio left out", name, holes,
                holes == 1 ? "" : "es");
    }
    return !pcm.empty() || Refuse("it holds no audio", reason);
}

bool Decode(std::span<const unsigned char> bytes, const char *name, int rate,
            const std::uint64_t *framesLeft, DecodedSound &sound, std::uint64_t &work,
            std::string &reason) {
    if (bytes.empty()) {
        return Refuse("the file is empty", reason);
    }
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        return Refuse("not an Ogg Vorbis file", reason);
    }
    if (!EndsWithWholePage(bytes)) {
        return Refuse("the file is truncated (its last page is cut)", reason);
    }
    if (!CheckVorbisHeaders(bytes, reason)) {
        return false;
    }
    MemoryFile file{bytes};
    COpenOgg ogg;
    const int opened = ov_open_callbacks(&file, ogg.Get(), nullptr, 0, kMemoryCallbacks);
    if (opened != 0) {
        return Refuse(OpenError(opened), reason);
    }
    const FrameLimit limit = LimitAt(rate, framesLeft);
    if (!CheckFormat(ogg.Get(), rate, limit, reason) ||
        !ReadAll(ogg.Get(), name, rate, limit, sound.samples, work, reason)) {
        return false;
    }
    const vorbis_info *info = ov_info(ogg.Get(), 0);
    sound.channels = info->channels;
    sound.rate = info->rate;
    return true;
}

} // namespace

bool DecodeOgg(std::span<const unsigned char> bytes, const char *name, int rate,
               DecodedSound &sound, std::string &reason, std::uint64_t *framesLeft) {
    sound = DecodedSound{};
    std::uint64_t work = 0;
    bool decoded = false;
    try {
        decoded = rate > 0 ? Decode(bytes, name, rate, framesLeft, sound, work, reason)
                           : Refuse("no usable mixer rate", reason);
    } catch (const std::bad_alloc &) {
        decoded = Refuse("out of memory", reason);
    }
    // Taken whether or not the file loads: the budget bounds the time the
    // loads take as well as the memory they hold.
    if (framesLeft != nullptr) {
        *framesLeft -= std::min(*framesLeft, work);
    }
    if (!decoded) {
        sound = DecodedSound{};
    }
    return decoded;
}

} // namespace plat
