/*
 * Shows one equation as a picture in a window of its own. The text comes from a file, read up to a
 * size limit, or straight from the caller. Both constructors make the pane first and then go
 * through SetEquation, which renders the text, sizes pane and window to the result and hands the
 * picture to the pane. The pane keeps it and paints from it at each redraw. A failed read or
 * rendering is thrown as a FrameworkError, so the constructor then yields no window.
 */
#include "app/EquationPreviewWindow.h"

#include "drawing/EquationRenderer.h"
#include "platform/framework/DataLines.h"
#include "platform/graphics/Surface.h"

#include <QImage>
#include <QPainter>

namespace {

// The shift gives 16 MiB, that is 16,777,216 bytes.
constexpr std::size_t kMaxQnfFileSize = 16u << 20;
constexpr int kWindowMargin = 24;
constexpr int kMinWindowWidth = 420;
constexpr int kMinWindowHeight = 240;

} // namespace

// Draws the equation's picture at the top left of the pane, on white.
class EquationPane : public LPane {
public:
    explicit EquationPane(const SPaneInfo& info) : LPane(info) {
        GetWidget()->setAutoFillBackground(true);
        QPalette p = GetWidget()->palette();
        p.setColor(QPalette::Window, Qt::white);
        GetWidget()->setPalette(p);
    }
    void SetPicture(std::unique_ptr<qn::graphics::Surface> s) {
        mSurface = std::move(s);
        Refresh();
    }
    const qn::graphics::Surface* Picture() const { return mSurface.get(); }
    void DrawSelf(QPainter& painter) override {
        // The image format used below takes four bytes a pixel, so a surface of another depth is
        // not drawn and the pane stays white.
        if (!mSurface || mSurface->depth() != 32) return;
        // QImage wraps the surface's pixels without copying them, so it must not outlive mSurface;
        // here it ends with the call.
        QImage image(mSurface->data(), mSurface->width(), mSurface->height(), mSurface->stride(),
                     QImage::Format_ARGB32_Premultiplied);
        painter.drawImage(kWindowMargin, kWindowMargin, image);
    }
    void ResizeSelf() override {}

private:
    std::unique_ptr<qn::graphics::Surface> mSurface;
};

bool ReadQnfFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    return qn::framework::ReadBoundedFile(file, out, &error, kMaxQnfFileSize);
}

namespace {

SWindowInfo windowInfo(const std::string& title) {
    SWindowInfo info;
    info.title = title;
    info.pane.width = kMinWindowWidth;
    info.pane.height = kMinWindowHeight;
    info.kind = WindowKind::Document;
    return info;
}

std::string readOrThrow(const std::filesystem::path& file) {
    // An empty path is no error: the empty text makes SetEquation return before it renders
    // anything.
    if (file.empty()) return {};
    std::string text, error;
    if (!ReadQnfFile(file, text, error)) throw FrameworkError(qn_fourcc("fnfE"), error);
    return text;
}

} // namespace

EquationPreviewWindow::EquationPreviewWindow(const std::filesystem::path& file, LCommander* super)
    : LWindow(windowInfo(file.empty() ? kUntitledWindowTitle : file.filename().string()), super), mFile(file) {
    mPane = new EquationPane(SPaneInfo{0, 0, 0, kMinWindowWidth, kMinWindowHeight, true, true, this});
    mPane->GetWidget()->resize(ContentWidget()->size());
    SetEquation(readOrThrow(file));
}

EquationPreviewWindow::EquationPreviewWindow(const std::string& title, const std::string& qnf, LCommander* super)
    : LWindow(windowInfo(title), super) {
    mPane = new EquationPane(SPaneInfo{0, 0, 0, kMinWindowWidth, kMinWindowHeight, true, true, this});
    SetEquation(qnf);
}

void EquationPreviewWindow::SetEquation(const std::string& qnf) {
    if (qnf.empty()) return;
    qndraw::RenderOptions opt;
    opt.rate = 200;
    std::string error;
    auto picture = qndraw::render_qnf(qnf, opt, &error);
    if (!picture)
        throw FrameworkError(qn_fourcc("qnfE"),
                             (mFile.empty() ? std::string("equation") : mFile.string()) + ": " + error);
    // The margin counts on both sides: a picture 500 wide gives 500 + 48 = 548, while one 300 wide
    // gives 348 and is raised to 420.
    int w = std::max(kMinWindowWidth, picture->width() + 2 * kWindowMargin);
    int h = std::max(kMinWindowHeight, picture->height() + 2 * kWindowMargin);
    mPane->ResizeFrameTo(w, h);
    ResizeContentTo(w, h);
    // Comes last because the move empties `picture`, whose size is read above.
    mPane->SetPicture(std::move(picture));
}

int EquationPreviewWindow::PictureWidth() const { return mPane->Picture() ? mPane->Picture()->width() : 0; }
int EquationPreviewWindow::PictureHeight() const { return mPane->Picture() ? mPane->Picture()->height() : 0; }
