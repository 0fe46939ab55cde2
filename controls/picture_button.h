#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

#include "runtime/ui/object.h"

namespace rt {

// The platform's picture button as the shared controls use it: a named control with visible,
// enabled and default flags, a picture and a disabled picture (names resolved through the
// picture lookup), a tooltip and two display options. A mouse click and click() both raise its
// "clicked" event, inside a script of its own for the mouse.
class PictureButton : public Object {
public:
    PictureButton(const QString& name, QWidget* surface, QObject* parent = nullptr);
    ~PictureButton() override;

    QString name() const { return name_; }
    QPushButton* widget() const { return button_.data(); }

    bool visible() const { return visible_; }
    void setVisible(bool on);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isDefault() const { return default_; }
    void setDefault(bool on);
    QString pictureName() const { return picture_; }
    void setPictureName(const QString& name);
    QString disabledName() const { return disabled_; }
    void setDisabledName(const QString& name);
    QString tipText() const { return tip_; }
    void setTipText(const QString& text);
    // First display option: the picture at its own size instead of fitted to the button.
    bool originalSize() const { return originalSize_; }
    void setOriginalSize(bool on);
    // Second display option: a flat button that shows its frame only under the pointer.
    bool flatStyle() const { return flat_; }
    void setFlatStyle(bool on);

    // Raises "clicked" now, as a click of the mouse does (also on a hidden button).
    void click();

private:
    void applyIcon();

    QString name_;
    QPointer<QPushButton> button_;
    QString picture_;
    QString disabled_;
    QString tip_;
    bool visible_ = true;
    bool enabled_ = true;
    bool default_ = false;
    bool originalSize_ = false;
    bool flat_ = false;
};

} // namespace rt
