#pragma once

#include "base/String.h"
#include "framework/gui/GUIControl.h"

#include <cstdint>

namespace wf {

// The process-wide name of the notification a text field posts when its
// text changes: "TextChanged".
extern const ph::string TextChangedNotification;

// A text label, or a one-line editor that takes the character the engine
// core saw typed in each frame it is updated. Every change of the text
// posts "TextChanged" (sender the field, value 0) to the default centre.
class TextField : public GUIControl {
public:
    // "Font name" is "SystemFont"; the initial text posts nothing.
    TextField();
    explicit TextField(const ph::string& text);
    ~TextField() override;

    const ph::string& GetText() const { return text; }
    // Posts "TextChanged" when the text differs.
    void SetText(const ph::string& newText);

    bool IsEditable() const { return (fieldFlags & EditableFlag) != 0; }
    void SetEditable(bool editable) { SetFlag(EditableFlag, editable); }
    // Below 0: no limit.
    int GetMaxLength() const { return maxLength; }
    void SetMaxLength(int length) { maxLength = length; }
    // "(", ")", "-", "[", "]", "_", the blank and "."
    bool GetAcceptsSeparatorCharacters() const { return (fieldFlags & SeparatorsFlag) != 0; }
    void SetAcceptsSeparatorCharacters(bool accepts) { SetFlag(SeparatorsFlag, accepts); }

    // Frame passes
    // The base update, then, when editable, the character typed this frame.
    bool Update(float dt) override;
    // Word-wrapped into the rect when it has a size, else at its centre; an
    // editable field shows a caret.
    void Render() override;

    bool AcceptsKeyFocus() override { return IsEditable(); }

private:
    enum : uint32_t {
        EditableFlag = 1u << 0,
        SeparatorsFlag = 1u << 1,
    };

    void SetFlag(uint32_t flag, bool on);
    void Type(int32_t character);

    uint32_t fieldFlags = SeparatorsFlag;
    ph::string text;
    int32_t maxLength = -1;
};

} // namespace wf
