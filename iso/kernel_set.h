#pragma once

// The engine's vector kernels come in sets, one per x86 instruction set;
// every set gives the same bits. A frame runs the set in EngineKernels.

enum KernelSet {
    KernelsSse2,    // the baseline of every x86 build, and WebAssembly SIMD's
    KernelsAvx,     // 256-bit vectors
    KernelsAvx512,  // 512-bit vectors: AVX-512 F, BW, DQ and VL, 64-bit builds only
    KernelSets
};

// The set the engine runs; starts as the widest this processor has. Set it
// only to a set the processor runs (the benchmarks and tests pin one).
extern KernelSet EngineKernels;

// Whether this build and processor can run Set. SSE2 always can: where
// the build has no x86 kernels it stands for the portable twins.
bool ProcessorRunsKernels(KernelSet Set);
// The widest set this build and processor run.
KernelSet BestKernels();
// "sse2", "avx" or "avx512".
const char* KernelSetName(KernelSet Set);
// Set from one of those names, or "best" for BestKernels(); false for any
// other name.
bool KernelSetFromName(const char* Name, KernelSet& Set);
// What the engine's kernels are on this build: KernelSetName(EngineKernels)
// on x86, "wasm-simd" on WebAssembly SIMD, "portable" on the twins.
const char* EngineKernelsName();
