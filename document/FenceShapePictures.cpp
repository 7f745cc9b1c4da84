#include "document/FenceShapePictures.h"

#include "app/PrefPictures.h"
#include "model/CEq.h"

#include <map>
#include <string>
#include <utility>

namespace {

// The view rate of the pictures: small enough for a grid of buttons.
constexpr int kPictureRate = 100;

QImage drawQnf(const std::string& qnf) { return EquationPicture(qnf, kPictureRate); }

// A whole QNF text around one line of content.
std::string qnfText(const std::string& body) {
    return "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r" + body + "\r}\r";
}

// Pictures already drawn, by template kind and shape.
QImage kept(int kind, std::int32_t shape) {
    static std::map<std::pair<int, std::int32_t>, QImage> pictures;
    const auto key = std::make_pair(kind, shape);
    auto it = pictures.find(key);
    if (it != pictures.end()) return it->second;
    const std::string body = "\\B{\\T(" + std::to_string(kind) + ",3){\\B{\\C(x)}\\V(" + std::to_string(shape) + ")}}";
    QImage image = drawQnf(qnfText(body));
    pictures.emplace(key, image);
    return image;
}

} // namespace

QImage VerticalFencePicture(std::int32_t shape) {
    // No shape: the sample letter alone.
    if (shape < 0) {
        static const QImage bare = drawQnf(qnfText("\\B{\\C(x)}"));
        return bare;
    }
    return kept(EQTEMP_LEFT, shape);
}

QImage HorizontalFencePicture(std::int32_t shape, bool over) { return kept(over ? EQTEMP_OVER : EQTEMP_UNDER, shape); }
