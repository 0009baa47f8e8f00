#pragma once

// Tests run once on each of the engine's kernel sets: the set is pinned for
// the test and the widest put back after it; a set this processor or build
// lacks is reported as not run, never run on another set in its place.

#include <gtest/gtest.h>

#include <string>

#include "iso/kernel_set.h"

class OnEachKernelSet : public ::testing::TestWithParam<KernelSet> {
protected:
    void SetUp() override
    {
        if (!ProcessorRunsKernels(GetParam())) {
            GTEST_SKIP() << "not run: the " << KernelSetName(GetParam())
                         << " kernels, which this processor or build lacks (its widest: "
                         << KernelSetName(BestKernels()) << ", the engine's kernels: " << EngineKernelsName() << ")";
        }
        EngineKernels = GetParam();
    }
    void TearDown() override { EngineKernels = BestKernels(); }
};

inline std::string KernelSetTestName(const ::testing::TestParamInfo<KernelSet>& Info)
{
    return KernelSetName(Info.param);
}

#define INSTANTIATE_ON_EACH_KERNEL_SET(Suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(KernelSets, Suite, ::testing::Values(KernelsSse2, KernelsAvx, KernelsAvx512), \
                             KernelSetTestName)
