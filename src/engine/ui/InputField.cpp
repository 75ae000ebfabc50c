#include "engine/ui/InputField.h"

#include "engine/Engine.h"

namespace engine {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Cuts a UTF-8 text after `limit` code points.
std::string limitCodePoints(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (count == limit) return s.substr(0, i);
        ++count;
    }
    return s;
}
}  // namespace

void InputField::setText(std::string t) {
    allSelected_ = false;
    t = limitCodePoints(t, characterLimit);
    if (t == text_) return;
    text_ = std::move(t);
    auto listeners = changed_;
    for (auto& fn : listeners)
        if (fn) fn(text_);
}

void InputField::setFocused(bool f) {
    if (focused_ == f) return;
    focused_ = f;
    allSelected_ = false;
    if (!f) {
        auto listeners = ended_;
        for (auto& fn : listeners)
            if (fn) fn(text_);
    }
}

void InputField::appendText(const std::string& utf8) {
    if (!interactable) return;
    if (!allSelected_) {
        setText(text_ + utf8);
        return;
    }
    // Typed over the selection: when the field's listeners keep none of it (a key the field does
    // not take), the text and its selection stay as they were rather than being cleared.
    std::string before = text_;
    setText(utf8);
    if (text_.empty() && !utf8.empty() && !before.empty()) {
        setText(std::move(before));
        allSelected_ = true;
    }
}

void InputField::backspace() {
    if (!interactable || text_.empty()) return;
    if (allSelected_) {
        setText({});
        return;
    }
    size_t i = text_.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(text_[i]))) --i;
    setText(text_.substr(0, i));
}

void InputField::selectAll() {
    if (interactable && focused_ && !text_.empty()) allSelected_ = true;
}

void InputField::submit() { setFocused(false); }

bool InputField::onPointerClick(PointerEvent&) {
    if (interactable)
        if (Engine* e = Engine::tryGet()) e->input().focus(this);
    return true;
}

}  // namespace engine
