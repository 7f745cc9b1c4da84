/*
 * Fits pictures into dialog panes and draws them in the middle. One view asks its source for the
 * picture of the current index at the first request, normally a draw, and holds on to it; a new
 * source, a different index or PictureChanged drops it and asks for a redraw. The other view draws
 * just the image it was handed.
 */
#include "app/HPictureView.h"

#include "platform/framework/URegistrar.h"

#include <QPainter>

void DrawPictureCentred(QPainter& p, const QImage& picture, int width, int height) {
    if (picture.isNull() || width <= 0 || height <= 0) return;
    QSize size = picture.size();
    // A 200 by 100 picture in a 100 by 100 frame becomes 100 by 50 and starts at y = 25. A smaller
    // one keeps its size.
    if (size.width() > width || size.height() > height) size.scale(width, height, Qt::KeepAspectRatio);
    const QRect target((width - size.width()) / 2, (height - size.height()) / 2, size.width(), size.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture);
}

HPictureView::HPictureView(const SPaneInfo& info) : LView(info) {}

void HPictureView::SetPictureSource(Source source) {
    mSource = std::move(source);
    PictureChanged();
}

void HPictureView::SetViewIndex(short index) {
    if (index != mIndex) {
        mIndex = index;
        PictureChanged();
    }
}

void HPictureView::PictureChanged() {
    mMade = false;
    mPicture = QImage();
    Refresh();
}

const QImage& HPictureView::CurrentPicture() {
    if (!mMade && mSource) {
        mPicture = mSource(mIndex);
        // Set even when the source returned a null image, so such an index is not asked for again
        // at each redraw.
        mMade = true;
    }
    return mPicture;
}

void HPictureView::DrawSelf(QPainter& p) {
    const QRect frame = GetFrame();
    DrawPictureCentred(p, CurrentPicture(), frame.width(), frame.height());
}

HPictureRsrcView::HPictureRsrcView(const SPaneInfo& info) : LView(info) {}

void HPictureRsrcView::SetPicture(QImage picture) {
    mPicture = std::move(picture);
    Refresh();
}

void HPictureRsrcView::DrawSelf(QPainter& p) {
    const QRect frame = GetFrame();
    DrawPictureCentred(p, mPicture, frame.width(), frame.height());
}

LPane* MakePictureView(const PaneSpec& s, BuildContext&) { return new HPictureView(s.Info()); }
LPane* MakePictureRsrcView(const PaneSpec& s, BuildContext&) { return new HPictureRsrcView(s.Info()); }
