// What the engine's kernels fit to the target: the word bit walks go in, and a barrier for SIMD roundings on WebAssembly.
#pragma once

#include <cstdint>

// Bit masks are walked a machine word at a time: on 32-bit x86 a 64-bit
// shift or lowest-bit step costs several instructions. WebAssembly has
// 32-bit addresses but native 64-bit integers, so there the word is 64 bits.
#if defined(__wasm__)
using BitWord = uint64_t;
#else
using BitWord = uintptr_t;
#endif

// LLVM 14 splits a float rounding of a double vector into scalar
// conversions lane by lane when the floats go on into more vector work; an
// empty asm on the rounded vector keeps it one SIMD instruction, with the
// same bits. Nothing elsewhere.
#if defined(__wasm_simd128__)
#define KEEP_AS_VECTOR(Value) __asm__("" : "+r"(Value))
#else
#define KEEP_AS_VECTOR(Value) static_cast<void>(0)
#endif
