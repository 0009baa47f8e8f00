/*
 * Checks that kernel set names and values convert both ways, and that the engine's starting set
 * agrees with what the processor is reported to run.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "iso/kernel_set.h"

TEST(KernelSet, NamesLeadToTheirSetsAndNothingElseDoes)
{
    struct Case {
        const char* Name;
        bool Known;
        KernelSet Set;
    };
    // Matching is exact: upper case or a trailing space makes a name unknown. Set is not read in
    // the rows marked false.
    const Case Cases[] = {
        {"sse2", true, KernelsSse2},   {"avx", true, KernelsAvx},   {"avx512", true, KernelsAvx512},
        {"best", true, BestKernels()}, {"AVX", false, KernelsSse2}, {"avx2", false, KernelsSse2},
        {"", false, KernelsSse2},      {"avx512 ", false, KernelsSse2},
    };
    for (const Case& C : Cases) {
        // Starts from the end marker, which is no real set, so a failed lookup that wrote one
        // would show.
        KernelSet Set = KernelSets;
        EXPECT_EQ(KernelSetFromName(C.Name, Set), C.Known) << "'" << C.Name << "'";
        if (C.Known) {
            EXPECT_EQ(Set, C.Set) << C.Name;
        } else {
            EXPECT_EQ(Set, KernelSets) << "an unknown name leaves the set alone: '" << C.Name << "'";
        }
    }
    for (KernelSet Set : {KernelsSse2, KernelsAvx, KernelsAvx512}) {
        KernelSet Back = KernelSets;
        ASSERT_TRUE(KernelSetFromName(KernelSetName(Set), Back));
        EXPECT_EQ(Back, Set);
    }
}

TEST(KernelSet, TheEngineStartsOnTheWidestSetTheProcessorRuns)
{
    // Reads the shared global as it stands, so tests that pin a set must put the widest back.
    EXPECT_EQ(EngineKernels, BestKernels());
    EXPECT_TRUE(ProcessorRunsKernels(KernelsSse2));
    EXPECT_TRUE(ProcessorRunsKernels(BestKernels()));
    // Every narrower set runs too, and nothing wider.
    for (int Set = KernelsSse2; Set < KernelSets; Set++) {
        // Relies on the enum running from narrowest to widest: with KernelsAvx best, sse2 and avx
        // must run and avx512 must not.
        EXPECT_EQ(ProcessorRunsKernels(static_cast<KernelSet>(Set)), Set <= BestKernels()) << Set;
    }
    EXPECT_FALSE(ProcessorRunsKernels(KernelSets));
#if !(defined(__x86_64__) || defined(__i386__)) || defined(GLIMMERAX_PORTABLE_ISO)
    EXPECT_EQ(BestKernels(), KernelsSse2);
#endif
#if defined(__i386__)
    EXPECT_NE(BestKernels(), KernelsAvx512) << "the 32-bit build has no AVX-512 kernels";
#endif
}
