#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

#include "runtime/dw/datawindow.h"
#include "runtime/test/ui_test.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"

namespace rt {
namespace {

constexpr const char* kLineas = R"(
style: tabular
columns:
  - {name: cuenta, type: char(12), x: 5, y: 4, width: 500, height: 64, tabsequence: 10}
  - {name: debe, type: decimal(2), x: 525, y: 4, width: 450, height: 64, tabsequence: 20,
     format: "###,###,##0.00", alignment: "1"}
bands: {header: 0, detail: 80}
)";

// Ctrl, Shift and Alt raise key events of their own as they go down; the counts are of the
// keys pressed with them.
bool isModifier(int key) {
    return key == vk::Control || key == vk::Shift || key == vk::Alt;
}

// A window with its own key event and one data window of two lines, shown and active, the
// focus in the data window: keys reach whatever widget a keyboard would reach.
class KeyDelivery : public test::UiTest {
protected:
    void SetUp() override {
        window = new Window;
        window->on("key", [this](const Args& a) {
            if (!isModifier((a.empty() ? 0 : a[0].toInt())))
                ventana << (a.empty() ? 0 : a[0].toInt());
            return Value();
        });
        ASSERT_EQ(open(window), 1);
        dw = new DataWindow(window->widget());
        QString error;
        ASSERT_EQ(dw->create(QString::fromUtf8(kLineas), &error), 1) << error.toStdString();
        dw->widget()->setGeometry(0, 0, 600, 300);
        dw->widget()->show();
        for (const char* cuenta : {"610103001", "110101001"}) {
            const long r = dw->insertRow(0);
            dw->setItem(r, "cuenta", Value(QString::fromLatin1(cuenta)));
            dw->setItem(r, "debe", Value(Decimal(10)));
        }
        window->widget()->resize(640, 320);
        window->widget()->show();
        window->widget()->window()->activateWindow();
        ASSERT_EQ(dw->setRow(1), 1);
        ASSERT_EQ(dw->setColumn("debe"), 1);
        dw->setFocus();
        QApplication::processEvents();
    }
    // The key event of the data window, answering `answer`.
    void keyEventAnswers(int answer) {
        dw->on("key", [this, answer](const Args& a) {
            if (!isModifier((a.empty() ? 0 : a[0].toInt())))
                control << (a.empty() ? 0 : a[0].toInt());
            return Value(answer);
        });
    }
    // Where the keyboard sends a key: the cell's edit control while the cell is open, the grid
    // itself otherwise.
    QWidget* target(bool inCell) const {
        return inCell && dw->editWidget() ? dw->editWidget() : dw->widget();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool inCell = true) {
        QTest::keyClick(target(inCell), key, mods);
    }

    void TearDown() override {
        delete dw;
        UiTest::TearDown();
    }

    Window* window = nullptr; // closed and deleted with every window the test left open
    DataWindow* dw = nullptr;
    QList<int> ventana; // keys the window's key event ran
    QList<int> control; // keys the data window's key event ran
};

struct DeliveryCase {
    const char* name;
    bool controlHandles; // the data window has a key event
    int answer;          // what it answers
    bool inCell;         // the focus in the cell's edit control (else on the grid itself)
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int controlRuns, windowRuns;
};

class KeyDeliveryCases : public KeyDelivery, public ::testing::WithParamInterface<DeliveryCase> {};

// A key runs one key map once: the data window's when it has a key event (whatever it
// answers), the window's only when the data window has none.
TEST_P(KeyDeliveryCases, EachKeyRunsOneKeyMapOnce) {
    const DeliveryCase& c = GetParam();
    if (c.controlHandles)
        keyEventAnswers(c.answer);
    ASSERT_NE(dw->editWidget(), nullptr);
    press(c.key, c.mods, c.inCell);
    EXPECT_EQ(control.size(), c.controlRuns) << c.name;
    EXPECT_EQ(ventana.size(), c.windowRuns) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Teclas, KeyDeliveryCases,
    ::testing::Values(
        DeliveryCase{"CtrlDigitoEnLaCelda", true, 0, true, Qt::Key_8, Qt::ControlModifier, 1, 0},
        DeliveryCase{"F12EnLaCelda", true, 0, true, Qt::Key_F12, Qt::NoModifier, 1, 0},
        DeliveryCase{"F12TomadaEnLaCelda", true, 1, true, Qt::Key_F12, Qt::NoModifier, 1, 0},
        DeliveryCase{"F12EnLaRejilla", true, 0, false, Qt::Key_F12, Qt::NoModifier, 1, 0},
        DeliveryCase{"CtrlDigitoEnLaRejilla", true, 0, false, Qt::Key_6, Qt::ControlModifier, 1, 0},
        DeliveryCase{"SinEventoDelControlLaCeldaLaPasa", false, 0, true, Qt::Key_F12,
                     Qt::NoModifier, 0, 1},
        DeliveryCase{"SinEventoDelControlLaRejillaLaPasa", false, 0, false, Qt::Key_F12,
                     Qt::NoModifier, 0, 1},
        DeliveryCase{"LaNavegacionEsDelControl", false, 0, true, Qt::Key_Tab, Qt::NoModifier, 0,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

// A key the data window's event let pass is still typed into the cell, once.
TEST_F(KeyDelivery, ADigitLetPassIsTypedOnce) {
    keyEventAnswers(0);
    auto* edit = qobject_cast<QLineEdit*>(dw->editWidget());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    press(Qt::Key_5);
    EXPECT_EQ(edit->text(), "5");
    EXPECT_EQ(control, QList<int>{vk::Key0 + 5});
    EXPECT_TRUE(ventana.isEmpty());
}

// A value the cell refuses keeps the cell with the data window's message; Esc puts back the
// value it had, and the cell lets the focus go.
TEST_F(KeyDelivery, EscapeRestoresARefusedValueAndFreesTheCell) {
    keyEventAnswers(0);
    auto* edit = qobject_cast<QLineEdit*>(dw->editWidget());
    ASSERT_NE(edit, nullptr);
    const QString antes = edit->text();
    edit->selectAll();
    QTest::keyClicks(edit, "2,50");
    dialogs.answer("Valor no válido");
    press(Qt::Key_Tab);
    EXPECT_TRUE(dialogs.wasShown("Valor no válido"));
    EXPECT_EQ(dw->getColumnName(), "debe");
    EXPECT_EQ(dw->getText(), "2,50");
    control.clear();
    press(Qt::Key_Escape);
    EXPECT_TRUE(control.isEmpty()); // Esc over an edit belongs to the cell
    EXPECT_EQ(dw->getText(), antes);
    press(Qt::Key_Tab);
    EXPECT_EQ(dw->getRow(), 2);
    EXPECT_EQ(dw->getItem(1, "debe").toDecimal(), Decimal(10));
    EXPECT_EQ(dialogs.shown().size(), 1);
    // With nothing typed, Esc is an ordinary key of the key event.
    control.clear();
    press(Qt::Key_Escape);
    EXPECT_EQ(control, QList<int>{vk::Escape});
}

} // namespace
} // namespace rt
