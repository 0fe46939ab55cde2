#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "runtime/test/drivers.h"
#include "runtime/test/ui_test.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

namespace {

using rt::Args;
using rt::Value;

struct strdef_prueba : rt::StructureOf<strdef_prueba> {
    QString className() const override { return "strdef_prueba"; }
    QString nit;
};

// A response window that answers what its caller's parameter asked for.
class w_pregunta : public rt::Window {
public:
    w_pregunta() : rt::Window(rt::WindowType::Response) {
        setClassName("w_pregunta");
        on("open", [this](const Args&) {
            received = rt::message().stringParm;
            post([this] { postedRead = rt::message().stringParm; });
            return Value();
        });
    }
    QString received;
    QString postedRead;
};

class w_hoja : public rt::Window {
public:
    w_hoja() {
        setClassName("w_hoja");
        on("open", [this](const Args&) {
            post([this] { postedRead = rt::message().stringParm; });
            return Value();
        });
        on("closequery", [this](const Args&) { return Value(refuse ? 1 : 0); });
        on("close", [this](const Args&) {
            ++closes;
            return Value();
        });
        on("timer", [this](const Args&) {
            if (++ticks == 3)
                timer(0);
            return Value();
        });
    }
    bool refuse = false;
    int closes = 0;
    int ticks = 0;
    QString postedRead;
};

class w_se_cierra_en_open : public rt::Window {
public:
    w_se_cierra_en_open() {
        setClassName("w_se_cierra_en_open");
        on("open", [this](const Args&) {
            rt::close(this);
            return Value();
        });
    }
};

// A picture kept in front by its timer, as the greeting of the start is.
class w_al_frente : public rt::Window {
public:
    w_al_frente() : rt::Window(rt::WindowType::Popup) {
        setClassName("w_al_frente");
        widget()->installEventFilter(&shows);
    }
    struct Shows : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show)
                ++count;
            return false;
        }
        int count = 0;
    } shows;
};

// A panel that places itself at the frame's right edge in its open, as the search box and the
// messages do: from the frame's width, at a height inside the frame's menu and toolbars.
class w_panel_al_borde : public rt::Window {
public:
    w_panel_al_borde() : rt::Window(rt::WindowType::Popup) {
        setClassName("w_panel_al_borde");
        widget()->resize(300, 120);
        on("open", [this](const Args&) {
            const rt::MdiFrame* f = rt::MdiFrame::applicationFrame();
            move((f ? f->width() : 0) - 110 - width(), 20);
            return Value();
        });
    }
};

class Windows : public rt::test::UiTest {
protected:
    static void SetUpTestSuite() {
        rt::registerClass<w_pregunta>("w_pregunta");
        rt::registerClass<w_hoja>("w_hoja");
        rt::registerClass<w_se_cierra_en_open>("w_se_cierra_en_open");
        rt::registerClass<w_al_frente>("w_al_frente");
        rt::registerClass<w_panel_al_borde>("w_panel_al_borde");
        rt::registerClass<rt::MdiFrame>("w_marco_prueba");
    }
};

TEST_F(Windows, ResponseWindowAnswersThroughTheMessageObject) {
    QString seenByHandler;
    responses.on("w_pregunta", [&](rt::Window* w) {
        seenByHandler = static_cast<w_pregunta*>(w)->postedRead; // its own post ran first
        rt::closeWithReturn(w, Value("2"));
    });
    rt::WindowPtr w;
    EXPECT_EQ(rt::openWithParm(w, Value("¿Continuar?"), "w_pregunta"), 1);
    // open returns after the window closed, with its answer
    EXPECT_EQ(rt::message().stringParm, "2");
    EXPECT_EQ(seenByHandler, "¿Continuar?");
    EXPECT_FALSE(rt::isValid(w));
    rt::test::processPosted();
    EXPECT_TRUE(rt::message().stringParm.isNull()); // cleared once the opener's script ended
}

// A window kept on top never stands over the question being asked: the question opened after
// it is on top too, one it is put on top over is kept on top and raised, and keeping it on top
// again neither shows it again nor takes the focus.
TEST_F(Windows, AWindowKeptOnTopStaysBehindTheQuestionAsked) {
    rt::WindowPtr delante;
    ASSERT_EQ(rt::open(delante, "w_al_frente"), 1);
    auto* al_frente = static_cast<w_al_frente*>(delante.data());
    al_frente->setTopMost(true);
    const auto enfrente = [](QWidget* w) {
        return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    ASSERT_TRUE(enfrente(al_frente->widget()));
    const int mostrada = al_frente->shows.count;
    bool pregunta = false, seguida = false;
    responses.on("w_pregunta", [&](rt::Window* w) {
        pregunta = enfrente(w->widget());
        al_frente->setTopMost(true); // a tick while the question is open
        seguida = QApplication::activeModalWidget() == w->widget() && enfrente(w->widget());
        rt::close(w);
    });
    rt::WindowPtr w;
    rt::open(w, "w_pregunta");
    EXPECT_TRUE(pregunta);
    EXPECT_TRUE(seguida);
    EXPECT_EQ(al_frente->shows.count, mostrada);

    // Put on top only while the question is already open (the first tick comes late).
    al_frente->setTopMost(false);
    bool despues = true, alzada = false;
    responses.on("w_pregunta", [&](rt::Window* q) {
        despues = enfrente(q->widget());
        al_frente->setTopMost(true);
        alzada = enfrente(q->widget()) && QApplication::activeModalWidget() == q->widget();
        rt::close(q);
    });
    rt::open(w, "w_pregunta");
    EXPECT_FALSE(despues);
    EXPECT_TRUE(alzada);
}

TEST_F(Windows, ResponseCloseWithoutReturnLeavesNoObject) {
    strdef_prueba parm;
    parm.nit = "1234567-8";
    responses.on("w_pregunta", [&](rt::Window* w) {
        auto* got = rt::message().powerObjectParm.as<strdef_prueba>();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->nit, "1234567-8");
        rt::close(w);
    });
    rt::WindowPtr w;
    rt::openWithParm(w, rt::PowerObject(parm), "w_pregunta");
    EXPECT_TRUE(rt::message().powerObjectParm.isNull());
    EXPECT_EQ(rt::message().stringParm, "");
    EXPECT_FALSE(rt::message().stringParm.isNull());
}

TEST_F(Windows, ClosequeryRefusesACloseFromCode) {
    rt::WindowPtr w;
    ASSERT_EQ(rt::open(w, "w_hoja"), 1);
    auto* hoja = static_cast<w_hoja*>(w.data());
    hoja->refuse = true;
    EXPECT_EQ(rt::close(w), -1);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(hoja->closes, 0);
    hoja->handleCloseRequest(); // the title-bar button asks the same question
    EXPECT_TRUE(w->isOpen());
    hoja->refuse = false;
    EXPECT_EQ(rt::close(w), 1);
    EXPECT_EQ(hoja->closes, 1);
    EXPECT_FALSE(rt::isValid(w.data()));
    rt::test::processPosted();
    EXPECT_TRUE(w.isNull()); // destroyed
}

TEST_F(Windows, PlainOpenReusesTheOpenWindowOfTheVariable) {
    rt::WindowPtr gw;
    ASSERT_EQ(rt::open(gw, "w_hoja"), 1);
    rt::Window* first = gw.data();
    EXPECT_EQ(rt::open(gw, "w_hoja"), 1);
    EXPECT_EQ(gw.data(), first);
    rt::close(gw);
    EXPECT_EQ(rt::open(gw, "w_hoja"), 1);
    EXPECT_NE(gw.data(), nullptr);
    EXPECT_TRUE(gw->isOpen());
}

// A panel floating over the frame's client area (the smart search, the messages) keeps the
// sheets out of its strip: no sheet, title bar or grid lies under it, and the strip goes with it.
TEST_F(Windows, SheetsStayBesideAFloatingPanel) {
    rt::WindowPtr marco;
    ASSERT_EQ(rt::open(marco, "w_marco_prueba"), 1);
    auto* frame = static_cast<rt::MdiFrame*>(marco.data());
    frame->mainWindow()->setGeometry(0, 0, 1000, 700);
    rt::WindowPtr normal, maximizada;
    ASSERT_EQ(rt::openSheet(normal, "w_hoja", frame, 0, 0), 1);
    normal->widget()->resize(900, 300);
    ASSERT_EQ(rt::openSheet(maximizada, "w_hoja", frame, 0, 1), 1);
    rt::WindowPtr panel;
    ASSERT_EQ(rt::open(panel, "w_al_frente"), 1);
    QWidget* p = panel->widget();
    p->resize(300, 200);
    const QRect area(frame->mdiArea()->mapToGlobal(QPoint(0, 0)), frame->mdiArea()->size());
    p->move(area.right() - 320, area.top() + 40);
    rt::test::processPosted();
    const auto enPantalla = [](QWidget* w) {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };
    for (rt::Window* sheet : {normal.data(), maximizada.data()}) {
        QWidget* sub = sheet->topWidget();
        EXPECT_FALSE(enPantalla(sub).intersects(p->frameGeometry()))
            << enPantalla(sub).right() << " " << p->frameGeometry().left();
    }
    EXPECT_LT(enPantalla(frame->mdiArea()->viewport()).right(), p->frameGeometry().left());
    // Gone, the strip is given back.
    rt::close(panel);
    rt::test::processPosted();
    EXPECT_EQ(frame->mdiArea()->viewport()->width(),
              frame->mdiArea()->width() - 2 * frame->mdiArea()->frameWidth());
}

// A panel's place is taken from the frame, wherever the frame stands, and it opens docked in
// the client area at the frame's edge: never over the menu or the toolbars, and the sheets stay
// beside it, so no title bar lies under it.
TEST_F(Windows, APanelOpensDockedAtTheFramesEdge) {
    rt::WindowPtr marco;
    ASSERT_EQ(rt::open(marco, "w_marco_prueba"), 1);
    auto* frame = static_cast<rt::MdiFrame*>(marco.data());
    frame->mainWindow()->setGeometry(150, 120, 1000, 700);
    rt::test::processPosted();
    rt::WindowPtr hoja;
    ASSERT_EQ(rt::openSheet(hoja, "w_hoja", frame, 0, 0), 1);
    hoja->widget()->resize(900, 300);
    rt::WindowPtr panel;
    ASSERT_EQ(rt::open(panel, "w_panel_al_borde"), 1);
    rt::test::processPosted();
    const QRect area(frame->mdiArea()->mapToGlobal(QPoint(0, 0)), frame->mdiArea()->size());
    const QRect p = panel->widget()->frameGeometry();
    EXPECT_TRUE(area.contains(p)) << p.left() << "," << p.top() << " " << p.right() << ","
                                  << p.bottom() << " in " << area.left() << "," << area.top()
                                  << " " << area.right() << "," << area.bottom();
    // At the edge its script chose: the frame's right side, not the screen's.
    EXPECT_LE(area.right() - p.right(), rt::unitsToPixelsX(110) + 2);
    QWidget* sub = hoja->topWidget();
    const QRect titulo(sub->mapToGlobal(QPoint(0, 0)), QSize(sub->width(), 30));
    EXPECT_FALSE(titulo.intersects(p));
    // What it reads back is what it set, from the frame.
    panel->move(400, 200);
    EXPECT_NEAR(panel->x(), 400, 5);
    EXPECT_NEAR(panel->y(), 200, 5);
}

TEST_F(Windows, UnknownClassFailsWithoutTouchingTheVariable) {
    dialogs.allow("Error de ejecución");
    rt::WindowPtr w;
    EXPECT_EQ(rt::open(w, "w_no_existe"), -1);
    EXPECT_TRUE(w.isNull());
    rt::WindowPtr frame;
    ASSERT_EQ(rt::open(frame, "w_marco_prueba"), 1);
    EXPECT_EQ(rt::openSheet(w, "w_no_existe", frame, 0, 1), -1);
    EXPECT_EQ(rt::openSheet(w, "w_hoja", nullptr, 0, 1), -1); // no frame
    // Each failed open of an unknown class shows the script error box once, naming the class.
    ASSERT_EQ(dialogs.shown().size(), 2);
    for (const auto& box : dialogs.shown()) {
        EXPECT_EQ(box.title, "Error de ejecución");
        EXPECT_TRUE(box.text.contains("«w_no_existe»")) << box.text.toStdString();
    }
}

TEST_F(Windows, WindowClosedInItsOwnOpenIsNeverShown) {
    rt::WindowPtr w;
    rt::open(w, "w_se_cierra_en_open");
    EXPECT_FALSE(rt::isValid(w));
    rt::test::processPosted();
    EXPECT_TRUE(w.isNull());
}

TEST_F(Windows, TimerTicksUntilStopped) {
    rt::WindowPtr w;
    rt::open(w, "w_hoja");
    auto* hoja = static_cast<w_hoja*>(w.data());
    hoja->timer(0.01);
    rt::test::wait(200);
    EXPECT_EQ(hoja->ticks, 3);
    EXPECT_FALSE(hoja->timerActive());
}

TEST_F(Windows, SheetsOpenIntoTheFrameAndLeaveWithIt) {
    rt::WindowPtr frame;
    rt::open(frame, "w_marco_prueba");
    auto* f = static_cast<rt::MdiFrame*>(frame.data());
    rt::WindowPtr s1, s2;
    ASSERT_EQ(rt::openSheet(s1, "w_hoja", frame, 0, 1), 1);
    ASSERT_EQ(rt::openSheet(s2, "w_hoja", frame, 0, 1), 1);
    EXPECT_NE(s1.data(), s2.data()); // always a new instance
    EXPECT_EQ(f->sheets().size(), 2);
    EXPECT_EQ(f->activeSheet(), s2.data());
    EXPECT_EQ(s1->frame(), f);
    static_cast<w_hoja*>(s1.data())->refuse = true;
    EXPECT_EQ(rt::close(frame), -1); // a sheet refused: the frame stays
    EXPECT_TRUE(frame->isOpen());
    static_cast<w_hoja*>(s1.data())->refuse = false;
    EXPECT_EQ(rt::close(frame), 1);
    EXPECT_FALSE(rt::isValid(s1));
    EXPECT_FALSE(rt::isValid(s2));
}

// A sheet that comes up while a dialog has the focus (a report asking its parameters) takes
// the focus from the sheet that had it, so the frame, active again, brings it to the front and
// its keys reach it.
TEST_F(Windows, ASheetActivatedBehindADialogTakesTheFocus) {
    rt::WindowPtr frame;
    rt::open(frame, "w_marco_prueba");
    auto* f = static_cast<rt::MdiFrame*>(frame.data());
    QApplication::setActiveWindow(f->mainWindow());
    rt::WindowPtr antes, nueva;
    ASSERT_EQ(rt::openSheet(antes, "w_hoja", frame, 0, 1), 1);
    auto* campo = new QLineEdit(antes->widget());
    campo->show();
    campo->setFocus();
    rt::test::processPosted();
    ASSERT_EQ(f->mainWindow()->focusWidget(), campo);
    QWidget dialogo;
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    ASSERT_EQ(rt::openSheet(nueva, "w_hoja", frame, 0, 1), 1);
    dialogo.hide();
    QApplication::setActiveWindow(f->mainWindow());
    rt::test::processPosted();
    EXPECT_EQ(f->activeSheet(), nueva.data());
    QWidget* enfocado = f->mainWindow()->focusWidget();
    ASSERT_NE(enfocado, nullptr);
    EXPECT_TRUE(enfocado == nueva->widget() || nueva->widget()->isAncestorOf(enfocado));
}

TEST_F(Windows, MessageOfALaterOpenIsNotClearedByAnEarlierOne) {
    rt::WindowPtr a, b;
    rt::message().stringParm = "A";
    rt::open(a, "w_hoja");
    rt::message().stringParm = "C";
    rt::open(b, "w_hoja");
    rt::test::processPosted();
    EXPECT_EQ(static_cast<w_hoja*>(b.data())->postedRead, "C");
    EXPECT_TRUE(rt::message().stringParm.isNull());
}

} // namespace
