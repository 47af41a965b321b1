// Typed text: UTF-8 of any bytes becomes Windows-1252 without harm, every
// Windows-1252 character survives the trip to UTF-8 and back, and key
// translation gives a character for any key state.

#include "FuzzSupport.h"
#include "platform/input/KeyTranslation.h"
#include "platform/input/Windows1252.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Typed text never holds a NUL: SDL hands it over as a C string.
    std::string text(reinterpret_cast<const char*>(data), size);
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    const std::string narrow = platform::ConvertUtf8ToWindows1252(text);
    FUZZ_CHECK(narrow.size() <= text.size());
    // Plain ASCII passes unchanged.
    bool ascii = true;
    for (unsigned char c : text)
        ascii = ascii && c < 0x80;
    if (ascii)
        FUZZ_CHECK(narrow == text);

    std::string characters;
    for (unsigned char c : text)
        if (platform::Windows1252CodePoint(c) != 0)
            characters += static_cast<char>(c);
    const std::string wide = platform::ConvertWindows1252ToUtf8(characters);
    FUZZ_CHECK(platform::ConvertUtf8ToWindows1252(wide) == characters);

    uint8_t keys[256] = {};
    for (size_t i = 0; i < size && i < 256; ++i)
        keys[i] = data[i];
    for (size_t i = 0; i + 8 <= size && i < 64; i += 8) {
        int32_t key, typed;
        std::memcpy(&key, data + i, 4);
        std::memcpy(&typed, data + i + 4, 4);
        platform::TranslateKeyToCharacter(key, keys, typed);
        platform::MapKeyToVirtualKey(key, typed, key & 1);
        platform::MapKeyToSidedModifier(typed);
    }
    return 0;
}
