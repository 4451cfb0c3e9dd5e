// The start and the end of the platform: the copy locks and the log, SDL,
// the window, then every service; at the end the same in reverse. Only this
// file starts and ends the services, and no service calls back into it.
#include "platform/Platform.h"

#include "platform/StartOutcome.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/text/Text.h"
#include "platform/video/Video.h"

#include <SDL.h>

#include <string>

namespace plat {
namespace {

bool gStartFailed = false;

// Said on stderr as well as in Log.txt: the player sees no window.
void StartFailure(const std::string &reason) {
    LogLine("start failed: %s", reason.c_str());
    TellPlayer("cannot start: %s", reason.c_str());
}

bool StartVideo() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        StartFailure(std::string("no video (") + SDL_GetError() + ")");
        return false;
    }
    std::string reason;
    if (!OpenVideo(reason)) {
        StartFailure(reason);
        SDL_Quit();
        return false;
    }
    return true;
}

void StartServices() {
    CatchHangUp();
    RandomStart();
    ResetBlending();
    TextStart();
    SoundStart();
    InputStart();
}

void EndServices() {
    InputEnd();
    SoundEnd();
    TextEnd();
    ImagesEnd();
    ResetBlending();
    RefillDecodingBudgets();
    ReleaseHangUp();
}

} // namespace

bool StartFailed() { return gStartFailed; }

} // namespace plat

using namespace plat;

int StartPlatform() {
    if (IsRunning()) {
        return 0;
    }
    gStartFailed = false;
    // The locks come first: a refused copy must not touch the running
    // copy's log.
    if (!TakeCopyLocks()) {
        return -1;
    }
    if (!StartVideo()) {
        ReleaseCopyLocks();
        gStartFailed = true;
        return -1;
    }
    StartServices();
    return 0;
}

int EndPlatform() {
    if (!IsRunning()) {
        return 0;
    }
    // Before the services end: closing the sound device alone can take
    // longer than a frame.
    LogFrameRate();
    EndServices();
    CloseVideo();
    SDL_Quit();
    ReleaseCopyLocks();
    return 0;
}
