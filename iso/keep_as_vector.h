// KEEP_AS_VECTOR: holds a rounded SIMD float vector as one value on WebAssembly.
#pragma once

// LLVM 14 splits a float rounding of a double vector into scalar
// conversions lane by lane when the floats go on into more vector work; an
// empty asm on the rounded vector keeps it one SIMD instruction, with the
// same bits. Nothing elsewhere.
#if defined(__wasm_simd128__)
#define KEEP_AS_VECTOR(Value) __asm__("" : "+r"(Value))
#else
#define KEEP_AS_VECTOR(Value) static_cast<void>(0)
#endif
