#pragma once

#include <cstdint>

// The floating-point unit as every entry point sets it before the program
// runs: every exception masked (so 1/0 gives an infinity and 0/0 a NaN),
// 64-bit significands, round to nearest. Each entry calls it from a static
// initializer in its own object file, so whatever links the entry also gets
// the set-up, and it runs before WinMain or main is entered.
inline void SetFloatingPointUnit()
{
#if defined(__i386__) || defined(__x86_64__)
    const uint16_t ControlWord = 0x133F;
    __asm__ __volatile__("fldcw %0" : : "m"(ControlWord));
    // The arithmetic itself runs on SSE: keep its exceptions masked and its
    // rounding at nearest too (the power-on value).
    const uint32_t SseControl = 0x1F80;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(SseControl));
#endif
}
