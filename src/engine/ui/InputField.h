#pragma once
// A one-line text entry. A press on it takes the keyboard focus; typed text goes in at the caret,
// Backspace deletes before it, Left and Right move it; Enter ends the edit, Escape ends it and puts the
// text back as it was; a press elsewhere ends it too. The label shows the text (without rich-text tags),
// the placeholder shows while the text is empty.

#include <string>

#include "engine/signal/Signal.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace lw {

class Image;

class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // code points; 0 = none
    float caretBlinkRate = 0.85f;
    float caretWidth = 4;
    Color caretColor = Color::Rgb(0xF2F4F8);
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Byte offset of the caret in the text (always on a character boundary).
    size_t caretPosition() const { return caret_; }
    void SetCaretPosition(size_t pos);
    bool isFocused() const { return focused_; }

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& e) override;
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string text, bool notify);
    void Refresh();
    void UpdateCaret();
    void Insert(const std::string& typed);

    std::string text_;
    std::string original_;
    size_t caret_ = 0;
    bool focused_ = false;
    double blinkStart_ = 0;
    Ref<Image> caretImage_;
};

}  // namespace lw
