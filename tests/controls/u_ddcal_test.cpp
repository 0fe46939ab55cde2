/*
 * Drives the calendar field as a window would and checks the date, the marked cell, the scroll bar
 * and the notifications it sends. Dates with known weekdays fix the expected cells, while the
 * tests of the bar count from today, as the control does. Most tests first open the grid through a
 * helper that sets the date and then clears the two records of events, so that only the later
 * steps are counted. Events that the control posts need a turn of the event loop before they can
 * be checked.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollBar>

#include "controls/picture_button.h"
#include "controls/u_ddcal.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"
#include "tests/controls/controls_support.h"

namespace {

using controls_test::Holder;

// Puts the control on the shown host and keeps two records apart: what reaches the holder goes to
// its log, what the control fires on itself goes to propios.
class Calendario : public controls_test::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        cal = new u_ddcal(&holder, &host);
        cal->widget()->move(10, 10);
        for (const char* e : {"ue_cambio_fecha", "ue_seleccionar"})
            cal->on(e, [this, e](const rt::Args&) {
                propios << e;
                return rt::Value();
            });
    }
    void TearDown() override {
        // The control was built with pointers to the holder and the host, so it goes first, while
        // both still exist.
        delete cal;
        ControlTest::TearDown();
    }
    // Opens the grid on a date (the holder sets the date first, as windows do).
    void abrir(const QDate& d) {
        cal->uf_fijar_fecha(d);
        // This call toggles, so the helper opens the grid only if it was closed; a second use in
        // the same test would close it.
        cal->uf_alternar_calendario();
        ASSERT_TRUE(cal->calendarioVisible());
        // What opening has posted is delivered now, before the records are cleared, and so does
        // not count as an effect of the test's own steps.
        rt::test::processPosted();
        holder.log.clear();
        propios.clear();
    }
    QString celda(int n) {
        return cal->dw_cal()->getItem(1, QStringLiteral("cell%1").arg(n)).toString();
    }
    QDate fechaDelCampo() { return cal->dw_date()->getItem(1, "fecha").toDate(); }
    void tecla(int vk, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The key goes to the grid, not to the date field, which handles Escape by its own rule.
        rt::test::keyClick(cal->dw_cal()->widget(), vk, mods);
    }

    Holder holder{{"ue_cambio_fecha"}};
    QStringList propios; // notifications sent to the control itself
    u_ddcal* cal = nullptr;
};

// --- the month grid
// -------------------------------------------------------------------------------

struct MesCase {
    // A month, the cell where it starts, its length and the title expected above it.
    const char* name;
    int year;
    int month;
    int first; // cell of day 1 (1 = Sunday)
    int days;
    const char* title;
};

class Cuadricula : public Calendario, public ::testing::WithParamInterface<MesCase> {};

// Checks every cell of the six weeks, also those before day 1 and after the last day, which must
// be empty and hidden so that no day of the month drawn before remains.
TEST_P(Cuadricula, FortyTwoCellsSundayFirst) {
    const MesCase& c = GetParam();
    cal->uf_fijar_color_domingo(16711680); // blue, so the Sunday colour is told apart
    cal->uf_fijar_fecha(QDate(c.year, c.month, 1));
    rt::DataWindow* dw = cal->dw_cal();
    for (int n = 1; n <= 42; ++n) {
        // With day 1 in cell 2 and 30 days, as in September 2025, cell 2 gives 1 and cell 31 gives
        // 30. Cell 1 gives 0 and cell 32 gives 31, both outside the month, so they are expected
        // empty.
        const int day = n - c.first + 1;
        const QString expected = day >= 1 && day <= c.days ? QString::number(day) : QString();
        EXPECT_EQ(celda(n), expected) << "cell " << n;
        // A cell shows only while it holds a day.
        EXPECT_EQ(dw->store().objectProperty(QStringLiteral("cell%1").arg(n), "visible", 1),
                  expected.isEmpty() ? "0" : "1")
            << "cell " << n;
        // The remainder is 1 in cells 1, 8, 15, 22, 29 and 36, the Sunday column.
        if (!expected.isEmpty() && n % 7 == 1) {
            EXPECT_EQ(dw->describe(QStringLiteral("cell%1.color").arg(n)), "16711680") << n;
        }
    }
    EXPECT_EQ(dw->describe("st_month.text"), c.title);
    EXPECT_EQ(dw->describe("st_dia1.color"), "16711680");
    const QStringList dias = {"Do", "Lu", "Ma", "Mi", "Ju", "Vi", "Sá"};
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(dw->describe(QStringLiteral("st_dia%1.text").arg(i)), dias[i - 1]);
    // Day 1 is the selection, bordered.
    EXPECT_EQ(cal->ii_celda_marcada, c.first);
    EXPECT_EQ(dw->describe(QStringLiteral("cell%1.border").arg(c.first)), "5");
    EXPECT_EQ(cal->il_color_domingo, 255); // fixing a date stores red for the next fill
}

// The first seven cases start on each day of the week in turn. The rest are Februaries: a leap
// one, a common one, and that of 2015, which starts on Sunday and fills exactly four rows.
INSTANTIATE_TEST_SUITE_P(
    UDdcal, Cuadricula,
    ::testing::Values(MesCase{"empieza_domingo", 2025, 6, 1, 30, "Junio 2025"},
                      MesCase{"empieza_lunes", 2025, 9, 2, 30, "Sept. 2025"},
                      MesCase{"empieza_martes", 2025, 7, 3, 31, "Julio 2025"},
                      MesCase{"empieza_miercoles", 2025, 1, 4, 31, "Enero 2025"},
                      MesCase{"empieza_jueves", 2025, 5, 5, 31, "Mayo 2025"},
                      MesCase{"empieza_viernes", 2025, 8, 6, 31, "Agosto 2025"},
                      MesCase{"empieza_sabado", 2025, 3, 7, 31, "Marzo 2025"},
                      MesCase{"febrero_bisiesto", 2024, 2, 5, 29, "Febrero 2024"},
                      MesCase{"febrero_comun", 2023, 2, 4, 28, "Febrero 2023"},
                      MesCase{"febrero_desde_domingo", 2015, 2, 1, 28, "Febrero 2015"}),
    [](const auto& info) { return std::string(info.param.name); });

// A year divisible by 100 is a leap year only if 400 divides it too: 2000 is, 1900 and 2100 are
// not. A month out of range gives 0 days or an empty name. Names come out in Spanish, but the
// month number is looked up by the English abbreviation of three letters, so "Sept" gives 0.
TEST(UDdcalNombres, DaysMonthNamesAndAbbreviations) {
    EXPECT_EQ(u_ddcal::uf_dias_del_mes(2, 2000), 29);
    EXPECT_EQ(u_ddcal::uf_dias_del_mes(2, 1900), 28);
    EXPECT_EQ(u_ddcal::uf_dias_del_mes(2, 2024), 29);
    EXPECT_EQ(u_ddcal::uf_dias_del_mes(2, 2100), 28);
    EXPECT_EQ(u_ddcal::uf_dias_del_mes(4, 2025), 30);
    EXPECT_EQ(u_ddcal::uf_dias_del_mes(13, 2025), 0);
    EXPECT_EQ(u_ddcal::uf_nombre_mes(9), "Sept.");
    EXPECT_EQ(u_ddcal::uf_nombre_mes(12), "Diciembre");
    EXPECT_EQ(u_ddcal::uf_nombre_mes(0), "");
    EXPECT_EQ(u_ddcal::uf_numero_mes("Sep"), 9);
    EXPECT_EQ(u_ddcal::uf_numero_mes("Jan"), 1);
    EXPECT_EQ(u_ddcal::uf_numero_mes("Sept"), 0);
    EXPECT_EQ(u_ddcal::uf_numero_mes("September"), 0);
}

// --- month steps -------------------------------------------------------------------------------

struct PasoCase {
    // A start date, the direction of a single step and the date it must lead to.
    const char* name;
    QDate from;
    bool forward;
    QDate to;
};

class PasoDeMes : public Calendario, public ::testing::WithParamInterface<PasoCase> {};

// After one step the date, the field, the month and year kept by the control, the title and the
// marked cell must all agree, and the holder must hear of it exactly once.
TEST_P(PasoDeMes, StepsMonthKeepsOrResetsTheDayAndTellsTheHolder) {
    const PasoCase& c = GetParam();
    abrir(c.from);
    EXPECT_EQ(c.forward ? cal->uf_mes_siguiente() : cal->uf_mes_anterior(), 1);
    EXPECT_EQ(cal->idt_fecha, c.to);
    EXPECT_EQ(fechaDelCampo(), c.to);
    EXPECT_EQ(cal->ii_mes, c.to.month());
    EXPECT_EQ(cal->ii_ano, c.to.year());
    EXPECT_EQ(cal->dw_cal()->describe("st_month.text"),
              u_ddcal::uf_nombre_mes(c.to.month()) + " " + QString::number(c.to.year()));
    // The weekday of day 1, with Sunday as 1, is also its cell. For 15 February 2025, whose month
    // starts on a Saturday, that is 15 + 7 - 1 = 21.
    const int cell = c.to.day() + rt::dayNumber(QDate(c.to.year(), c.to.month(), 1)) - 1;
    EXPECT_EQ(cal->ii_celda_marcada, cell);
    EXPECT_EQ(holder.log, QStringList{"ue_cambio_fecha"});
}

// The day is kept if the new month has it. If not, the date goes to day 1 and not to the last day:
// 31 March back gives 1 February, while 29 February 2024 forward keeps the 29.
INSTANTIATE_TEST_SUITE_P(
    UDdcal, PasoDeMes,
    ::testing::Values(
        PasoCase{"enero_atras_a_diciembre", QDate(2025, 1, 15), false, QDate(2024, 12, 15)},
        PasoCase{"diciembre_adelante_a_enero", QDate(2024, 12, 10), true, QDate(2025, 1, 10)},
        PasoCase{"31_marzo_atras_da_1_febrero", QDate(2025, 3, 31), false, QDate(2025, 2, 1)},
        PasoCase{"29_febrero_bisiesto_adelante", QDate(2024, 2, 29), true, QDate(2024, 3, 29)},
        PasoCase{"30_enero_adelante_da_1_febrero", QDate(2025, 1, 30), true, QDate(2025, 2, 1)},
        // Pins the month-first text test, which read "2/15/2025" as dd/mm and lost the day.
        PasoCase{"15_enero_adelante_conserva_el_dia", QDate(2025, 1, 15), true, QDate(2025, 2, 15)},
        PasoCase{"13_julio_atras_conserva_el_dia", QDate(2025, 7, 13), false, QDate(2025, 6, 13)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Calendario, DrawingAShorterMonthKeepsTheReducedDay) {
    abrir(QDate(2025, 3, 31));
    // Drawing a month directly cuts the day to the last one, 31 to 30 in April, where a step would
    // have gone to day 1. The 31 is not remembered, so May shows 30 too.
    cal->uf_dibujar_mes(2025, 4);
    EXPECT_EQ(cal->ii_dia, 30);
    cal->uf_dibujar_mes(2025, 5);
    EXPECT_EQ(cal->ii_dia, 30);
    EXPECT_EQ(cal->dw_cal()->describe(QStringLiteral("cell%1.border").arg(cal->ii_celda_marcada)),
              "5");
}

TEST_F(Calendario, BackMovesTheThumbForwardLeavesIt) {
    const QDate hoy = rt::today();
    const int m = cal->hsb()->maximum();
    // Three months back from the current one, so the expected positions hold whatever day the test
    // runs.
    abrir(QDate(hoy.year(), hoy.month(), 1).addMonths(-3));
    EXPECT_EQ(cal->hsb()->value(), m - 4);
    cal->uf_mes_anterior();
    EXPECT_EQ(cal->hsb()->value(), m - 5);
    // The date goes forward but the thumb stays, so after this step the bar no longer matches the
    // month shown.
    cal->uf_mes_siguiente();
    EXPECT_EQ(cal->hsb()->value(), m - 5);
}

TEST_F(Calendario, ThumbPositionFollowsTheMonthCountedFromToday) {
    const QDate hoy = rt::today();
    const QDate primero(hoy.year(), hoy.month(), 1);
    const int m = cal->hsb()->maximum();
    // The first day of this month stands one below the maximum, and each month back takes one
    // more: three months back gives m - 4. Any date after that first day goes to the maximum, be
    // it tomorrow's month or the 2nd of this one.
    struct {
        QDate d;
        int position;
    } casos[] = {{primero, m - 1},
                 {primero.addDays(1), m},
                 {primero.addMonths(1), m},
                 {primero.addMonths(-1).addDays(9), m - 2},
                 {primero.addMonths(-3), m - 4}};
    for (const auto& c : casos) {
        cal->uf_posicionar_barra(c.d);
        EXPECT_EQ(cal->hsb()->value(), c.position) << qPrintable(rt::formatDate(c.d));
    }
}

TEST_F(Calendario, MovingTheThumbPicksAMonthBackFromToday) {
    const QDate hoy = rt::today();
    const QDate primero(hoy.year(), hoy.month(), 1);
    const int m = cal->hsb()->maximum();
    abrir(primero);
    // The maximum gives the last day of this month and the position below it the first day. From
    // there each position is one month further back, always on day 1: m - 12 is eleven months ago.
    struct {
        int position;
        QDate d;
    } casos[] = {{m, primero.addMonths(1).addDays(-1)},
                 {m - 1, primero},
                 {m - 2, primero.addMonths(-1)},
                 {m - 12, primero.addMonths(-11)}};
    for (const auto& c : casos) {
        propios.clear();
        // The handler is called directly, so the thumb itself does not move and only the answer to
        // a position is tested.
        cal->hsb_moved(c.position);
        EXPECT_EQ(cal->idt_fecha, c.d) << c.position;
        EXPECT_EQ(fechaDelCampo(), c.d) << c.position;
        EXPECT_EQ(cal->ii_mes, c.d.month());
        EXPECT_EQ(propios, QStringList{"ue_cambio_fecha"});
    }
    // The bar's arrows step a month and tell the control and the holder.
    propios.clear();
    holder.log.clear();
    // The last case left the date on day 1, which every month has, so a step back and a step
    // forward must return to the same date.
    const QDate antes = cal->idt_fecha;
    cal->hsb()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(cal->idt_fecha, antes.addMonths(-1));
    EXPECT_EQ(propios, QStringList{"ue_cambio_fecha"});
    EXPECT_EQ(holder.log, QStringList{"ue_cambio_fecha"});
    cal->hsb()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(cal->idt_fecha, antes);
}

// --- opening and closing
// ---------------------------------------------------------------------------

TEST_F(Calendario, OpensUnderTheFieldAndTogglesWithoutNotifying) {
    // The fields are set directly, with 0 as the day, to reach the state in which no day has been
    // chosen.
    cal->ii_ano = 2025;
    cal->ii_mes = 3;
    cal->ii_dia = 0;
    EXPECT_FALSE(cal->calendarioVisible());
    cal->p_ddlb()->widget()->click();
    ASSERT_TRUE(cal->calendarioVisible());
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 3, 1)); // opens on day 1 when no day was set
    // March 2025 starts on a Saturday, the seventh cell.
    EXPECT_EQ(celda(7), "1");
    QWidget* grid = cal->dw_cal()->widget();
    QWidget* field = cal->dw_date()->widget();
    // Both positions are taken in the host's coordinates, as the field and the grid have different
    // parents or offsets.
    EXPECT_GE(grid->mapTo(&host, QPoint(0, 0)).y(),
              field->mapTo(&host, QPoint(0, field->height())).y());
    // The grid lies inside the control's widget, and Qt clips a child to its parent, so the widget
    // has to grow to hold it.
    EXPECT_GE(cal->widget()->height(), grid->mapTo(cal->widget(), QPoint(0, grid->height())).y());
    cal->uf_abrir_calendario(); // already open: stays open
    EXPECT_TRUE(cal->calendarioVisible());
    cal->uf_cerrar_calendario();
    EXPECT_FALSE(cal->calendarioVisible());
    cal->uf_cerrar_calendario();
    EXPECT_FALSE(cal->calendarioVisible());
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 3, 1));
    // Neither opening nor closing counts as a change of date, so neither record may have an entry.
    EXPECT_TRUE(holder.log.isEmpty());
    EXPECT_TRUE(propios.isEmpty());
}

TEST_F(Calendario, EscapeClosesFromTheGridWithoutModifiersAndFromTheFieldWithAny) {
    abrir(QDate(2025, 3, 10));
    tecla(rt::vk::Escape, Qt::ControlModifier);
    EXPECT_TRUE(cal->calendarioVisible());
    tecla(rt::vk::Escape);
    EXPECT_FALSE(cal->calendarioVisible());
    cal->uf_abrir_calendario();
    ASSERT_TRUE(cal->calendarioVisible());
    ASSERT_NE(cal->dw_date()->editWidget(), nullptr);
    // In the field Escape closes the grid even with Shift held, whereas in the grid Ctrl+Escape
    // did nothing.
    rt::test::keyClick(cal->dw_date()->editWidget(), rt::vk::Escape, Qt::ShiftModifier);
    EXPECT_FALSE(cal->calendarioVisible());
}

// --- selection with the mouse and the keys ------------------------------------------------------

TEST_F(Calendario, SelectionIgnoresEverythingButADayCell) {
    abrir(QDate(2025, 3, 10));
    // Headings, the title, a line, the background and an empty name are no days. The cell's name
    // with column 0 is not enough either, and cell 3 lies before 1 March, which is in cell 7.
    for (const auto& [name, col] :
         std::vector<std::pair<QString, int>>{{"st_dia1", 0},
                                              {"st_month", 0},
                                              {"linea", 0},
                                              {"datawindow", 0},
                                              {"", 0},
                                              {"cell3", 0},
                                              {"cell3", 3}}) // cell 3 holds no day in March 2025
        cal->uf_seleccionar_celda(name, col);
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 3, 10));
    EXPECT_TRUE(holder.log.isEmpty());
    // With marking off no cell gets a border, yet the selected cell is still recorded: cell 20 is
    // day 20 - 7 + 1 = 14.
    cal->uf_marcar_dia(false);
    cal->uf_seleccionar_celda("cell20", 20);
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 3, 14));
    EXPECT_EQ(cal->ii_celda_marcada, 20);
    EXPECT_EQ(cal->dw_cal()->describe("cell16.border"), "0");
    EXPECT_EQ(cal->dw_cal()->describe("cell20.border"), "0");
    EXPECT_EQ(holder.log, QStringList{"ue_cambio_fecha"});
    // Cell 21 holds 15 March and would be accepted otherwise; the date staying on the 14th shows
    // that selection is blocked.
    cal->uf_permitir_seleccion(false);
    cal->uf_seleccionar_celda("cell21", 21);
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 3, 14));
}

TEST_F(Calendario, MouseClickSelectsADayAndDoubleClickAsksToTakeIt) {
    abrir(QDate(2025, 3, 10));
    rt::DataWindow* dw = cal->dw_cal();
    // A scroll area receives its mouse events in the viewport, so the click has to be sent there
    // when the grid is one.
    auto* area = qobject_cast<QAbstractScrollArea*>(dw->widget());
    QWidget* surface = area ? area->viewport() : dw->widget();
    const QRect dia20 = dw->cellRect(1, 26); // 20 March 2025 is in cell 26
    ASSERT_FALSE(dia20.isEmpty());
    controls_test::mouseClick(surface, dia20.center());
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 3, 20));
    EXPECT_EQ(cal->ii_celda_marcada, 26);
    EXPECT_EQ(dw->describe("cell26.border"), "5");
    EXPECT_EQ(dw->describe("cell16.border"), "0");
    EXPECT_EQ(holder.log, QStringList{"ue_cambio_fecha"});
    const QRect dia21 = dw->cellRect(1, 27);
    controls_test::mouseClick(surface, dia21.center(), true);
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 3, 21));
    EXPECT_EQ(fechaDelCampo(), QDate(2025, 3, 21));
    // Only presence is checked, because the double-click also moves the date and may leave other
    // entries in the record.
    EXPECT_TRUE(propios.contains("ue_seleccionar"));
    // A double-click on a heading or the title changes nothing.
    propios.clear();
    for (const char* o : {"st_dia1", "st_month", "datawindow"})
        dw->triggerEvent("doubleclicked", {0, 0, 1, QString(o), "text", "detail"});
    EXPECT_TRUE(propios.isEmpty());
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 3, 21));
}

// A key pressed on an open grid and the date it must lead to, equal to the starting one when the
// key should do nothing.
struct TeclaCase {
    const char* name;
    QDate from;
    int key;
    Qt::KeyboardModifiers mods;
    QDate to;
};

class Teclado : public Calendario, public ::testing::WithParamInterface<TeclaCase> {};

TEST_P(Teclado, ArrowsWalkTheGrid) {
    const TeclaCase& c = GetParam();
    abrir(c.from);
    tecla(c.key, c.mods);
    EXPECT_EQ(cal->idt_fecha, c.to);
    // A key that moves the date tells the holder once; one that leads nowhere must not tell it at
    // all.
    EXPECT_EQ(holder.log.size(), c.to == c.from ? 0 : 1);
}

// Up and down move seven cells, left and right one, and a move to an empty cell is dropped: 3
// March 2025 is in cell 9 and cell 2 is empty. Only the top edge differs. From 3 February 2015, in
// cell 3, a week up would leave the grid, so the move stops at cell 1, which holds the 1st.
INSTANTIATE_TEST_SUITE_P(
    UDdcal, Teclado,
    ::testing::Values(
        TeclaCase{"arriba", QDate(2025, 3, 10), rt::vk::Up, Qt::NoModifier, QDate(2025, 3, 3)},
        TeclaCase{"abajo", QDate(2025, 3, 10), rt::vk::Down, Qt::NoModifier, QDate(2025, 3, 17)},
        TeclaCase{"izquierda", QDate(2025, 3, 10), rt::vk::Left, Qt::NoModifier, QDate(2025, 3, 9)},
        TeclaCase{"derecha", QDate(2025, 3, 10), rt::vk::Right, Qt::NoModifier, QDate(2025, 3, 11)},
        TeclaCase{"arriba_a_celda_vacia", QDate(2025, 3, 3), rt::vk::Up, Qt::NoModifier,
                  QDate(2025, 3, 3)},
        TeclaCase{"izquierda_desde_el_1", QDate(2025, 3, 1), rt::vk::Left, Qt::NoModifier,
                  QDate(2025, 3, 1)},
        TeclaCase{"arriba_se_detiene_en_celda_1", QDate(2015, 2, 3), rt::vk::Up, Qt::NoModifier,
                  QDate(2015, 2, 1)},
        TeclaCase{"abajo_a_celda_vacia", QDate(2015, 2, 25), rt::vk::Down, Qt::NoModifier,
                  QDate(2015, 2, 25)},
        TeclaCase{"derecha_en_el_ultimo_dia", QDate(2015, 2, 28), rt::vk::Right, Qt::NoModifier,
                  QDate(2015, 2, 28)},
        TeclaCase{"shift_flecha_nada", QDate(2025, 3, 10), rt::vk::Up, Qt::ShiftModifier,
                  QDate(2025, 3, 10)},
        TeclaCase{"ctrl_arriba_nada", QDate(2025, 3, 10), rt::vk::Up, Qt::ControlModifier,
                  QDate(2025, 3, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Calendario, CtrlStepsAMonthAndCtrlShiftAYear) {
    abrir(QDate(2025, 3, 10));
    tecla(rt::vk::Right, Qt::ControlModifier);
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 4, 10));
    EXPECT_EQ(holder.log.size(), 1);
    rt::test::processPosted(); // the posted focus fix
    holder.log.clear();
    tecla(rt::vk::Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cal->idt_fecha, QDate(2024, 4, 10));
    EXPECT_EQ(cal->dw_cal()->describe("st_month.text"), "Abril 2024");
    // A year is walked as twelve steps of a month, each with its own notification. Every month has
    // a day 10, so the day is never reset on the way.
    EXPECT_EQ(holder.log.size(), 12);
    rt::test::processPosted();
    EXPECT_EQ(cal->dw_cal()->describe("cell7.protect"), "0");
}

TEST_F(Calendario, EnterAsksToTakeTheDateAfterTheKey) {
    abrir(QDate(2025, 3, 10));
    tecla(rt::vk::Enter);
    EXPECT_TRUE(propios.isEmpty()); // posted
    rt::test::processPosted();
    EXPECT_EQ(propios, QStringList{"ue_seleccionar"});
}

// --- the date field
// ---------------------------------------------------------------------------------

TEST_F(Calendario, TypedDateShowsItsMonthAndIsWrittenAsDdMmYyyy) {
    cal->uf_fijar_fecha(QDate(2025, 1, 5));
    auto* edit = qobject_cast<QLineEdit*>(cal->dw_date()->editWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "05/01/2025");
    // The text only stands in the editor until it is accepted. With 15 as the first number the
    // date can only be read as day, then month.
    cal->dw_date()->setText("15/03/2025");
    EXPECT_EQ(cal->dw_date()->acceptText(), 1);
    EXPECT_EQ(fechaDelCampo(), QDate(2025, 3, 15));
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 3, 15));
    // March 2025 starts in cell 7, so day 15 is in cell 15 + 7 - 1 = 21.
    EXPECT_EQ(cal->ii_celda_marcada, 21);
    EXPECT_EQ(cal->dw_cal()->describe("st_month.text"), "Marzo 2025");
    // The record was not cleared after the date was fixed at the start, so the single entry also
    // shows that fixing a date from code does not notify.
    EXPECT_EQ(propios, QStringList{"ue_cambio_fecha"});
    // A picked day goes into the field as dd/mm/yyyy.
    cal->uf_abrir_calendario();
    rt::test::processPosted();
    cal->uf_seleccionar_celda("cell9", 9);
    EXPECT_EQ(cal->dw_date()->store().itemText(1, 1), "03/03/2025");
}

TEST_F(Calendario, TypedInvalidDateIsRefusedAndKeepsTheFocus) {
    cal->uf_fijar_fecha(QDate(2025, 1, 5));
    propios.clear();
    dialogs.answer("Valor no válido");
    cal->dw_date()->setText("31/02/2025");
    // February has no day 31: accepting fails, and both the field's value and the control's date
    // stay on the earlier one without a notification.
    EXPECT_EQ(cal->dw_date()->acceptText(), -1);
    EXPECT_TRUE(dialogs.wasShown("Valor no válido"));
    EXPECT_EQ(fechaDelCampo(), QDate(2025, 1, 5));
    EXPECT_EQ(cal->idt_fecha, QDate(2025, 1, 5));
    EXPECT_TRUE(propios.isEmpty());
    // Leaving the field with that text puts the focus back.
    dialogs.answer("Valor no válido");
    cal->dw_date()->triggerEvent("losefocus");
    // A widget has the focus only while its window is active, which a test run cannot always
    // obtain; without it the check is passed over.
    EXPECT_TRUE(cal->dw_date()->editWidget()->hasFocus() || !host.isActiveWindow());
}

TEST_F(Calendario, EnteringTheFieldSelectsTheWholeDate) {
    cal->uf_fijar_fecha(QDate(2025, 1, 5));
    auto* edit = qobject_cast<QLineEdit*>(cal->dw_date()->editWidget());
    ASSERT_NE(edit, nullptr);
    // The cursor is put in the middle first, which leaves nothing selected, so the selection found
    // later comes from entering the field.
    edit->setCursorPosition(4);
    cal->dw_date()->triggerEvent("getfocus");
    EXPECT_EQ(edit->selectedText(), "05/01/2025");
}

} // namespace
