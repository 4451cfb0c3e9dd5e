// The program's entry point on Linux: the game's own entry point takes the
// four arguments of a Windows GUI program and uses none of them.
#include "frame/WinMain.h"
#include "platform/StartOutcome.h"

int main() {
    const int code = WinMain(nullptr, nullptr, nullptr, 1);
    return code == 0 && plat::StartFailed() ? 1 : code;
}
