/*
 * Plain-text clipboard access through Qt; without a clipboard, writes are dropped and reads come
 * back empty.
 */
#include "runtime/sys/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace rt {

void setClipboardText(const QString& text) {
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(text);
}

QString clipboardText() {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

} // namespace rt
