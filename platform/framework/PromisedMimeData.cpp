#include "platform/framework/PromisedMimeData.h"

#include "foundation/Clipboard.h"

void PromisedMimeData::promise(const QString& type, Maker make) {
    removeFormat(type);
    auto p = std::make_shared<Promise>();
    p->make = std::move(make);
    std::erase_if(m_Promises, [&](const auto& e) { return e.first == type; });
    m_Promises.emplace_back(type, std::move(p));
}

void PromisedMimeData::give(const QString& type, const QByteArray& bytes) {
    std::erase_if(m_Promises, [&](const auto& e) { return e.first == type; });
    setData(type, bytes);
}

void PromisedMimeData::copyInto(PromisedMimeData& to) const {
    for (const QString& f : QMimeData::formats()) to.setData(f, QMimeData::data(f));
    for (const auto& e : m_Promises) {
        to.removeFormat(e.first);
        std::erase_if(to.m_Promises, [&](const auto& t) { return t.first == e.first; });
        to.m_Promises.push_back(e);
    }
}

void PromisedMimeData::keepAll() const {
    // The list as it stands: a maker may outlive these contents.
    const auto promises = m_Promises;
    for (const auto& e : promises) keep(e.second);
}

std::shared_ptr<PromisedMimeData::Promise> PromisedMimeData::find(const QString& type) const {
    for (const auto& e : m_Promises)
        if (e.first == type) return e.second;
    return nullptr;
}

bool PromisedMimeData::keep(std::shared_ptr<Promise> held) {
    Promise& p = *held;
    if (!p.made) {
        p.made = true;
        // The maker goes once used (and what it holds with it); what it
        // gives past the clipboard's cap, or a failure, gives nothing.
        Maker make = std::move(p.make);
        p.make = nullptr;
        try {
            std::optional<std::string> bytes = make ? make() : std::nullopt;
            if (bytes && !bytes->empty() && bytes->size() <= qn::kMaxFlavorSize)
                p.bytes = QByteArray(bytes->data(), qsizetype(bytes->size()));
        } catch (...) {
            p.bytes.reset();
        }
    }
    return p.bytes.has_value();
}

QStringList PromisedMimeData::formats() const {
    QStringList out = QMimeData::formats();
    for (const auto& e : m_Promises)
        if (!e.second->made || e.second->bytes) out.append(e.first);
    return out;
}

bool PromisedMimeData::hasFormat(const QString& type) const {
    // Asked for one type, as a program asks before it takes the bytes: the
    // promise is made now, and a promise that gave nothing is not held.
    if (auto p = find(type)) return keep(p);
    return QMimeData::hasFormat(type);
}

QVariant PromisedMimeData::retrieveData(const QString& type, QMetaType as) const {
    if (auto p = find(type)) {
        if (!keep(p)) return {};
        return *p->bytes;
    }
    return QMimeData::retrieveData(type, as);
}
