// The readers of the QNF data that EPS, GIF, PNG and JPEG files carry, on
// arbitrary bytes; and the same bytes as the QNF text a picture carries,
// which must read back byte for byte in every form the pictures carry it
// (the EPS and PDF comment block, and the compressed data of PNG, JPEG,
// GIF, SVG and PICT files).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "export/EmbeddedQnf.h"

namespace {

void expect_same(bool same, const char* form, size_t size) {
    if (same) return;
    fprintf(stderr, "The %s form of a %zu-byte text reads back otherwise\n", form, size);
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qn::exporter;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)qnf_from_picture_bytes(bytes);
    (void)qnf_from_eps_text(bytes);
    (void)qnf_from_gif(bytes);
    (void)qnf_from_png(bytes);
    (void)qnf_from_jpeg(bytes);

    const std::string qnf(bytes);
    std::string block;
    if (eps_qnf_block(qnf, block)) {
        expect_same(qnf_from_eps_text("%!PS-Adobe-3.0 EPSF-3.0\r" + block + "%%EOF\r") == qnf, "EPS", size);
        std::string lf = block;
        for (char& c : lf)
            if (c == '\r') c = '\n';
        expect_same(qnf_from_eps_text(lf) == qnf, "EPS with LF line ends", size);
    }
    for (const std::string& web : {qnf_web_data(qnf), qnf_web_data_fast(qnf)}) {
        if (web.empty()) continue;
        expect_same(decode_qnf_data(web) == qnf, "compressed", size);
        std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
        if (insert_qnf_into_png(png, web)) expect_same(qnf_from_png(png) == qnf, "PNG", size);
        std::string jpeg("\xFF\xD8\xFF\xD9", 4);
        if (insert_qnf_into_jpeg(jpeg, web)) expect_same(qnf_from_jpeg(jpeg) == qnf, "JPEG", size);
        const std::string gif =
            "GIF89a" + std::string("\x01\x00\x01\x00\x00\x00\x00", 7) + gif_qnf_extension(web) + ";";
        expect_same(qnf_from_gif(gif) == qnf, "GIF", size);
    }
    return 0;
}
