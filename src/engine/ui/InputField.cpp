/*
 * Edits one line of UTF-8 text while the object holds the input selection. Presses and code both
 * enter through ActivateInputField, Update then applies the frame's keys, and DeactivateInputField
 * ends the edit and reports it. Changes to the text pass through Set, which filters, cuts, stores,
 * refreshes the label and notifies in that order. The caret is a byte offset, so steps and
 * deletions skip over the inner bytes of a character.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace lw {

namespace {
// In UTF-8 the bytes after a character's first one have the top bits 10: é is C3 A9, and A9 & C0
// is 80. Counting the other bytes counts code points.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}
}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    if (Text* t = textComponent.get()) t->richText = false;
    Refresh();
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::Set(std::string text, bool notify) {
    // One line only, and within the limit.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit > 0 && static_cast<int>(CodePoints(text)) > characterLimit) {
        size_t keep = 0;
        int seen = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            // Stops at the first byte of the character past the limit, so none is cut in half:
            // "aébc" with limit 3 stops at c and keeps 4 bytes.
            if (!IsContinuation(text[i]) && seen++ == characterLimit) break;
            keep = i + 1;
        }
        text.resize(keep);
    }
    // Unchanged text ends here, so listeners hear of real changes only. The comparison uses the
    // filtered text: typing past the limit at the end raises no signal.
    if (text == text_) return;
    text_ = std::move(text);
    if (caret_ > text_.size()) caret_ = text_.size();
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(size_t pos) {
    pos = std::min(pos, text_.size());
    while (pos > 0 && pos < text_.size() && IsContinuation(text_[pos])) --pos;
    caret_ = pos;
    // Restarts the blink so that the caret shows while it is being moved.
    blinkStart_ = Time::unscaledTime();
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->SetText(text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Comes before the focus test, so a second press claims the selection again but leaves the
    // caret and the text kept for Escape alone.
    Input::SetSelectedObject(&gameObject());
    if (focused_) return;
    focused_ = true;
    original_ = text_;
    caret_ = text_.size();
    blinkStart_ = Time::unscaledTime();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before any outside call, so a listener of onEndEdit that calls this method again
    // returns at once.
    focused_ = false;
    if (Input::selectedObject() == &gameObject()) Input::SetSelectedObject(nullptr);
    UpdateCaret();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Insert(const std::string& typed) {
    std::string s = text_;
    s.insert(caret_, typed);
    size_t before = text_.size();
    Set(std::move(s), true);
    // Moves by what was really added, since Set may drop line breaks or cut: at the end of "abcd"
    // with limit 5, typing "xy" leaves "abcdx" and moves the caret by 1.
    caret_ = std::min(text_.size(), caret_ + (text_.size() - before));
}

void InputField::Update() {
    if (!focused_) return;
    if (Input::selectedObject() != &gameObject()) {
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown(Key::Escape)) {
        // Restored with a signal, so listeners that followed the edit return to the old value
        // before onEndEdit reports it.
        Set(original_, true);
        DeactivateInputField();
        return;
    }
    if (!Input::inputString().empty()) Insert(Input::inputString());
    if (Input::GetKeyDown(Key::Backspace) && caret_ > 0) {
        size_t start = caret_ - 1;
        while (start > 0 && IsContinuation(text_[start])) --start;
        std::string s = text_;
        s.erase(start, caret_ - start);
        // Moved before Set, so a listener of onValueChanged already sees the caret where the
        // deletion left it.
        caret_ = start;
        Set(std::move(s), true);
    }
    if (Input::GetKeyDown(Key::Left) && caret_ > 0) SetCaretPosition(caret_ - 1);
    if (Input::GetKeyDown(Key::Right) && caret_ < text_.size()) {
        size_t p = caret_ + 1;
        while (p < text_.size() && IsContinuation(text_[p])) ++p;
        SetCaretPosition(p);
    }
    if (Input::GetKeyDown(Key::Enter)) {
        DeactivateInputField();
        return;
    }
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Text* label = textComponent.get();
    if (!label) return;
    // The caret image is made on the first focus and reused; a field that never had focus has
    // none.
    if (!caretImage_ && focused_) {
        GameObject* go = GameObject::CreateUI("Caret", &label->transform());
        Image* img = go->AddComponent<Image>();
        img->raycastTarget = false;
        caretImage_ = img;
    }
    Image* img = caretImage_.get();
    if (!img) return;
    // The caret shows for the first half of each period: at 0.85 blinks a second the period is
    // about 1.18 s, so about 0.59 s on. A rate of 0 keeps it steady.
    double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
    bool on = focused_ && (period == 0 || std::fmod(Time::unscaledTime() - blinkStart_, period) < period / 2);
    img->color = caretColor;
    img->color.a = on ? caretColor.a : 0;
    // Place it after the text before the caret; the label's alignment decides where the text starts.
    RenderBackendInfo& info = RenderSystem::info();
    float size = label->resolvedFontSize();
    // The caret sits at the text's start plus the width before it: label 300 wide, centred text
    // 100 wide and 40 before the caret give 100 + 40 = 140 from the left edge.
    float prefix = info.MeasureText(text_.substr(0, caret_), size, label->bold).x;
    float full = info.MeasureText(text_, size, label->bold).x;
    float width = label->rectTransform().size().x;
    float start = label->alignment == TextAlign::Left     ? 0
                  : label->alignment == TextAlign::Center ? (width - full) / 2
                                                          : width - full;
    RectTransform& rt = img->rectTransform();
    rt.SetAnchors({0, 0.5f}, {0, 0.5f});
    rt.SetPivot({0, 0.5f});
    rt.SetSizeDelta({caretWidth, size * 1.2f});
    rt.SetAnchoredPosition({start + prefix, 0});
}

}  // namespace lw
