#include "ui/PaletteIconCache.h"
#include "ui/QuietEditing.h"

#include "app/Settings.h"
#include "editor/CEqEdit.h"
#include "model/ModelHooks.h"
#include "model/QnfText.h"
#include "platform/files/DataPaths.h"
#include "platform/files/SafeFiles.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/graphics/GrafPort.h"
#include "ui/PaletteGeometry.h"

#include <QStandardPaths>
#include <QtGlobal>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qn_palette {

namespace {

// The file: a header, the pixels of each picture present (rows of 32-bit
// premultiplied ARGB, no padding) and a checksum of the pixels.
constexpr char kMagic[8] = {'Q', 'N', 'P', 'I', 'C', 'O', 'N', '1'};
struct Header {
    char magic[8];
    std::uint64_t key;     // digest of the key text
    std::uint32_t count;   // pictures: one a palette, then the accents
    std::uint32_t side;    // pixels of an icon's side
    std::uint64_t present; // bit p: picture p is there
};
static_assert(sizeof(Header) == 32);
constexpr std::size_t kChecksumSize = sizeof(std::uint64_t);
constexpr int kIconCount = int(std::tuple_size_v<PaletteIcons>);
static_assert(kIconCount <= 64, "one bit a picture in the header");
// A ratio's icons are at most this many pixels a side.
constexpr int kLargestSide = kIconSize * 8;

// 64-bit FNV-1a.
struct Digest {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void add(const void* data, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
};

// A checksum of the pixels, taken four bytes (one pixel) a step, icon by icon.
class Checksum {
public:
    void add(const unsigned char* data, std::size_t size) {
        for (std::size_t i = 0; i + 4 <= size; i += 4) {
            std::uint32_t w;
            std::memcpy(&w, data + i, 4);
            mH = std::rotl((mH ^ w) * 0xff51afd7ed558ccdull, 29);
        }
    }
    std::uint64_t value() const { return mH; }

private:
    std::uint64_t mH = 0x9e3779b97f4a7c15ull;
};

int sideOf(double dpr) { return int(std::lround(kIconSize * dpr)); }
// The pixels of picture p's side: an icon's, or an accent picture's.
int sideAt(int p, double dpr) {
    return std::size_t(p) < kFirstAccentPicture ? sideOf(dpr) : int(std::lround(kAccentPictureSize * dpr));
}
std::size_t bytesAt(int p, double dpr) {
    const std::size_t side = std::size_t(sideAt(p, dpr));
    return side * side * 4;
}

// The build notes of the program and of the libraries its pictures are
// drawn with: another build draws other pixels.
std::string buildNotes() {
    std::string out;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) -> int {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            const std::string_view file =
                name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
            bool wanted = name.empty(); // the program itself
            for (std::string_view lib : {"libQt6Core.", "libQt6Gui.", "libfreetype.", "libfontconfig.", "libharfbuzz.",
                                         "libpng", "libz.", "libm.", "libc."})
                wanted = wanted || file.starts_with(lib);
            if (!wanted) return 0;
            auto& text = *static_cast<std::string*>(data);
            text += file;
            text += ':';
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
                const auto* end = p + ph.p_memsz;
                while (p + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) n;
                    std::memcpy(&n, p, sizeof n);
                    const std::size_t nameSize = (n.n_namesz + 3u) & ~3u, descSize = (n.n_descsz + 3u) & ~3u;
                    const unsigned char* desc = p + sizeof n + nameSize;
                    if (desc + descSize > end) break;
                    if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && std::memcmp(p + sizeof n, "GNU", 4) == 0) {
                        static const char kHex[] = "0123456789abcdef";
                        for (std::size_t k = 0; k < n.n_descsz; ++k) {
                            text += kHex[desc[k] >> 4];
                            text += kHex[desc[k] & 15];
                        }
                    }
                    p = desc + descSize;
                }
            }
            text += '\n';
            return 0;
        },
        &out);
    return out;
}

// The settings the engine is handed (only they can change what an equation
// draws), each as its key and value; those only the shell reads (folders,
// names, export and speech choices) are left out, so that opening a file
// elsewhere keeps the icons.
std::string settingsText() {
    std::string out;
    for (const qn_settings::Setting& s : qn_settings::Table()) {
        if (s.governs.empty() || !(s.get || s.getText)) continue;
        out += s.key;
        out += '=';
        out += s.get ? std::to_string(s.get()) : s.getText();
        out += '\n';
    }
    return out;
}

// The text of the equation an item starts from from its settings on: the
// equation settings in force (styles, sizes, spacing); the information
// before them (the date, the window's place) draws nothing, and neither does
// the name of the style set in force (a start has it once its main toolbar
// is made, the build's making of the icons never).
std::string startText() {
    QuietEditing quiet;
    CEqEdit e;
    e.ed_calc();
    e.ed_after_move();
    std::string text = e.eq_save_all_text();
    if (const std::size_t settings = text.find("\\SETTING"); settings != std::string::npos) text.erase(0, settings);
    std::string name = "\\SSNAME(";
    if (const auto& hook = qn_model::hooks().styleSetName) qnf::put_escaped(name, hook());
    name += ')';
    if (const std::size_t at = text.find(name); at != std::string::npos) text.erase(at, name.size());
    return text;
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

IconCacheHooks& iconCacheHooks() {
    static IconCacheHooks h;
    return h;
}

void InstallPaletteIconCache() {
    iconCacheHooks().folder = [] {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        return base.isEmpty() ? fs::path() : fs::path(base.toStdString()) / "quillnote";
    };
    iconCacheHooks().made = [] { return qn::findDataFolder(kMadeIconsFolder).value_or(fs::path()); };
}

std::string IconCacheKey(double dpr) {
    std::string key = "icons 1\n";
    key += buildNotes();
    auto line = [&key](std::string_view name, const std::string& value) {
        key += name;
        key += ' ';
        key += value;
        key += '\n';
    };
    line("qt", qVersion());
    line("fonts", std::to_string(qn::fonts::FontCatalogue::instance().facesDigest()));
    line("ratio", std::to_string(sideOf(dpr)) + ' ' + std::to_string(std::lround(dpr * 1000)));
    line("smoothing", std::to_string(int(qn::graphics::GrafPort::antiAliasing())));
    key += settingsText();
    key += startText();
    return key;
}

fs::path IconCacheFile(const fs::path& folder, double dpr) {
    std::string name = "palette-icons-";
    name += std::to_string(std::lround(dpr * 100));
    name += ".bin";
    return folder / name;
}

bool ReadIconCache(const fs::path& file, const std::string& key, double dpr, PaletteIcons& icons) {
    const int side = sideOf(dpr);
    if (side <= 0 || side > kLargestSide || sideAt(kIconCount - 1, dpr) <= 0) return false;
    std::size_t allBytes = 0;
    for (int p = 0; p < kIconCount; ++p) allBytes += bytesAt(p, dpr);
    // No link followed, no waiting on a pipe; a regular file only, and no
    // longer than the file of every picture.
    std::string bytes;
    if (qn::files::ReadRegularFile(file, sizeof(Header) + allBytes + kChecksumSize, bytes, true) !=
            qn::files::ReadStatus::Read ||
        bytes.size() < sizeof(Header))
        return false;
    Header h{};
    std::memcpy(&h, bytes.data(), sizeof h);
    Digest d;
    d.add(key.data(), key.size());
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != d.h || h.count != std::uint32_t(kIconCount) ||
        h.side != std::uint32_t(side) || (kIconCount < 64 && (h.present >> kIconCount) != 0))
        return false;
    std::size_t pixels = 0;
    for (int p = 0; p < kIconCount; ++p)
        if ((h.present >> p) & 1) pixels += bytesAt(p, dpr);
    if (bytes.size() != sizeof h + pixels + kChecksumSize) return false;
    // Each picture's pixels copied into its image (rows of a 32-bit image
    // have no padding), then the checksum.
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof h;
    PaletteIcons out;
    Checksum sum;
    for (int p = 0; p < kIconCount; ++p) {
        if (!((h.present >> p) & 1)) continue;
        const int pictureSide = sideAt(p, dpr);
        const std::size_t pictureBytes = bytesAt(p, dpr);
        QImage img(pictureSide, pictureSide, QImage::Format_ARGB32_Premultiplied);
        if (img.isNull() || std::size_t(img.bytesPerLine()) != std::size_t(pictureSide) * 4) return false;
        std::memcpy(img.bits(), at, pictureBytes);
        sum.add(at, pictureBytes);
        at += pictureBytes;
        img.setDevicePixelRatio(dpr);
        out[std::size_t(p)] = std::move(img);
    }
    std::uint64_t stored;
    std::memcpy(&stored, at, sizeof stored);
    if (stored != sum.value()) return false;
    icons = std::move(out);
    return true;
}

bool WriteIconCache(const fs::path& file, const std::string& key, double dpr, const PaletteIcons& icons) {
    const int side = sideOf(dpr);
    if (side <= 0 || side > kLargestSide) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    Digest d;
    d.add(key.data(), key.size());
    h.key = d.h;
    h.count = std::uint32_t(kIconCount);
    h.side = std::uint32_t(side);
    std::vector<unsigned char> body;
    for (int p = 0; p < kIconCount; ++p) {
        const QImage& icon = icons[std::size_t(p)];
        if (icon.isNull()) continue;
        const int pictureSide = sideAt(p, dpr);
        if (icon.width() != pictureSide || icon.height() != pictureSide ||
            icon.format() != QImage::Format_ARGB32_Premultiplied)
            return false;
        h.present |= std::uint64_t(1) << p;
        for (int y = 0; y < pictureSide; ++y) {
            const uchar* line = icon.constScanLine(y);
            body.insert(body.end(), line, line + std::size_t(pictureSide) * 4);
        }
    }
    Checksum checksum;
    checksum.add(body.data(), body.size());
    const std::uint64_t sum = checksum.value();
    const auto* sumBytes = reinterpret_cast<const unsigned char*>(&sum);
    body.insert(body.end(), sumBytes, sumBytes + sizeof sum);

    // The folder, made the user's own when it is new.
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // A file of our own beside it, put in place whole.
    fs::path temporary = file;
    temporary += ".new.";
    temporary += std::to_string(::getpid());
    Fd f{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (f.fd < 0) return false;
    const bool written = writeAll(f.fd, reinterpret_cast<const unsigned char*>(&h), sizeof h) &&
                         writeAll(f.fd, body.data(), body.size());
    ::close(f.fd);
    f.fd = -1;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace qn_palette
