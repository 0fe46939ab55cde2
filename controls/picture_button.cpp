/*
 * Wraps a push button with a picture and keeps its own record of each property. A setter stores
 * the value first and passes it to the Qt button only if that still exists; changes of picture,
 * original size or enabled state go through applyIcon, which works out the icon anew. User clicks
 * and calls of click() both end in the "clicked" event.
 */
#include "controls/picture_button.h"

#include <QIcon>
#include <QPushButton>

#include "runtime/ui/pictures.h"

namespace rt {

namespace {
constexpr int kIconSize = 20;
} // namespace

PictureButton::PictureButton(const QString& name, QWidget* surface, QObject* parent)
    : Object(parent), name_(name) {
    setClassName(QStringLiteral("picturebutton"));
    setObjectName(name);
    button_ = new QPushButton(surface);
    button_->setObjectName(name);
    button_->setAutoDefault(false);
    // Focus comes by Tab only, so a mouse click leaves it where it was.
    button_->setFocusPolicy(Qt::TabFocus);
    button_->setIconSize(QSize(kIconSize, kIconSize));
    QObject::connect(button_.data(), &QPushButton::clicked, this,
                     [this] { runScript([this] { click(); }); });
}

// The surface owns the button as its parent and may have deleted it already; the pointer is then
// null and delete does nothing.
PictureButton::~PictureButton() {
    delete button_.data();
}

void PictureButton::setVisible(bool on) {
    visible_ = on;
    if (button_)
        button_->setVisible(on);
}

void PictureButton::setEnabled(bool on) {
    enabled_ = on;
    if (button_)
        button_->setEnabled(on);
    applyIcon();
}

void PictureButton::setDefault(bool on) {
    default_ = on;
    if (button_)
        button_->setDefault(on);
}

void PictureButton::setPictureName(const QString& name) {
    picture_ = name;
    applyIcon();
}

void PictureButton::setDisabledName(const QString& name) {
    disabled_ = name;
    applyIcon();
}

void PictureButton::setTipText(const QString& text) {
    tip_ = text;
    if (button_)
        button_->setToolTip(text);
}

void PictureButton::setOriginalSize(bool on) {
    originalSize_ = on;
    applyIcon();
}

void PictureButton::setFlatStyle(bool on) {
    flat_ = on;
    if (button_)
        button_->setFlat(on);
}

void PictureButton::click() {
    triggerEvent(QStringLiteral("clicked"));
}

void PictureButton::applyIcon() {
    if (!button_)
        return;
    const QIcon normal = picture(picture_);
    // Stays at 20 by 20 when the picture is missing or names no size.
    QSize natural(kIconSize, kIconSize);
    if (!normal.isNull() && !normal.availableSizes().isEmpty())
        natural = normal.availableSizes().first();
    // A disabled button shows its disabled picture; without one the platform greys the normal
    // picture. An enabled button without a picture shows none.
    const QIcon off = picture(disabled_);
    QIcon icon = normal;
    if (!enabled_ && !off.isNull()) {
        icon = QIcon();
        const QPixmap pm = off.pixmap(natural);
        // The same pixmap serves both modes, so Qt does not grey the disabled picture again.
        icon.addPixmap(pm, QIcon::Normal);
        icon.addPixmap(pm, QIcon::Disabled);
    }
    button_->setIcon(icon);
    button_->setIconSize(originalSize_ ? natural : QSize(kIconSize, kIconSize));
}

} // namespace rt
