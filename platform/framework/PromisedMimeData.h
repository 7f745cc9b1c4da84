#pragma once
// Clipboard contents of this program: bytes given at once, and types
// promised, whose bytes are made the first time anybody asks for them (another
// program's paste, a clipboard manager, this program's own paste).  A promise
// is made once; a promise that cannot be made is no longer held, so that the
// program that asked is refused rather than handed empty bytes.
#include <QMimeData>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PromisedMimeData final : public QMimeData {
public:
    using Maker = std::function<std::optional<std::string>()>;

    // Promises `type`, made by `make` (bytes given before for it go).
    void promise(const QString& type, Maker make);
    // Gives `type` its bytes at once (a promise of it goes).
    void give(const QString& type, const QByteArray& bytes);
    // These contents into `to`: the bytes, and the promises shared, so that
    // whichever is asked first makes a promise for both.
    void copyInto(PromisedMimeData& to) const;
    // Makes every promise not yet made.
    void keepAll() const;

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType as) const override;

private:
    struct Promise {
        Maker make;
        std::optional<QByteArray> bytes; // made, and held when not empty
        bool made = false;
    };
    // The promise of a type; null when the type is not promised.
    std::shared_ptr<Promise> find(const QString& type) const;
    // Makes the promise (once); whether it gave bytes.  The promise is held
    // while it is made, whatever becomes of these contents meanwhile.
    static bool keep(std::shared_ptr<Promise> p);

    std::vector<std::pair<QString, std::shared_ptr<Promise>>> m_Promises;
};
