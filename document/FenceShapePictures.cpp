#include "document/FenceShapePictures.h"

#include "app/PrefPictures.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"
#include "model/ModelHooks.h"

#include <map>
#include <string>
#include <tuple>

namespace {

// The view rate of the buttons' pictures: small enough for a grid of buttons.
constexpr int kPictureRate = 100;
// The view rate of the previews.
constexpr int kPreviewRate = 300;
// The kind the picture of the sample letter alone is kept under.
constexpr int kBareLetter = -1;

// The alignment the sample fences are drawn with, whatever the user's default.
constexpr std::uint32_t kSampleAlignment = 3;
// The sample letter.
constexpr unsigned short kSampleLetter = 'x';

// The whole text of an equation of the sample letter, alone (no template) or
// as the content of a template, written by the editor's own writer so that
// the reader takes it as any saved document.
std::string sampleText(CEq* fence) {
    CEq* root = eq_create_node_box(0);
    CEq* letter = eq_create_node_char(EQCHAR_ENGLISH, kSampleLetter);
    if (fence) {
        fence->m_TempAlign = kSampleAlignment;
        eq_append_child(fence->m_Child, letter);
        eq_append_child(root, fence);
    } else {
        eq_append_child(root, letter);
    }
    CEqn e;
    e.SetContent(root, 0);
    return e.eq_save_all_text();
}

// The sample's template: a fence of the kind with the shape; null when the
// shape makes none.
CEq* sampleFence(int kind, std::int32_t shape) {
    switch (kind) {
    case EQTEMP_LEFT: return eq_make_left(EQVARIABLE(shape));
    case EQTEMP_RIGHT: return eq_make_right(EQVARIABLE(shape));
    case EQTEMP_OVER: return eq_make_over(EQVARIABLE(shape), 0);
    case EQTEMP_UNDER: return eq_make_under(EQVARIABLE(shape), 0);
    default: return nullptr;
    }
}

// Pictures already drawn, by template kind, shape and view rate (the letter
// alone under kind -1), while the installed fonts stay the same.
QImage kept(int kind, std::int32_t shape, int rate = kPictureRate) {
    static std::map<std::tuple<int, std::int32_t, int>, QImage> pictures;
    static std::uint64_t drawnWith = 0;
    const auto& generation = qn_model::hooks().fontsGeneration;
    if (const std::uint64_t now = generation ? generation() : 0; now != drawnWith) {
        pictures.clear();
        drawnWith = now;
    }
    const auto key = std::make_tuple(kind, shape, rate);
    auto it = pictures.find(key);
    if (it != pictures.end()) return it->second;
    QImage image;
    if (kind == kBareLetter) {
        image = EquationPicture(sampleText(nullptr), rate);
    } else if (CEq* fence = sampleFence(kind, shape)) {
        image = EquationPicture(sampleText(fence), rate);
    }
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

QImage VerticalFencePreview(std::int32_t shape, bool right) {
    if (shape < 0) return kept(kBareLetter, 0, kPreviewRate);
    return kept(right ? EQTEMP_RIGHT : EQTEMP_LEFT, shape, kPreviewRate);
}

QImage HorizontalFencePreview(std::int32_t shape, bool over) {
    return kept(over ? EQTEMP_OVER : EQTEMP_UNDER, shape, kPreviewRate);
}
