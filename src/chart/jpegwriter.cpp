// JPEG encoding of the chart image through libjpeg-turbo, with an error manager that
// returns to the caller instead of ending the process.
#include "chart/jpegwriter.h"

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace chart {

namespace {

// libjpeg's default error_exit calls exit(); ours jumps back into encode() with the
// library's message kept in a plain buffer.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void silentOutput(j_common_ptr) {}

// Everything between setjmp and the return lives in plain C objects: a longjmp past a
// destructor would be undefined. Returns 0 on success; on failure `message` holds why.
int encode(FILE* file, const uint8_t* pixels, int width, int height, int stride,
           int quality, char* message)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = silentOutput;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        std::strncpy(message, err.message, JMSG_LENGTH_MAX);
        jpeg_destroy_compress(&cinfo);
        return 1;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    // 0xffRRGGBB words are the bytes B, G, R, X in memory on a little-endian machine.
    cinfo.input_components = 4;
    cinfo.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<size_t>(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 0;
}

}  // namespace

namespace {

// Encodes into `file` and closes it; a file that was not written whole is removed when
// `removeOnFailure` says it is ours.
bool encodeAndClose(FILE* file, const std::string& path, bool removeOnFailure,
                    const uint8_t* pixels, int width, int height, int stride, int quality,
                    std::string* error)
{
    const auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    char message[JMSG_LENGTH_MAX] = {};
    const int encoded = encode(file, pixels, width, height, stride, quality, message);
    // A full disk may only show when the buffered bytes are flushed.
    const bool writeFailed = std::ferror(file) != 0;
    const int writeErrno = errno;
    const bool closeFailed = std::fclose(file) != 0;
    const int closeErrno = errno;
    if (encoded == 0 && !writeFailed && !closeFailed) return true;
    if (removeOnFailure) std::remove(path.c_str());
    if (encoded != 0) return fail(message[0] ? message : "the JPEG encoder failed");
    return fail(std::strerror(writeFailed ? writeErrno : closeErrno));
}

int clampQuality(int quality) { return quality < 1 ? 1 : quality > 100 ? 100 : quality; }

}  // namespace

bool writeJpeg(const std::string& path, const uint8_t* pixels, int width, int height,
               int stride, int quality, std::string* error)
{
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        if (error) *error = "the image is empty";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // Only a file of our own making is taken away again, never a device such as /dev/full.
    struct stat st;
    const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return encodeAndClose(file, path, regular, pixels, width, height, stride,
                          clampQuality(quality), error);
}

bool writeJpegInto(int fd, const std::string& path, const uint8_t* pixels, int width,
                   int height, int stride, int quality, std::string* error)
{
    const auto fail = [&](const std::string& why) {
        ::close(fd);
        std::remove(path.c_str());
        if (error) *error = why;
        return false;
    };
    if (width <= 0 || height <= 0 || pixels == nullptr) return fail("the image is empty");
    FILE* file = ::fdopen(fd, "wb");
    if (!file) return fail(std::strerror(errno));
    return encodeAndClose(file, path, true, pixels, width, height, stride, clampQuality(quality),
                          error);
}

}  // namespace chart
