#include "model/QnfText.h"

#include <cmath>
#include <cstring>

namespace qnf {

void put_g(std::string& o, double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  o.append(buf, r.ptr);
}

void put_fixed(std::string& o, double v, int decimals) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {
    o += "0";
    return;
  }
  o.append(buf, r.ptr);
}

void put_float4(std::string& o, double v) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
  if (r.ec != std::errc()) {
    o += "0";
    return;
  }
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  if (s.find('.') != std::string_view::npos) {
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  }
  if (s == "-0") s = "0";
  o.append(s);
}

void put_escaped(std::string& o, std::string_view text) {
  for (char c : text) {
    if (is_reserved(static_cast<unsigned char>(c))) o += '\\';
    o += c;
  }
}

std::string unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

namespace {
// Unicode values of the Mac Roman codes 128-255.
const uint16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};
}  // namespace

uint16_t mac_roman_to_unicode(uint8_t code) { return code < 128 ? code : kMacRoman[code - 128]; }

uint8_t unicode_to_mac_roman(uint32_t unicode) {
  if (unicode < 128) return static_cast<uint8_t>(unicode);
  for (int i = 0; i < 128; ++i)
    if (kMacRoman[i] == unicode) return static_cast<uint8_t>(128 + i);
  return 0;
}

namespace {
std::string_view skip_blank(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n')) ++i;
  return t.substr(i);
}
}  // namespace

bool parse_long_general(std::string_view text, long long& out) {
  std::string_view t = skip_blank(text);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  long long v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr == t.data()) return false;
  out = v;
  return true;
}

bool parse_double(std::string_view text, double& out) {
  std::string_view t = skip_blank(text);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  // A plain decimal of at most fifteen digits is a whole number divided by a
  // power of ten, both exact as doubles: the one rounded division gives the
  // value from_chars gives.  Exponents and longer numbers go to from_chars.
  {
    static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = t.data();
    const char* e = p + t.size();
    bool negative = false;
    if (p < e && *p == '-') {
      negative = true;
      ++p;
    }
    unsigned long long m = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; p < e; ++p) {
      unsigned d = static_cast<unsigned char>(*p - '0');
      if (d < 10) {
        m = m * 10 + d;
        ++digits;
        if (point) ++decimals;
      } else if (*p == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (digits > 0 && digits <= 15 && (p == e || (*p != 'e' && *p != 'E'))) {
      double v = static_cast<double>(m) / kPow10[decimals];
      out = negative ? -v : v;
      return true;
    }
  }
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr == t.data() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace qnf
