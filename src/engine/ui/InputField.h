#pragma once
// A one-line text entry: focused by a tap, fed by keyboard text, ended by Enter or focus loss.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class InputField : public Component {
public:
    std::string placeholder;
    int characterLimit = 0;  // 0 = no limit (counted in UTF-8 code points)
    bool interactable = true;

    const std::string& text() const { return text_; }
    void setText(std::string t);  // applies the limit; notifies value listeners
    bool focused() const { return focused_; }
    // The whole text is selected (Ctrl+A): the next typing replaces it (unless the field's
    // listeners keep none of what was typed: then nothing changes), Backspace clears it. Any other
    // change of the text or of the focus drops the selection.
    bool allSelected() const { return allSelected_; }
    void onValueChanged(std::function<void(const std::string&)> fn) { changed_.push_back(std::move(fn)); }
    void onEndEdit(std::function<void(const std::string&)> fn) { ended_.push_back(std::move(fn)); }

    // --- called by Input ------------------------------------------------------------
    void setFocused(bool f);
    void appendText(const std::string& utf8);
    void backspace();
    void selectAll();  // while focused, and only when there is text to select
    void submit();

    bool onPointerClick(PointerEvent&) override;
    bool isRaycastTarget() const override { return true; }
    bool acceptsKeyFocus() const override { return interactable; }

private:
    std::string text_;
    bool focused_ = false;
    bool allSelected_ = false;
    std::vector<std::function<void(const std::string&)>> changed_;
    std::vector<std::function<void(const std::string&)>> ended_;
};

}  // namespace engine
