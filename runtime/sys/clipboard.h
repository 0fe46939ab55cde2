#pragma once

#include <QString>

namespace rt {

// Replaces the clipboard with plain text.
void setClipboardText(const QString& text);
QString clipboardText();

} // namespace rt
