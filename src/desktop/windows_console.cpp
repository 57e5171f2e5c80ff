// On Windows the game is a windowed program, which starts without a console: what it prints
// (--help, --version, --records, its messages) goes to the console of the command prompt
// that started it, unless it is redirected already. Started from the desktop, there is no
// such console and nothing changes.
#include <windows.h>

#include <cstdio>

namespace {

bool redirected(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

struct ParentConsole {
    ParentConsole() {
        const bool out = redirected(STD_OUTPUT_HANDLE), err = redirected(STD_ERROR_HANDLE);
        if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
    }
};

const ParentConsole parent_console;

} // namespace
