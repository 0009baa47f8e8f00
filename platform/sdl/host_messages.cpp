// The messages area of the SDL host: SDL's events become window messages in
// the shared queue, and the tick clock.

#include <ctime>

#include "platform/sdl/sdl_host.h"

namespace {

// The Windows virtual-key code for a key, 0 for keys the program cannot see.
WPARAM VirtualKey(const SDL_Keysym& Key);

// The live window whose SDL id this is; id 0 (an event with no focus
// window) means the one window there is.
HWND WindowFromId(Uint32 Id)
{
    HWND Window = EmulatedWindow();
    if (Window == nullptr) return nullptr;
    // An id that doesn't match belongs to a window that is gone. HostSetPixelFormat replaces the
    // SDL window, so events still queued for the old one find no window here and are dropped by
    // the callers.
    if (Id == 0 || SDL_GetWindowID(TheSdlSide.Window) == Id) return Window;
    return nullptr;
}

void TranslateKey(const SDL_KeyboardEvent& Key)
{
    HWND Window = WindowFromId(Key.windowID);
    WPARAM Code = VirtualKey(Key.keysym);
    if (Window == nullptr || Code == 0) return;
    // The Alt state is the one recorded in the event, so a key handled late still carries the
    // modifiers it was pressed with.
    EmulatedKeyMessage(Window, Code, Key.type == SDL_KEYDOWN, (Key.keysym.mod & KMOD_ALT) != 0,
                       Key.repeat != 0);
}

void TranslateWindowEvent(const SDL_WindowEvent& Event)
{
    HWND Window = WindowFromId(Event.windowID);
    if (Window == nullptr) return;
    SDL_Window* Sdl = TheSdlSide.Window;
    int Width = 0, Height = 0;
    SDL_GetWindowSize(Sdl, &Width, &Height);
    // Taken from the window's flags at polling time, not from the event, so a size change while
    // SDL has the window marked maximised is posted as SizeMaximized.
    UINT Kind = (SDL_GetWindowFlags(Sdl) & SDL_WINDOW_MAXIMIZED) != 0 ? SizeMaximized : SizeRestored;
    switch (Event.event) {
    // SDL sends this for size changes by the user and by the program alike.
    // SDL_WINDOWEVENT_RESIZED comes in addition for outside changes, so handling it too would post
    // WM_SIZE twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        EmulatedPostMessage(Window, WM_SIZE, Kind, SizeParam(Event.data1, Event.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Windows reports a minimised window as 0 x 0.
        EmulatedPostMessage(Window, WM_SIZE, SizeMinimized, SizeParam(0, 0));
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    // These two events carry no size of their own, so the one just asked of the window is posted.
    case SDL_WINDOWEVENT_RESTORED:
        EmulatedPostMessage(Window, WM_SIZE, Kind, SizeParam(Width, Height));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        EmulatedPostMessage(Window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        EmulatedPostMessage(Window, WM_ACTIVATE, 1, 0);  // WA_ACTIVE
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        EmulatedPostMessage(Window, WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    default:
        break;
    }
}

// Works in two passes: first the keycode the layout gives, then, if nothing matched, the physical
// position. The order matters, since testing the position first would name keys by their US places
// on every layout.
WPARAM VirtualKey(const SDL_Keysym& Key)
{
    SDL_Keycode Sym = Key.sym;
    // Letters and digits by what the layout puts on the key, as Windows does.
    if (Sym >= SDLK_a && Sym <= SDLK_z) return static_cast<WPARAM>('A' + (Sym - SDLK_a));
    // SDL's digit keycodes are the ASCII digits, which are also the virtual-key codes, so no
    // offset is needed.
    if (Sym >= SDLK_0 && Sym <= SDLK_9) return static_cast<WPARAM>(Sym);
    if (Sym >= SDLK_F1 && Sym <= SDLK_F12) return 0x70 + static_cast<WPARAM>(Sym - SDLK_F1);
    // A range of its own, because SDL's keycodes for F13 onwards do not follow on from F12.
    if (Sym >= SDLK_F13 && Sym <= SDLK_F24) return 0x7C + static_cast<WPARAM>(Sym - SDLK_F13);
    // Keypad 5 gives 0x61 + 4 = 0x65. SDL numbers keypad 0 after 9, so it has its own case below.
    if (Sym >= SDLK_KP_1 && Sym <= SDLK_KP_9) return 0x61 + static_cast<WPARAM>(Sym - SDLK_KP_1);
    switch (Sym) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    // Left and right share one code here, unlike the two GUI keys below.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return VkMenu;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: case SDLK_PLUS: return VK_OEM_PLUS;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: break;
    }
    // Layouts without Latin letters: Windows still names the key by its place.
    SDL_Scancode Code = Key.scancode;
    // On a Russian layout the key at the Q position has a Cyrillic keycode that matches nothing
    // above; its place gives 'A' + 16 = 'Q'.
    if (Code >= SDL_SCANCODE_A && Code <= SDL_SCANCODE_Z) return static_cast<WPARAM>('A' + (Code - SDL_SCANCODE_A));
    if (Code >= SDL_SCANCODE_1 && Code <= SDL_SCANCODE_9) return static_cast<WPARAM>('1' + (Code - SDL_SCANCODE_1));
    // SDL places the scancode for 0 after 9, so the range above cannot cover it.
    if (Code == SDL_SCANCODE_0) return '0';
    return 0;
}

}  // namespace

void HostPollEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event Event;
    // The queue is checked first because SDL_PollEvent removes the event it returns. With the
    // queue full, events stay with SDL until a later call.
    while (!EmulatedQueueFull() && SDL_PollEvent(&Event)) {
        if (Event.type == SDL_KEYDOWN || Event.type == SDL_KEYUP) {
            TranslateKey(Event.key);
        } else if (Event.type == SDL_WINDOWEVENT) {
            TranslateWindowEvent(Event.window);
        } else if (Event.type == SDL_MOUSEMOTION) {
            // Client coordinates in the low and high words, as Windows gives them.
            HWND Window = WindowFromId(Event.motion.windowID);
            if (Window != nullptr) EmulatedPostMessage(Window, WM_MOUSEMOVE, 0, SizeParam(Event.motion.x, Event.motion.y));
        } else if (Event.type == SDL_MOUSEBUTTONDOWN) {
            HWND Window = WindowFromId(Event.button.windowID);
            UINT Message = Event.button.button == SDL_BUTTON_RIGHT    ? WM_RBUTTONDOWN
                           : Event.button.button == SDL_BUTTON_MIDDLE ? WM_MBUTTONDOWN
                                                                      : WM_LBUTTONDOWN;
            if (Window != nullptr) EmulatedPostMessage(Window, Message, 0, SizeParam(Event.button.x, Event.button.y));
        }
    }
}

// Milliseconds since boot, in 32 bits, wrapping after about 49.7 days.
DWORD HostTickCount()
{
    timespec Now;
    // The monotonic clock does not jump when the system's date is set, so intervals stay true.
    clock_gettime(CLOCK_MONOTONIC, &Now);
    // Widened before multiplying, so the seconds cannot overflow 32 bits. 12 s and 345678901 ns
    // give 12000 + 345 = 12345.
    uint64_t Milliseconds = static_cast<uint64_t>(Now.tv_sec) * 1000u + static_cast<uint64_t>(Now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits. Unsigned subtraction of two ticks still works across the wrap: 5 -
    // 4294967290 gives 11.
    return static_cast<DWORD>(Milliseconds);
}
