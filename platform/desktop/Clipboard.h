#pragma once

#include <string>

namespace platform {

// Reads the clipboard's text as Windows-1252 bytes (characters it cannot
// hold become "?"); false when it holds no text or video is not running.
bool ReadClipboardText(std::string& text);
// Puts UTF-8 text on the clipboard; false when it cannot.
bool WriteClipboardText(const std::string& utf8);

} // namespace platform
