#include "MathMLConvert/core/CMlAttributeText.h"

#include <utility>

void CMlAttributeText::Assign(const CMlAttributeText& other) noexcept {
    // Taken before Drop, which empties this text: a text given itself (or a
    // record copied onto itself) keeps its text.
    Shared* const text = other.m_text;
    other.Hold();
    Drop();
    m_text = text;
}

CMlAttributeText& CMlAttributeText::operator=(CMlAttributeText&& other) noexcept {
    if (this != &other) {
        Drop();
        m_text = std::exchange(other.m_text, nullptr);
    }
    return *this;
}

CMlAttributeText& CMlAttributeText::operator=(std::string_view text) {
    Shared* made = nullptr;
    if (!text.empty()) {
        made = new Shared;
        made->text.assign(text);
    }
    Drop();
    m_text = made;
    return *this;
}

const std::string& CMlAttributeText::Empty() {
    static const std::string empty;
    return empty;
}

void CMlAttributeText::Release() noexcept {
    if (m_text->users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_text;
    m_text = nullptr;
}
