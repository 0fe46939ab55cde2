/*
 * Keeps trees of menu items and mirrors each one into Qt actions made on first use: one for the
 * menu entry, one for the toolbar button. A setter stores its value, then refreshes the actions
 * that exist, tells the root Menu's listener that the toolbar layout changed, or does both. A
 * click on an action leads to choose, which runs the "clicked" handler as a script. Cascading
 * items gather the buttons below them into a drop-down. Root menus can be looked up by class name,
 * and popups go to the installed driver before a real QMenu is shown.
 */
#include "runtime/ui/menu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHash>
#include <QMenu>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

namespace rt {

namespace {

// Keyed by lower-case class name. The map does not own the menus; the QPointers turn null when a
// menu is destroyed.
QHash<QString, QPointer<Menu>>& instances() {
    static QHash<QString, QPointer<Menu>> map;
    return map;
}

// Empty until setPopupDriver installs one, and then popMenu shows a real menu.
PopupDriver& popupDriver() {
    static PopupDriver driver;
    return driver;
}

} // namespace

MenuItem::MenuItem(MenuItem* parent, const QString& name) : Object(parent), parent_(parent) {
    setClassName(name.isEmpty() ? QStringLiteral("menuitem") : name);
    if (parent) {
        // A parent whose menu is already built gets the new entry at once; otherwise submenu()
        // adds it when it first builds the menu.
        parent->items_.append(this);
        if (parent->submenu_)
            parent->submenu_->addAction(action());
    }
}

MenuItem::~MenuItem() {
    // From here on isChoosable() answers false, so nothing can choose the item during its
    // teardown.
    invalidate();
    if (parent_)
        parent_->items_.removeAll(this);
    // Children go first, while this item's menu still exists.
    const QList<MenuItem*> children = items_;
    for (MenuItem* child : children) {
        // Cutting the link first keeps the child's destructor from changing this item's list.
        child->parent_ = nullptr;
        delete child;
    }
    items_.clear();
    delete toolbarAction_.data();
    // With a submenu, action_ is the QMenu's own menu action and goes with it, so only a plain
    // entry's action is deleted directly.
    if (submenu_) {
        QMenu* m = submenu_;
        submenu_ = nullptr;
        delete m; // owns its menu action
    } else {
        delete action_.data();
    }
}

Menu* MenuItem::root() const {
    const MenuItem* item = this;
    while (item->parent_)
        item = item->parent_;
    // Null when the topmost item is not a Menu, as in a tree that was never attached to one;
    // callers check for this.
    return dynamic_cast<Menu*>(const_cast<MenuItem*>(item));
}

MenuItem* MenuItem::item(int index) const {
    return index >= 1 && index <= items_.size() ? items_.at(index - 1) : nullptr;
}

// Searches depth first: a child is compared before its own children, and they come before its next
// sibling. The item itself is not compared.
MenuItem* MenuItem::find(const QString& name) const {
    const QString key = name.toLower();
    for (MenuItem* child : items_) {
        if (child->className() == key)
            return child;
        if (MenuItem* found = child->find(name))
            return found;
    }
    return nullptr;
}

void MenuItem::setText(const QString& text) {
    const bool wasSeparator = isSeparator();
    text_ = text;
    refresh();
    // A separator has no toolbar button, so turning "-" into a text or back can add or remove one.
    if (wasSeparator != isSeparator())
        toolbarLayoutChanged();
}

void MenuItem::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    refreshTree(); // the children's buttons follow the parent
}

void MenuItem::setVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    refresh();
    toolbarLayoutChanged();
}

void MenuItem::setChecked(bool checked) {
    checked_ = checked;
    // Once checked, an item stays checkable, so unchecking it leaves an entry that can show a mark
    // again.
    checkable_ = checkable_ || checked;
    refresh();
}

void MenuItem::setShortcut(int code) {
    // Keeps the low 16 bits as a signed number: 65 + 256 = 321 stays as it is, while 32768 becomes
    // -32768.
    shortcut_ = int(int16_t(code));
    toolbarLayoutChanged();
}

void MenuItem::setMicroHelp(const QString& text) {
    microHelp_ = text;
    refresh();
}

void MenuItem::setToolbarItemName(const QString& picture) {
    const bool had = !toolbarItemName_.trimmed().isEmpty();
    toolbarItemName_ = picture;
    refresh();
    // The layout changes only when a button appears or goes; swapping one picture for another
    // needs just the refresh. A name of blanks counts as none.
    if (had != !picture.trimmed().isEmpty())
        toolbarLayoutChanged();
}

void MenuItem::setToolbarItemDownName(const QString& picture) {
    toolbarItemDownName_ = picture;
    refresh();
}

void MenuItem::setToolbarItemText(const QString& text) {
    toolbarItemText_ = text;
    refresh();
}

void MenuItem::setToolbarItemOrder(int order) {
    toolbarItemOrder_ = order;
    toolbarLayoutChanged();
}

void MenuItem::setToolbarItemSpace(int space) {
    toolbarItemSpace_ = space;
    toolbarLayoutChanged();
}

void MenuItem::setToolbarItemVisible(bool visible) {
    if (toolbarItemVisible_ == visible)
        return;
    toolbarItemVisible_ = visible;
    toolbarLayoutChanged();
}

// Walks up to the root, so one disabled ancestor blocks the whole branch. Visibility plays no
// part: a hidden item can still be chosen by code.
bool MenuItem::isChoosable() const {
    if (!isValid())
        return false;
    for (const MenuItem* item = this; item; item = item->parent_) {
        if (!item->enabled_)
            return false;
    }
    return true;
}

// Asks the virtual toolbarPicture(), so a cascading item without a picture of its own can still
// have a button through a child.
bool MenuItem::hasToolbarButton() const {
    return visible_ && toolbarItemVisible_ && !toolbarPicture().trimmed().isEmpty() &&
           !isSeparator();
}

// True means the item could be chosen, not that its handler succeeded: runScript reports a script
// error instead of passing it on, and an item without a handler also answers true.
bool MenuItem::choose() {
    if (!isChoosable())
        return false;
    QPointer<MenuItem> self(this);
    runScript([self] { self->callEvent(QStringLiteral("clicked")); });
    return true;
}

void MenuItem::onClicked(std::function<void()> handler) {
    on(QStringLiteral("clicked"), [handler](const Args&) {
        handler();
        return Value();
    });
}

// An item with children uses its submenu's menu action and a leaf gets one of its own. Since
// submenu() asks each child for its action, the first call on a root builds the entries of the
// whole tree.
QAction* MenuItem::action() {
    if (!action_) {
        if (!items_.isEmpty()) {
            submenu();
        } else {
            action_ = new QAction(this);
            QObject::connect(action_, &QAction::triggered, this, [this] { choose(); });
        }
        refresh();
    }
    return action_;
}

QMenu* MenuItem::submenu() {
    if (!submenu_ && !items_.isEmpty()) {
        submenu_ = new QMenu;
        submenu_->setToolTipsVisible(true);
        action_ = submenu_->menuAction();
        for (MenuItem* child : items_)
            submenu_->addAction(child->action());
        refresh();
    }
    return submenu_;
}

QAction* MenuItem::toolbarAction() {
    if (!toolbarAction_) {
        toolbarAction_ = new QAction(this);
        QObject::connect(toolbarAction_, &QAction::triggered, this,
                         [this] { toolbarButtonPressed(); });
        refresh();
    }
    return toolbarAction_;
}

// Copies the fields into the actions that already exist and creates none itself, so setters may
// call it before anything is shown.
void MenuItem::refresh() {
    if (action_) {
        action_->setSeparator(isSeparator());
        // The styles draw a separator's text beside its line: the "-" is no text.
        action_->setText(isSeparator() ? QString() : text_);
        action_->setVisible(visible_);
        action_->setEnabled(enabled_); // a disabled parent's menu does not open
        // Checkable goes before checked, because a QAction shows no mark while it is not
        // checkable.
        action_->setCheckable(checkable_);
        action_->setChecked(checked_);
        action_->setStatusTip(microHelp_);
        if (submenu_)
            submenu_->setTitle(text_);
    }
    if (toolbarAction_) {
        // Splits at the first comma only: "Open,Open a file, or more" gives the text "Open" and
        // the tip "Open a file, or more". Without a comma the whole string serves as both.
        const int comma = toolbarItemText_.indexOf(QLatin1Char(','));
        const QString text = comma < 0 ? toolbarItemText_ : toolbarItemText_.left(comma);
        const QString tip = comma < 0 ? toolbarItemText_ : toolbarItemText_.mid(comma + 1);
        QIcon icon = picture(toolbarPicture());
        if (!toolbarItemDownName_.trimmed().isEmpty()) {
            const QIcon down = picture(toolbarItemDownName_);
            // The down picture is added for the Active mode, size by size, beside the normal one
            // in the same icon.
            for (const QSize& size : down.availableSizes())
                icon.addPixmap(down.pixmap(size), QIcon::Active);
        }
        toolbarAction_->setIcon(icon);
        // Without a toolbar text the menu text is used, less its mnemonic marks: "&Save" becomes
        // "Save".
        toolbarAction_->setText(text.isEmpty() ? QString(text_).remove(QLatin1Char('&')) : text);
        toolbarAction_->setToolTip(tip);
        toolbarAction_->setStatusTip(microHelp_);
        // Unlike the menu entry, a button can be reached without opening the parent's menu, so it
        // has to reflect every ancestor's state.
        toolbarAction_->setEnabled(isChoosable());
        toolbarAction_->setCheckable(checkable_);
        toolbarAction_->setChecked(checked_);
    }
}

void MenuItem::refreshTree() {
    refresh();
    for (MenuItem* child : items_)
        child->refreshTree();
}

void MenuItem::toolbarLayoutChanged() {
    if (Menu* m = root())
        m->notifyLayoutChanged();
}

namespace {
// The window a popup is shown over: the one holding the focus, else the frame's active sheet,
// else the frame.
Window* windowShowingPopup() {
    const QWidget* active = QApplication::activeWindow();
    const QWidget* focus = QApplication::focusWidget();
    for (Window* w : openWindows()) {
        QWidget* surface = w->widget();
        // The frame is passed over here, since its surface may contain the focus of a sheet; it is
        // answered only as the last resort below.
        if (!surface || dynamic_cast<MdiFrame*>(w))
            continue;
        if ((focus && surface->isAncestorOf(focus)) || (active && active == surface))
            return w;
    }
    MdiFrame* f = MdiFrame::applicationFrame();
    if (f && f->activeSheet())
        return f->activeSheet();
    return f;
}
} // namespace

// Answers -1 when there is nothing to show and 1 otherwise, even if the user picks no entry.
int MenuItem::popMenu(int x, int y) {
    if (!isValid() || items_.isEmpty())
        return -1;
    // A popup reaches the window that shows it, whether or not its caller attached one.
    if (Menu* r = root(); r && (!r->parentWindow() || !r->parentWindow()->isOpen()))
        r->setParentWindow(windowShowingPopup());
    QPointer<MenuItem> self(this);
    if (popupDriver()) {
        // A copy, so the driver can be replaced while it runs.
        PopupDriver driver = popupDriver();
        if (MenuItem* chosen = driver(this))
            chosen->choose();
        return 1;
    }
    QMenu* m = submenu();
    Menu* r = root();
    Window* w = r ? r->parentWindow() : nullptr;
    // The cursor position stands in when there is no window to measure x and y from.
    QPoint at = QCursor::pos();
    if (w && w->widget())
        at = w->widget()->mapToGlobal(QPoint(unitsToPixelsX(x), unitsToPixelsY(y)));
    m->exec(at);
    return 1;
}

namespace {
// A nested cascading item adds its own button, but its children are left out because they belong
// to its own drop-down.
void collectButtons(const MenuItem* item, QList<MenuItem*>& out) {
    for (MenuItem* child : item->items()) {
        if (child->hasToolbarButton())
            out.append(child);
        if (!dynamic_cast<CascadingMenuItem*>(child))
            collectButtons(child, out);
    }
}
} // namespace

CascadingMenuItem::CascadingMenuItem(MenuItem* parent, const QString& name)
    : MenuItem(parent, name) {}

CascadingMenuItem::~CascadingMenuItem() {
    // The action outlives this menu until the base destructor runs, so it is detached first. The
    // accessor is used because toolbarAction() would create a missing action.
    if (QAction* a = existingToolbarAction())
        a->setMenu(nullptr);
    delete dropDown_menu_;
}

void CascadingMenuItem::toolbarButtonPressed() {
    // Only reached when the button does not drop down: its main part stands for the shown child.
    if (!isChoosable())
        return;
    if (MenuItem* child = shownChild())
        child->choose();
    else
        choose();
}

void CascadingMenuItem::setCurrentItem(int index) {
    currentItem_ = index;
    refresh();
}

void CascadingMenuItem::setDropDown(bool on) {
    dropDown_ = on;
    if (Menu* m = root())
        m->notifyLayoutChanged();
}

// With currentItem 0, or a child that has no button, the choice falls to the first button in
// toolbar order.
MenuItem* CascadingMenuItem::shownChild() const {
    MenuItem* chosen = item(currentItem_);
    if (chosen && chosen->hasToolbarButton())
        return chosen;
    const QList<MenuItem*> buttons = dropDownButtons();
    return buttons.isEmpty() ? nullptr : buttons.first();
}

QList<MenuItem*> CascadingMenuItem::dropDownButtons() const {
    QList<MenuItem*> buttons;
    collectButtons(this, buttons);
    // Stable, so equal orders keep their place in the tree: items A, B, C with orders 20, 10, 10
    // come out as B, C, A.
    std::stable_sort(buttons.begin(), buttons.end(), [](MenuItem* a, MenuItem* b) {
        return a->toolbarItemOrder() < b->toolbarItemOrder();
    });
    return buttons;
}

QString CascadingMenuItem::toolbarPicture() const {
    if (!toolbarItemName().trimmed().isEmpty())
        return toolbarItemName();
    const MenuItem* child = shownChild();
    return child ? child->toolbarItemName() : QString();
}

QMenu* CascadingMenuItem::dropDownMenu() {
    if (!dropDown_menu_) {
        // Stored before the rebuild, which calls dropDownMenu() again and would otherwise never
        // stop creating menus.
        dropDown_menu_ = new QMenu;
        dropDown_menu_->setToolTipsVisible(true);
        rebuildDropDown();
    }
    return dropDown_menu_;
}

void CascadingMenuItem::rebuildDropDown() {
    QMenu* m = dropDownMenu();
    // The children's actions belong to their items and survive this; a grid from an earlier fill
    // belongs to the menu and is deleted.
    m->clear();
    const QList<MenuItem*> buttons = dropDownButtons();
    // Zero and negative counts also take the list form, which keeps the division below from
    // meeting zero.
    if (columns_ <= 1) {
        for (MenuItem* child : buttons)
            m->addAction(child->toolbarAction());
    } else {
        // Several columns: the buttons in a grid, filled row by row in toolbar order.
        auto* grid = new QWidget;
        auto* layout = new QGridLayout(grid);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(2);
        for (int i = 0; i < buttons.size(); ++i) {
            auto* b = new QToolButton(grid);
            b->setDefaultAction(buttons[i]->toolbarAction());
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setAutoRaise(true);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            QObject::connect(b, &QToolButton::triggered, m, &QMenu::close);
            // With 3 columns, button 4 lands in row 1, column 1, both counted from 0.
            layout->addWidget(b, i / columns_, i % columns_);
        }
        auto* holder = new QWidgetAction(m);
        holder->setDefaultWidget(grid);
        m->addAction(holder);
    }
    refresh();
}

void CascadingMenuItem::refresh() {
    MenuItem::refresh();
    // Creates the action if needed, which calls refresh() again; that ends because the action and
    // the menu are each stored before the nested call.
    QAction* a = toolbarAction();
    // A disabled item's list does not open, so its children stay out of reach.
    a->setMenu(dropDownMenu());
}

Menu::Menu() : MenuItem(nullptr, QStringLiteral("menu")) {}

Menu::~Menu() {
    // Removes all names under which this menu is stored, plus dead entries. A name since taken
    // over by a newer menu stays with that one.
    for (auto it = instances().begin(); it != instances().end();) {
        if (!it.value() || it.value() == this)
            it = instances().erase(it);
        else
            ++it;
    }
}

// The name given in MenuItem's constructor does not arrive here, since the object is not yet a
// Menu then; names set by descendants' constructors do.
void Menu::classNameSet(const QString& name) {
    instances().insert(name, this);
}

Menu* Menu::instance(const QString& className) {
    return instances().value(className.toLower()).data();
}

void Menu::notifyLayoutChanged() {
    if (listener_)
        listener_();
}

PopupDriver setPopupDriver(PopupDriver driver) {
    PopupDriver previous = popupDriver();
    popupDriver() = std::move(driver);
    return previous;
}

} // namespace rt
