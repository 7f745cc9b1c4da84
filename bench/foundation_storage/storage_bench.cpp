// Speed of the compressed block against zlib used directly at the same level,
// and of the 6-bit text in both directions.
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

// About 1 MB of text shaped like QNF: commands, braces, numbers, names.
const std::string& qnfText() {
    // Built on first use and then shared. The fixed seed makes the content the same on each run,
    // so compression times can be compared between runs.
    static const std::string text = [] {
        std::mt19937 rng(42);
        const char* names[] = {"\\alpha", "\\beta", "\\sum", "\\int", "\\frac", "\\sqrt", "x", "y"};
        std::string s = "\\INFORMATION\r\\VERSION{7.21}\r\\SETTING\r\\CONTENT\r";
        while (s.size() < 1024 * 1024) {
            s += "\\T{";
            s += std::to_string(rng() % 64);
            s += ",";
            s += std::to_string(rng() % 4);
            s += "}{\\S{";
            s += std::to_string(rng() % 716);
            s += "}\\C{";
            s += names[rng() % 8];
            s += "}^{";
            s += std::to_string(rng() % 1000);
            s += "}}\\u{";
            s += std::to_string(8000 + rng() % 800);
            s += "}\r";
        }
        // The loop ends somewhat past the limit; the cut gives exactly 1,048,576 bytes and may
        // split the last command, which does not matter because the text is only compressed, not
        // parsed.
        s.resize(1024 * 1024);
        return s;
    }();
    return text;
}

// The fixed seed gives the three 6-bit benchmarks identical data. The cast keeps the low 8 bits of
// each 32-bit random number.
std::vector<unsigned char> randomBytes(std::size_t n) {
    std::mt19937 rng(7);
    std::vector<unsigned char> b(n);
    for (auto& c : b) c = uint8_t(rng());
    return b;
}

void BM_Zip(benchmark::State& state) {
    // Works on its own copy, whose data() gives a writable pointer; the shared string is const.
    std::string text = qnfText();
    for (auto _ : state) {
        Handle h = zip(text.data(), unsigned(text.size()));
        benchmark::DoNotOptimize(h);
        // Each zip call returns a new block that the caller has to release, or memory would grow
        // with each iteration. Allocation and release are therefore part of the measured time.
        DisposeHandle(h);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Zip)->Unit(benchmark::kMillisecond);

// zlib alone: one raw deflate at level 6 into a buffer of the bound's size,
// plus the CRC-32 that the container carries.
void BM_RawDeflate(benchmark::State& state) {
    const std::string& text = qnfText();
    std::vector<unsigned char> out(compressBound(uLong(text.size())) + 64);
    for (auto _ : state) {
        z_stream s{};
        // The negative window size asks for a raw stream with a 32 KB window: no zlib header and
        // no Adler-32 trailer. The stream is set up and ended in each iteration, so that cost is
        // included.
        deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        s.avail_in = uInt(text.size());
        s.next_out = out.data();
        s.avail_out = uInt(out.size());
        // All the input is present and the output buffer has room for the worst case, so a single
        // call with Z_FINISH completes the stream and no loop is needed.
        deflate(&s, Z_FINISH);
        deflateEnd(&s);
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RawDeflate)->Unit(benchmark::kMillisecond);

void BM_Unzip(benchmark::State& state) {
    std::string text = qnfText();
    // Packed once before timing; the block must stay alive until the loop is over, as each
    // iteration reads from it.
    Handle packed = zip(text.data(), unsigned(text.size()));
    const unsigned n = unsigned(GetHandleSize(packed));
    for (auto _ : state) {
        Handle h = unzip(*packed, n);
        benchmark::DoNotOptimize(h);
        DisposeHandle(h);
    }
    DisposeHandle(packed);
    // Counts the unpacked size, not the packed one, so the figure can be compared directly with
    // that of BM_Zip.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond);

// zlib alone: one raw inflate into a buffer of the known size, plus the CRC-32.
void BM_RawInflate(benchmark::State& state) {
    std::string text = qnfText();
    Handle packed = zip(text.data(), unsigned(text.size()));
    const unsigned n = unsigned(GetHandleSize(packed));
    std::vector<unsigned char> out(text.size() + 10);
    for (auto _ : state) {
        z_stream s{};
        // The window size has to be negative here as well: with a positive one, inflate would look
        // for a zlib header that the raw stream does not have.
        inflateInit2(&s, -15);
        // Skips the first 6 bytes of the block made by zip and starts at the raw deflate data;
        // avail_in is reduced by the same 6. If the block's layout changes, both numbers must
        // change together. Inflate stops at the end of the deflate stream, so bytes that follow it
        // are not decoded.
        s.next_in = reinterpret_cast<Bytef*>(*packed) + 6;
        s.avail_in = n - 6;
        s.next_out = out.data();
        s.avail_out = uInt(out.size());
        inflate(&s, Z_FINISH);
        inflateEnd(&s);
        // The checksum runs over the text's length, not the buffer's, which is 10 bytes longer.
        benchmark::DoNotOptimize(crc32(0, out.data(), uInt(text.size())));
    }
    DisposeHandle(packed);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RawInflate)->Unit(benchmark::kMillisecond);

void BM_SixBitEncode(benchmark::State& state) {
    std::vector<unsigned char> data = randomBytes(1024 * 1024);
    // One output buffer, allocated before timing, is overwritten in each iteration, so only the
    // encoding is measured.
    std::vector<unsigned char> out(std::size_t(sixBitLength(long(data.size()))) + 9);
    for (auto _ : state) {
        benchmark::DoNotOptimize(make6BitData(data.data(), out.data(), int(data.size())));
        // Makes the compiler treat memory as if it were read here, so the writes to the output
        // count as used.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_SixBitEncode);

void BM_SixBitDecode(benchmark::State& state) {
    std::vector<unsigned char> data = randomBytes(1024 * 1024);
    std::vector<unsigned char> text(std::size_t(sixBitLength(long(data.size()))));
    // Encoding happens once, outside the loop. The returned length n, not the size of the buffer,
    // tells the decoder how much text to read.
    const int n = make6BitData(data.data(), text.data(), int(data.size()));
    std::vector<unsigned char> out(data.size() + 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(make8BitData(text.data(), out.data(), n));
        benchmark::ClobberMemory();
    }
    // Counts the decoded bytes, not the longer 6-bit text, so the encoding and decoding speeds use
    // the same measure.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_SixBitDecode);

void BM_SixBitWebDecode(benchmark::State& state) {
    std::vector<unsigned char> data = randomBytes(1024 * 1024);
    std::vector<unsigned char> text(std::size_t(sixBitLength(long(data.size()))) + 9);
    // The only step that differs in kind from BM_SixBitDecode: the text comes from the web
    // encoder, while the same make8BitData decodes it.
    const int n = make6BitWebData(data.data(), text.data(), int(data.size()));
    std::vector<unsigned char> out(data.size() + 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(make8BitData(text.data(), out.data(), n));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_SixBitWebDecode);

} // namespace
BENCHMARK_MAIN();
