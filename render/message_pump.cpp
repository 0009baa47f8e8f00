// The frame loops' message pump: one waiting message per call.

#include "render/message_pump.h"

bool PumpMessage(bool& Quit)
{
    MSG Message;
    if (!PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE)) return false;
    if (Message.message == WM_QUIT) {
        Quit = true;
    } else {
        TranslateMessage(&Message);
        DispatchMessageA(&Message);
    }
    return true;
}
