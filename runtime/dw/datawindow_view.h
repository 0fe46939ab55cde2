#pragma once
// Private to runtime/dw: the widgets of a DataWindow. Every decision is the DataWindow's; these
// only hand it the input and the paint requests.

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPointer>

namespace rt {

class DataWindow;

class DataWindowView : public QAbstractScrollArea {
public:
    DataWindowView(DataWindow* dw, QWidget* parent);
    void detach() { dw_ = nullptr; }

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    DataWindow* dw_;
    int resizing_ = -1; // grid column being resized (object index)
    double resizeStart_ = 0;
    double resizeWidth_ = 0;
};

// The edit control over the current cell.
class DataWindowEditor : public QLineEdit {
public:
    DataWindowEditor(DataWindow* dw, QWidget* parent);
    void detach() { dw_ = nullptr; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    DataWindow* dw_;
};

} // namespace rt
