#pragma once

#include <string>

namespace platform {

class Window;

enum class MessageBoxKind { Information, Warning, Error };

// Shows a modal box over the window (or none); when no box can be shown,
// caption and text go to stderr. False in that case.
bool ShowMessageBox(Window* parent, const std::string& caption, const std::string& text,
    MessageBoxKind kind = MessageBoxKind::Information);

} // namespace platform
