#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QWindow>

#include "runtime/test/ui_test.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/units.h"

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

// A sheet's menu with an item on Alt+A, the letter of "&Archivo".
class m_prueba_alt : public m_prueba_frame {
public:
    m_prueba_alt() {
        setClassName("m_prueba_alt");
        m_informe = new MenuItem(m_ayuda, "m_informe");
        m_informe->setText("Informe\tAlt+A");
        m_informe->setShortcut(512 + 'A');
        m_informe->onClicked([this] { ++informes; });
    }
    MenuItem* m_informe;
    int informes = 0;
};

class w_sheet_alt : public rt::Window {
public:
    w_sheet_alt() {
        setClassName("w_sheet_alt");
        setMenu(new m_prueba_alt);
    }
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

// A main window that asks to live in the frame's client area.
class w_en_marco : public rt::Window {
public:
    w_en_marco() {
        setClassName("w_en_marco");
        setSheetOnOpen(true);
        setTitle("Cuentas bancarias");
    }
};

// Windows of their own: a panel that refuses to close while busy, a popup and a response.
class w_panel : public rt::Window {
public:
    explicit w_panel(rt::WindowType kind = rt::WindowType::Main) : rt::Window(kind) {
        setClassName("w_panel");
        widget()->resize(300, 200);
        on("closequery", [](const rt::Args&) { return rt::Value(1); });
    }
};
class w_emergente : public w_panel {
public:
    w_emergente() : w_panel(rt::WindowType::Popup) { setClassName("w_emergente"); }
};
class w_respuesta : public rt::Window {
public:
    w_respuesta() : rt::Window(rt::WindowType::Response) {
        setClassName("w_respuesta");
        widget()->resize(300, 200);
    }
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
        rt::registerClass<w_sheet_alt>("w_sheet_alt");
        rt::registerClass<w_sheet_sin_menu>("w_sheet_sin_menu");
        rt::registerClass<w_en_marco>("w_en_marco");
        rt::registerClass<w_panel>("w_panel");
        rt::registerClass<w_emergente>("w_emergente");
        rt::registerClass<w_respuesta>("w_respuesta");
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

// An item's Alt key is the item's, every time, though a top menu shows the same letter.
TEST_F(Menus, AnItemsAltKeyWinsOverTheSameLetterOfATopMenu) {
    rt::WindowPtr sheet;
    ASSERT_EQ(rt::openSheet(sheet, "w_sheet_alt", frame, 0, 1), 1);
    auto* m = static_cast<m_prueba_alt*>(sheet->menu());
    const QKeySequence altA = rt::shortcutSequence(512 + 'A');
    for (int i = 0; i < 3; ++i) {
        rt::test::sendShortcut(sheet->widget(), altA);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << i;
    }
    EXPECT_EQ(m->informes, 3);
    // Disabled, the key opens nothing, and the top menu's letter is left alone.
    m->m_informe->setEnabled(false);
    rt::test::sendShortcut(sheet->widget(), altA);
    QApplication::processEvents();
    EXPECT_EQ(m->informes, 3);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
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

// A separator shows its line only: the "-" it is written with is no caption.
TEST_F(Menus, SeparatorHasNoText) {
    auto* m = static_cast<m_prueba_frame*>(frame->menu());
    auto* sep = new MenuItem(m->m_archivo, "m_separador");
    sep->setText("-");
    m->m_archivo->submenu();
    EXPECT_TRUE(sep->action()->isSeparator());
    EXPECT_TRUE(sep->action()->text().isEmpty());
    sep->setText("&Otro");
    EXPECT_FALSE(sep->action()->isSeparator());
    EXPECT_EQ(sep->action()->text(), "&Otro");
}

// Where the user docked the bar by dragging is where the frame says it is.
TEST_F(Menus, ToolbarAlignmentFollowsTheDockTheUserChose) {
    frame->setToolbarAlignment(1);
    frame->mainWindow()->addToolBar(Qt::LeftToolBarArea, frame->toolBar());
    EXPECT_EQ(frame->toolbarAlignment(), 0);
    frame->mainWindow()->addToolBar(Qt::BottomToolBarArea, frame->toolBar());
    EXPECT_EQ(frame->toolbarAlignment(), 3);
    frame->setToolbarAlignment(4);
    EXPECT_EQ(frame->toolbarAlignment(), 4);
}

// A window opened with the plain open that asks for the client area is a sheet there, listed
// in the window list and arranged by its commands.
TEST_F(Menus, PlainOpenOfASheetKindWindowPutsItInTheClientArea) {
    frame->mainWindow()->setGeometry(50, 50, 1000, 700);
    frame->mainWindow()->show();
    rt::WindowPtr w;
    ASSERT_EQ(rt::open(w, "w_en_marco"), 1);
    EXPECT_TRUE(w->isSheet());
    EXPECT_EQ(w->frame(), frame);
    EXPECT_TRUE(frame->sheets().contains(w.data()));
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(w->widget()->isWindow());
    auto* m = static_cast<m_prueba_frame*>(frame->menu());
    emit m->m_window->submenu()->aboutToShow();
    QStringList texts;
    for (QAction* a : m->m_window->submenu()->actions())
        texts << a->text();
    EXPECT_TRUE(texts.contains("&1 Cuentas bancarias")) << texts.join("|").toStdString();
    // Open again: the same sheet comes to the front.
    rt::Window* first = w.data();
    EXPECT_EQ(rt::open(w, "w_en_marco"), 1);
    EXPECT_EQ(w.data(), first);
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
}

// Sheets opened one after another, more than fit side by side, all stay inside the client area.
TEST_F(Menus, SheetsOpenedOneAfterAnotherStayInsideTheClientArea) {
    frame->mainWindow()->setGeometry(50, 50, 1000, 700);
    frame->mainWindow()->show();
    for (int i = 0; i < 5; ++i) {
        auto* sheet = new w_en_marco;
        sheet->widget()->resize(560, 380);
        ASSERT_EQ(rt::open(sheet), 1);
    }
    QApplication::processEvents();
    const QRect room = frame->mdiArea()->viewport()->rect();
    const QList<QMdiSubWindow*> subs = frame->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 5);
    for (QMdiSubWindow* sub : subs)
        EXPECT_TRUE(room.contains(sub->geometry()))
            << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height()
            << " in " << room.width() << "x" << room.height();
}

// A sheet whose surface is laid out by a layout keeps the size its window gave it before it
// opened, cut down to the client area when that is smaller.
TEST_F(Menus, ASheetKeepsTheSizeItsWindowGaveItWithinTheClientArea) {
    frame->mainWindow()->setGeometry(50, 50, 1000, 700);
    frame->mainWindow()->show();
    const auto abrir = [](const QSize& tamano) {
        auto* sheet = new w_en_marco;
        auto* layout = new QVBoxLayout(sheet->widget());
        layout->addWidget(new QLabel(QStringLiteral("Ingresos"), sheet->widget()));
        sheet->widget()->resize(tamano);
        EXPECT_EQ(rt::open(sheet), 1);
        QApplication::processEvents();
        return sheet;
    };
    EXPECT_EQ(abrir(QSize(560, 380))->widget()->size(), QSize(560, 380));
    w_en_marco* grande = abrir(QSize(3000, 2000));
    const QRect room = frame->mdiArea()->viewport()->rect();
    QMdiSubWindow* sub = frame->mdiArea()->subWindowList().value(1);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(room.contains(sub->geometry())) << sub->width() << "x" << sub->height();
    EXPECT_GT(grande->widget()->width(), room.width() - 40);
}

// A shown sheet that its script moves to the right edge and then widens stays inside too.
TEST_F(Menus, SheetMovedOrWidenedByItsScriptStaysInsideTheClientArea) {
    frame->mainWindow()->setGeometry(50, 50, 1000, 700);
    frame->mainWindow()->show();
    auto* sheet = new w_en_marco;
    sheet->widget()->resize(300, 200);
    ASSERT_EQ(rt::open(sheet), 1);
    QApplication::processEvents();
    const QRect room = frame->mdiArea()->viewport()->rect();
    QMdiSubWindow* sub = frame->mdiArea()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    sheet->move(rt::pixelsToUnitsX(room.width() - 100), 0);
    EXPECT_TRUE(room.contains(sub->geometry())) << sub->x() << " " << sub->width();
    sheet->resize(rt::pixelsToUnitsX(room.width() - 40), rt::pixelsToUnitsY(200));
    EXPECT_TRUE(room.contains(sub->geometry())) << sub->x() << " " << sub->width();
}

// Popups and responses stand centred in front of the frame, never over its menu bar.
TEST_F(Menus, OwnWindowsAreCentredOnTheFrameBelowItsMenuBar) {
    QMainWindow* mw = frame->mainWindow();
    mw->setGeometry(40, 30, 1000, 700);
    mw->show();
    const int belowMenu = frame->menuBar()->mapToGlobal(QPoint(0, frame->menuBar()->height())).y();
    rt::WindowPtr popup;
    ASSERT_EQ(rt::open(popup, "w_emergente"), 1);
    QWidget* top = popup->topWidget();
    EXPECT_EQ(top->parentWidget(), mw); // kept in front of the frame
    EXPECT_LE(std::abs(top->frameGeometry().center().x() - mw->frameGeometry().center().x()), 2);
    EXPECT_LE(std::abs(top->frameGeometry().center().y() - mw->frameGeometry().center().y()), 2);
    // Placed by its own script over the menu bar: moved down below it.
    auto* placed = new w_emergente;
    placed->on("open", [placed](const rt::Args&) {
        placed->move(0, 0);
        return rt::Value();
    });
    ASSERT_EQ(rt::open(placed), 1);
    EXPECT_GE(placed->topWidget()->frameGeometry().top(), belowMenu);
    QRect respuesta;
    responses.on("w_respuesta", [&](rt::Window* w) {
        respuesta = w->topWidget()->frameGeometry();
        rt::close(w);
    });
    rt::WindowPtr r;
    rt::open(r, "w_respuesta");
    EXPECT_LE(std::abs(respuesta.center().x() - mw->frameGeometry().center().x()), 2);
    EXPECT_GE(respuesta.top(), belowMenu);
}

// A popup stays in front of the frame whatever the user clicks (a tool window of the frame's,
// which the window manager keeps above it), and its script cannot place it past the frame's
// right edge, where the user would lose it.
TEST_F(Menus, PopupsStayInFrontOfTheFrameAndInsideIt) {
    QMainWindow* mw = frame->mainWindow();
    mw->setGeometry(40, 30, 1000, 700);
    mw->show();
    auto* placed = new w_emergente;
    placed->on("open", [placed](const rt::Args&) {
        placed->move(rt::pixelsToUnitsX(1400), rt::pixelsToUnitsY(300));
        return rt::Value();
    });
    ASSERT_EQ(rt::open(placed), 1);
    QWidget* top = placed->topWidget();
    EXPECT_EQ(top->windowType(), Qt::Tool);
    ASSERT_NE(top->windowHandle(), nullptr);
    EXPECT_EQ(top->windowHandle()->transientParent(), mw->windowHandle());
    EXPECT_LE(top->frameGeometry().right(), mw->frameGeometry().right());
    EXPECT_GE(top->frameGeometry().left(), mw->frameGeometry().left());
}

// Closing the frame ends every window of its own, even one whose closequery refuses.
TEST_F(Menus, ClosingTheFrameClosesItsPanels) {
    frame->mainWindow()->show();
    rt::WindowPtr panel, popup;
    ASSERT_EQ(rt::open(panel, "w_panel"), 1);
    ASSERT_EQ(rt::open(popup, "w_emergente"), 1);
    EXPECT_EQ(rt::close(frame), 1);
    rt::test::processPosted();
    EXPECT_TRUE(rt::openWindows().isEmpty());
    EXPECT_FALSE(panel && panel->isOpen());
    EXPECT_FALSE(popup && popup->isOpen());
}

// A popup its caller attached to no window reaches the window that shows it.
TEST_F(Menus, PopupAttachesTheWindowShowingIt) {
    rt::WindowPtr sheet;
    ASSERT_EQ(rt::openSheet(sheet, "w_sheet_sin_menu", frame, 0, 1), 1);
    frame->activateSheet(sheet);
    rt::Menu popup;
    auto* raiz = new MenuItem(&popup, "m_raiz");
    raiz->setText("Raíz");
    auto* ordenar = new MenuItem(raiz, "m_ordenar");
    ordenar->setText("Ordenar");
    rt::Window* visto = nullptr;
    ordenar->onClicked([&] { visto = popup.parentWindow(); });
    rt::test::PopupChooser chooser;
    chooser.choose("m_ordenar");
    EXPECT_EQ(raiz->popMenu(0, 0), 1);
    EXPECT_EQ(visto, sheet.data());
}

} // namespace
