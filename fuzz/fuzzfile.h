// The readers take paths: each input is written to one scratch file per process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

inline const std::string& fuzzPath()
{
    static const std::string path = "/tmp/calorvex-fuzz-" + std::to_string(getpid()) + ".dat";
    return path;
}

inline const std::string& writeFuzzInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(fuzzPath().c_str(), "wb");
    if (f) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return fuzzPath();
}
