#pragma once

// The four arguments of a Windows GUI program's entry point; the game uses
// none of them.
using HINSTANCE = void *;
using LPSTR = char *;

// Runs the whole game: start-up, the frame loop until Delete is pressed, the
// window is closed or the platform fails, then the end. Always returns 0.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
