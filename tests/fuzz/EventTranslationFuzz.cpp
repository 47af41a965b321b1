// SDL event translation: any sequence of window, key, text and mouse events
// translates without harm into messages for our window, and the key-state
// table stays a table of held and toggled bits.

#include "FuzzSupport.h"
#include "platform/input/EventTranslation.h"
#include "platform/input/KeyStateTable.h"

#include <cstddef>
#include <cstring>

namespace {

const uint32_t types[] = { SDL_QUIT, SDL_WINDOWEVENT, SDL_KEYDOWN, SDL_KEYUP, SDL_TEXTINPUT, SDL_MOUSEMOTION,
    SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_TEXTEDITING, SDL_KEYMAPCHANGED };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t scaling = in.Byte();
    std::vector<SDL_Event> events;
    while (!in.Empty() && events.size() < 64) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        const uint8_t pick = in.Byte();
        const std::string body = in.String(sizeof e);
        std::memcpy(&e, body.data(), body.size());
        e.type = types[pick % (sizeof types / sizeof types[0])];
        // SDL gives only scancodes of its range and always ends its texts.
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            uint32_t scancode;
            std::memcpy(&scancode, reinterpret_cast<const char*>(&e.key.keysym) + offsetof(SDL_Keysym, scancode),
                sizeof scancode);
            e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode % SDL_NUM_SCANCODES);
        }
        if (e.type == SDL_TEXTINPUT)
            e.text.text[sizeof e.text.text - 1] = '\0';
        if (e.type == SDL_TEXTEDITING)
            e.edit.text[sizeof e.edit.text - 1] = '\0';
        if (pick & 0x80)
            e.window.windowID = 0;
        events.push_back(e);
    }
    platform::KeyStateTable keys;
    auto lookup = [scaling](uint32_t windowId, platform::WindowMapping& mapping) {
        if (windowId != 0 && windowId != 1)
            return false;
        mapping.scaleX = scaling & 1 ? 2.0f : 1.0f;
        mapping.scaleY = scaling & 2 ? 0.5f : 1.0f;
        mapping.offsetX = scaling & 4 ? 80.0f : 0.0f;
        mapping.screenX = scaling & 8 ? 1920 : 0;
        return true;
    };
    const std::vector<platform::Message> messages = platform::TranslateEvents(events, keys, lookup);
    FUZZ_CHECK(messages.size() <= events.size() * 4);
    for (int k = 0; k < 256; ++k)
        FUZZ_CHECK((keys.Get(k) & 0x7E) == 0);
    return 0;
}
