// The program's entry point on Linux: the game's own entry point takes the
// four arguments of a Windows GUI program and uses none of them.
#include "frame/WinMain.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 1); }
