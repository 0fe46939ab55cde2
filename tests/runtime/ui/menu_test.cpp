#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include "runtime/test/ui_test.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/menu.h"

namespace {

using rt::MenuItem;

// A small frame menu: Archivo (Imprimir Ctrl+P, Salir), Ventana, Ayuda.
class m_prueba_frame : public rt::Menu {
public:
    m_prueba_frame() {
        setClassName("m_prueba_frame");
        m_archivo = new MenuItem(this, "m_archivo");
        m_archivo->setText("&Archivo");
        m_imprimir = new MenuItem(m_archivo, "m_imprimir");
        m_imprimir->setText("&Imprimir\tCtrl+P");
        m_imprimir->setShortcut(80 + 256);
        m_imprimir->setToolbarItemName("print!");
        m_imprimir->setToolbarItemText("Imprimir,Imprime la hoja activa");
        m_imprimir->setToolbarItemOrder(2);
        m_salir = new MenuItem(m_archivo, "m_salir");
        m_salir->setText("&Salir");
        m_salir->setToolbarItemName("exit!");
        m_salir->setToolbarItemOrder(1);
        m_window = new MenuItem(this, "m_window");
        m_window->setText("&Ventana");
        m_cascada = new MenuItem(m_window, "m_cascada");
        m_cascada->setText("&Cascada");
        m_ayuda = new MenuItem(this, "m_ayuda");
        m_ayuda->setText("Ay&uda");
        m_imprimir->onClicked([this] { ++printed; });
    }
    MenuItem* m_archivo;
    MenuItem* m_imprimir;
    MenuItem* m_salir;
    MenuItem* m_window;
    MenuItem* m_cascada;
    MenuItem* m_ayuda;
    int printed = 0;
};

// The sheet's menu repeats the tree and changes single properties.
class m_prueba_sheet : public m_prueba_frame {
public:
    m_prueba_sheet() {
        setClassName("m_prueba_sheet");
        m_imprimir->setToolbarItemName("custom044!");
        m_salir->setToolbarItemVisible(false);
        m_cerrar = new MenuItem(m_archivo, "m_cerrar");
        m_cerrar->setText("&Cerrar\tCtrl+F4");
        m_cerrar->setShortcut(371);
        m_cerrar->setVisible(false); // hidden, still reachable by its key
        m_cerrar->onClicked([this] { ++closedByKey; });
    }
    MenuItem* m_cerrar;
    int closedByKey = 0;
};

class w_frame_menu : public rt::MdiFrame {
public:
    w_frame_menu() {
        setClassName("w_frame_menu");
        setMenu(new m_prueba_frame);
    }
};

class w_sheet_menu : public rt::Window {
public:
    w_sheet_menu() {
        setClassName("w_sheet_menu");
        setMenu(new m_prueba_sheet);
    }
};

class w_sheet_sin_menu : public rt::Window {
public:
    w_sheet_sin_menu() { setClassName("w_sheet_sin_menu"); }
};

QStringList toolbarTips(QToolBar* bar) {
    QStringList tips;
    for (QAction* a : bar->actions()) {
        if (!a->toolTip().isEmpty() && !a->icon().isNull())
            tips << a->toolTip();
    }
    return tips;
}

class Menus : public rt::test::UiTest {
protected:
    static void SetUpTestSuite() {
        rt::registerClass<w_frame_menu>("w_frame_menu");
        rt::registerClass<w_sheet_menu>("w_sheet_menu");
        rt::registerClass<w_sheet_sin_menu>("w_sheet_sin_menu");
    }
    void SetUp() override {
        ASSERT_EQ(rt::open(frameVar, "w_frame_menu"), 1);
        frame = static_cast<rt::MdiFrame*>(frameVar.data());
    }
    rt::WindowPtr frameVar;
    rt::MdiFrame* frame = nullptr;
};

TEST_F(Menus, SheetMenuReplacesTheFrameMenuAndReturnsWithTheLastClose) {
    EXPECT_EQ(frame->shownMenu(), frame->menu());
    EXPECT_EQ(toolbarTips(frame->toolBar()), (QStringList{"Salir", "Imprime la hoja activa"}));

    rt::WindowPtr sheet;
    ASSERT_EQ(rt::openSheet(sheet, "w_sheet_menu", frame, 0, 1), 1);
    EXPECT_EQ(frame->shownMenu(), sheet->menu());
    EXPECT_EQ(frame->menuBar()->actions().size(), 3);
    EXPECT_EQ(toolbarTips(frame->toolBar()), QStringList{"Imprime la hoja activa"});

    rt::WindowPtr plain;
    ASSERT_EQ(rt::openSheet(plain, "w_sheet_sin_menu", frame, 0, 1), 1);
    EXPECT_EQ(frame->shownMenu(), frame->menu()); // a sheet without menu shows the frame's
    frame->activateSheet(sheet);
    EXPECT_EQ(frame->shownMenu(), sheet->menu());

    rt::close(sheet);
    EXPECT_EQ(frame->shownMenu(), frame->menu());
    rt::close(plain);
    EXPECT_EQ(frame->shownMenu(), frame->menu());
    EXPECT_EQ(toolbarTips(frame->toolBar()).size(), 2);
}

TEST_F(Menus, EveryMenuClassStoresItsInstanceUnderItsName) {
    rt::WindowPtr sheet;
    rt::openSheet(sheet, "w_sheet_menu", frame, 0, 1);
    EXPECT_EQ(rt::Menu::instance("m_prueba_sheet"), sheet->menu());
    EXPECT_EQ(rt::Menu::instance("M_PRUEBA_FRAME"), sheet->menu()); // the ancestor's too
    EXPECT_EQ(sheet->menu()->find("M_Imprimir")->text(), "&Imprimir\tCtrl+P");
    EXPECT_EQ(sheet->menu()->item(2)->className(), "m_window");
    EXPECT_EQ(sheet->menu()->item(4), nullptr);
}

TEST_F(Menus, DisabledParentMakesChildrenUnreachable) {
    auto* m = static_cast<m_prueba_frame*>(frame->menu());
    QAction* button = m->m_imprimir->toolbarAction();
    EXPECT_TRUE(button->isEnabled());
    m->m_archivo->setEnabled(false);
    EXPECT_FALSE(button->isEnabled()); // shows at once
    EXPECT_FALSE(m->m_imprimir->choose());
    EXPECT_FALSE(m->m_archivo->action()->isEnabled()); // its submenu does not open
    EXPECT_TRUE(m->m_imprimir->enabled());             // the child keeps its own state
    m->m_archivo->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    button->trigger();
    EXPECT_EQ(m->printed, 1);
    m->m_imprimir->setEnabled(false);
    button->trigger();
    EXPECT_EQ(m->printed, 1);
}

TEST_F(Menus, OnlyTheShownMenusShortcutsAreLive) {
    const QKeySequence ctrlP = rt::shortcutSequence(80 + 256);
    const QKeySequence ctrlF4 = rt::shortcutSequence(371);
    EXPECT_EQ(frame->liveShortcuts(), QList<QKeySequence>{ctrlP});
    rt::WindowPtr s1, s2;
    rt::openSheet(s1, "w_sheet_menu", frame, 0, 1);
    rt::openSheet(s2, "w_sheet_menu", frame, 0, 1);
    // Two sheet menus with the same keys: one set live, so Qt never sees them as ambiguous.
    EXPECT_EQ(frame->liveShortcuts(), (QList<QKeySequence>{ctrlP, ctrlF4}));

    auto* menu2 = static_cast<m_prueba_sheet*>(s2->menu());
    auto* menu1 = static_cast<m_prueba_sheet*>(s1->menu());
    EXPECT_TRUE(rt::test::sendShortcut(s2->widget(), ctrlF4));
    EXPECT_EQ(menu2->closedByKey, 1); // hidden but enabled: the key works
    EXPECT_EQ(menu1->closedByKey, 0);
    EXPECT_TRUE(rt::test::sendShortcut(s2->widget(), ctrlP));
    EXPECT_EQ(menu2->printed, 1);
    menu2->m_archivo->setEnabled(false);
    rt::test::sendShortcut(s2->widget(), ctrlP);
    EXPECT_EQ(menu2->printed, 1); // a disabled parent kills the key too
}

TEST_F(Menus, ShortcutCodes) {
    EXPECT_EQ(rt::shortcutSequence(114), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(rt::shortcutSequence(1136), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    EXPECT_EQ(rt::shortcutSequence(324), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(rt::shortcutSequence(561), QKeySequence(Qt::ALT | Qt::Key_1));
    EXPECT_EQ(rt::shortcutSequence(1608), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_H));
    EXPECT_TRUE(rt::shortcutSequence(256).isEmpty());
    EXPECT_TRUE(rt::shortcutSequence(512).isEmpty());
    EXPECT_TRUE(rt::shortcutSequence(0).isEmpty());
}

TEST_F(Menus, ToolbarFollowsPropertyChanges) {
    auto* m = static_cast<m_prueba_frame*>(frame->menu());
    m->m_imprimir->setToolbarItemOrder(0);
    EXPECT_EQ(toolbarTips(frame->toolBar()), (QStringList{"Imprime la hoja activa", "Salir"}));
    m->m_salir->setVisible(false);
    EXPECT_EQ(toolbarTips(frame->toolBar()), QStringList{"Imprime la hoja activa"});
    m->m_imprimir->setToolbarItemText("Imprimir,Otro texto");
    EXPECT_EQ(m->m_imprimir->toolbarAction()->toolTip(), "Otro texto");
    EXPECT_EQ(m->m_imprimir->toolbarAction()->text(), "Imprimir");
}

TEST_F(Menus, WindowListGoesIntoTheNextToLastItem) {
    rt::WindowPtr sheet;
    rt::openSheet(sheet, "w_sheet_sin_menu", frame, 0, 1);
    sheet->setTitle("Documentos contables");
    auto* m = static_cast<m_prueba_frame*>(frame->menu());
    QMenu* windows = m->m_window->submenu();
    ASSERT_TRUE(windows);
    emit windows->aboutToShow();
    QStringList texts;
    for (QAction* a : windows->actions())
        texts << a->text();
    EXPECT_TRUE(texts.contains("&1 Documentos contables")) << texts.join("|").toStdString();
}

TEST_F(Menus, PopupMenuChoosesThroughTheDriver) {
    rt::test::PopupChooser chooser;
    auto* m = static_cast<m_prueba_frame*>(frame->menu());
    chooser.choose("m_imprimir");
    EXPECT_EQ(m->m_archivo->popMenu(10, 10), 1);
    EXPECT_EQ(m->printed, 1);
    EXPECT_EQ(chooser.popped(), QStringList{"m_archivo"});
}

} // namespace
