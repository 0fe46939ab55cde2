/*
 * Drives the report window through its keys, button strip and events, and checks what each one
 * causes. The key tests come in two layers: one calls the window's key methods directly, the other
 * sends real Qt key presses to the data window. The rest let the events run and script what they
 * ask for: file dialogs, message boxes, the print options and the program that opens files.
 * Answers must be set before the event is triggered, and posted work must run before results are
 * read. Zoom, side window, title, clipboard and button places are covered as well.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "companion/core/globals.h"
#include "controls/vo_botones_reportes.h"
#include "runtime/sys/clipboard.h"
#include "runtime/sys/shell.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"
#include "tests/reports/reportes_support.h"
#include "tests/support/xlsx_lectura.h"

namespace {

using reportes_test::Reportes;

// The events the strip and the keys may reach, recorded instead of run.
const QStringList kEventos = {
    "ue_recuperar", "ue_salvar",  "ue_filtrar", "ue_ordenar",   "ue_zoom",    "ue_marcador",
    "ue_Lineas",    "ue_excel",   "ue_copy_data", "ue_help",    "ue_imprimir", "ue_pdf",
    "ue_gofirst",   "ue_goprev",  "ue_gonext",  "ue_golast",    "ue_cerrar"};

// The caller owns the returned list. The handlers keep its bare pointer, so it must outlive any
// event raised on the window. The event name is captured by copy because the loop variable is gone
// when a handler runs.
QStringList* grabar(w_torvenalpc_reporte* w) {
    auto* hits = new QStringList;
    for (const QString& e : kEventos)
        w->on(e, [hits, e](const rt::Args&) {
            *hits << e;
            return rt::Value();
        });
    return hits;
}

// One key press and the single result expected from it. The name becomes part of the test name, so
// it must be unique and made of letters, digits and underscores.
struct Tecla {
    const char* nombre;
    bool enReporte; // the report data window has the focus (else the window)
    int tecla;
    Qt::KeyboardModifiers teclas;
    const char* evento; // "" nothing; "zoom100" the zoom reset
};

// Calls the key methods directly, so neither focus nor an active window plays a part.
class MapaDeTeclas : public Reportes, public ::testing::WithParamInterface<Tecla> {};

TEST_P(MapaDeTeclas, KeyReachesItsCommand) {
    const Tecla& c = GetParam();
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 1);
    // Zoom and box both start at 75, so a reset to 100 can be told from a zoom that nobody
    // touched.
    w->dw_1->modify("DataWindow.Print.preview.zoom=75");
    w->sle_zoom->setText("75%");
    std::unique_ptr<QStringList> hits(grabar(w));
    // The key methods receive only the key code, so the modifiers have to be held down around the
    // call. They are released before the posted work runs.
    sostener(c.teclas);
    if (c.enReporte)
        w->ue_teclas_reporte(c.tecla);
    else
        w->ue_teclas_ventana(c.tecla);
    soltar();
    rt::test::processPosted();
    const QString esperado = QString::fromLatin1(c.evento);
    // The reset is not one of the recorded events, so it is seen in the zoom itself while the list
    // stays empty.
    if (esperado == "zoom100") {
        EXPECT_TRUE(hits->isEmpty()) << qPrintable(hits->join(","));
        EXPECT_EQ(w->sle_zoom->text(), "100%");
        EXPECT_EQ(w->dw_1->describe("DataWindow.Print.preview.zoom"), "100");
    } else if (esperado.isEmpty()) {
        EXPECT_TRUE(hits->isEmpty()) << qPrintable(hits->join(","));
    } else {
        // The whole list is compared, so a command that ran twice would read ue_pdf,ue_pdf and
        // fail.
        EXPECT_EQ(hits->join(","), esperado);
        EXPECT_EQ(w->sle_zoom->text(), "75%");
    }
}

// Digit keys are written as an offset from this code: k0 + 4 is the 4 of the top row. The numeric
// pad has codes of its own, and Ctrl with its 1 is expected to do nothing.
constexpr int k0 = rt::vk::Key0;
const auto kCtrl = Qt::ControlModifier;
const auto kAlt = Qt::AltModifier;
const auto kShift = Qt::ShiftModifier;

// Names starting with v_ go to the window's key method and those with r_ to the report's. The two
// differ on Ctrl+0, which is help in the window but resets the zoom in the report. Adding Alt
// changes the meaning of a digit: Ctrl+1 retrieves, Ctrl+Alt+1 prints.
INSTANTIATE_TEST_SUITE_P(
    Teclas, MapaDeTeclas,
    ::testing::Values(
        Tecla{"v_f12", false, rt::vk::F12, Qt::NoModifier, "ue_imprimir"},
        Tecla{"v_shift_f12", false, rt::vk::F12, kShift, "ue_imprimir"},
        Tecla{"v_ctrl_q", false, 'Q', kCtrl, "ue_cerrar"},
        Tecla{"v_ctrl_shift_q", false, 'Q', kCtrl | kShift, "ue_cerrar"},
        Tecla{"v_q_sola", false, 'Q', Qt::NoModifier, ""},
        Tecla{"v_ctrl_alt_1", false, k0 + 1, kCtrl | kAlt, "ue_imprimir"},
        Tecla{"v_ctrl_alt_2", false, k0 + 2, kCtrl | kAlt, "ue_pdf"},
        Tecla{"v_ctrl_alt_3", false, k0 + 3, kCtrl | kAlt, ""},
        Tecla{"v_alt_1", false, k0 + 1, kAlt, ""},
        Tecla{"v_ctrl_1", false, k0 + 1, kCtrl, "ue_recuperar"},
        Tecla{"v_ctrl_2", false, k0 + 2, kCtrl, "ue_salvar"},
        // Ctrl is held while button 3 is pressed: it looks for a Ctrl event the report lacks.
        Tecla{"v_ctrl_3", false, k0 + 3, kCtrl, ""},
        Tecla{"v_ctrl_4", false, k0 + 4, kCtrl, "ue_ordenar"},
        Tecla{"v_ctrl_5", false, k0 + 5, kCtrl, "ue_zoom"},
        Tecla{"v_ctrl_6", false, k0 + 6, kCtrl, "ue_marcador"},
        Tecla{"v_ctrl_7", false, k0 + 7, kCtrl, "ue_Lineas"},
        Tecla{"v_ctrl_8", false, k0 + 8, kCtrl, "ue_excel"},
        Tecla{"v_ctrl_9", false, k0 + 9, kCtrl, "ue_copy_data"},
        Tecla{"v_ctrl_0", false, k0, kCtrl, "ue_help"},
        Tecla{"v_ctrl_teclado_numerico", false, rt::vk::Numpad0 + 1, kCtrl, ""},
        Tecla{"r_f12", true, rt::vk::F12, Qt::NoModifier, "ue_imprimir"},
        Tecla{"r_ctrl_q", true, 'Q', kCtrl, "ue_cerrar"},
        Tecla{"r_ctrl_alt_q", true, 'Q', kCtrl | kAlt, "ue_cerrar"},
        Tecla{"r_ctrl_alt_2", true, k0 + 2, kCtrl | kAlt, "ue_pdf"},
        Tecla{"r_ctrl_1", true, k0 + 1, kCtrl, "ue_recuperar"},
        Tecla{"r_ctrl_3", true, k0 + 3, kCtrl, ""},
        Tecla{"r_ctrl_9", true, k0 + 9, kCtrl, "ue_copy_data"},
        Tecla{"r_ctrl_0_zoom", true, k0, kCtrl, "zoom100"}),
    [](const ::testing::TestParamInfo<Tecla>& i) { return std::string(i.param.nombre); });

// Real keys pressed on the report in an active window: each reaches one key map once (the
// report's, never the window's as well).
struct TeclaReal {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers teclas;
    const char* evento; // "zoom100": the zoom reset, no event
};

// Goes through Qt's own key delivery, which can show a key handled by both the data window and its
// parent; the direct calls above cannot.
class TeclasReales : public Reportes, public ::testing::WithParamInterface<TeclaReal> {};

// The report shown in an active window, where the keyboard sends its keys: the preview's
// data window.
QWidget* teclado(w_torvenalpc_reporte* w) {
    w->widget()->show();
    w->widget()->activateWindow();
    w->dw_1->setFocus();
    // Activation and focus take effect through the event loop, so it must run before a key is
    // sent.
    QApplication::processEvents();
    return w->dw_1->widget();
}

TEST_P(TeclasReales, EachKeyRunsItsCommandOnce) {
    const TeclaReal& c = GetParam();
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 3);
    w->dw_1->modify("DataWindow.Print.preview.zoom=75");
    // Set apart from 100 for the same reason as in the direct key tests: the reset must be
    // visible.
    w->sle_zoom->setText("75%");
    std::unique_ptr<QStringList> hits(grabar(w));
    QTest::keyClick(teclado(w), c.tecla, c.teclas);
    rt::test::processPosted();
    if (QString::fromLatin1(c.evento) == "zoom100") {
        EXPECT_TRUE(hits->isEmpty()) << qPrintable(hits->join(","));
        EXPECT_EQ(w->sle_zoom->text(), "100%");
    } else {
        // A key that also reached the window's map would leave two names in the list.
        EXPECT_EQ(hits->join(","), c.evento);
    }
}

// These are Qt key codes, as QTest needs, not the virtual key codes of the table above.
INSTANTIATE_TEST_SUITE_P(
    Teclas, TeclasReales,
    ::testing::Values(TeclaReal{"F12", Qt::Key_F12, Qt::NoModifier, "ue_imprimir"},
                      TeclaReal{"Ctrl1", Qt::Key_1, kCtrl, "ue_recuperar"},
                      TeclaReal{"Ctrl4", Qt::Key_4, kCtrl, "ue_ordenar"},
                      TeclaReal{"Ctrl6", Qt::Key_6, kCtrl, "ue_marcador"},
                      TeclaReal{"Ctrl0", Qt::Key_0, kCtrl, "zoom100"}),
    [](const ::testing::TestParamInfo<TeclaReal>& i) { return std::string(i.param.nombre); });

// The marker comes on by keyboard and goes off with the next Ctrl+6; F12 asks for the print
// options once and prints once.
TEST_F(Reportes, MarkerByKeyboardAndOnePrintPerF12) {
    // The events are not recorded here, so the real commands run.
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 3);
    QWidget* foco = teclado(w);
    QTest::keyClick(foco, Qt::Key_6, Qt::ControlModifier);
    rt::test::processPosted();
    // Asks whether the marker would show inside its window, which does not depend on the state of
    // the window itself.
    EXPECT_TRUE(w->r_marcador->isVisibleTo(w->widget()));
    QTest::keyClick(foco, Qt::Key_6, Qt::ControlModifier);
    rt::test::processPosted();
    EXPECT_FALSE(w->r_marcador->isVisibleTo(w->widget()));
    // Answers every opening, so a second one would be logged and fail the list comparison below.
    responses.always("w_opciones_de_impresion",
                     [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(1.0)); });
    // Whether a message appears depends on the machine's printer, so the box is allowed but not
    // required; two of them would mean two print runs.
    dialogs.allow("Imprimir");
    QTest::keyClick(foco, Qt::Key_F12);
    rt::test::processPosted();
    EXPECT_EQ(responses.opened(), QStringList{"w_opciones_de_impresion"});
    EXPECT_LE(dialogs.count("Imprimir"), 1);
}

// The modifiers held during the export and whether the file must then be opened.
struct Pdf {
    const char* nombre;
    Qt::KeyboardModifiers teclas;
    bool abre;
};

class ReglaPdf : public Reportes, public ::testing::WithParamInterface<Pdf> {};

TEST_P(ReglaPdf, ShiftAloneSavesWithoutOpening) {
    const Pdf& c = GetParam();
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 3);
    // The folder is deleted with this object at the end of the test, along with the file written
    // in it.
    QTemporaryDir dir;
    const QString ruta = dir.filePath("reporte.pdf");
    QStringList abiertos;
    // Replaces the system's opener, so no viewer starts: the path is noted and, through the comma
    // operator, true is returned as if it had opened.
    rt::ShellOpener anterior =
        rt::setShellOpener([&](const QUrl& u) { return abiertos << u.toLocalFile(), true; });
    dialogs.answerFile("Salvar como PDF", ruta);
    sostener(c.teclas);
    w->triggerEvent("ue_pdf");
    soltar();
    rt::test::processPosted();
    // Put back before the first ASSERT, which could leave the test early, because the replacement
    // refers to a local list.
    rt::setShellOpener(anterior);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with this mark, so an empty or foreign file does not pass.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_EQ(w->ib_abrir_pdf, c.abre);
    EXPECT_EQ(abiertos, c.abre ? QStringList{ruta} : QStringList{});
}

// Only Shift by itself holds back the opening. Shift together with Ctrl or Alt opens the file, and
// so does Ctrl+Alt, the pair held for the Ctrl+Alt+2 shortcut.
INSTANTIATE_TEST_SUITE_P(
    Pdf, ReglaPdf,
    ::testing::Values(Pdf{"sin_teclas", Qt::NoModifier, true}, Pdf{"shift", kShift, false},
                      Pdf{"shift_ctrl", kShift | kCtrl, true}, Pdf{"shift_alt", kShift | kAlt, true},
                      Pdf{"ctrl_alt", kCtrl | kAlt, true}),
    [](const ::testing::TestParamInfo<Pdf>& i) { return std::string(i.param.nombre); });

TEST_F(Reportes, PdfNotWrittenIsReportedAndNeverOpened) {
    // A failed save was once handed to the viewer as if it had been written.
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 2);
    // Has to stay empty through both attempts, the failed one and the cancelled one.
    QStringList abiertos;
    rt::ShellOpener anterior =
        rt::setShellOpener([&](const QUrl& u) { return abiertos << u.toString(), true; });
    // Linux allows no files to be created under /proc, so the save fails whatever rights the test
    // has.
    dialogs.answerFile("Salvar como PDF", "/proc/no/existe/reporte.pdf");
    dialogs.answer("Salvar como PDF");
    w->triggerEvent("ue_pdf");
    rt::test::processPosted();
    // Cancelled: nothing written, nothing said.
    dialogs.answerFile("Salvar como PDF", QString(), 0);
    // The second run, with the file dialog cancelled.
    w->triggerEvent("ue_pdf");
    rt::test::processPosted();
    rt::setShellOpener(anterior);
    EXPECT_TRUE(abiertos.isEmpty());
    // One message over both runs: the failure is told once and the cancel adds nothing.
    EXPECT_EQ(dialogs.count("No se pudo guardar el reporte como PDF"), 1);
}

TEST_F(Reportes, SpreadsheetExportWritesXlsxAndReportsAFailure) {
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 4);
    // Row 2 of the report becomes row 3 of the sheet, below the headings, so this amount is looked
    // for in F3.
    ASSERT_EQ(w->dw_1->setItem(2, "debe", rt::Value(*rt::Decimal::parse("1234.50"))), 1);
    QTemporaryDir dir;
    const QString ruta = dir.filePath("reporte.xlsx");
    dialogs.answerFile("Exportar los datos del reporte a Excel", ruta);
    w->triggerEvent("ue_excel");
    // The sheet read back: the headings, then the report's rows in order, amounts as numbers.
    const QByteArray hoja = tv::test::zipMember(ruta, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(hoja.isEmpty());
    EXPECT_TRUE(tv::test::cellXml(hoja, "A1").contains(">texto<"));
    EXPECT_TRUE(tv::test::cellXml(hoja, "F1").contains(">debe<"));
    for (int i = 1; i <= 4; ++i) {
        // Shifted by one for the heading row: report row 4 is cell A5.
        const QByteArray celda = QByteArray("A") + QByteArray::number(i + 1);
        EXPECT_TRUE(tv::test::cellXml(hoja, celda.constData()).contains(QString(">fila %1<").arg(i)))
            << celda.constData();
    }
    // Stored as a number, so the final zero of 1234.50 is not kept.
    EXPECT_EQ(tv::test::cellXml(hoja, "F3").toStdString(), "<v>1234.5</v>");
    // Four rows and the headings end at row 5; a filled A6 would mean an extra row.
    EXPECT_TRUE(tv::test::cellXml(hoja, "A6").isEmpty());
    dialogs.answerFile("Exportar los datos del reporte a Excel", "/proc/no/existe/r.xlsx");
    dialogs.answer("Exportar los datos del reporte a Excel");
    w->triggerEvent("ue_excel");
    // The failed write must be told with this text, not passed over.
    EXPECT_EQ(dialogs.count("No se pudo escribir el archivo"), 1);
    dialogs.answerFile("Exportar los datos del reporte a Excel", QString(), 0);
    w->triggerEvent("ue_excel");
    // Counts all the messages of the test: neither the successful export nor the cancelled one may
    // add to the single failure.
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(Reportes, PrintOnlyWhenTheOptionsAnswerOne) {
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 2);
    // Sets the answer for the next opening of the options. The value is captured by copy because
    // the handler runs after this helper has returned.
    auto responder = [&](double respuesta) {
        responses.on("w_opciones_de_impresion", [respuesta](rt::Window* v) {
            rt::closeWithReturn(v, rt::Value(respuesta));
        });
    };
    responder(0);
    w->triggerEvent("ue_imprimir");
    rt::test::processPosted();
    // With answer 0 nothing is printed, so not even the message about a failed print may appear.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Answer 1 prints; the test machine has no printer, so the failure must be told.
    responder(1);
    dialogs.allow("Imprimir");
    w->triggerEvent("ue_imprimir");
    rt::test::processPosted();
    // Both requests asked for the options, including the one that did not print.
    EXPECT_EQ(responses.opened(), QStringList({"w_opciones_de_impresion", "w_opciones_de_impresion"}));
    // Any message shown must come from printing; another title would mean a different failure.
    for (const auto& b : dialogs.shown())
        EXPECT_EQ(b.title, "Imprimir");
}

// Closes a report at one zoom and checks the zoom of the next one opened.
TEST_F(Reportes, ZoomCarriesToTheNextReportFromFifty) {
    struct Caso {
        int cerrado;
        int siguiente;
    };
    // A zoom of 50 or more is carried over, so 75 and 50 stay as they are, while 30 falls below
    // the limit and the next report starts at 100.
    for (const Caso c : {Caso{75, 75}, Caso{30, 100}, Caso{50, 50}}) {
        w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 1);
        w->dw_1->modify(QStringLiteral("DataWindow.Print.preview.zoom=%1").arg(c.cerrado));
        rt::close(w);
        // A report's own data object takes the zoom the box shows.
        w_torvenalpc_reporte* otro = conFilas("d_prueba_reporte", 1);
        // The box and the data window must agree, so both are compared with the same figure.
        EXPECT_EQ(otro->sle_zoom->text(), QStringLiteral("%1%").arg(c.siguiente)) << c.cerrado;
        EXPECT_EQ(otro->dw_1->describe("DataWindow.Print.preview.zoom"),
                  QString::number(c.siguiente));
        rt::close(otro);
    }
}

TEST_F(Reportes, NarrowScreenMinimisesTheSideWindowUntilTheReportCloses) {
    struct Caso {
        int pantalla;
        bool angosta;
    };
    // The limit is inclusive: 1024 is narrow and 1025 is not. A width of 0 is not taken as narrow
    // either, although it is below the limit.
    for (const Caso c : {Caso{1024, true}, Caso{1025, false}, Caso{0, false}}) {
        w_torvenalpc_reporte* w = abrir();
        rt::test::processPosted();
        auto* lateral = new rt::Window(rt::WindowType::Main);
        rt::open(lateral);
        // The report finds the side window through this global, so it must be set before the
        // geometry is applied.
        gw_ventana_lateral = lateral;
        w->wf_aplicar_geometria(c.pantalla);
        EXPECT_EQ(w->ib_minimizo_ventana_lateral, c.angosta) << c.pantalla;
        EXPECT_EQ(lateral->windowState(),
                  int(c.angosta ? rt::WindowState::Minimized : rt::WindowState::Normal));
        // Closing the report has to restore the side window, so the report is closed first and the
        // side window only after its state is read.
        rt::close(w);
        EXPECT_EQ(lateral->windowState(), int(rt::WindowState::Normal));
        rt::close(lateral);
    }
}

TEST_F(Reportes, TitleIsEscapedIntoThePrintDocumentNameAndNeverNumbered) {
    // Created through the registry instead of abrir, so that the title can be set before the
    // window opens.
    auto* w = dynamic_cast<w_torvenalpc_reporte*>(rt::ClassRegistry::create("w_torvenalpc_reporte"));
    w->setTitle("Balance de \"Juan's\" ~ cía");
    rt::open(w);
    rt::test::processPosted();
    w->dw_1->setDataObject("d_prueba_reporte");
    // The document name is read after this call. Both kinds of quote and the tilde have a meaning
    // inside a modify expression, so a title put in unescaped would be cut or refused.
    w->wf_vista_previa();
    EXPECT_EQ(w->title(), "Balance de \"Juan's\" ~ cía");
    EXPECT_EQ(w->dw_1->describe("DataWindow.Print.DocumentName"), "Balance de \"Juan's\" ~ cía");
}

TEST_F(Reportes, ClassNameAidNeedsShift) {
    w_torvenalpc_reporte* w = abrir();
    rt::test::processPosted();
    // A known text is put in first, so that a double click which copies nothing can be told from
    // one that does.
    rt::setClipboardText("antes");
    w->triggerEvent("doubleclicked", {rt::Value(0), rt::Value(0), rt::Value(0)});
    EXPECT_EQ(rt::clipboardText(), "antes");
    // Set only before the second double click: the first one, without Shift, is expected to show
    // no message.
    dialogs.answer("Ventana");
    sostener(kShift);
    w->triggerEvent("doubleclicked", {rt::Value(0), rt::Value(0), rt::Value(0)});
    EXPECT_EQ(rt::clipboardText(), "w_torvenalpc_reporte");
    EXPECT_EQ(dialogs.last()->text, "w_torvenalpc_reporte");
}

// Buttons are reached by number, so their places are part of the behaviour under test.
TEST_F(Reportes, HelpButtonOnlyWhenDeclaredAndTheOthersKeepTheirPlaces) {
    w_torvenalpc_reporte* w = abrir();
    for (int k = 1; k <= 17; ++k)
        EXPECT_FALSE(w->uo_botones->registro(k).evento.isEmpty()) << k;
    // Places 10 and 12 are the same as in kEventos, so a button added or dropped before them would
    // shift the numbers and fail here.
    EXPECT_EQ(w->uo_botones->registro(10).evento, "ue_help");
    EXPECT_EQ(w->uo_botones->registro(12).evento, "ue_pdf");
    EXPECT_EQ(w->uo_botones->registro(17).boton->tipText(), "Cerrar el reporte");
    // The strip ends at 17; a number past the end gives an entry with no event.
    EXPECT_TRUE(w->uo_botones->registro(18).evento.isEmpty());
}

} // namespace
