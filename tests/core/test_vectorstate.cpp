// The clearing of the upper vector state that the long loops start with: after it, bits
// 128..255 of ymm0 are zero, whatever a library routine left there.
#include <cstdint>

#include <gtest/gtest.h>

#include "core/model/vectorstate.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {

// Fills ymm0 with ones in all 256 bits (as a library's wide fill leaves it), clears the
// upper state or not, and returns bits 128..191 of ymm0.
__attribute__((target("avx"), noinline)) uint64_t upperBitsOfYmm0(bool clear)
{
    __asm__ __volatile__("vpcmpeqd %%xmm1, %%xmm1, %%xmm1\n\t"
                         "vinsertf128 $1, %%xmm1, %%ymm1, %%ymm0"
                         ::: "xmm0", "xmm1");
    if (clear) clearUpperVectorState();
    uint64_t upper = 0;
    __asm__ __volatile__("vextractf128 $1, %%ymm0, %%xmm0\n\t"
                         "vmovq %%xmm0, %0"
                         : "=r"(upper)::"xmm0");
    return upper;
}

TEST(VectorState, ClearingZeroesTheUpperHalvesOfTheYmmRegisters)
{
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx")) GTEST_SKIP() << "no AVX on this processor";
    ASSERT_EQ(upperBitsOfYmm0(false), ~uint64_t{0});   // the probe sees a dirty state
    EXPECT_EQ(upperBitsOfYmm0(true), 0u);
}

}  // namespace

#endif
