// A tiny drag source for the drop scenarios: a window that starts a drag
// of the data given on the command line as soon as the mouse is pressed in
// it and moved, and prints the action the drop target answered; it stays
// until it is ended, since the target reads the data after the drop.
//   qn_e2e_dragsource <mime type> <file with the data> [uri]
// With "uri" the data is a file path offered as a text/uri-list.
//   qn_e2e_dragsource --target [folder]
// is a drop target instead: it takes any drop with Copy and prints each
// MIME type of it with its size and first bytes (and with a folder, writes
// each type's data there, named by the type with "/" as "_").
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class Source : public QWidget {
public:
    Source(QString mime, QByteArray data, bool uri) : mMime(std::move(mime)), mData(std::move(data)), mUri(uri) {
        setWindowTitle("qn-e2e-drag-source");
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { mPressed = true; }
    void mouseMoveEvent(QMouseEvent*) override {
        if (!mPressed || mDragged) return;
        mDragged = true;
        auto* data = new QMimeData;
        if (mUri)
            data->setUrls({QUrl::fromLocalFile(QString::fromUtf8(mData))});
        else if (mMime == "text/plain")
            data->setText(QString::fromUtf8(mData));
        else
            data->setData(mMime, mData);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // Each answer of the target under the pointer, so that the driver lets go only once
        // the target has said it takes the drop (a release before its answer drops nothing).
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction a) {
            std::printf("target answers: %s\n", a == Qt::CopyAction ? "copy" : a == Qt::MoveAction ? "move" : "none");
            std::fflush(stdout);
        });
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        std::printf("drop action: %s\n", action == Qt::CopyAction   ? "copy"
                                         : action == Qt::MoveAction ? "move"
                                                                    : "none");
        std::fflush(stdout);
        // The source stays: a drop target reads the data after the drop.
    }

private:
    QString mMime;
    QByteArray mData;
    bool mUri;
    bool mPressed = false;
    bool mDragged = false;
};

class Target : public QWidget {
public:
    explicit Target(QString folder) : mFolder(std::move(folder)) {
        setWindowTitle("qn-e2e-drop-target");
        setAcceptDrops(true);
        resize(200, 160);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // Each position the source tells (it tells the next one only after our answer to the
        // last), so that the driver lets go once an answer has reached the source.
        std::printf("over\n");
        std::fflush(stdout);
    }
    void dropEvent(QDropEvent* e) override {
        for (const QString& f : e->mimeData()->formats()) {
            const QByteArray b = e->mimeData()->data(f);
            std::printf("format %s %lld %s\n", f.toUtf8().constData(), static_cast<long long>(b.size()),
                        b.left(16).toHex().constData());
            if (!mFolder.isEmpty()) {
                QString name = f;
                name.replace('/', '_');
                QFile out(mFolder + "/" + name);
                if (out.open(QIODevice::WriteOnly)) out.write(b);
            }
        }
        std::printf("dropped\n");
        std::fflush(stdout);
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }

private:
    QString mFolder;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if ((argc == 2 || argc == 3) && QByteArray(argv[1]) == "--target") {
        Target t(argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString());
        t.move(900, 400);
        t.show();
        return app.exec();
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: qn_e2e_dragsource <mime type> <file> [uri]\n");
        return 2;
    }
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::ReadOnly)) return 2;
    const bool uri = argc > 3 && QByteArray(argv[3]) == "uri";
    Source w(QString::fromLatin1(argv[1]), uri ? QByteArray(argv[2]) : f.readAll(), uri);
    w.move(900, 100);
    w.show();
    return app.exec();
}
