// Process entry in the browser: hands over to WinMain as Windows would, and
// shows the page's ended state when it returns. The page starts it once
// its pictures are loaded.

#include "platform/web/web_host.h"
#include "shell/win_main.h"

int main()
{
    static char CommandLine[1] = "";
    int Code = WinMain(GetModuleHandleA(nullptr), nullptr, CommandLine, SW_SHOW);
    // Windows ends the process with WinMain's result.
    WebShowEnded(Code);
    return Code;
}
