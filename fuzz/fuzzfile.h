// The readers take paths: each input is written to one scratch file per process, kept in
// memory (/dev/shm) where the system has it, so that fuzzing does not wear the disk.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

struct FuzzScratch {
    std::string path;
    FuzzScratch()
    {
        struct stat info {};
        const bool shm = ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) &&
                         ::access("/dev/shm", W_OK) == 0;
        path = std::string(shm ? "/dev/shm" : "/tmp") + "/calorvex-fuzz-" +
               std::to_string(::getpid()) + ".dat";
    }
    ~FuzzScratch() { ::unlink(path.c_str()); }
};

inline const std::string& fuzzPath()
{
    static const FuzzScratch scratch;
    return scratch.path;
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
