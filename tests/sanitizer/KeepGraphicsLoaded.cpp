// LeakSanitizer looks for leaks when the test program exits. SDL loads the
// system's GL stack when the platform starts and unloads it when it ends, so
// by then the driver's globals are gone: every block they held looks leaked,
// and no stack frame can be traced to a library that is no longer loaded.
// Keeping the stack loaded for the whole run leaves its globals in place.
#include <dlfcn.h>

namespace {

__attribute__((constructor)) void KeepGraphicsLoaded() {
    static const char *const kLibraries[] = {
        "libGL.so.1",
        "libEGL.so.1",
        "libEGL_mesa.so.0",
        "libGLX_mesa.so.0",
        // Mesa loads its drivers by path; a machine without them simply
        // skips these.
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so",
    };
    for (const char *library : kLibraries) {
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
}

} // namespace
