/*
 * Shows a text and, when editable, edits it at the end with the engine's last typed character.
 * Update runs the base pass and then hands that character to Type, which edits through SetText, so
 * typed and assigned changes post the same notification. Render borrows a cached font, changes its
 * scale and colour for the draw and restores both.
 */
#include "framework/gui/TextField.h"

#include "base/Bits.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/tree/NotificationCenter.h"
#include "render/Font.h"
#include "render/ResourceCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wf {

const ph::string TextChangedNotification = "TextChanged";

namespace {

const ph::string fontNameAttribute = "Font name";
const ph::string fontSizeAttribute = "Font size";
const ph::string alignmentAttribute = "Text alignment";
// Centred horizontally and vertically.
const int defaultAlignment = 10;

bool IsAlphanumeric(int32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsSeparator(int32_t c)
{
    // The range test comes first because strchr would match 0 against the string's terminator, and
    // because larger codes would be cut down by the cast to char.
    return c > 0 && c < 128 && std::strchr("()-[]_ .", static_cast<char>(c)) != nullptr;
}

} // namespace

TextField::TextField()
    : TextField(ph::string())
{
}

TextField::TextField(const ph::string& initialText)
    : text(initialText)
{
    // A subclass's attribute hook isn't reached from here, as its part of the object isn't built
    // yet.
    SetAttribute(fontNameAttribute, ph::string("SystemFont"));
}

TextField::~TextField() = default;

void TextField::SetText(const ph::string& newText)
{
    if (newText == text)
        return;
    // Stored before posting, so observers that read the field get the new text.
    text = newText;
    PostNotification(TextChangedNotification, this, 0);
}

bool TextField::Update(float dt)
{
    const bool result = GUIControl::Update(dt);
    if (!IsEditable())
        return result;
    ZEK_Impl* core = ZEK_Impl::Instance();
    if (core)
        Type(core->Key_LastChar());
    return result;
}

void TextField::Type(int32_t character)
{
    switch (character) {
    case 0:
    case 27:
        return;
    // Backspace is handled ahead of the length check, so a full field can still be shortened.
    case 8:
        if (!text.empty())
            SetText(text.substr(0, text.size() - 1));
        return;
    case 13:
        FireAction();
        return;
    default:
        break;
    }
    // A negative maximum means no limit and 0 refuses all typed characters. SetText itself doesn't
    // apply the limit.
    if (maxLength >= 0 && static_cast<int>(text.size()) >= maxLength)
        return;
    if (IsAlphanumeric(character) || (GetAcceptsSeparatorCharacters() && IsSeparator(character)))
        SetText(text + static_cast<char>(character));
}

void TextField::Render()
{
    BeginClip();
    const ph::Rect r = GetWorldRect();
    ResourceCache* cache = ResourceCache::Current();
    pr::Font* font
        = cache && (!text.empty() || IsEditable()) ? cache->GetFont(StringAttribute(fontNameAttribute)) : nullptr;
    if (font) {
        const float oldScale = font->scale;
        const uint32_t oldColour = font->GetColor();
        font->scale = FloatAttribute(fontSizeAttribute, 1.0f);
        // Asking for presence first keeps an explicit alignment of 0 distinct from none set.
        const int alignment = HasFloatAttribute(alignmentAttribute)
            ? static_cast<int>(FloatAttribute(alignmentAttribute, 0))
            : defaultAlignment;
        // Alpha 200 at opacity 0.5 becomes 100. The cap at 255 keeps larger results from losing
        // their high bits in the shift.
        const uint32_t alpha = static_cast<uint32_t>(static_cast<float>(oldColour >> 24) * GetEffectiveOpacity());
        font->SetColor((oldColour & 0x00FFFFFFu) | (std::min(alpha, 255u) << 24));
        const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
        // Half the height of all lines: two lines of height 16 at scale 1 give 16, which centres
        // the boxless text vertically.
        const float half = font->scale * font->height * lines * 0.5f;
        const float w = r.width();
        const float h = r.height();
        if (w != 0 && h != 0) {
            // The box grows about the rect's centre: width 100 at scale 2 gives 200, starting 50
            // left of the rect.
            const float bw = w * GetScaleX();
            const float bh = h * GetScaleY();
            const float bx = r.minX() + w * 0.5f - bw * 0.5f;
            const float by = r.minY() + h * 0.5f - bh * 0.5f;
            // The text goes in as an argument, not as the format, so a percent sign in it is
            // printed as it is.
            if (IsEditable())
                font->DrawFormatInBox(bx, by, bw, bh, alignment, "%s|", text.c_str());
            else
                font->DrawFormatInBox(bx, by, bw, bh, alignment, "%s", text.c_str());
        } else {
            float x = r.minX() + w * 0.5f;
            float y = r.minY() + h * 0.5f - half;
            if (IsEditable()) {
                font->DrawFormat(x, y, alignment, "%s|", text.c_str());
            } else {
                // Fixed text is moved to whole pixels; editable text keeps its fraction.
                x = std::floor(x);
                y = std::floor(y);
                font->DrawText(x, y, alignment, text);
            }
        }
        font->SetColor(oldColour);
        font->scale = oldScale;
    }
    EndClip();
}

void TextField::SetFlag(uint32_t flag, bool on)
{
    ph::SetBits(fieldFlags, flag, on);
}

} // namespace wf
