#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "runtime/test/ui_test.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/mdi_frame.h"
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

class Windows : public rt::test::UiTest {
protected:
    static void SetUpTestSuite() {
        rt::registerClass<w_pregunta>("w_pregunta");
        rt::registerClass<w_hoja>("w_hoja");
        rt::registerClass<w_se_cierra_en_open>("w_se_cierra_en_open");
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
