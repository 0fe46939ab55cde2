/*
 * Drives a report window: a button strip, a previewed data window, a zoom box and a page
 * indicator. Buttons, menu and keys raise window events, which do the work themselves or forward
 * it to an event of dw_1, where the handlers for printing, saving, sorting and filtering sit.
 * Whatever changes rows or position ends by refreshing the page indicator. Dialogs and popups
 * exchange values through the global message, so it is filled or cleared before they open and read
 * right after. The last part rolls up account rows, walks the company's periods in dw_2 and hides
 * objects.
 */
#include "reports/framework/w_torvenalpc_reporte.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "companion/core/f_cuenta_superior.h"
#include "companion/core/f_expresion_de_filtro.h"
#include "companion/core/f_exportar_excel.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/f_nombre_archivo_guardar.h"
#include "companion/core/globals.h"
#include "companion/core/temas_de_ayuda.h"
#include "companion/core/m_filtra_facil_celda.h"
#include "companion/core/m_filtra_facil_reporte.h"
#include "companion/core/m_zoom_reporte.h"
#include "companion/core/n_exportador_excel.h"
#include "controls/vo_botones_reportes.h"
#include "menu/f_derechos_en_menu.h"
#include "menu/m_torvenalpc_reporte.h"
#include "reports/framework/m_lineas_reporte.h"
#include "runtime/core/convert.h"
#include "runtime/core/expression.h"
#include "runtime/sys/clipboard.h"
#include "runtime/sys/environment.h"
#include "runtime/sys/help.h"
#include "runtime/sys/key_state.h"
#include "runtime/sys/shell.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/message.h"
#include "runtime/ui/pointer.h"
#include "runtime/ui/units.h"

// Zoom percentage shared by the report windows of the running program: a window stores it on
// closing and the next one starts with it. The initial 0 marks that nothing was stored yet.
int16_t w_torvenalpc_reporte::si_zoom = 0;

namespace {

bool ctrl() {
    return rt::keyDown(rt::vk::Control);
}
bool alt() {
    return rt::keyDown(rt::vk::Alt);
}
bool shift() {
    return rt::keyDown(rt::vk::Shift);
}

// Main-keyboard digit of a virtual key, -1 for any other key.
int digito(int tecla) {
    return tecla >= rt::vk::Key0 && tecla <= rt::vk::Key0 + 9 ? tecla - rt::vk::Key0 : -1;
}

constexpr int kTeclaQ = 'Q';
constexpr int kAltoBanda = 30; // pixels of the strip and the zoom box

// Looks for the frame in order of closeness: the window's own frame, its parent window, then the
// global frame. The result can still be null, and the caller has to handle that.
rt::Window* ventanaDelFrame(rt::Window* w) {
    if (w->frame())
        return w->frame();
    if (w->parentWindow())
        return w->parentWindow();
    return gw_frame.data();
}

} // namespace

w_torvenalpc_reporte::w_torvenalpc_reporte()
    : w_torvenalpc_basesheet(QStringLiteral("m_torvenalpc_reporte")) {
    setClassName(QStringLiteral("w_torvenalpc_reporte"));
    // The menu of the report windows replaces whatever the base left.
    if (menu())
        delete menu();
    setMenu(new m_torvenalpc_reporte);

    sle_zoom = new QLineEdit(widget());
    sle_zoom->setObjectName(QStringLiteral("sle_zoom"));
    sle_zoom->setAlignment(Qt::AlignCenter);
    sle_zoom->setFixedSize(64, kAltoBanda);
    r_marcador = new QFrame(widget());
    r_marcador->setObjectName(QStringLiteral("r_marcador"));
    r_marcador->setFixedSize(18, kAltoBanda - 8);
    r_marcador->setStyleSheet(QStringLiteral("background: rgb(255,0,0); border-radius: 5px;"));
    uo_botones = new vo_botones_reportes(this, widget());
    st_billboard = new QLabel(widget());
    st_billboard->setObjectName(QStringLiteral("st_billboard"));
    st_billboard->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    st_billboard->setFixedWidth(180);

    // Constructors of the controls.
    dw_3->widget()->setVisible(false);
    dw_2->widget()->setVisible(false);
    // Values under 50 go back to 100: the initial 0 and a stored 40 both give 100, while 75 stays.
    if (si_zoom < 50)
        si_zoom = 100;
    // The box must hold the percentage before wf_vista_previa runs, because that method reads the
    // zoom from its text.
    sle_zoom->setText(QString::number(si_zoom) + QLatin1Char('%'));
    wf_vista_previa();
    dw_1->setKeyEventName(QStringLiteral("ue_teclas_reporte"));
    r_marcador->setVisible(false);
    construirBotones();

    // --- window events -------------------------------------------------------------------------
    extend(QStringLiteral("open"), [this](const rt::Args&) {
        // ue_preopen comes before the title is read, so a title set in that event also becomes the
        // document name for printing.
        triggerEvent(QStringLiteral("ue_preopen"));
        is_nombre_documento = title();
        dw_1->modify(QStringLiteral("DataWindow.Print.DocumentName='") +
                     rt::escapeForExpression(title()) + QLatin1Char('\''));
        wf_aplicar_geometria(rt::environment().screenWidth);
        return rt::Value();
    });
    on(QStringLiteral("resize"), [this](const rt::Args&) {
        layout();
        return rt::Value();
    });
    extend(QStringLiteral("close"), [this](const rt::Args&) {
        si_zoom = rt::toInteger(dw_1->describe(QStringLiteral("DataWindow.Print.preview.zoom")));
        // The side window is restored only if this report minimized it; one the user minimized
        // stays as it was.
        if (ib_minimizo_ventana_lateral && gw_ventana_lateral && gw_ventana_lateral->isOpen())
            gw_ventana_lateral->setWindowState(int(rt::WindowState::Normal));
        return rt::Value();
    });
    on(QStringLiteral("doubleclicked"), [this](const rt::Args&) {
        if (shift()) {
            const QString clase = className();
            rt::setClipboardText(clase);
            f_mensaje(QStringLiteral("Ventana"), clase);
        }
        return rt::Value();
    });
    on(QStringLiteral("key"), [this](const rt::Args& a) {
        ue_teclas_ventana(a.empty() ? 0 : int(a[0].toLongLong()));
        return rt::Value();
    });
    // Forwards a window event to the event of the same name on dw_1 through the queue, so it runs
    // after the current event has ended. The handler keeps the bare pointer, so evento must be a
    // string literal or otherwise outlive the window.
    auto postADw = [this](const char* evento) {
        on(QString::fromLatin1(evento), [this, evento](const rt::Args&) {
            dw_1->postEvent(QString::fromLatin1(evento));
            return rt::Value();
        });
    };
    // Like postADw, but the event on dw_1 runs at once, before the window event returns.
    auto dispararEnDw = [this](const char* evento) {
        on(QString::fromLatin1(evento), [this, evento](const rt::Args&) {
            dw_1->triggerEvent(QString::fromLatin1(evento));
            return rt::Value();
        });
    };
    postADw("ue_recuperar");
    postADw("ue_salvar");
    postADw("ue_imprimir");
    dispararEnDw("ue_zoom");
    dispararEnDw("ue_ordenar");
    dispararEnDw("ue_filtro_simple");
    // Window events whose whole work is one call.
    auto enVentana = [this](const char* evento, std::function<void()> accion) {
        on(QString::fromLatin1(evento), [accion](const rt::Args&) {
            accion();
            return rt::Value();
        });
    };
    enVentana("ue_filtrar", [this] { ue_filtrar(); });
    enVentana("ue_marcador", [this] { ue_marcador(); });
    enVentana("ue_Lineas", [this] { ue_lineas(); });
    enVentana("ue_lineas_ejecutar", [this] { ue_lineas_ejecutar(); });
    enVentana("ue_excel", [this] { ue_excel(); });
    enVentana("ue_help",
              [this] {
                  rt::showHelp(gs_archivo_ayuda, rt::HelpKind::Topic,
                               f_tema_de_ayuda(className(), il_tema_ayuda));
              });
    enVentana("ue_pdf", [this] { ue_pdf_ventana(); });
    enVentana("ue_copy_data", [this] {
        rt::WindowPtr w;
        rt::openWithParm(w, rt::PowerObject(dw_1), QStringLiteral("w_salvar_datawindow_clipboard"),
                         this);
    });
    enVentana("ue_preopen", [] {});
    enVentana("ue_gofirst", [this] { pagina([this] { dw_1->scrollToRow(1); }); });
    enVentana("ue_goprev", [this] { pagina([this] { dw_1->scrollPriorPage(); }); });
    enVentana("ue_gonext", [this] { pagina([this] { dw_1->scrollNextPage(); }); });
    // Asks for a row number far beyond a real report to land on the last page, without having to
    // know the row count.
    enVentana("ue_golast", [this] { pagina([this] { dw_1->scrollToRow(9999999); }); });

    // --- events of the report data window ------------------------------------------------------
    auto enDw = [this](const char* evento, std::function<void()> accion) {
        dw_1->on(QString::fromLatin1(evento), [accion](const rt::Args&) {
            accion();
            return rt::Value();
        });
    };
    // When the rows arrive in slices, the indicator set here is provisional; the fetchEnded
    // connection below writes the final one.
    enDw("ue_recuperar", [this] {
        dw_1->retrieve();
        despuesDeRecuperar();
    });
    enDw("ue_salvar", [this] { dw_1_ue_salvar(); });
    enDw("ue_zoom", [this] { dw_1_ue_zoom(); });
    enDw("ue_imprimir", [this] { dw_1_ue_imprimir(); });
    enDw("ue_abrir_selector", [this] { dw_1_ue_abrir_selector(); });
    enDw("ue_ordenar", [this] { dw_1_ue_ordenar(); });
    enDw("ue_pdf", [this] { dw_1_ue_pdf(); });
    // The flag is checked here, so a report without drill-down may receive the event from a double
    // click and nothing happens.
    enDw("ue_drilldown", [this] {
        if (ib_drilldown)
            wf_drilldown();
    });
    enDw("ue_filtro_dialogo", [this] { dw_1_ue_filtro_dialogo(); });
    enDw("ue_filtro_quitar", [this] { dw_1_ue_filtro_quitar(); });
    enDw("ue_abrir_administrador", [this] { dw_1_ue_abrir_administrador(); });
    enDw("ue_filtro_condicion", [this] { dw_1_ue_filtro_condicion(); });
    // The window's simple filter reaches the handed-over condition.
    enDw("ue_filtro_simple", [this] { dw_1_ue_filtro_condicion(); });
    dw_1->on(QStringLiteral("ue_teclas_reporte"), [this](const rt::Args& a) {
        ue_teclas_reporte(a.empty() ? 0 : int(a[0].toLongLong()));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("mousemove"), [this](const rt::Args& a) {
        // The third argument is the row under the pointer. The hand appears only over a row, and
        // only in a report that can drill down.
        if (a.size() > 2 && a[2].toLongLong() != 0 && ib_drilldown)
            rt::setPointer(rt::Pointer::Hand);
        return rt::Value();
    });
    dw_1->on(QStringLiteral("scrollvertical"), [this](const rt::Args&) {
        wf_informacion_pagina();
        return rt::Value();
    });
    // A report shown as its rows arrive: its first page may come with a later slice, and the
    // page count is known with the last.
    QObject::connect(&dw_1->store(), &rt::DataStore::rowsArrived, this, [this] {
        if (st_billboard->text().isEmpty())
            wf_informacion_pagina();
    });
    QObject::connect(&dw_1->store(), &rt::DataStore::fetchEnded, this,
                     [this] { wf_informacion_pagina(); });
    dw_1->on(QStringLiteral("clicked"), [this](const rt::Args& a) {
        // A missing row argument is passed as 0, which the handler treats as a click outside the
        // rows.
        dw_1_clicked(a.size() > 2 ? long(a[2].toLongLong()) : 0);
        return rt::Value();
    });
    dw_1->on(QStringLiteral("doubleclicked"), [this](const rt::Args& a) {
        dw_1_doubleclicked(a.size() > 2 ? long(a[2].toLongLong()) : 0);
        return rt::Value();
    });
    dw_1->on(QStringLiteral("rbuttondown"), [this](const rt::Args& a) {
        dw_1_rbuttondown(a.size() > 2 ? long(a[2].toLongLong()) : 0);
        return rt::Value();
    });
}

w_torvenalpc_reporte::~w_torvenalpc_reporte() = default;

// Fills the strip from a table. The position is more than a place on screen: the key handlers
// press buttons by this number, Ctrl+4 the one at 4 and Ctrl+Alt+1 the one at 11. Moving an entry
// therefore moves its shortcut.
void w_torvenalpc_reporte::construirBotones() {
    struct Boton {
        int posicion;
        const char* imagen;
        const char* evento;
        const char* ayuda;
    };
    static const Boton botones[] = {
        {1, "Retrieve!", "ue_recuperar", "Recuperar. Recuperar el reporte con otros argumentos"},
        {2, "Custom008!", "ue_salvar",
         "Salvar. Salvar el reporte en diferentes formatos como .TXT o .CSV"},
        {3, "", "ue_filtrar",
         "FiltraFácil. Imponer filtros al reporte para mostrar las líneas que cumplen con un "
         "criterio"},
        {4, "Sort!", "ue_ordenar", "Ordenar. Cambiar la forma en la que el reporte está ordenado"},
        {5, "EditDataGrid!", "ue_zoom",
         "Zoom. Cambiar el tamaño de las letras para visualizar mejor"},
        {6, "Custom072!", "ue_marcador", "Marcador.  Poner marcador en líneas seleccionadas"},
        {7, "BorderUnderline!", "ue_Lineas",
         "Líneas. Poner líneas de subrayado para hacer más fácil la lectura"},
        {8, "Custom043!", "ue_excel", "A Excel. Exportar el reporte a Excel"},
        {9, "Custom043!", "ue_copy_data",
         "Copiar datos al clipboard/portapapeles. Exportar vía copiar y pegar (Copy)"},
        {10, "Print!", "ue_help", "Ayuda. Ayuda sobre este reporte"},
        {11, "Print!", "ue_imprimir", "Imprimir. Enviar el reporte a la impresora"},
        {12, "Retrieve!", "ue_pdf", "Guardar el reporte en formato PDF"},
        {13, "", "ue_gofirst", "Primera página"},
        {14, "", "ue_goprev", "Página anterior"},
        {15, "", "ue_gonext", "Página siguiente"},
        {16, "", "ue_golast", "Última página"},
        {17, "Custom043!", "ue_cerrar", "Cerrar el reporte"},
    };
    uo_botones->uf_preparar_botones(true);
    for (const Boton& b : botones) {
        // The flag is tested during this call, which the constructor makes, so changing it later
        // does not remove a button already defined.
        if (b.posicion == 10 && !ib_boton_ayuda)
            continue;
        // Image and event names are plain ASCII; the help text has accents and must be read as
        // UTF-8.
        uo_botones->uf_definir_boton(b.posicion, QString::fromLatin1(b.imagen), QString(),
                                     QString::fromLatin1(b.evento), QString::fromUtf8(b.ayuda));
    }
}

// Wraps a scroll command so that the page indicator is refreshed after the move and never before
// it.
void w_torvenalpc_reporte::pagina(const std::function<void()>& mover) {
    mover();
    wf_informacion_pagina();
}

void w_torvenalpc_reporte::wf_post_open() {
    // Report windows are never numbered nor registered with the frame.
}

void w_torvenalpc_reporte::wf_vista_previa() {
    dw_1->setTransObject(f_transaccion_principal());
    dw_1->modify(QStringLiteral("DataWindow.Print.Preview=yes"));
    // "75%" gives 75. A blank or unreadable box gives 0, and the zoom falls back to 100.
    const int zoom = sle_zoom->text().remove(QLatin1Char('%')).toInt();
    dw_1->modify(QStringLiteral("DataWindow.Print.preview.zoom=") +
                 QString::number(zoom > 0 ? zoom : 100));
    dw_1->modify(QStringLiteral("datawindow.print.preview.rulers=yes"));
    // The name is null until the open event has taken it from the title. The call from the
    // constructor therefore leaves the document name alone, and later calls set it again.
    if (!is_nombre_documento.isNull())
        dw_1->modify(QStringLiteral("DataWindow.Print.DocumentName='") +
                     rt::escapeForExpression(is_nombre_documento) + QLatin1Char('\''));
}

// Does nothing and reports success; ue_drilldown reaches it only while ib_drilldown is set.
int w_torvenalpc_reporte::wf_drilldown() {
    return 1;
}

void w_torvenalpc_reporte::wf_aplicar_derechos() {
    f_derechos_en_menu(dynamic_cast<m_torvenalpc_frame*>(menu()), gs_id_empresa, gs_usuario);
}

// Places the window at the frame's origin and sizes it by screen width. On a wide screen a frame
// of 6000 gives 3500; a frame of 4000 would give 1500, but half the frame is the minimum, so 2000.
// On screens up to 1024 only 100 is taken off, and the side window is minimized to make room.
void w_torvenalpc_reporte::wf_aplicar_geometria(int anchoPantalla) {
    rt::Window* marco = ventanaDelFrame(this);
    const int anchoMarco = marco ? marco->width() : width();
    // Without a frame the 500 added here cancels the 500 taken off in the resize, so the window
    // keeps roughly its own height.
    const int altoMarco = marco ? marco->height() : height() + 500;
    move(0, 0);
    int ancho;
    if (anchoPantalla > 0 && anchoPantalla <= 1024) {
        ancho = anchoMarco - 100;
        if (gw_ventana_lateral && gw_ventana_lateral->isOpen()) {
            gw_ventana_lateral->setWindowState(int(rt::WindowState::Minimized));
            // Remembered so that the close event restores the side window.
            ib_minimizo_ventana_lateral = true;
        }
    } else {
        ancho = anchoMarco - 2500;
    }
    // A frame narrower than the margin would leave no window at all.
    ancho = std::max(ancho, anchoMarco / 2);
    resize(ancho, std::max(altoMarco - 500, altoMarco / 2));
    layout();
}

// Places the controls in pixels, while the margins at the right and bottom are given in units and
// converted. The report takes the space under the strip, and its size is held at 0 or more when
// the window is very small.
void w_torvenalpc_reporte::layout() {
    const int anchoPx = widget()->width();
    const int altoPx = widget()->height();
    QWidget* strip = uo_botones->widget();
    strip->move(0, 0);
    const int altoStrip = std::max(strip->height(), kAltoBanda);
    const int dwX = 0;
    const int dwY = altoStrip + 2;
    dw_1->widget()->setGeometry(dwX, dwY, std::max(0, anchoPx - rt::unitsToPixelsX(100)),
                                std::max(0, altoPx - altoStrip - rt::unitsToPixelsY(200)));
    const int derecha = dwX + dw_1->widget()->width();
    // The three controls are chained from right to left, and each takes its place from the one
    // before, so the order of these calls matters. With a right edge at 800 the zoom box of 64
    // starts at 736, the indicator of 180 at 556 and the marker of 18 at 538.
    sle_zoom->move(derecha - sle_zoom->width(), 0);
    st_billboard->setFixedHeight(sle_zoom->height());
    st_billboard->move(sle_zoom->x() - st_billboard->width(), sle_zoom->y());
    r_marcador->move(st_billboard->x() - r_marcador->width(), 4);
}

void w_torvenalpc_reporte::despuesDeRecuperar() {
    wf_informacion_pagina();
}

// Shows the page of the first visible row and the page count. It may be called at any moment, also
// with no rows or in the middle of a retrieve; when a number cannot be had the indicator is
// cleared.
void w_torvenalpc_reporte::wf_informacion_pagina() {
    // While the rows arrive the count is not known yet: "de …" until the last one is in.
    if (dw_1->isFetching()) {
        const int n = dw_1->page();
        // The page is shown only once at least one page is complete, otherwise the text stays
        // empty. The rowsArrived connection tests for that empty text to decide whether to try
        // again.
        if (n >= 1 && dw_1->pagesReady() >= 1)
            st_billboard->setText(QStringLiteral("Página %1 de …").arg(n));
        else
            st_billboard->clear();
        return;
    }
    // Both expressions are evaluated for the first row on the visible page, so the number follows
    // the scrolling and not the current row.
    const QString r = dw_1->describe(QStringLiteral("datawindow.firstrowonpage"));
    const QString pagina =
        dw_1->describe(QStringLiteral("Evaluate('page()',") + r + QLatin1Char(')'));
    QString paginas =
        dw_1->describe(QStringLiteral("Evaluate('pagecount()',") + r + QLatin1Char(')'));
    // "!" is how a data window answers an expression it cannot evaluate. It is turned into an
    // empty text so that the next test covers both cases.
    if (paginas == QLatin1String("!"))
        paginas.clear();
    if (dw_1->rowCount() == 0 || paginas.isEmpty() || pagina == QLatin1String("!"))
        st_billboard->clear();
    else
        st_billboard->setText(QStringLiteral("Página %1 de %2").arg(pagina, paginas));
}

// --- keys ---------------------------------------------------------------------------------------

namespace {

// What both key maps share: F12 prints, Ctrl+Q closes, Ctrl+Alt+1 and Ctrl+Alt+2 press the print
// and PDF buttons. True when the key ends there (no later rule of either map matches it).
bool teclasComunes(w_torvenalpc_reporte* w, vo_botones* botones, int tecla) {
    if (tecla == rt::vk::F12) {
        w->postEvent(QStringLiteral("ue_imprimir"));
        return true;
    }
    // Tested before the Ctrl+Alt block, so Ctrl+Alt+Q closes the report as well.
    if (tecla == kTeclaQ && ctrl()) {
        w->postEvent(QStringLiteral("ue_cerrar"));
        return true;
    }
    if (alt() && ctrl()) {
        const int d = digito(tecla);
        if (d == 1)
            botones->uf_pulsar_boton(11);
        else if (d == 2)
            botones->uf_pulsar_boton(12);
        // Ends the key for any Ctrl+Alt combination, even one without a button. Otherwise
        // Ctrl+Alt+3 would go on to the Ctrl rules and press button 3.
        return true;
    }
    return false;
}

} // namespace

// Keys pressed while the window itself has the focus: Ctrl+1 to Ctrl+9 press the button at that
// position and Ctrl+0 the one at 10. For a key that is no digit, d is -1 and neither branch
// applies.
void w_torvenalpc_reporte::ue_teclas_ventana(int tecla) {
    if (teclasComunes(this, uo_botones, tecla) || !ctrl())
        return;
    const int d = digito(tecla);
    if (d >= 1)
        uo_botones->uf_pulsar_boton(d);
    else if (d == 0)
        uo_botones->uf_pulsar_boton(10);
}

// Keys pressed inside the report. They differ from the window's map in Ctrl+0 alone.
void w_torvenalpc_reporte::ue_teclas_reporte(int tecla) {
    if (teclasComunes(this, uo_botones, tecla) || !ctrl())
        return;
    const int d = digito(tecla);
    if (d == 0) {
        // Ctrl+0 in the report resets the zoom instead of asking for help.
        dw_1->modify(QStringLiteral("DataWindow.Print.preview.zoom=") + QString::number(100));
        // The box shows what the data window reports after the change, not the number that was
        // asked for.
        sle_zoom->setText(dw_1->describe(QStringLiteral("DataWindow.Print.preview.zoom")) +
                          QLatin1Char('%'));
    } else if (d >= 1) {
        uo_botones->uf_pulsar_boton(d);
    }
}

// --- commands -----------------------------------------------------------------------------------

void w_torvenalpc_reporte::ue_pdf_ventana() {
    // Shift without Ctrl or Alt saves the PDF without opening it. The keys are read now and kept
    // in a flag because the posted event runs later, when they may have been released.
    ib_abrir_pdf = true;
    if (shift() && !ctrl() && !alt())
        ib_abrir_pdf = false;
    dw_1->postEvent(QStringLiteral("ue_pdf"));
}

void w_torvenalpc_reporte::avisarFallo(const QString& titulo, const QString& texto) {
    f_mensaje(titulo, texto, 1, 0, 1);
}

void w_torvenalpc_reporte::dw_1_ue_salvar() {
    const int r = dw_1->saveAsDialog();
    // Only -1 is a failure; any other answer, such as a cancelled dialog, passes in silence.
    if (r == -1)
        avisarFallo(QStringLiteral("Salvar"),
                    QStringLiteral("No se pudo guardar el reporte en el archivo elegido.\n") +
                        dw_1->store().lastError());
}

void w_torvenalpc_reporte::dw_1_ue_pdf() {
    QString ruta = QStringLiteral("");
    QString archivo = QStringLiteral("");
    dw_1->modify(QStringLiteral("DataWindow.Export.PDF.Method=0"));
    dw_1->modify(QStringLiteral("DataWindow.Export.PDF.NativePDF.CustomSize='5'"));
    if (rt::getFileSaveName(QStringLiteral("Salvar como PDF"), ruta, archivo,
                            QStringLiteral("PDF"), QStringLiteral("Archivos PDF,*.PDF")) != 1)
        return;
    // A PDF that was not written is reported and never handed to the viewer.
    if (dw_1->saveAs(ruta, rt::SaveAsType::PDF, false) != 1) {
        avisarFallo(QStringLiteral("Salvar como PDF"),
                    QStringLiteral("No se pudo guardar el reporte como PDF en «%1».").arg(ruta));
        return;
    }
    // The path is recorded and the delivery noted only once the file has been written, so
    // is_ultimo_archivo does not point to a failed export.
    is_ultimo_archivo = ruta;
    wf_entregado();
    if (ib_abrir_pdf)
        rt::shellOpen(ruta);
}

void w_torvenalpc_reporte::ue_excel() {
    const QString titulo = QStringLiteral("Exportar los datos del reporte a Excel");
    QString ruta = QStringLiteral("");
    QString archivo = QStringLiteral("");
    // Owned by this method and deleted at its end, also when the user cancels the file dialog. An
    // early return added in between would leak it.
    auto* exportador = new n_exportador_excel;
    // The exporter writes XLSX, so the default extension is that of its files.
    const int r = f_nombre_archivo_guardar(
        titulo, QStringLiteral("xlsx"),
        QStringLiteral("Archivos de Excel (*.xlsx),*.xlsx,Todos los archivos(*.*),*.*"), ruta,
        archivo);
    if (r == 1) {
        exportador->ib_encabezados = true;
        exportador->ib_numeros_como_numeros = true;
        exportador->ib_fechas_como_fechas = true;
        exportador->ib_campos_calculados = true;
        exportador->ib_ajustar_columnas = true;
        if (f_exportar_excel(dw_1, ruta, exportador) != 1)
            avisarFallo(titulo,
                        QStringLiteral("No se pudo escribir el archivo «%1».").arg(ruta));
        else
            is_ultimo_archivo = ruta;
    }
    delete exportador;
}

void w_torvenalpc_reporte::dw_1_ue_imprimir() {
    // Cleared first so that a dialog closed without an answer does not leave an older value to be
    // read as consent; 1 means print.
    rt::message().doubleParm = 0;
    rt::WindowPtr w;
    rt::openWithParm(w, rt::PowerObject(dw_1), QStringLiteral("w_opciones_de_impresion"), this);
    const int r = int(rt::message().doubleParm);
    if (r != 1)
        return;
    if (dw_1->print() == -1)
        avisarFallo(QStringLiteral("Imprimir"), QStringLiteral("No se pudo imprimir el reporte."));
    else
        wf_entregado();
}

void w_torvenalpc_reporte::popupEnPuntero(rt::MenuItem* menu) {
    // Popups open at the mouse pointer of the frame, whether a button or a key asked.
    rt::Window* marco = gw_frame ? static_cast<rt::Window*>(gw_frame.data()) : this;
    // Only a root menu takes a parent window; a plain menu item is shown as it is.
    if (auto* raiz = dynamic_cast<rt::Menu*>(menu))
        raiz->setParentWindow(marco);
    menu->popMenu(marco->pointerX(), marco->pointerY());
}

void w_torvenalpc_reporte::dw_1_ue_zoom() {
    // The menu lives on the stack and is gone when this method returns, so the user's choice has
    // to be handled before popupEnPuntero comes back.
    m_zoom_reporte menu;
    menu.mf_asignar_controles(dw_1, sle_zoom);
    popupEnPuntero(&menu);
}

void w_torvenalpc_reporte::ue_filtrar() {
    m_filtra_facil_reporte menu;
    menu.mf_asignar_reporte(this, dw_1, gs_usuario, className(), dw_1->dataObject());
    popupEnPuntero(&menu);
}

void w_torvenalpc_reporte::ue_lineas() {
    auto* menu = new m_lineas_reporte;
    // The menu sends its choice to this window, so it has to know the window before it pops up.
    menu->mf_asignar_ventana(this);
    popupEnPuntero(menu);
    delete rt::Menu::instance<m_lineas_reporte>(QStringLiteral("m_lineas_reporte"));
}

// --- sort and filter ----------------------------------------------------------------------------

void w_torvenalpc_reporte::reordenar() {
    // The order is fixed: group breaks are worked out from neighbouring rows, so the rows are
    // sorted first, and the page count can change with the groups, so it is read last.
    dw_1->sort();
    dw_1->groupCalc();
    wf_informacion_pagina();
}

void w_torvenalpc_reporte::dw_1_ue_ordenar() {
    // Zero or less means the dialog was cancelled or failed, and the rows keep their order.
    if (dw_1->setSortDialog() > 0)
        reordenar();
}

void w_torvenalpc_reporte::dw_1_ue_filtro_dialogo() {
    // A refused condition was explained by the dialog and leaves the report as it was.
    if (dw_1->setFilterDialog() == -1)
        return;
    dw_1->filter();
    // Group totals follow the rows left, as on the other filter paths.
    reordenar();
}

void w_torvenalpc_reporte::dw_1_ue_filtro_quitar() {
    dw_1->setFilter(QStringLiteral(""));
    // Setting the filter text does not move any row; filter() applies it. The rows that come back
    // then have to be sorted in and counted by their groups.
    dw_1->filter();
    reordenar();
}

void w_torvenalpc_reporte::dw_1_ue_filtro_condicion() {
    // The sender leaves the condition in the global message. It is copied first because later
    // calls may use the same field.
    const QString condicion = rt::message().stringParm;
    const QString expresion = f_expresion_de_filtro(condicion);
    if (dw_1->setFilter(expresion) != 1) {
        // A refused condition leaves the filter in force; the user reads why.
        avisarFallo(QStringLiteral("Filtro"), QStringLiteral("El filtro no es válido:\n") +
                                                  dw_1->store().lastError());
        return;
    }
    dw_1->filter();
    reordenar();
}

// --- mouse ----------------------------------------------------------------------------------------

void w_torvenalpc_reporte::dw_1_clicked(long fila) {
    // With the marker on, a click turns the row's selection on or off. The rectangle made by
    // wf_crear_marcador is visible on selected rows, so this is what paints and clears the mark.
    if (ib_marcador && fila > 0)
        dw_1->selectRow(fila, !dw_1->isSelected(fila));
}

void w_torvenalpc_reporte::dw_1_doubleclicked(long fila) {
    // A plain double click drills down. The row is made current first so that the drill-down
    // handler can find it; a click outside the rows does nothing.
    if (!ctrl() && !shift() && !alt() && fila > 0) {
        dw_1->setRow(fila);
        dw_1->triggerEvent(QStringLiteral("ue_drilldown"));
    }
    if (ctrl() && shift()) {
        const QString linea = wf_linea_filtra_facil();
        wf_copiar_al_portapapeles(linea);
        f_mensaje(QStringLiteral("Campos"), linea);
    }
}

// Builds one line with the class name, a tab and FiltraFacil.ocultar= followed by object names
// separated by commas. It lists the columns and computed fields that report no band, leaving out
// those whose name starts with compute_.
QString w_torvenalpc_reporte::wf_linea_filtra_facil() {
    QString objetos = dw_1->describe(QStringLiteral("datawindow.objects"));
    QString lista;
    while (!objetos.isEmpty()) {
        // The object list is separated by tabs. Each turn cuts off the first name, and the last
        // name, with no tab after it, empties the list and ends the loop.
        const int tab = objetos.indexOf(QLatin1Char('\t'));
        QString nombre;
        if (tab >= 0) {
            nombre = objetos.left(tab);
            objetos = objetos.mid(tab + 1, 32500);
        } else {
            nombre = objetos;
            objetos.clear();
        }
        const QString banda = dw_1->describe(nombre + QStringLiteral(".band"));
        const QString tipo = dw_1->describe(nombre + QStringLiteral(".type"));
        if ((tipo == QLatin1String("column") || tipo == QLatin1String("compute")) &&
            banda == QLatin1String("?") && nombre.left(8) != QLatin1String("compute_"))
            lista += QLatin1Char(',') + nombre;
    }
    // Each name was added with a comma in front, so the text starts with one: ",saldo,debe"
    // becomes "saldo,debe" by starting at index 1.
    return className() + QLatin1Char('\t') + QStringLiteral("FiltraFacil.ocultar=") +
           lista.mid(1, 2000);
}

// Gives the text of a cell for the filter menu. A column is read from the row, while a computed
// field has no stored item and is evaluated for the row through its index in the definition. Null
// gives an empty text.
QString w_torvenalpc_reporte::wf_valor_de_celda(const rt::DwObjectRef& objeto, long fila) {
    if (objeto.type != QLatin1String("column") && objeto.type != QLatin1String("compute"))
        return QString(QLatin1String(""));
    const QString tipoCompleto = dw_1->describe(objeto.name + QStringLiteral(".coltype"));
    const QString tipo = tipoCompleto.left(4);
    rt::Value v;
    if (objeto.type == QLatin1String("column"))
        v = dw_1->getItem(fila, objeto.name);
    else
        v = dw_1->store().computeValue(dw_1->store().definition().computeIndex(objeto.name), fila);
    if (tipo == QLatin1String("char") || tipo == QLatin1String("stri"))
        return v.isNull() ? QString(QLatin1String("")) : v.toString().trimmed();
    if (tipo == QLatin1String("deci") || tipo == QLatin1String("numb") ||
        tipo == QLatin1String("nume"))
        return v.isNull() ? QString(QLatin1String("")) : v.toString();
    f_mensaje(QStringLiteral("tipo"), tipoCompleto);
    return QString(QLatin1String(""));
}

void w_torvenalpc_reporte::dw_1_rbuttondown(long fila) {
    const rt::DwObjectRef objeto = dw_1->eventObject();
    m_filtra_facil_celda menu;
    // A click outside the rows falls back to the current row.
    if (fila == 0)
        fila = dw_1->getRow();
    const QString valor = wf_valor_de_celda(objeto, fila);
    if (shift() || ctrl() || alt() || fila == 0)
        return;
    dw_1->setRow(fila);
    // Checks that a row really is current before a menu that works on it is shown.
    if (dw_1->getRow() == 0)
        return;
    menu.mf_asignar_datawindow(dw_1, objeto);
    // The menu needs its data window, object, drill-down permission and value before it is shown.
    menu.mf_permitir_drilldown(ib_drilldown);
    menu.mf_asignar_valor(valor);
    popupEnPuntero(&menu);
}

int w_torvenalpc_reporte::wf_copiar_al_portapapeles(const QString& texto) {
    rt::setClipboardText(texto);
    return 1;
}

// --- selector and administrator -------------------------------------------------------------

void w_torvenalpc_reporte::dw_1_ue_abrir_selector() {
    // Cleared so that a selector closed without an answer cannot leave an earlier text behind.
    rt::message().stringParm = QString();
    rt::WindowPtr w;
    rt::openWithParm(w, rt::PowerObject(dw_1), QStringLiteral("w_selector_reporte"), this);
    const QString a = rt::message().stringParm;
    // The selector has already closed at this point, so the two windows are never open on top of
    // each other. The mode is set before the administration window opens because that window
    // copies it in its open event.
    if (a == QLatin1String("$ADM$")) {
        is_modo = QStringLiteral("AGREGAR");
        rt::WindowPtr adm;
        rt::openWithParm(adm, rt::PowerObject(this), QStringLiteral("w_administrador_reporte"),
                         this);
    }
}

void w_torvenalpc_reporte::dw_1_ue_abrir_administrador() {
    // Resets the mode so that an earlier "AGREGAR" does not send the focus to the name box.
    is_modo = QStringLiteral("");
    rt::WindowPtr adm;
    rt::openWithParm(adm, rt::PowerObject(this), QStringLiteral("w_administrador_reporte"), this);
}

// --- marker and reading lines -----------------------------------------------------------------

void w_torvenalpc_reporte::ue_marcador() {
    // The rectangle's width tells whether the marker is on: an object that does not exist
    // describes as no number, which converts to 0. This makes the command a switch.
    const long w = rt::toLong(dw_1->describe(QStringLiteral("rr_marcador.width")));
    if (w > 0) {
        dw_1->modify(QStringLiteral("destroy rr_marcador"));
        ib_marcador = false;
        r_marcador->setVisible(false);
        return;
    }
    ib_marcador = true;
    const long h = rt::toLong(dw_1->describe(QStringLiteral("datawindow.detail.height")));
    // The line l_inferior gives the printed width of a row: from 10 to 3010 is 3000, and the
    // rectangle is made 15 wider.
    const long x1 = rt::toLong(dw_1->describe(QStringLiteral("l_inferior.x1")));
    const long x2 = rt::toLong(dw_1->describe(QStringLiteral("l_inferior.x2")));
    const long ancho = x2 - x1;
    // A report without that line, or with a detail band of no height, gets no rectangle, yet the
    // marker mode is on and clicks still select rows.
    if (h != 0 && ancho != 0)
        wf_crear_marcador(0, 0, int16_t(h), int(ancho + 15), 255);
    r_marcador->setVisible(true);
}

// Creates the rectangle in the detail band, so one object serves each row. Its visible property
// holds a default, a tab and an expression that is evaluated per row, which shows it on selected
// rows only. A margin of 4 is left above and below: y 0 and height 80 become 4 and 72.
int w_torvenalpc_reporte::wf_crear_marcador(int x, int y, int alto, int ancho, long color) {
    const QString c = QString::number(color);
    const QString s =
        QStringLiteral("CREATE roundrectangle(band=detail ellipseheight=\"36\" ellipsewidth=\"41\" "
                       "name=rr_marcador ") +
        QStringLiteral(" x=\"%1\" y=\"%2\" height=\"%3\" width=\"%4\"")
            .arg(x)
            .arg(y + 4)
            .arg(alto - 8)
            .arg(ancho) +
        QStringLiteral(" visible=\"1\t\tif(IsSelected(),1,0)\" brush.hatch=\"7\" brush.color=\"") +
        c + QStringLiteral("\"\tpen.style=\"0\"\tpen.width=\"5\" pen.color=\"") + c +
        QStringLiteral("\" background.mode=\"2\" background.color=\"0\")");
    dw_1->modify(s);
    return 1;
}

void w_torvenalpc_reporte::ue_lineas_ejecutar() {
    const long modo = rt::message().longParm;
    // Mode 0 asks for no lines, so the existing line is removed and none is created.
    if (modo == 0) {
        dw_1->modify(QStringLiteral("destroy l_linea_indicadora"));
        return;
    }
    // An earlier line has the same name and must go before the new one is created. A width
    // position above 0 shows that it exists.
    if (rt::toLong(dw_1->describe(QStringLiteral("l_linea_indicadora.x2"))) > 0)
        dw_1->modify(QStringLiteral("destroy l_linea_indicadora"));
    const long x1 = rt::toLong(dw_1->describe(QStringLiteral("l_inferior.x1")));
    const long x2 = rt::toLong(dw_1->describe(QStringLiteral("l_inferior.x2")));
    const long ancho = x2 - x1;
    // The line sits 10 units above the bottom of the detail band.
    const long y = rt::toLong(dw_1->describe(QStringLiteral("datawindow.detail.height"))) - 10;
    if (ancho == 0)
        return;
    // Modes under 100 are the interval itself; 102 means an interval of 2 with changing colours.
    if (modo < 100)
        wf_crear_linea_indicadora(0, int(ancho), int(y), 8437888, int(modo));
    else
        wf_crear_linea_indicadora_colores(0, int(ancho), int(y), int(modo));
}

namespace {

// Builds the statement that creates a horizontal line, y1 and y2 being the same value. The visible
// expression shows it on rows whose number divides by n, except the last row: with n = 3 and 9
// rows, lines appear under rows 3 and 6 but not 9.
QString lineaIndicadora(int x1, int x2, int y, int n, const QString& pen,
                        const QString& fondo) {
    return QStringLiteral("CREATE line(band=detail  name=l_linea_indicadora ") +
           QStringLiteral(" x1=\"%1\" x2=\"%2\" y1=\"%3\" y2=\"%3\"").arg(x1).arg(x2).arg(y) +
           QStringLiteral(" visible=\"1\t\tif( GetRow()<>RowCount() and  Mod(GetRow(),") +
           QString::number(n) + QStringLiteral(") = 0 ,1,0)\"\tpen.style=\"0\"\tpen.width=\"5\"") +
           QStringLiteral(" pen.color=\"") + pen + QStringLiteral("\"  background.mode=\"1\"") +
           QStringLiteral("  background.color=\"") + fondo + QStringLiteral("\")");
}

} // namespace

int w_torvenalpc_reporte::wf_crear_linea_indicadora(int x1, int x2, int y, long color,
                                                    int intervalo) {
    const QString c = QString::number(color);
    dw_1->modify(lineaIndicadora(x1, x2, y, intervalo, c, c));
    return 1;
}

int w_torvenalpc_reporte::wf_crear_linea_indicadora_colores(int x1, int x2, int y, int modo) {
    // Takes off the 100 that marks a coloured mode, so 103 becomes an interval of 3.
    if (modo > 100)
        modo -= 100;
    static const char* piezas[] = {
        " when 1 then rgb( 102 , 204 , 204 ) ", " when 2 then rgb( 204 , 102 , 102 ) ",
        " when 3 then rgb( 204 , 204 , 102 ) ", " when 4 then rgb( 102 , 102 , 204 ) ",
        " when 5 then rgb( 102 , 204 , 102 ) ", " when 6 then rgb( 204 , 102 , 102 ) ",
        " when 7 then rgb( 102 , 102 , 102 ) "};
    // The expression picks one of seven colours by row: the remainder by 7 runs from 0 to 6, and 1
    // is added to match the cases. With an interval of 2, the lines under rows 2, 4 and 6 give 4,
    // 8 and 12, then remainders 4, 1 and 5, so cases 5, 2 and 6. Neighbouring lines thus differ in
    // case number.
    QString colores = QStringLiteral("case( Mod(  GetRow()  * ") + QString::number(modo) +
                      QStringLiteral(", 7 )+ 1 ");
    for (const char* p : piezas)
        colores += QString::fromLatin1(p);
    colores += QStringLiteral(") ");
    // A default value and a tab come before the expression, as a property with an expression
    // requires.
    dw_1->modify(lineaIndicadora(x1, x2, y, modo, QStringLiteral("0 \t ") + colores,
                                 QStringLiteral("0 \t") + colores));
    return 1;
}

// --- account roll-up and periods ---------------------------------------------------------------

namespace {

// A null level is answered as 0 with *nulo set. Callers must test the flag, since 0 alone would
// compare as lower than a real level. The pointer is written without a test and may not be null.
int nivelDe(rt::DataWindow* dw, long fila, bool* nulo) {
    const rt::Value v = dw->store().getItemNumber(fila, QStringLiteral("nivel_de_la_cuenta"));
    *nulo = v.isNull();
    return v.isNull() ? 0 : int16_t(v.toLongLong());
}

// Amounts of the books fit the 128-bit mantissa many times over: no sum can overflow.
rt::Decimal mas(const rt::Decimal& a, const rt::Decimal& b) {
    return *a.add(b);
}
rt::Decimal menos(const rt::Decimal& a, const rt::Decimal& b) {
    return *a.sub(b);
}

rt::Decimal importe(rt::DataWindow* dw, long fila, const char* columna) {
    const rt::Value v = dw->store().getItemDecimal(fila, QString::fromLatin1(columna));
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

} // namespace

// Rolls accounts up to the given level like the statistics version, but leaves a net amount on one
// side: a higher account ends with either a debit or a credit. Existing amounts are added to, so
// one run per retrieve is the limit.
int w_torvenalpc_reporte::wf_acumular_cuentas(int nivel) {
    if (gi_niveles_cuenta <= 0 || nivel >= gi_niveles_cuenta)
        return 1;
    // Row counters are 32-bit: account reports may hold more than 32767 rows.
    for (int l = gi_niveles_cuenta; l >= nivel + 1; --l) {
        // Rows appended in this pass are visited too, since rowCount() is read again, but their
        // level l - 1 makes them wait for the next pass. The deepest level goes first so that each
        // row is complete before it is passed upward.
        for (long i = 1; i <= dw_1->rowCount(); ++i) {
            bool nulo = false;
            if (nivelDe(dw_1, i, &nulo) != l || nulo)
                continue;
            const QString cuenta = dw_1->getItem(i, QStringLiteral("cuenta")).toString();
            const rt::Decimal debeI = importe(dw_1, i, "debe");
            const rt::Decimal haberI = importe(dw_1, i, "haber");
            const rt::Decimal anteriorI = importe(dw_1, i, "saldo_Anterior");
            const QString p = f_cuenta_superior(gs_mascara_cuenta, gi_niveles_cuenta, l, cuenta);
            long r = dw_1->find(QStringLiteral("cuenta='") + rt::escapeForExpression(p) +
                                    QLatin1Char('\''),
                                1, 99999999);
            // A negative answer means that the search itself failed; the row is skipped and
            // nothing is appended for it.
            if (r < 0)
                continue;
            // The higher account is not in the report yet, so it is appended one level up with the
            // classification of the account that led to it. Its amounts start as null and count as
            // 0 below.
            if (r == 0) {
                r = dw_1->insertRow(0);
                dw_1->setItem(r, QStringLiteral("cuenta"), rt::Value(p));
                dw_1->setItem(r, QStringLiteral("nivel_de_la_cuenta"), rt::Value(l - 1));
                dw_1->setItem(r, QStringLiteral("clasificacion"),
                              dw_1->getItem(i, QStringLiteral("clasificacion")));
                dw_1->setItem(r, QStringLiteral("nombre_de_la_cuenta"),
                              rt::Value(gs_nombre_cuenta_nueva));
            }
            const rt::Decimal neto =
                mas(menos(importe(dw_1, r, "debe"), importe(dw_1, r, "haber")),
                    menos(debeI, haberI));
            // A superior with debit 100 and an account with debit 30 and credit 50 give 100 - 20 =
            // 80, written as debit 80 and credit 0. With a credit of 150 the net is -20, written
            // as credit 20 and debit 0. A net of 0 takes the second branch and clears both sides.
            if (neto > rt::Decimal()) {
                dw_1->setItem(r, QStringLiteral("debe"), rt::Value(neto));
                dw_1->setItem(r, QStringLiteral("haber"), rt::Value(rt::Decimal()));
            } else {
                dw_1->setItem(r, QStringLiteral("haber"), rt::Value(-neto));
                dw_1->setItem(r, QStringLiteral("debe"), rt::Value(rt::Decimal()));
            }
            // The opening balance is a single signed amount and is simply added.
            dw_1->setItem(r, QStringLiteral("saldo_Anterior"),
                          rt::Value(mas(importe(dw_1, r, "saldo_Anterior"), anteriorI)));
        }
    }
    return 1;
}

// Deletes the rows deeper than the level. Their amounts go with them, so the roll-up has to come
// first if the higher accounts are to include them.
int w_torvenalpc_reporte::wf_eliminar_niveles_mayores(int nivel) {
    if (nivel == gi_niveles_cuenta)
        return 1;
    // Runs from the last row to the first because a deletion moves the following rows up; going
    // forward would skip the row after each deleted one.
    for (long i = dw_1->rowCount(); i >= 1; --i) {
        bool nulo = false;
        const int n = nivelDe(dw_1, i, &nulo);
        // Rows without a level, which cannot be compared, are kept.
        if (!nulo && n > nivel)
            dw_1->deleteRow(i);
    }
    return 1;
}

// The counterpart at the upper end: with level 2 the rows of level 1 go, and those of level 2 and
// deeper stay. It also walks backwards and keeps rows without a level.
int w_torvenalpc_reporte::wf_eliminar_niveles_menores(int nivel) {
    for (long i = dw_1->rowCount(); i >= 1; --i) {
        bool nulo = false;
        const int n = nivelDe(dw_1, i, &nulo);
        if (!nulo && n < nivel)
            dw_1->deleteRow(i);
    }
    return 1;
}

rt::Value w_torvenalpc_reporte::wf_periodo_anterior(const QString& id) {
    // The list of periods is loaded on first use and kept for later calls, which share it with
    // wf_periodo_siguiente.
    if (dw_2->rowCount() == 0)
        dw_2->retrieve({rt::Value(gs_id_empresa)});
    const long r = dw_2->find(QStringLiteral("id_periodo_mensual='") +
                                  rt::escapeForExpression(id) + QLatin1Char('\''),
                              1, 9999999);
    // The period before is simply the row above, which relies on dw_2 listing the periods from
    // oldest to newest. Row 1 has none above it, so the first period and an unknown one both give
    // a null string value.
    if (r > 1)
        return dw_2->store().getItemString(r - 1, QStringLiteral("id_periodo_mensual"));
    return rt::Value::null(rt::Value::Type::String);
}

rt::Value w_torvenalpc_reporte::wf_periodo_siguiente(const QString& id) {
    if (dw_2->rowCount() == 0)
        dw_2->retrieve({rt::Value(gs_id_empresa)});
    long r = dw_2->find(QStringLiteral("id_periodo_mensual='") + rt::escapeForExpression(id) +
                            QLatin1Char('\''),
                        1, 9999999);
    // Must be tested before the step forward: a search without result gives 0, which the step
    // would turn into row 1, a valid but wrong period.
    if (r < 1)
        return rt::Value::null(rt::Value::Type::String);
    ++r;
    // The last period has no successor.
    if (r > dw_2->rowCount())
        return rt::Value::null(rt::Value::Type::String);
    return dw_2->store().getItemString(r, QStringLiteral("id_periodo_mensual"));
}

// --- hiding objects -----------------------------------------------------------------------------

int w_torvenalpc_reporte::wf_ocultar_objetos_desde_x(rt::DataWindow* d, long limite) {
    // Hides the objects of a data window that start at or to the right of the limit. With a limit
    // of 2000 a column at 2400 is hidden and one at 1800 stays, even if it extends past the limit.
    if (!d)
        return 1;
    QString lista = d->describe(QStringLiteral("datawindow.objects"));
    while (!lista.isEmpty()) {
        const int p = lista.indexOf(QLatin1Char('\t'));
        QString nombre;
        if (p >= 0) {
            nombre = lista.left(p);
            lista = lista.mid(p + 1);
        } else {
            nombre = lista;
            lista.clear();
        }
        if (nombre.isEmpty())
            continue;
        long x = rt::toLong(d->describe(nombre + QStringLiteral(".x")));
        bool ocultar;
        // Lines have x1 instead of x, so their x reads as 0 and x1 is tried. An object that really
        // starts at 0 has no x1 either, gives 0 again and stays visible for any limit above 0.
        if (x == 0)
            ocultar = rt::toLong(d->describe(nombre + QStringLiteral(".x1"))) >= limite;
        else
            ocultar = x >= limite;
        if (ocultar) {
            d->modify(nombre + QStringLiteral(".visible='0'"));
            // The hidden object is also moved to the left edge so that it no longer takes up width
            // at the right. Its old position is not kept, so making it visible again would not put
            // it back.
            d->modify(nombre + QStringLiteral(".x=0"));
        }
    }
    return 1;
}
