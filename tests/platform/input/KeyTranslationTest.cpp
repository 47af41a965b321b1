/*
 * Checks the pure conversions between keys, characters and text encodings, with plain numbers and
 * byte arrays in place of events.
 */
#include <gtest/gtest.h>

#include "platform/input/KeyTranslation.h"
#include "platform/input/VirtualKeys.h"

using namespace platform;

TEST(KeyTranslation, ControlCharactersComeFromTheKey)
{
    // One byte per virtual key; 0x80, the top bit, marks a key as held.
    uint8_t keys[256] = {};
    EXPECT_EQ(TranslateKeyToCharacter(VK_BACK, keys, 0), 8);
    EXPECT_EQ(TranslateKeyToCharacter(VK_ESCAPE, keys, 0), 27);
    EXPECT_EQ(TranslateKeyToCharacter('A', keys, 'a'), 'a');
    EXPECT_EQ(TranslateKeyToCharacter('A', keys, 0), 0);
    keys[VK_CONTROL] = 0x80;
    // With Ctrl held, a letter gives its place in the alphabet: 'A' gives 1 and 'Z' gives 26, with
    // no typed character needed.
    EXPECT_EQ(TranslateKeyToCharacter('A', keys, 0), 1);
    EXPECT_EQ(TranslateKeyToCharacter('Z', keys, 0), 26);
    // Ctrl+Alt is AltGr: the typed character wins.
    keys[VK_MENU] = 0x80;
    EXPECT_EQ(TranslateKeyToCharacter('Q', keys, '@'), '@');
}

TEST(KeyTranslation, Windows1252RoundTrip)
{
    // The last three bytes are one character with no Windows-1252 code, so they give a single
    // question mark.
    EXPECT_EQ(ConvertUtf8ToWindows1252("A\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD"), "A\xE9\x80?");
    EXPECT_EQ(ConvertWindows1252ToUtf8("A\xE9\x80"), "A\xC3\xA9\xE2\x82\xAC");
    // Broken sequences never read past the end.
    EXPECT_EQ(ConvertUtf8ToWindows1252("\xE2\x82"), "?");
}

TEST(KeyTranslation, NumbersOutsideTheScancodeRangeAreNoKey)
{
    // The layout's key still counts; the scancode is ignored.
    EXPECT_EQ(MapKeyToVirtualKey('a', -1, false), 'A');
    EXPECT_EQ(MapKeyToVirtualKey(0, 1 << 30, true), 0);
    EXPECT_EQ(MapKeyToVirtualKey(0, 512, false), 0);
    EXPECT_EQ(MapKeyToSidedModifier(0x7FFFFFFF), 0);
    // 225 is the scancode of left Shift; its negative must not be taken for it.
    EXPECT_EQ(MapKeyToSidedModifier(-225), 0);
}
