#pragma once
// Where the QNF writer puts its text: a block of bytes that grows without
// being filled first, kept by the thread from one save to the next, and a
// cursor that writes into it a few bytes at a time.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/QnfText.h"

namespace qnf {

class OutBlock {
public:
    const char* data() const { return data_.get(); }
    size_t size() const { return size_; }
    size_t capacity() const { return cap_; }
    std::string_view view() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }

private:
    friend class Out;
    friend class LeasedBlock;
    // Room for at least `want` bytes, the first `keep` of them kept.  The
    // first growth makes room for the expected size at once.
    void grow(size_t want, size_t keep) {
        const size_t cap = std::max({want, cap_ * 2, expected_ + expected_ / 16});
        expected_ = 0;
        std::unique_ptr<char[]> more(new char[cap]);
        if (keep) std::memcpy(more.get(), data_.get(), keep);
        data_ = std::move(more);
        cap_ = cap;
    }
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t cap_ = 0;
    size_t expected_ = 0;
};

// A block of the calling thread's for one text.  Blocks come back to the
// thread when the text is done, so that the next save writes where the last
// one did; a save within a save (a hook that saves) takes a block of its own.
class LeasedBlock {
public:
    LeasedBlock() : thread_(this_thread()) {
        if (thread_.spares.empty()) {
            block_ = std::make_unique<OutBlock>();
        } else {
            block_ = std::move(thread_.spares.back());
            thread_.spares.pop_back();
        }
        block_->clear();
        block_->expected_ = thread_.lastSize;
    }
    ~LeasedBlock() {
        // A block grown for a very large text is not kept; the next text is
        // expected to be about as long.
        thread_.lastSize = block_->size();
        block_->expected_ = 0;
        if (block_->capacity() <= kKeptCapacity) thread_.spares.push_back(std::move(block_));
    }
    LeasedBlock(const LeasedBlock&) = delete;
    LeasedBlock& operator=(const LeasedBlock&) = delete;
    OutBlock& operator*() { return *block_; }
    OutBlock* operator->() { return block_.get(); }

private:
    static constexpr size_t kKeptCapacity = size_t(1) << 20;
    struct Thread {
        std::vector<std::unique_ptr<OutBlock>> spares;
        size_t lastSize = 0;
    };
    static Thread& this_thread() {
        thread_local Thread t;
        return t;
    }
    Thread& thread_;
    std::unique_ptr<OutBlock> block_;
};

// The cursor: bytes go in at the block's end; the block has its new size
// when the cursor goes.
class Out {
public:
    explicit Out(OutBlock& b) : b_(b), data_(b.data_.get()), len_(b.size_), cap_(b.cap_) {}
    ~Out() { b_.size_ = len_; }
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;

    size_t size() const { return len_; }

    [[gnu::always_inline]] void need(size_t n) {
        if (__builtin_expect(cap_ - len_ < n, 0)) grow(n);
    }
    [[gnu::always_inline]] Out& operator+=(char c) {
        need(1);
        data_[len_++] = c;
        return *this;
    }
    [[gnu::always_inline]] Out& operator+=(const char* text) { return put(text, std::strlen(text)); }
    Out& operator+=(std::string_view text) { return put(text.data(), text.size()); }
    [[gnu::always_inline]] Out& put(const char* text, size_t n) {
        need(n);
        std::memcpy(data_ + len_, text, n);
        len_ += n;
        return *this;
    }
    [[gnu::always_inline]] void num(long long v) { end_write(write_int(begin_write(kMaxInt), v)); }
    // Text with a backslash before every reserved character.
    void escaped(std::string_view text) { end_write(write_escaped(begin_write(2 * text.size()), text)); }
    // Raw writing: room for n bytes at the returned cursor; end_write takes the
    // cursor after the bytes written.
    [[gnu::always_inline]] char* begin_write(size_t n) {
        need(n);
        return data_ + len_;
    }
    [[gnu::always_inline]] void end_write(char* w) { len_ = static_cast<size_t>(w - data_); }
    std::string& scratch_text() { return scratch_; }

    // The longest integer written (a long long with its sign).
    static constexpr size_t kMaxInt = 24;
    // The longest point size written (a float in fixed notation with four decimals).
    static constexpr size_t kMaxFloat4 = 64;
    // The most zeros written after the point of a whole number.
    static constexpr int kMaxDecimals = 16;

    // Raw writing of a literal, and of text escaped (at most twice its length).
    template <size_t N>
    [[gnu::always_inline]] static char* write_literal(char* w, const char (&text)[N]) {
        std::memcpy(w, text, N - 1);
        return w + N - 1;
    }
    static char* write_escaped(char* w, std::string_view text) {
        for (char c : text) {
            if (is_reserved(static_cast<unsigned char>(c))) *w++ = '\\';
            *w++ = c;
        }
        return w;
    }

    // Most numbers written are of one or two digits.
    [[gnu::always_inline]] static char* write_int(char* w, long long v) {
        if (static_cast<unsigned long long>(v) < 10) {
            *w = static_cast<char>('0' + v);
            return w + 1;
        }
        if (static_cast<unsigned long long>(v) < 100) {
            w[0] = static_cast<char>('0' + v / 10);
            w[1] = static_cast<char>('0' + v % 10);
            return w + 2;
        }
        return std::to_chars(w, w + kMaxInt, v).ptr;
    }

    // At most four decimals, no trailing zeros (as qnf::put_float4).  A value
    // whose ten-thousandths are a whole number is written here; any other goes
    // through the general form.  At most kMaxFloat4 bytes for the value of a float.
    static char* write_float4(char* w, double v, std::string& scratch) {
        double scaled = v * 10000.0;
        if (std::fabs(v) < 1e6 && scaled == std::floor(scaled)) {
            long long n = static_cast<long long>(scaled);
            if (n < 0) {
                *w++ = '-';
                n = -n;
            }
            w = write_int(w, n / 10000);
            int frac = static_cast<int>(n % 10000);
            if (frac) {
                char digits[5] = {'.', static_cast<char>('0' + frac / 1000), static_cast<char>('0' + frac / 100 % 10),
                                  static_cast<char>('0' + frac / 10 % 10), static_cast<char>('0' + frac % 10)};
                size_t k = 5;
                while (digits[k - 1] == '0') --k;
                std::memcpy(w, digits, k);
                w += k;
            }
            return w;
        }
        scratch.clear();
        put_float4(scratch, v);
        size_t k = std::min(scratch.size(), kMaxFloat4);
        std::memcpy(w, scratch.data(), k);
        return w + k;
    }
    // "%.Nf" as qnf::put_fixed writes it; a whole number below a million
    // (a colour's strength, most often) here.
    void fixed(double v, int decimals) {
        if (v > -1e6 && v < 1e6 && v == double(static_cast<long long>(v)) && !(v == 0 && std::signbit(v)) &&
            decimals >= 0 && decimals <= kMaxDecimals) {
            char* w = write_int(begin_write(kMaxInt + 1 + kMaxDecimals), static_cast<long long>(v));
            if (decimals > 0) {
                *w++ = '.';
                w = std::fill_n(w, decimals, '0');
            }
            end_write(w);
            return;
        }
        put_fixed(scratch(), v, decimals);
        take_scratch();
    }
    void g(double v) {
        scratch_.clear();
        put_g(scratch_, v);
        *this += std::string_view(scratch_);
    }
    // A string for the helpers that write into one; take_scratch appends what
    // they wrote.
    std::string& scratch() {
        scratch_.clear();
        return scratch_;
    }
    void take_scratch() { *this += std::string_view(scratch_); }

private:
    static constexpr size_t kFirstRoom = 1024;
    [[gnu::noinline]] void grow(size_t n) {
        b_.grow(std::max(len_ + n, kFirstRoom), len_);
        data_ = b_.data_.get();
        cap_ = b_.cap_;
    }
    OutBlock& b_;
    char* data_ = nullptr;
    size_t len_ = 0;
    size_t cap_ = 0;
    std::string scratch_;
};

} // namespace qnf
