#include "document/FenceShapePictures.h"

#include "app/PrefPictures.h"
#include "model/CEq.h"
#include "model/ModelHooks.h"

#include <map>
#include <string>
#include <utility>

namespace {

// The view rate of the pictures: small enough for a grid of buttons.
constexpr int kPictureRate = 100;
// The kind the picture of the sample letter alone is kept under.
constexpr int kBareLetter = -1;

QImage drawQnf(const std::string& qnf) { return EquationPicture(qnf, kPictureRate); }

// A whole QNF text around one line of content.
std::string qnfText(const std::string& body) {
    return "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r" + body + "\r}\r";
}

// Pictures already drawn, by template kind and shape (the letter alone under
// kind -1), while the installed fonts stay the same.
QImage kept(int kind, std::int32_t shape) {
    static std::map<std::pair<int, std::int32_t>, QImage> pictures;
    static std::uint64_t drawnWith = 0;
    const auto& generation = qn_model::hooks().fontsGeneration;
    if (const std::uint64_t now = generation ? generation() : 0; now != drawnWith) {
        pictures.clear();
        drawnWith = now;
    }
    const auto key = std::make_pair(kind, shape);
    auto it = pictures.find(key);
    if (it != pictures.end()) return it->second;
    const std::string body = kind < 0 ? std::string("\\B{\\C(x)}")
                                      : "\\B{\\T(" + std::to_string(kind) + ",3){\\B{\\C(x)}\\V(" +
                                            std::to_string(shape) + ")}}";
    QImage image = drawQnf(qnfText(body));
    pictures.emplace(key, image);
    return image;
}

} // namespace

QImage VerticalFencePicture(std::int32_t shape) {
    // No shape: the sample letter alone.
    if (shape < 0) return kept(kBareLetter, 0);
    return kept(EQTEMP_LEFT, shape);
}

QImage HorizontalFencePicture(std::int32_t shape, bool over) { return kept(over ? EQTEMP_OVER : EQTEMP_UNDER, shape); }
