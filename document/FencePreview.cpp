/*
 * Turns a picture number into the preview image of a fence dialog. The number becomes a grid item,
 * the item becomes a shape through the dialogs' tables, and the shape is drawn and put on the
 * pane's QLabel. The side fixed at construction decides which number range and table apply.
 * MakeFencePreview builds the pane from a layout, and later changes come through SetPictureID.
 */
#include "document/FencePreview.h"

#include "document/FenceShapePictures.h"
#include "document/FenceTypeDialogs.h"

#include <QLabel>
#include <QPixmap>

#include <string>

namespace {

bool verticalItem(int id, int& item) {
    item = id - kVerticalFencePictures;
    return item >= 0 && item < kFenceTypeItems;
}
bool horizontalItem(int id, int& item) {
    item = id - kHorizontalFencePictures;
    return item >= 0 && item < kHorizontalFenceItems;
}

} // namespace

CFencePreview::CFencePreview(const SPaneInfo& info, int pictureID, FenceSide side) : LPicture(info, 0), mSide(side) {
    if (auto* label = qobject_cast<QLabel*>(GetWidget())) label->setAlignment(Qt::AlignCenter);
    // The side must already be set here, since SetPictureID reads it to pick the table.
    SetPictureID(pictureID);
}

bool CFencePreview::GetShownShape(std::int32_t& shape) const {
    int item = 0;
    const bool vertical = mSide == FenceSide::Left || mSide == FenceSide::Right;
    // Numbers of the other direction fall outside the range: on a left pane 3204 gives item 104
    // and the blank 3199 gives 99, both past the 29 items, so no shape is shown.
    if (vertical && verticalItem(GetPictureID(), item)) {
        shape = CEqChangeFenceType::ShapeOfItem(item);
        return true;
    }
    if (!vertical && horizontalItem(GetPictureID(), item)) {
        shape = CEqChangeHorizontalFence::ShapeOfItem(item);
        return true;
    }
    return false;
}

void CFencePreview::SetPictureID(int id) {
    // Stored first, because GetShownShape reads the number back.
    SetPictureIDOnly(id);
    auto* label = qobject_cast<QLabel*>(GetWidget());
    if (!label) return;
    QImage image;
    std::int32_t shape = -1;
    if (GetShownShape(shape)) {
        image = mSide == FenceSide::Left || mSide == FenceSide::Right
                    ? VerticalFencePreview(shape, mSide == FenceSide::Right)
                    : HorizontalFencePreview(shape, mSide == FenceSide::Over);
    }
    // Shown whole: scaled down, never up, to the pane.
    const QSize room = label->size();
    if (!image.isNull() && room.width() > 0 && room.height() > 0 &&
        (image.width() > room.width() || image.height() > room.height()))
        image = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

LPane* MakeFencePreview(const PaneSpec& s, BuildContext&) {
    const std::string side = s.Text("side", "left");
    const FenceSide which = side == "right"   ? FenceSide::Right
                            : side == "over"  ? FenceSide::Over
                            : side == "under" ? FenceSide::Under
                                              : FenceSide::Left;
    return new CFencePreview(s.Info(), int(s.Int("pict", 0, 0, 32767)), which);
}
