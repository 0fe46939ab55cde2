#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QString>

#include "runtime/ui/object.h"

class QAction;
class QMenu;

namespace rt {

class Menu;
class Window;

// One item of a menu tree. The item's name is its class name; its children are its items in
// order. Choosing it (entry, shortcut or toolbar button) raises "clicked" unless it or any of
// its parents is disabled. A property change shows at once wherever the item is shown.
class MenuItem : public Object {
public:
    explicit MenuItem(MenuItem* parent = nullptr, const QString& name = {});
    ~MenuItem() override;

    MenuItem* parentItem() const { return parent_; }
    Menu* root() const;
    const QList<MenuItem*>& items() const { return items_; }
    // Item[i], 1-based; null out of range.
    MenuItem* item(int index) const;
    // The item of that name in this subtree (case-insensitive), or null.
    MenuItem* find(const QString& name) const;

    QString text() const { return text_; }
    void setText(const QString& text);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    bool checked() const { return checked_; }
    void setChecked(bool checked);
    // VK + 256 Ctrl + 512 Alt + 1024 Shift.
    int shortcut() const { return shortcut_; }
    void setShortcut(int code);
    QString microHelp() const { return microHelp_; }
    void setMicroHelp(const QString& text);
    QString toolbarItemName() const { return toolbarItemName_; }
    void setToolbarItemName(const QString& picture);
    QString toolbarItemDownName() const { return toolbarItemDownName_; }
    void setToolbarItemDownName(const QString& picture);
    // "text,tip".
    QString toolbarItemText() const { return toolbarItemText_; }
    void setToolbarItemText(const QString& text);
    int toolbarItemOrder() const { return toolbarItemOrder_; }
    void setToolbarItemOrder(int order);
    int toolbarItemSpace() const { return toolbarItemSpace_; }
    void setToolbarItemSpace(int space);
    bool toolbarItemVisible() const { return toolbarItemVisible_; }
    void setToolbarItemVisible(bool visible);
    // 0 ordinary, 1 exit, 2 about.
    int menuItemType() const { return menuItemType_; }
    void setMenuItemType(int type) { menuItemType_ = type; }

    bool isSeparator() const { return text_.trimmed() == QLatin1String("-"); }
    // Enabled, and every parent enabled.
    bool isChoosable() const;
    // Has a toolbar button in the shown menu.
    bool hasToolbarButton() const;
    // Runs "clicked" when the item can be chosen; false when it cannot.
    bool choose();
    // Sets the clicked handler.
    void onClicked(std::function<void()> handler);

    // The entry shown in menus (created on first use).
    QAction* action();
    // The item's children as a menu (null for an item without children).
    QMenu* submenu();
    // The item's toolbar button action (created on first use).
    QAction* toolbarAction();

    // Shows the item's children as a popup menu at (x, y) layout units of the root's parent
    // window, and returns once it closed and the chosen item's clicked has run.
    int popMenu(int x, int y);

protected:
    // The picture of the item's toolbar button (empty: no button).
    virtual QString toolbarPicture() const { return toolbarItemName_; }
    // The item's toolbar button was pressed.
    virtual void toolbarButtonPressed() { choose(); }
    virtual void refresh();
    QAction* existingToolbarAction() const { return toolbarAction_.data(); }

private:
    void refreshTree();
    void toolbarLayoutChanged();

    MenuItem* parent_ = nullptr;
    QList<MenuItem*> items_;
    QPointer<QAction> action_;
    QPointer<QAction> toolbarAction_;
    QMenu* submenu_ = nullptr;
    QString text_;
    QString tag_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool checkable_ = false;
    int shortcut_ = 0;
    QString microHelp_;
    QString toolbarItemName_;
    QString toolbarItemDownName_;
    QString toolbarItemText_;
    int toolbarItemOrder_ = 0;
    int toolbarItemSpace_ = 0;
    bool toolbarItemVisible_ = true;
    int menuItemType_ = 0;
};

// A cascading item: a submenu that stands on the toolbar as one drop-down button holding its
// children's toolbar buttons (those of the whole subtree, in toolbar order). The button shows
// the item's own picture, else that of the child given by currentItem (1-based), else that of
// the drop-down's first button. When it does not drop down, its main part chooses that child.
class CascadingMenuItem : public MenuItem {
public:
    explicit CascadingMenuItem(MenuItem* parent = nullptr, const QString& name = {});
    ~CascadingMenuItem() override;

    // Columns of the drop-down: one is a list of entries, more a grid of buttons.
    int columns() const { return columns_; }
    void setColumns(int columns) {
        columns_ = columns;
        if (dropDown_menu_)
            rebuildDropDown();
    }
    int currentItem() const { return currentItem_; }
    void setCurrentItem(int index);
    bool dropDown() const { return dropDown_; }
    void setDropDown(bool on);

    // The child whose picture the button shows (null when none has a button).
    MenuItem* shownChild() const;
    // The buttons of the drop-down, in toolbar order.
    QList<MenuItem*> dropDownButtons() const;
    // The drop-down list of the children's buttons, refilled from the tree.
    QMenu* dropDownMenu();
    void rebuildDropDown();

protected:
    QString toolbarPicture() const override;
    void toolbarButtonPressed() override;
    void refresh() override;

private:
    QMenu* dropDown_menu_ = nullptr;
    int columns_ = 1;
    int currentItem_ = 0;
    bool dropDown_ = true;
};

// The root of a menu tree. Every menu class stores its new instance under its class name (the
// last created wins; a descendant also takes its ancestors' names).
class Menu : public MenuItem {
public:
    Menu();
    ~Menu() override;

    Window* parentWindow() const { return parentWindow_.data(); }
    void setParentWindow(Window* window) { parentWindow_ = window; }

    static Menu* instance(const QString& className);
    template <class T> static T* instance(const QString& className) {
        return dynamic_cast<T*>(instance(className));
    }

    // Told when an item's toolbar button appears, disappears or moves (the showing frame).
    void setLayoutListener(std::function<void()> listener) { listener_ = std::move(listener); }
    void notifyLayoutChanged();

protected:
    void classNameSet(const QString& name) override;

private:
    QPointer<Window> parentWindow_;
    std::function<void()> listener_;
};

// Chooses from a popup menu instead of showing it (the test drivers install one): answers the
// item chosen, or null for none.
using PopupDriver = std::function<MenuItem*(MenuItem* menu)>;
PopupDriver setPopupDriver(PopupDriver driver);

} // namespace rt
