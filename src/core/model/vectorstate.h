// The processor's vector registers between library code and the program's own loops.
//
// Some library routines return with the upper halves of the ymm registers still in use:
// Qt's AVX2 fill of the chart's background does (a vzeroupper is missing on its way out),
// and glibc's AVX-512 memmove and memset, chosen on processors that have AVX-512, use
// registers 16..31 and so never clear that state the way its AVX2 routines do in passing.
// Until the next vzeroupper, the plain SSE2 code of this program (which is all it is built
// for) runs several times slower on some processors: a 20-pass subdivision over 20,000
// rows took 38 ms instead of 3 ms on an AMD EPYC with AVX-512.
//
// clearUpperVectorState() issues one vzeroupper where the processor has AVX, and nothing
// elsewhere. It zeroes only bits 128 and up of ymm0..15, which SSE2 code never uses, so no
// value of any computation changes. Call it at the start of a long numeric loop that may
// run after a paint or a large copy.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace vectorstate {

// Whether the processor and the operating system support AVX (vzeroupper would fault
// without it); asked once at start-up.
inline const bool hasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

}  // namespace vectorstate

inline void clearUpperVectorState()
{
    // The xmm registers are named as clobbered so that no value the compiler keeps in a
    // register lives across the instruction, whatever the instruction set of the caller.
    if (vectorstate::hasAvx)
        __asm__ __volatile__("vzeroupper" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5",
                             "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12",
                             "xmm13", "xmm14", "xmm15");
}

#else

inline void clearUpperVectorState() {}

#endif
