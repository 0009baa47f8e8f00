// Which of the engine's vector kernel sets the processor runs, and which one the engine takes.

#include "iso/kernel_set.h"

#include <cstring>

#include "iso/target_words.h"

namespace {

const char* const Names[KernelSets] = {"sse2", "avx", "avx512"};

#if GLIMMERAX_ISO_X86
bool ProcessorHas(KernelSet Set)
{
    __builtin_cpu_init();
    switch (Set) {
        case KernelsSse2:
            return true;
        case KernelsAvx:
            return __builtin_cpu_supports("avx");
        case KernelsAvx512:
            // One set for the processors that have all four, as every
            // AVX-512 processor since the first server ones does.
            return GLIMMERAX_ISO_AVX512 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
        default:
            return false;
    }
}
#else
bool ProcessorHas(KernelSet Set) { return Set == KernelsSse2; }
#endif

// The processor does not change while the program runs: asked once.
KernelSet Widest()
{
    KernelSet Best = KernelsSse2;
    for (int Set = KernelsSse2; Set < KernelSets; Set++) {
        // Each set's processors have the narrower ones too.
        if (!ProcessorHas(static_cast<KernelSet>(Set))) break;
        Best = static_cast<KernelSet>(Set);
    }
    return Best;
}

const KernelSet ProcessorBest = Widest();

}  // namespace

KernelSet EngineKernels = ProcessorBest;

bool ProcessorRunsKernels(KernelSet Set) { return Set >= KernelsSse2 && Set <= ProcessorBest; }

KernelSet BestKernels() { return ProcessorBest; }

const char* KernelSetName(KernelSet Set) { return Set >= KernelsSse2 && Set < KernelSets ? Names[Set] : "unknown"; }

bool KernelSetFromName(const char* Name, KernelSet& Set)
{
    if (std::strcmp(Name, "best") == 0) {
        Set = ProcessorBest;
        return true;
    }
    for (int n = KernelsSse2; n < KernelSets; n++) {
        if (std::strcmp(Name, Names[n]) == 0) {
            Set = static_cast<KernelSet>(n);
            return true;
        }
    }
    return false;
}

const char* EngineKernelsName()
{
#if GLIMMERAX_ISO_X86
    return KernelSetName(EngineKernels);
#elif GLIMMERAX_ISO_SSE2
    return "wasm-simd";
#else
    return "portable";
#endif
}
