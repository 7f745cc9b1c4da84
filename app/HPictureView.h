#pragma once
// Picture views of the dialogs.  `HPictureView` shows one picture of a
// numbered series, chosen by an index; the pictures come from a source the
// owner installs (here they are drawn by the program, not read from files),
// made when first shown and kept until the index changes or the owner says
// they are stale.  `HPictureRsrcView` shows the one picture it is handed.
// Both draw their picture scaled down, when it is larger, and centred.
#include "platform/framework/LView.h"
#include "platform/framework/URegistrar.h"

#include <QImage>

#include <functional>

class HPictureView : public LView {
public:
    using Source = std::function<QImage(int index)>;
    explicit HPictureView(const SPaneInfo& info);

    void SetPictureSource(Source source);
    void SetViewIndex(short index);
    short GetViewIndex() const { return mIndex; }
    // The shown picture must be made again (what it shows has changed).
    void PictureChanged();
    // The picture of the current index (made now when needed); null without a source.
    const QImage& CurrentPicture();

    void DrawSelf(QPainter& painter) override;

private:
    Source mSource;
    short mIndex = 0;
    bool mMade = false;
    QImage mPicture;
};

class HPictureRsrcView : public LView {
public:
    explicit HPictureRsrcView(const SPaneInfo& info);
    // Takes the picture (a null image: nothing is shown).
    void SetPicture(QImage picture);
    const QImage& GetPicture() const { return mPicture; }

    void DrawSelf(QPainter& painter) override;

private:
    QImage mPicture;
};

// Draws a picture into a frame: scaled down to fit when larger, centred.
void DrawPictureCentred(QPainter& painter, const QImage& picture, int width, int height);

LPane* MakePictureView(const PaneSpec& spec, BuildContext& context);
LPane* MakePictureRsrcView(const PaneSpec& spec, BuildContext& context);
