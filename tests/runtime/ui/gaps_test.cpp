/*
 * Covers runtime behaviour that lies between widgets and script-style events: keys sent as
 * messages, pointer position in units, modifier state during simulated clicks, the "other" event,
 * shared objects by name, and cascading menu items on a toolbar. Most tests act through the test
 * drivers or through QActions and then read what handlers recorded. Key state and the shared
 * object registry outlive a single test, so tests check that keys are released and unregister what
 * they registered.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "runtime/sys/key_state.h"
#include "runtime/test/ui_test.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/control.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/other_event.h"
#include "runtime/ui/units.h"
#include "tests/runtime/dwview/dwview_support.h"

namespace rt {
namespace {

// --- Send(Handle(dw), 256, 9, 0) ------------------------------------------------------------

class SentKeys : public test::ShownDataWindow {
protected:
    // The base set-up runs first because everything after it uses dw. The fixture ends with the
    // focus on "codigo" in row 1, the starting point for the column checks in the tests.
    void SetUp() override {
        ShownDataWindow::SetUp();
        ASSERT_EQ(dw->setDataObject("d_vista_edicion"), 1);
        for (int i = 1; i <= 2; ++i)
            dw->setItem(dw->insertRow(0), "codigo", Value(QStringLiteral("C%1").arg(i)));
        ASSERT_EQ(dw->setRow(1), 1);
        ASSERT_EQ(dw->setColumn("codigo"), 1);
        dw->setFocus();
    }
};

TEST_F(SentKeys, SentTabMovesToTheNextColumnLikeATypedOne) {
    ASSERT_NE(dw->editWidget(), nullptr);
    // With everything selected the typed text replaces the old value; otherwise "NUEVO" would be
    // mixed with the text already there.
    static_cast<QLineEdit*>(dw->editWidget())->selectAll();
    test::typeText(dw->editWidget(), "NUEVO");
    QStringList keys;
    // Records the key code and returns an empty Value, which lets the key go on to move the
    // column.
    dw->on("key", [&](const Args& a) {
        keys << a[0].toString();
        return Value();
    });
    EXPECT_EQ(send(dw, msg::KeyDown, vk::Tab, 0), 1);
    EXPECT_EQ(dw->getColumnName(), "nombre");
    EXPECT_EQ(dw->getItem(1, "codigo").toString(), "NUEVO"); // the edit was accepted on the way
    EXPECT_EQ(keys, QStringList{"9"}); // the key event saw it as the typed Tab
    EXPECT_FALSE(keyDown(vk::Tab));    // nothing left held
}

TEST_F(SentKeys, HandleOfAControlIsItsWidgetAndBadTargetsFail) {
    EXPECT_EQ(handle(dw), dw->widget());
    QLineEdit plain(&host);
    EXPECT_EQ(handle(&plain), &plain);
    // An Object with no widget has a null handle, so sending to it fails in the same way as
    // sending to a null widget.
    Object bare;
    EXPECT_EQ(handle(&bare), nullptr);
    EXPECT_EQ(send(&bare, msg::KeyDown, vk::Tab, 0), -1);
    EXPECT_EQ(send(static_cast<QWidget*>(nullptr), msg::KeyDown, vk::Tab, 0), -1);
    EXPECT_EQ(send(dw, 512, 0, 0), -1); // only key messages are delivered
    // None of the failed sends moved the current column.
    EXPECT_EQ(dw->getColumnName(), "codigo");
}

// --- PointerX/PointerY of a control ---------------------------------------------------------

TEST_F(SentKeys, PointerIsRelativeToTheControl) {
    QWidget* w = dw->widget();
    // An offset from the host makes the two origins differ, so the same pointer gives x 120 in the
    // control and 150 in the host.
    w->move(30, 20);
    QCursor::setPos(w->mapToGlobal(QPoint(120, 60)));
    // Some platforms ignore setPos(); reading the position back tells that apart from a wrong
    // conversion.
    if (w->mapFromGlobal(QCursor::pos()) != QPoint(120, 60))
        GTEST_SKIP() << "the platform does not move the pointer";
    EXPECT_EQ(pointerX(dw), pixelsToUnitsX(120));
    EXPECT_EQ(pointerY(dw), pixelsToUnitsY(60));
    EXPECT_EQ(pointerX(&host), pixelsToUnitsX(150));
    // A null widget gives 0 instead of failing.
    EXPECT_EQ(pointerY(static_cast<QWidget*>(nullptr)), 0);
}

// --- keyClick leaves no modifier held --------------------------------------------------------

struct ClickCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
};

class KeyClickModifiers : public ::testing::TestWithParam<ClickCase> {};

// Fault: a click with Ctrl left Ctrl held in the key state for every later test.
TEST_P(KeyClickModifiers, AreHeldDuringTheClickAndReleasedAfter) {
    // The result isn't used; the call makes sure the key state exists before the first key is
    // sent.
    KeyState::instance();
    QLineEdit edit;
    const Qt::KeyboardModifiers mods = GetParam().modifiers;
    bool ctrl = false, shift = false, letter = false;
    // Samples the key state while the press is being delivered, the only moment when the modifiers
    // should be down. Returning false lets the event go on to the edit.
    struct Spy : QObject {
        std::function<void()> onKey;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress)
                onKey();
            return false;
        }
    } spy;
    spy.onKey = [&] {
        ctrl = keyDown(vk::Control);
        shift = keyDown(vk::Shift);
        // Five letters after A is F, the key that the click below sends.
        letter = keyDown(vk::KeyA + 5);
    };
    edit.installEventFilter(&spy);
    test::keyClick(&edit, vk::KeyA + 5, mods);
    EXPECT_EQ(ctrl, mods.testFlag(Qt::ControlModifier));
    EXPECT_EQ(shift, mods.testFlag(Qt::ShiftModifier));
    EXPECT_TRUE(letter);
    // Alt is checked only here, after the click. The loop covers every key used by the cases, so
    // one that stays held shows up with its code.
    for (int key : {int(vk::Control), int(vk::Shift), int(vk::Alt), vk::KeyA + 5})
        EXPECT_FALSE(keyDown(key)) << key;
}

// The "none" case guards the opposite error: modifiers reported as down when the click had none.
INSTANTIATE_TEST_SUITE_P(
    Drivers, KeyClickModifiers,
    ::testing::Values(ClickCase{"ctrl", Qt::ControlModifier},
                      ClickCase{"ctrl_shift", Qt::ControlModifier | Qt::ShiftModifier},
                      ClickCase{"alt", Qt::AltModifier}, ClickCase{"none", Qt::NoModifier}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the "other" event of a user object -----------------------------------------------------

TEST(UserObjectOtherEvent, KeyAndMouseOverTheStripAndItsChildrenReachIt) {
    KeyState::instance();
    Object strip;
    QWidget surface;
    auto* early = new QPushButton(&surface);
    raiseOtherEvent(&strip, &surface);
    // Created after the call on purpose, since a strip may gain buttons later and they must raise
    // the event too.
    auto* late = new QPushButton(&surface); // added after: watched as well
    QStringList seen;
    int fel = 0;
    strip.on("other", [&](const Args& a) {
        seen << a[0].toString();
        // As the button bar does: Ctrl and not Shift with F down.
        if (keyDown(vk::Control) && !keyDown(vk::Shift) && keyDown(vk::KeyA + 5))
            ++fel;
        return Value();
    });
    test::keyClick(early, vk::KeyA + 5, Qt::ControlModifier);
    // The click raises the event twice, for the press and the release, yet the count is 1: the
    // letter is already up when the release arrives.
    EXPECT_EQ(fel, 1);
    test::keyClick(late, vk::KeyA + 5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fel, 1);
    // Each click gives one 256 and one 257. The modifiers are held without raising events of their
    // own, or the list would be longer.
    EXPECT_EQ(seen, (QStringList{"256", "257", "256", "257"}));

    seen.clear();
    // The mouse press and release arrive through the same event as 513 and 514.
    test::click(late, QPoint(2, 2));
    EXPECT_EQ(seen, (QStringList{"513", "514"}));
}

TEST(UserObjectOtherEvent, StopsWhenTheObjectIsGone) {
    QWidget surface;
    // On the heap so that it can be destroyed while the watched widget lives on.
    auto* strip = new Object;
    int raised = 0;
    strip->on("other", [&](const Args&) {
        ++raised;
        return Value();
    });
    raiseOtherEvent(strip, &surface);
    // After this the surface still receives keys, and the watch must notice that its object is
    // gone rather than call into it.
    delete strip;
    test::keyClick(&surface, vk::Enter);
    EXPECT_EQ(raised, 0);
}

// --- shared objects --------------------------------------------------------------------------

class n_compartido : public Object {
public:
    n_compartido() { setClassName("n_compartido"); }
};

TEST(SharedObjects, RegisterUnregisterAndTheirFailures) {
    registerClass<n_compartido>("n_compartido");
    // What a window unregisters without having registered it.
    EXPECT_EQ(unregisterSharedObject("threadRunningRetrieve"), -1);
    // An unknown class and an empty name both give -1, and the lookup below shows that the failed
    // call left no entry behind.
    EXPECT_EQ(registerSharedObject("hilo", "n_no_existe"), -1);
    EXPECT_EQ(registerSharedObject("", "n_compartido"), -1);
    EXPECT_EQ(sharedObject("hilo"), nullptr);

    // Names are matched without regard to case, for the shared name and for the class: it is
    // registered as "Hilo", found as "HILO" and released as "hILO".
    ASSERT_EQ(registerSharedObject("Hilo", "N_Compartido"), 1);
    // A QPointer turns null when its object is destroyed, which is how the test sees below that
    // unregistering deletes the object at once.
    QPointer<Object> object = sharedObject("HILO");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->className(), "n_compartido");
    // A name already taken has its own code, -2, and the object registered first is kept.
    EXPECT_EQ(registerSharedObject("hilo", "n_compartido"), -2);
    EXPECT_EQ(sharedObject("hilo"), object.data()); // the first stays

    EXPECT_EQ(unregisterSharedObject("hILO"), 1);
    EXPECT_FALSE(object);
    EXPECT_EQ(unregisterSharedObject("hilo"), -1);
}

// --- cascading menu items on the toolbar ------------------------------------------------------

class m_cascada_frame : public Menu {
public:
    // Builds the tree the toolbar tests rely on. Portal is created before Foro but has order 2
    // against Foro's 1, so a correct drop-down shows Foro first. The item without a toolbar name
    // must get no button.
    m_cascada_frame() {
        setClassName("m_cascada_frame");
        m_archivo = new MenuItem(this, "m_archivo");
        m_archivo->setText("&Archivo");
        m_salir = new MenuItem(m_archivo, "m_salir");
        m_salir->setText("&Salir");
        m_salir->setToolbarItemName("exit!");
        m_salir->setToolbarItemOrder(1);
        m_enlaces = new CascadingMenuItem(this, "m_enlaces");
        m_enlaces->setText("Enlaces");
        // A high order puts the cascading button after Salir, whose order is 1.
        m_enlaces->setToolbarItemOrder(999);
        m_enlaces->setColumns(2);
        m_portal = new MenuItem(m_enlaces, "m_portal");
        m_portal->setText("Portal");
        m_portal->setToolbarItemName("custom008!");
        // The part after the comma is what the button shows as its tooltip; the tests identify
        // buttons by it.
        m_portal->setToolbarItemText("Portal,Abre el portal");
        m_portal->setToolbarItemOrder(2);
        m_foro = new MenuItem(m_enlaces, "m_foro");
        m_foro->setText("Foro");
        m_foro->setToolbarItemName("custom043!");
        m_foro->setToolbarItemText("Foro,Abre el foro");
        m_foro->setToolbarItemOrder(1);
        m_sin_boton = new MenuItem(m_enlaces, "m_sin_boton");
        m_sin_boton->setText("Sin botón");
        // Counts clicks, so a test can tell whether a toolbar action really reached the item.
        m_portal->onClicked([this] { ++portal; });
    }
    MenuItem* m_archivo;
    MenuItem* m_salir;
    CascadingMenuItem* m_enlaces;
    MenuItem* m_portal;
    MenuItem* m_foro;
    MenuItem* m_sin_boton;
    int portal = 0;
};

class w_cascada_frame : public MdiFrame {
public:
    w_cascada_frame() {
        setClassName("w_cascada_frame");
        setMenu(new m_cascada_frame);
    }
};

class CascadingMenuToolbar : public test::UiTest {
protected:
    void SetUp() override {
        registerClass<w_cascada_frame>("w_cascada_frame");
        ASSERT_EQ(open(frameVar, "w_cascada_frame"), 1);
        frame = static_cast<MdiFrame*>(frameVar.data());
        // The cast holds because the frame's constructor set a menu of this class.
        menu = static_cast<m_cascada_frame*>(frame->menu());
    }
    // Gives null when the item's action has no tool button on the bar, so callers check before
    // using it.
    QToolButton* button(MenuItem* item) {
        return qobject_cast<QToolButton*>(frame->toolBar()->widgetForAction(item->toolbarAction()));
    }
    // Reads the tooltips in the drop-down in order, and as a side effect stores the grid's column
    // count in columnas, or 0 if the layout isn't a grid.
    QStringList dropDownTips() {
        QStringList tips;
        // Two columns: the buttons stand in a grid held by the drop-down.
        for (QAction* a : menu->m_enlaces->dropDownMenu()->actions()) {
            // An action that isn't a widget holder is a plain entry and gives its own tooltip.
            auto* holder = qobject_cast<QWidgetAction*>(a);
            if (!holder) {
                tips << a->toolTip();
                continue;
            }
            auto* grid = qobject_cast<QGridLayout*>(holder->defaultWidget()->layout());
            columnas = grid ? grid->columnCount() : 0;
            for (QToolButton* b : holder->defaultWidget()->findChildren<QToolButton*>())
                tips << b->defaultAction()->toolTip();
        }
        return tips;
    }
    WindowPtr frameVar;
    MdiFrame* frame = nullptr;
    m_cascada_frame* menu = nullptr;
    int columnas = 0;
};

TEST_F(CascadingMenuToolbar, OneDropDownButtonHoldsTheChildrensButtons) {
    // The bar has Salir and the cascading button; the children are not buttons of their own.
    QList<QAction*> bar;
    // Only actions with a picture count as buttons here; others on the bar are passed over.
    for (QAction* a : frame->toolBar()->actions())
        if (!a->icon().isNull())
            bar << a;
    EXPECT_EQ(bar,
              (QList<QAction*>{menu->m_salir->toolbarAction(), menu->m_enlaces->toolbarAction()}));
    QToolButton* b = button(menu->m_enlaces);
    ASSERT_NE(b, nullptr);
    // With InstantPopup a press opens the drop-down and doesn't trigger the button's own action.
    EXPECT_EQ(b->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(b->defaultAction(), menu->m_enlaces->toolbarAction());
    EXPECT_EQ(menu->m_enlaces->toolbarAction()->menu(), menu->m_enlaces->dropDownMenu());
    EXPECT_EQ(dropDownTips(), (QStringList{"Abre el foro", "Abre el portal"}));
    EXPECT_EQ(columnas, 2);
    // Without a picture of its own it shows the first button of its drop-down.
    EXPECT_EQ(menu->m_enlaces->shownChild(), menu->m_foro);
    EXPECT_FALSE(menu->m_enlaces->toolbarAction()->icon().isNull());

    // The drop-down follows the children: a hidden child leaves it at once.
    menu->m_foro->setVisible(false);
    // The same menu is read again with no rebuild asked for, so the change must have come from
    // hiding the child.
    EXPECT_EQ(dropDownTips(), QStringList{"Abre el portal"});
    menu->m_portal->toolbarAction()->trigger();
    EXPECT_EQ(menu->portal, 1);
}

TEST_F(CascadingMenuToolbar, ADisabledItemLeavesItsChildrenOutOfReach) {
    menu->m_enlaces->setEnabled(false);
    EXPECT_FALSE(menu->m_enlaces->toolbarAction()->isEnabled());
    EXPECT_FALSE(menu->m_portal->toolbarAction()->isEnabled());
    // trigger() does nothing on a disabled action, so the counter staying at 0 follows from the
    // parent's state reaching the child.
    menu->m_portal->toolbarAction()->trigger();
    EXPECT_EQ(menu->portal, 0);
    menu->m_enlaces->setEnabled(true);
    // Enabling the parent brings the child back without touching the child itself.
    menu->m_portal->toolbarAction()->trigger();
    EXPECT_EQ(menu->portal, 1);
}

TEST_F(CascadingMenuToolbar, WithoutDropDownTheButtonChoosesTheShownChild) {
    menu->m_enlaces->setCurrentItem(1); // m_portal
    menu->m_enlaces->setDropDown(false);
    QToolButton* b = button(menu->m_enlaces);
    ASSERT_NE(b, nullptr);
    // In this mode the body of the button triggers its action and only the arrow opens the menu.
    EXPECT_EQ(b->popupMode(), QToolButton::MenuButtonPopup);
    // Triggering the cascading item's own action is passed on to the current child, so Portal's
    // counter goes up.
    menu->m_enlaces->toolbarAction()->trigger();
    EXPECT_EQ(menu->portal, 1);
}

} // namespace
} // namespace rt
