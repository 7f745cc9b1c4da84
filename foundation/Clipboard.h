#pragma once
// Reading clipboard flavours.  The clipboard is a service: in memory until
// the application framework installs the system clipboard.  Flavours are
// four-character codes ('QNFM', 'TEXT', 'utf8', 'PICT', ...).
#include "foundation/PlatformTypes.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace qn {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The flavour's size in bytes, or nullopt when the clipboard has none.
    virtual std::optional<std::size_t> flavorSize(FourCharCode flavor) const = 0;
    // Whether the clipboard offers any of the flavours: what a menu's
    // enabling asks.  A clipboard that can answers from the offered flavours
    // alone, without reading their data (another program's data comes
    // through the display server, as slowly as that program answers).
    virtual bool offersAnyOf(std::span<const FourCharCode> flavors) const;
    // Copies up to `capacity` bytes of the flavour; returns the number copied,
    // or nullopt when the flavour is absent.
    virtual std::optional<std::size_t> readFlavor(FourCharCode flavor, char* out, std::size_t capacity) const = 0;
};

// The default clipboard: flavours held in memory.
class InMemoryClipboard final : public Clipboard {
public:
    std::optional<std::size_t> flavorSize(FourCharCode flavor) const override;
    std::optional<std::size_t> readFlavor(FourCharCode flavor, char* out, std::size_t capacity) const override;
    void clear();
    void putFlavor(FourCharCode flavor, std::string bytes);

private:
    std::map<FourCharCode, std::string> m_Flavors;
};

InMemoryClipboard& defaultClipboard();
// The clipboard reads go to now.
Clipboard& clipboard();
// Installs a clipboard (not owned) and returns the previous one; null puts
// the default back.
Clipboard* setClipboard(Clipboard* clipboard);

// Flavours larger than this are refused (their reader would have to hold
// them whole).
inline constexpr std::size_t kMaxFlavorSize = std::size_t(256) << 20;

} // namespace qn

// The clipboard a caller reads: null stands for the current one.
using ScrapRef = qn::Clipboard*;
using ScrapFlavorType = FourCharCode;

OSStatus GetCurrentScrap(ScrapRef* scrap);
// Sets *present: true with 0 when the flavour exists, false with 0 when it
// does not; other errors are returned with *present untouched.
OSStatus ScrapHasFlavor(ScrapRef scrap, ScrapFlavorType flavor, bool* present);
// The flavour's data in a new relocatable block.  On success 0 with the block
// in *out; on failure an error, *out null (when an allocation failed or the
// read failed) or untouched (when the flavour's size could not be had).
OSStatus GetScrapFlavorDataH(ScrapRef scrap, ScrapFlavorType flavor, Handle* out);
