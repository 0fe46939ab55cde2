#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "runtime/ui/window.h"

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QShortcut;
class QToolBar;

namespace rt {

class Menu;
class MenuItem;

// The MDI frame: a main window with the MDI client, the menu bar and toolbar of the shown menu
// (the active sheet's, or the frame's own when no sheet is active or it has none) and the
// status line for micro-help.
class MdiFrame : public Window {
public:
    MdiFrame();
    ~MdiFrame() override;

    // The frame the program's other windows stand in front of (the last opened that is open).
    static MdiFrame* applicationFrame();

    QMainWindow* mainWindow() const;
    QMdiArea* mdiArea() const;
    QMenuBar* menuBar() const;
    QToolBar* toolBar() const { return toolBar_; }

    // The active sheet (null when none).
    Window* activeSheet() const;
    QList<Window*> sheets() const;
    void activateSheet(Window* sheet);
    // 0 tile vertical, 1 layer, 2 cascade, 3 arrange icons, 4 tile horizontal.
    void arrangeSheets(int kind);

    void setMicroHelp(const QString& text);
    QString microHelp() const;

    // The menu whose items the menu bar and toolbar show now.
    Menu* shownMenu() const { return shown_.data(); }
    // The key sequences live now (those of the shown menu only).
    QList<QKeySequence> liveShortcuts() const;
    // Chooses the item of the first live shortcut on that key; false when there is none.
    bool chooseShortcut(const QKeySequence& key);

    // Toolbar: alignment 0 left, 1 top, 2 right, 3 bottom, 4 floating.
    void setToolbarAlignment(int alignment);
    // Where the bar is now, wherever the user docked it by dragging.
    int toolbarAlignment() const;
    void setToolbarVisible(bool visible);
    bool toolbarVisible() const { return toolbarVisible_; }
    void setToolbarTitle(const QString& title);
    QString toolbarTitle() const { return frameToolbarTitle_; }
    void setSheetToolbarTitle(const QString& title);
    QString sheetToolbarTitle() const { return sheetToolbarTitle_; }
    // Text under the toolbar pictures, for the whole application.
    static void setToolbarText(bool on);
    static bool toolbarText();
    // Tool tips on toolbar buttons, for the whole application.
    static void setToolbarTips(bool on);
    static bool toolbarTips();

    // Shows the menu of the current sheet (or the frame's); called on activation and on close.
    void refreshMenu();

private:
    friend class Window;
    friend int openWindow(Window*, Window*, MdiFrame*, int);
    void attachSheet(Window* sheet, QMdiSubWindow* sub);
    void detachSheet(Window* sheet);
    void onSubWindowActivated(QMdiSubWindow* sub);
    void showMenu(Menu* menu);
    void rebuildToolbar();
    void rebuildShortcuts();
    void placeToolbar();
    void fillWindowList(QMenu* menu);
    void applyToolbarStyle();

    QMdiArea* area_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QList<QPointer<Window>> sheets_;
    QPointer<Window> current_;
    QPointer<Menu> shown_;
    QList<QShortcut*> shortcuts_;
    QList<QAction*> windowListActions_;
    int alignment_ = 1;
    bool toolbarVisible_ = true;
    QString frameToolbarTitle_;
    QString sheetToolbarTitle_;
};

} // namespace rt
