/*
 * Runs the window that edits one accounting document: header row in dw_1, journal lines in dw_2,
 * two application lists in dw_cxx_1 and dw_cxx_2, a hint strip in dw_4. The constructor builds the
 * controls and registers the handlers; wf_post_open then settles month and document type.
 * wf_configurar_tipo_de_documento turns the type's row into column modes, required flags, initial
 * values and account settings, which new rows and protection rely on. Keys and buttons mostly
 * raise named events, and loading goes through wf_cargar_documento. wf_salvar checks everything,
 * writes the four lists in one transaction, and clears the row statuses only after the commit.
 */
#include "documents/w_documentos_contables.h"

#include <algorithm>
#include <random>

#include <QDateTime>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "companion/core/documentos.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/empresa.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "companion/ui/f_pregunta_con_opciones.h"
#include "connection/n_administrador_de_conexiones.h"
#include "controls/vo_botones_documentos_contables.h"
#include "runtime/core/expression.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/key_state.h"
#include "runtime/ui/control.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/other_event.h"
#include "runtime/ui/units.h"
#include "shell/m_menu_documentos_contables.h"
#include "shell/w_torvenalpc_frame_base.h"

namespace {
// A document of a closed month is shown and printed, never changed: its lists take no typing
// and the hint strip says why. The database refuses any write into the month in any case.
void fijarSoloLectura(w_documentos_contables* w, const QString& aviso) {
    // The same call locks and unlocks: an empty notice sets readonly back to no. Every path that
    // brings in another document has to pass through here, or the lists would keep the lock of a
    // closed month shown before.
    const QString valor = aviso.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes");
    for (rt::DataWindow* dw : {w->dw_1, w->dw_2, w->dw_cxx_1, w->dw_cxx_2})
        dw->modify(QStringLiteral("datawindow.readonly=") + valor);
    // The notice overwrites the strip's single hint row, so a caller that also wants a random hint
    // must raise ue_change_hint before this call, as wf_cargar_documento does; the other order
    // would erase the reason for the lock.
    if (!aviso.isEmpty() && w->dw_4->rowCount() >= 1)
        w->dw_4->setItem(1, QStringLiteral("hint"), rt::Value(aviso));
}

// The month's refusal as the database words it, or "" while the month is open.
QString avisoDeMesCerrado(rt::Transaction* t, const rt::Value& periodo) {
    // With no transaction or no month there is nothing to ask, and the empty text returned means
    // that the lists stay open for typing.
    if (!t || periodo.isNull())
        return QString();
    // Only a row that was read with result 0 and whose state is exactly N gives a notice. Any
    // other result or state returns the empty text, so this is a courtesy to the user and the
    // database keeps the real rule.
    rt::Value estado, nombre;
    if (t->selectInto(QStringLiteral("select pm.periodo_abierto, (select n.nombre from "
                                     "sp_nombre_de_periodo(pm.id_periodo_mensual) n) "
                                     "from periodos_mensuales pm "
                                     "where pm.id_periodo_mensual = ?"),
                      {periodo}, {&estado, &nombre}) != 0 ||
        estado.toString() != QLatin1String("N"))
        return QString();
    return QStringLiteral("El período ") + nombre.toString() +
           QStringLiteral(" está cerrado. Ábralo para cambiar sus documentos.");
}
} // namespace

namespace {

// Colours are kept as decimal text because they are pasted into column expressions. The low byte
// is red: 16776960 is hex FFFF00, which gives red 0, green 255 and blue 255, that is cyan, while
// 16777215 has all three bytes at 255.
const QString kBlanco = QStringLiteral("16777215");
const QString kCian = QStringLiteral("16776960");

// Positions of the design, in layout units.
constexpr int kMargen = 10;
constexpr int kAnchoEncabezado = 5200;
constexpr int kAltoEncabezado = 680;
constexpr int kAltoDetalle = 1000;
constexpr int kAltoTab = 700;
constexpr int kAltoSugerencia = 80;
constexpr int kAnchoEtiqueta = 1400;

// Widgets hold pixels while the layout is computed in units. These four read a widget's geometry
// back in units, and each fijar helper changes one value and leaves the others, so acomodar can
// move or stretch one edge at a time.
int ux(QWidget* w) { return rt::pixelsToUnitsX(w->x()); }
int uy(QWidget* w) { return rt::pixelsToUnitsY(w->y()); }
int uw(QWidget* w) { return rt::pixelsToUnitsX(w->width()); }
int uh(QWidget* w) { return rt::pixelsToUnitsY(w->height()); }
void fijarX(QWidget* w, int x) { w->move(rt::unitsToPixelsX(x), w->y()); }
void fijarY(QWidget* w, int y) { w->move(w->x(), rt::unitsToPixelsY(y)); }
// Negative sizes are cut to 0. In acomodar the header gets the window width less 70, so a window
// 50 units wide would otherwise ask for -20.
void fijarAncho(QWidget* w, int a) { w->resize(rt::unitsToPixelsX(std::max(0, a)), w->height()); }
void fijarAlto(QWidget* w, int a) { w->resize(w->width(), rt::unitsToPixelsY(std::max(0, a))); }
void colocar(QWidget* w, int x, int y, int ancho, int alto) {
    w->setGeometry(rt::unitsToPixelsX(x), rt::unitsToPixelsY(y), rt::unitsToPixelsX(ancho),
                   rt::unitsToPixelsY(alto));
}

QString texto(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString();
}

QString rgbTexto(long color) {
    return QString::number(color);
}

// Splits the number from its low byte up: red, green, blue. For 255 the result is pure red, the
// colour wf_configurar_tipo_de_documento uses when it gets no type; for 0 it is black.
QColor colorDe(long bgr) {
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// A database null comes back as a null QString, not as empty text. The defaults in
// wf_configurar_tipo_de_documento replace only nulls, so turning nulls into empty text here would
// switch those defaults off.
QString cadenaConNulo(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The array length is tied to the draw in ue_change_hint, which picks 1 to 12 and subtracts one.
// Adding or removing a hint means changing the size here and the upper bound there together.
const char* const kSugerencias[12] = {"[F4] Agregar registro",
                                      "[F6] Anular",
                                      "[F7] Aplicar plantilla",
                                      "[F9] Cambiar tipo de documento",
                                      " [F11] Grabar",
                                      "[F5] Valor 'Por aplicar'",
                                      "[F9] Cambiar 'Tipo de Documento'",
                                      "[PgUp] Registro anterior",
                                      "[PgDn] Registro siguiente",
                                      "[Ctrl Q] Abandonar la pantalla",
                                      "[Ctrl Gris+] Eliminar el registro",
                                      "[+Gris] Agregar un registro"};

// Columns whose last typed text can be repeated with Ctrl+A. recordarEntrada stores these exactly
// as typed, while the date and the numeric columns are converted first; a column in neither list
// is not repeated, except fecha, which both methods handle by name.
const QStringList& columnasDeTexto() {
    static const QStringList c = {"nit",         "nombre",     "tipo_fiscal", "serie",
                                  "librado",     "descripcion", "referencia", "idf_moneda",
                                  "numero"};
    return c;
}
const QStringList& columnasDeNumero() {
    static const QStringList c = {"tasa_de_cambio", "valor", "retencion_isr", "retencion_iva"};
    return c;
}

} // namespace

// crearControles has to come first, because the other calls attach handlers to the lists it
// creates and pass two of them as arguments. The numbers 3 and 4 are the values of ii_dw_activo by
// which ue_eliminar_detalle finds the active list; the texts 1 and 2 match the values set as the
// initial of the cxx column.
w_documentos_contables::w_documentos_contables() {
    setClassName(QStringLiteral("w_documentos_contables"));
    crearControles();
    definirEventosVentana();
    definirEventosEncabezado();
    definirEventosDetalle();
    definirEventosLista(dw_cxx_1, 3, QStringLiteral("1"));
    definirEventosLista(dw_cxx_2, 4, QStringLiteral("2"));
    definirEventosDepreciaciones();
    definirEventosPlantillas();
    definirEventosAplicaciones();
}

// The three statements a save repeats, kept between saves so they need not be built again. All are
// bound to one transaction, and t remembers which, so that a change of transaction can be noticed.
struct w_documentos_contables::SentenciasDelGuardado {
    explicit SentenciasDelGuardado(rt::Transaction* transaccion)
        : t(transaccion), sorteo(*transaccion), ocupado(*transaccion), cuadre(*transaccion) {}
    rt::Transaction* t;
    rt::Statement sorteo, ocupado, cuadre;
};

// Defaulted here and not in the class, because the unique pointer to SentenciasDelGuardado needs
// the full struct to destroy it, and the struct is only defined above in this source.
w_documentos_contables::~w_documentos_contables() = default;

// The reference returned stays good only while the set is not rebuilt. Ask again for each use, as
// wf_salvar does, and do not hold it across a call that could change the transaction.
w_documentos_contables::SentenciasDelGuardado&
w_documentos_contables::sentenciasDelGuardado(rt::Transaction* t) {
    // A transaction gone since frees its statements: they are made again on the one in use.
    if (!sentencias_ || sentencias_->t != t || !sentencias_->sorteo.isPrepared())
        sentencias_ = std::make_unique<SentenciasDelGuardado>(t);
    return *sentencias_;
}

// Prefers the connection manager's transaction and falls back to the main one. The lists receive
// the answer once, in crearControles, while wf_salvar asks again in order to commit, so the two
// must be the same transaction for the commit to cover what the lists wrote.
rt::Transaction* w_documentos_contables::transaccion() const {
    if (gnv_conexion && gnv_conexion->of_transaccion())
        return gnv_conexion->of_transaccion();
    return f_transaccion_principal();
}

// --- controls ---------------------------------------------------------------------------------

void w_documentos_contables::crearControles() {
    QWidget* superficie = widget();
    uo_botones = new vo_botones_documentos_contables(this, superficie);
    uo_botones->widget()->move(0, 0);
    st_nombre_documento = new QLabel(superficie);
    st_nombre_documento->setObjectName(QStringLiteral("st_nombre_documento"));
    st_nombre_documento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrita = st_nombre_documento->font();
    negrita.setBold(true);
    st_nombre_documento->setFont(negrita);
    st_campo = new QLabel(superficie);
    st_campo->setObjectName(QStringLiteral("st_campo"));
    st_campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    st_color_documento = new QLabel(superficie);
    st_color_documento->setObjectName(QStringLiteral("st_color_documento"));
    st_color_documento->setAutoFillBackground(true);
    dw_4 = new rt::DataWindow(superficie);
    tab_cxx = new QTabWidget(superficie);
    tab_cxx->setObjectName(QStringLiteral("tab_cxx"));
    tabpage_cxx_1 = new QWidget;
    tabpage_cxx_1->setObjectName(QStringLiteral("tabpage_cxx_1"));
    tabpage_cxx_2 = new QWidget;
    tabpage_cxx_2->setObjectName(QStringLiteral("tabpage_cxx_2"));
    tab_cxx->addTab(tabpage_cxx_1, QStringLiteral("CxC/P 1"));
    tab_cxx->addTab(tabpage_cxx_2, QStringLiteral("CxC/P 2"));
    dw_cxx_1 = new rt::DataWindow(tabpage_cxx_1);
    dw_cxx_2 = new rt::DataWindow(tabpage_cxx_2);
    for (QWidget* pagina : {tabpage_cxx_1, tabpage_cxx_2}) {
        rt::DataWindow* lista = pagina == tabpage_cxx_1 ? dw_cxx_1 : dw_cxx_2;
        // The lists are not in a Qt layout, so nothing resizes them with their page. Each change
        // of tab refits both to their pages with a border of 2 pixels, which is why 4 is taken
        // from width and height. The list's widget is the connection's context, so the link ends
        // when that widget is destroyed.
        QObject::connect(tab_cxx, &QTabWidget::currentChanged, lista->widget(), [pagina, lista] {
            lista->widget()->setGeometry(QRect(QPoint(2, 2), pagina->size() - QSize(4, 4)));
        });
    }

    // The data objects are assigned before any modify, getChild or describe below, since those
    // calls address columns that come from them. Both application lists use the same one and are
    // told apart only by the cxx value given further down.
    dw_1->setDataObject(QStringLiteral("d_documentos_contables_encabezado"));
    dw_2->setDataObject(QStringLiteral("d_documentos_contables_detalle"));
    dw_cxx_1->setDataObject(QStringLiteral("d_documentos_contables_aplicaciones"));
    dw_cxx_2->setDataObject(QStringLiteral("d_documentos_contables_aplicaciones"));
    dw_4->setDataObject(QStringLiteral("d_documentos_contables_sugerencia"));
    dw_1->setEnterMovesLikeTab(true);
    dw_2->setEnterMovesLikeTab(true);
    dw_cxx_1->setEnterMovesLikeTab(true);
    dw_cxx_2->setEnterMovesLikeTab(true);

    // Designed positions; resize moves what its table names.
    // The bar is not laid out yet: its buttons are 32-pixel pictures with a frame.
    const int arriba =
        rt::pixelsToUnitsY(std::max(uo_botones->widget()->sizeHint().height(), 40)) + kMargen;
    colocar(st_color_documento, kMargen, arriba, 600, 60);
    colocar(st_nombre_documento, kMargen + kAnchoEncabezado - kAnchoEtiqueta, arriba,
            kAnchoEtiqueta, 60);
    colocar(st_campo, kMargen + kAnchoEncabezado - kAnchoEtiqueta, arriba + 64, kAnchoEtiqueta,
            56);
    // The header starts 130 units below the top of the labels: st_campo begins at 64 and is 56
    // high, so it ends at 120 and 10 units of gap remain.
    colocar(dw_1->widget(), kMargen, arriba + 130, kAnchoEncabezado, kAltoEncabezado);
    // The bottom of the header is read back from the placed widget instead of being added up, so
    // the rounding from units to pixels is already included and the journal does not overlap it by
    // a pixel.
    const int y2 = uy(dw_1->widget()) + uh(dw_1->widget()) + kMargen;
    colocar(dw_2->widget(), kMargen, y2, kAnchoEncabezado, kAltoDetalle);
    colocar(dw_3->widget(), kMargen, 0, kAnchoEncabezado, 0);
    dw_3->widget()->hide();
    colocar(tab_cxx, kMargen, y2 + kAltoDetalle + kMargen, kAnchoEncabezado, kAltoTab);
    colocar(dw_4->widget(), kMargen, y2 + kAltoDetalle + kAltoTab + 2 * kMargen,
            kAnchoEncabezado, kAltoSugerencia);
    // The surface takes the height of everything placed above plus 160 units, the same space
    // acomodar keeps below the hint strip. The open event uses this height as the minimum for the
    // window.
    widget()->resize(rt::unitsToPixelsX(kAnchoEncabezado + 100),
                     rt::unitsToPixelsY(uy(dw_4->widget()) + kAltoSugerencia + 160));

    // The lists leave their references in the window and take their list number.
    idw_cxx_1 = dw_cxx_1;
    idw_cxx_2 = dw_cxx_2;
    // A row added to a list takes this value in cxx. wf_cargar_documento retrieves each list with
    // the same 1 or 2, so swapping them would make new applications reappear in the other list
    // after a reload.
    dw_cxx_1->modify(QStringLiteral("cxx.initial='1'"));
    dw_cxx_2->modify(QStringLiteral("cxx.initial='2'"));

    // dw_1 set-up: colours, transaction and the header mirror.
    dw_1->setTransObject(transaccion());
    dw_1->modify(QStringLiteral("datawindow.color='") + rgbTexto(gl_color_fondo) + "'");
    // The currency column may have no drop-down list behind it, in which case getChild gives null
    // and there is nothing to colour.
    if (rt::DataStore* monedas = dw_1->getChild(QStringLiteral("idf_moneda")))
        monedas->modify(QStringLiteral("datawindow.color='") + rgbTexto(gl_color_lista) + "'");
    for (const char* c : {"exportaciones", "otros_impuestos"}) {
        const QString col = QString::fromLatin1(c);
        // The part after the tab is evaluated for the row. An amount of 0 takes the window's
        // background colour and blends in, while any other amount, say 12.50, turns the field
        // yellow so that it is noticed.
        dw_1->modify(col + QStringLiteral(".background.color='0 \t  if( ") + col +
                     QStringLiteral(" = 0, ") + rgbTexto(gl_color_fondo) +
                     QStringLiteral(", rgb(255,255,0))'"));
    }
    // A one-row copy of the header's structure that holds the last value typed in each repeatable
    // column. recordarEntrada writes it and repetirUltimaEntrada reads it; it has no transaction
    // and is left alone when dw_1 is reset, so the values carry over to the next document.
    ids_encabezado = std::make_unique<rt::DataStore>();
    ids_encabezado->setDataObject(dw_1->dataObject());
    ids_encabezado->insertRow(0);

    // dw_2 set-up: transaction, colour, the account mask and its new-lines-only protection.
    dw_2->setTransObject(transaccion());
    dw_2->modify(QStringLiteral("datawindow.color='") + rgbTexto(gl_color) + "'");
    // This must come after the journal's colour is set, because the preset reads datawindow.color
    // back and uses it as the background of lines that are not new.
    wf_columna_detalle_salvo_nuevos(dw_2, QStringLiteral("cuenta"));
    dw_cxx_1->setTransObject(transaccion());
    dw_cxx_2->setTransObject(transaccion());

    // The hint strip.
    dw_4->modify(QStringLiteral("datawindow.color='") + rgbTexto(gl_color_sugerencia) + "'");
    // The strip needs exactly this one row, since both the random hint and the closed-month notice
    // are written into row 1.
    dw_4->insertRow(0);
    dw_4->on(QStringLiteral("ue_change_hint"), [this](const rt::Args&) {
        // The generator is static, so it is seeded once and shared by every window of this class
        // instead of being created at each hint.
        static std::mt19937 azar(std::random_device{}());
        const int n = std::uniform_int_distribution<int>(1, 12)(azar);
        if (dw_4->rowCount() >= 1)
            dw_4->setItem(1, QStringLiteral("hint"), rt::Value(QString::fromUtf8(kSugerencias[n - 1])));
        return rt::Value();
    });
    dw_4->triggerEvent(QStringLiteral("ue_change_hint"));

    // The button bar.
    uo_botones->uf_preparar_botones(false);
    struct Boton {
        const char* imagen;
        const char* evento;
        const char* ayuda;
    };
    // The position in this table is the button's number, and Ctrl with a digit presses by number:
    // Ctrl+3 is ue_nuevo and Ctrl+0 is the tenth, ue_imprimir. Buttons 11 to 13 have no digit.
    // Inserting an entry in the middle shifts every shortcut after it.
    static const Boton botones[13] = {
        {"JPG\\SaveToDisk.jpg", "ue_salvar", "Salvar                [F11]"},
        {"JPG\\Retrieve.jpg", "ue_abrir", "Recuperar"},
        {"JPG\\Blank.jpg", "ue_nuevo", "Nuevo documento                [F4]"},
        {"JPG\\Erase.jpg", "ue_limpiar", "Limpiar"},
        {"JPG\\Delete.jpg", "ue_eliminar", "Eliminar el documento"},
        {"JPG\\Anular.jpg", "ue_anular", "Anulación por reducción cero"},
        {"JPG\\DeleteRow.jpg", "ue_eliminar_detalle",
         "Eliminar filas del detalle activo (Contable o aplicaciones)"},
        {"JPG\\Copy.jpg", "ue_copiar", "Copiar de un documento del mismo tipo que ya fue ingresado"},
        {"JPG\\Print1.jpg", "ue_imprimir2", "Imprimir                [F12]"},
        {"JPG\\Print2.jpg", "ue_imprimir", "Imprimir formato alterno"},
        {"PNG\\fel32e.png", "ue_fel", "FEL                [Ctrl-F]"},
        {"PNG\\menucheck_32e.png", "ue_otras_opciones", "Otras opciones"},
        {"PNG\\Help.png", "ue_ayuda", "Ayuda"}};
    for (int i = 0; i < 13; ++i)
        uo_botones->uf_definir_boton(i + 1, QString::fromUtf8(botones[i].imagen), QString(),
                                     QString::fromUtf8(botones[i].evento),
                                     QString::fromUtf8(botones[i].ayuda));
    // The bar's message handler: Ctrl+F held (without Shift) starts the electronic invoice.
    rt::raiseOtherEvent(uo_botones, uo_botones->widget());
    // The event gives no key of its own here, so the handler asks for the keyboard's present
    // state. The letter code is counted from A: F is five places on.
    uo_botones->on(QStringLiteral("other"), [this](const rt::Args&) {
        if (rt::keyDown(rt::vk::Control) && !rt::keyDown(rt::vk::Shift) &&
            rt::keyDown(rt::vk::KeyA + ('F' - 'A')))
            triggerEvent(QStringLiteral("ue_fel"));
        return rt::Value();
    });
}

// --- window events ----------------------------------------------------------------------------

void w_documentos_contables::definirEventosVentana() {
    extend(QStringLiteral("open"), [this](const rt::Args&) {
        iw_esta_ventana = this;
        // The parameter is copied before anything else can open a window, because the message
        // object is shared: wf_post_open clears the same field before each of its dialogs and
        // would otherwise lose the document to load.
        is_parametro = rt::message().stringParm;
        f_al_abrir_ventana(this, QStringLiteral(""));
        if (gs_id_empresa.isEmpty()) {
            // The post-open step already posted sees a closed window and does nothing.
            post([self = QPointer<w_documentos_contables>(this)] {
                // The close is posted so that it runs after the open event has ended, and the
                // guarded pointer covers the case where the window has already gone by then.
                if (self)
                    rt::close(self);
            });
            // wf_post_open checks this flag first and leaves, so no month or type dialog appears
            // for a window that is about to close for lack of a company.
            invalidarApertura_ = true;
            return rt::Value();
        }
        move(x(), 0);
        ids_archivos_fel = std::make_unique<rt::DataStore>();
        ids_archivos_fel->setDataObject(QStringLiteral("ds_archivos_fel"));
        // The designed header width is recorded before the resize that follows, because acomodar
        // measures the window against it to decide whether the header has to shrink.
        il_ancho_encabezado = uw(dw_1->widget());
        // The sheet may not have taken its content's height yet: keep the designed one.
        resize(il_ancho_encabezado + 100, std::max(height(), uh(widget())));
        // The global is copied before the replacement, so it keeps its own form. A format such as
        // ###-## becomes @@@-@@ here.
        is_formato_visual_cuenta =
            QString(gs_formato_cuenta).replace(QLatin1Char('#'), QLatin1Char('@'));
        return rt::Value();
    });

    on(QStringLiteral("resize"), [this](const rt::Args&) {
        acomodar();
        return rt::Value();
    });

    // Answering 0 lets the window close and 1 keeps it open. Without pending changes nothing is
    // asked; with them only an explicit yes closes, and the second button is the default, so
    // pressing Enter by reflex keeps the work.
    on(QStringLiteral("closequery"), [this](const rt::Args&) {
        if (!wf_filas_modificadas())
            return rt::Value(0);
        const int r = f_mensaje(QStringLiteral("Confirmación"),
                                QStringLiteral("¿Está seguro que desea abandonar y perder los cambios?"),
                                0, 4, 2);
        return rt::Value(r == 1 ? 0 : 1);
    });

    // The menu opens at the pointer, or at 0,0 if the window has no frame to ask. It is handed to
    // the event loop for deletion instead of being destroyed inside the handler that has just
    // shown it.
    on(QStringLiteral("ue_otras_opciones"), [this](const rt::Args&) {
        auto* menu = new m_menu_documentos_contables;
        menu->mf_asignar_ventana(this);
        rt::MdiFrame* f = frame();
        int x = 0;
        int y = 0;
        if (f) {
            x = f->pointerX();
            y = f->pointerY();
        }
        menu->popMenu(x, y);
        menu->deleteLater();
        return rt::Value();
    });

    // Function keys are counted from F1, so F1 + 3 is F4, + 6 is F7, + 10 is F11 and + 11 is F12.
    // The second argument selects the group of modifiers. The actions are posted, so they start
    // once the key event has been dealt with.
    on(QStringLiteral("key"), [this](const rt::Args& a) {
        const int tecla = a.empty() ? 0 : a[0].toInt();
        const int banderas = a.size() > 1 ? a[1].toInt() : 0;
        if (banderas == 0) {
            if (tecla == rt::vk::F1 + 3)
                dw_1->postEvent(QStringLiteral("ue_agregar_fila"));
            else if (tecla == rt::vk::F1 + 6)
                postEvent(QStringLiteral("ue_plantilla_aplicar"));
            else if (tecla == rt::vk::F1 + 10)
                postEvent(QStringLiteral("ue_Salvar"));
            else if (tecla == rt::vk::F1 + 11)
                postEvent(QStringLiteral("ue_imprimir"));
        } else if (banderas == 1) {
            if (tecla == rt::vk::F1 + 6)
                postEvent(QStringLiteral("ue_plantilla_guardar"));
        } else if (banderas == 2) {
            // The digits 1 to 9 press the button of that number and 0 stands for the tenth,
            // following the order of the table in crearControles. teclaDeEncabezado repeats this
            // mapping for when the header has the focus, so change both together.
            if (tecla >= rt::vk::Key0 + 1 && tecla <= rt::vk::Key0 + 9)
                uo_botones->uf_pulsar_boton(tecla - rt::vk::Key0);
            else if (tecla == rt::vk::Key0)
                uo_botones->uf_pulsar_boton(10);
            else if (tecla == rt::vk::KeyA + ('S' - 'A'))
                postEvent(QStringLiteral("ue_Salvar"));
        }
        return rt::Value();
    });

    // The current document is offered for saving before anything else, and a refused or failed
    // save stops here. The type chooser appears only when there is neither a header nor a type; if
    // it is cancelled the type is still empty and no row is added.
    on(QStringLiteral("ue_nuevo"), [this](const rt::Args&) {
        if (wf_preguntar_salvar(false) == -1)
            return rt::Value();
        if (dw_1->rowCount() == 0 && is_tipo_documento.isEmpty()) {
            triggerEvent(QStringLiteral("ue_seleccionar_documento"));
            if (is_tipo_documento.isEmpty())
                return rt::Value();
        }
        // M makes later questions use the message box; the header's keys set T, which uses the
        // option window instead. Both answer 1 for yes and 2 for no.
        is_bandera_edicion = QStringLiteral("M");
        // A document of a closed month may have left the lists read-only, and a new row could not
        // be typed in until that is lifted.
        fijarSoloLectura(this, QString());
        dw_1->triggerEvent(QStringLiteral("ue_agregar_fila"));
        return rt::Value();
    });

    on(QStringLiteral("ue_seleccionar_documento"), [this](const rt::Args&) {
        if (dw_1->acceptText() == -1 || dw_2->acceptText() == -1)
            return rt::Value();
        // The field is emptied before the dialog so that a window closed without a choice reads as
        // an empty answer and not as the text of an earlier message.
        rt::message().stringParm = QString();
        rt::WindowPtr w;
        rt::openWithParm(w, rt::Value(is_id_periodo_mensual),
                         QStringLiteral("w_seleccion_tipo_de_documento"));
        const QString respuesta = rt::message().stringParm;
        if (respuesta.isEmpty())
            return rt::Value();
        // The question about unsaved changes comes after the choice, so someone who cancels the
        // chooser is not asked anything. Refusing here leaves both the document and its type as
        // they were.
        if (wf_preguntar_salvar(false) == -1)
            return rt::Value();
        // The lists go with the header: rows kept here would be written with the next document.
        dw_1->reset();
        dw_2->reset();
        dw_cxx_1->reset();
        dw_cxx_2->reset();
        dw_2->modify(QStringLiteral("descripcion.initial=''"));
        st_campo->setText(QStringLiteral(""));
        wf_configurar_tipo_de_documento(respuesta);
        return rt::Value();
    });

    on(QStringLiteral("ue_salvar"), [this](const rt::Args&) {
        wf_salvar();
        return rt::Value();
    });

    // Empties the four lists on screen only. A reset does not mark rows for deletion, unlike the
    // deleteRow loops of ue_anular, so the stored document remains.
    on(QStringLiteral("ue_limpiar"), [this](const rt::Args&) {
        dw_1->reset();
        dw_2->reset();
        dw_cxx_1->reset();
        dw_cxx_2->reset();
        return rt::Value();
    });

    on(QStringLiteral("ue_abrir"), [this](const rt::Args&) {
        // Unsaved changes are offered for saving before another document replaces them.
        if (wf_preguntar_salvar(false) == -1)
            return rt::Value();
        QString llave = QStringLiteral("");
        if (dw_1->getRow() == 1) {
            // Only a row that exists in the database, changed or not, gives its key to the
            // selection window. A row still to be inserted leaves the key empty, since no stored
            // document could match it.
            const int estado = estadoDeFila(dw_1, 1);
            if (estado == int(rt::ItemStatus::NotModified) ||
                estado == int(rt::ItemStatus::DataModified))
                llave = cadenaConNulo(dw_1->getItem(1, QStringLiteral("id_documento_contable")));
        }
        rt::message().stringParm = QString();
        rt::WindowPtr w;
        // The three values travel in one text separated by points: month P, type T and key K give
        // P.T.K, and without a key the text ends in the point, P.T. with nothing after it.
        rt::openWithParm(w,
                         rt::Value(is_id_periodo_mensual + "." + is_tipo_documento + "." + llave),
                         QStringLiteral("w_seleccion_documento_contable"));
        const QString respuesta = rt::message().stringParm;
        if (respuesta.isEmpty())
            return rt::Value();
        wf_cargar_documento(respuesta);
        return rt::Value();
    });

    on(QStringLiteral("ue_anular"), [this](const rt::Args&) {
        wf_anular(true);
        return rt::Value();
    });

    on(QStringLiteral("ue_imprimir"), [this](const rt::Args&) {
        imprimir(gw_impresion_documento, gs_clase_impresion_documento);
        return rt::Value();
    });
    on(QStringLiteral("ue_imprimir2"), [this](const rt::Args&) {
        imprimir(gw_impresion_cheque, gs_clase_impresion_cheque);
        return rt::Value();
    });

    on(QStringLiteral("ue_eliminar_detalle"), [this](const rt::Args&) {
        is_bandera_edicion = QStringLiteral("M");
        // The numbers are those of the active list: 2 is the journal, 3 and 4 the application
        // lists, as passed to definirEventosLista. Any other value, such as when the header is
        // active, deletes nothing.
        if (ii_dw_activo == 2)
            dw_2->triggerEvent(QStringLiteral("ue_eliminar_fila"));
        else if (ii_dw_activo == 3)
            dw_cxx_1->triggerEvent(QStringLiteral("ue_eliminar_fila"));
        else if (ii_dw_activo == 4)
            dw_cxx_2->triggerEvent(QStringLiteral("ue_eliminar_fila"));
        return rt::Value();
    });

    on(QStringLiteral("ue_eliminar"), [this](const rt::Args&) {
        is_bandera_edicion = QStringLiteral("M");
        dw_1->triggerEvent(QStringLiteral("ue_eliminar"));
        return rt::Value();
    });

    // Shared by the previous and next events, with a step of -1 or 1. With no header on screen
    // only a forward step goes on to wf_navegar, and a document not stored yet has no place in the
    // month's list, so the step is ignored.
    const auto moverse = [this](long paso) {
        const long fila = dw_1->getRow();
        if (fila < 1 || fila > dw_1->rowCount()) {
            if (paso > 0)
                wf_navegar(paso);
            return;
        }
        const int estado = estadoDeFila(dw_1, fila);
        if (estado == int(rt::ItemStatus::New) || estado == int(rt::ItemStatus::NewModified))
            return;
        // The same changes the closing question counts: deleted lines and the application
        // lists are lost with the step as well.
        if (wf_filas_modificadas()) {
            const int r = f_pregunta_con_opciones(
                QStringLiteral("El documento tiene cambios que no han sido guardados. ¿Desea "
                               "perder los cambios?"),
                QStringLiteral("Si"), QStringLiteral("No"), 2);
            if (r == 2)
                return;
        }
        wf_navegar(paso);
    };
    on(QStringLiteral("ue_documento_anterior"), [moverse](const rt::Args&) {
        moverse(-1);
        return rt::Value();
    });
    on(QStringLiteral("ue_documento_proximo"), [moverse](const rt::Args&) {
        moverse(1);
        return rt::Value();
    });
}

// Both print buttons come here and differ only in the window variable and class they pass. Nothing
// is printed without a header or without a key. The print window belongs to this window's parent,
// or to the frame when there is no parent.
void w_documentos_contables::imprimir(rt::WindowPtr& variable, const QString& clase) {
    if (dw_1->rowCount() < 1)
        return;
    const rt::Value id = dw_1->getItem(1, QStringLiteral("id_documento_contable"));
    if (id.isNull())
        return;
    rt::Window* marco = parentWindow();
    if (!marco)
        marco = frame() ? static_cast<rt::Window*>(frame()) : nullptr;
    f_abrir_impresion_de_documento(variable, clase, id.toString().trimmed(), marco);
}

// Looks for an owner in three places, in this order: the parent, this window's frame, the global
// frame. It tries to open a sheet there first, and if there is no owner or the sheet does not
// open, it opens an ordinary window with the same parameter.
void w_documentos_contables::abrirRelacionados(rt::WindowPtr& variable, const QString& clase,
                                               const QString& id) {
    rt::Window* marco = parentWindow();
    if (!marco && frame())
        marco = frame();
    if (!marco && gw_frame)
        marco = gw_frame.data();
    if (marco && rt::openSheetWithParm(variable, rt::Value(id), clase, marco) == 1)
        return;
    rt::openWithParm(variable, rt::Value(id), clase, marco);
}

void w_documentos_contables::acomodar() {
    // A minimized window has no useful size. Laying out from it would shrink the header, and the
    // growth rule below would not bring the designed width back by itself.
    if (windowState() == int(rt::WindowState::Minimized))
        return;
    const int ancho = rt::pixelsToUnitsX(widget()->width());
    const int alto = rt::pixelsToUnitsY(widget()->height());
    QWidget* e = dw_1->widget();
    // The header follows the window only up to its designed width plus 90. With 5200 units, a
    // window of 5000 gives a header of 4930 and one of 5290 gives 5220; beyond that the header
    // keeps the width it has.
    if (ancho <= il_ancho_encabezado + 90)
        fijarAncho(e, ancho - 70);
    fijarAncho(dw_2->widget(), uw(e));
    fijarAncho(dw_3->widget(), uw(e));
    fijarX(st_campo, ux(e) + uw(e) - uw(st_campo));
    fijarX(st_nombre_documento, ux(st_campo));
    fijarX(dw_4->widget(), ux(e));
    fijarAncho(dw_4->widget(), uw(e));
    // The strip is anchored to the bottom edge, 160 units above it. It must be placed before the
    // journal's height is worked out, since that height is measured up to the strip when the tab
    // is hidden.
    fijarY(dw_4->widget(), alto - uh(dw_4->widget()) - 160);
    fijarY(dw_2->widget(), uy(e) + uh(e) + 10);
    fijarX(tab_cxx, ux(dw_2->widget()));
    fijarAncho(tab_cxx, uw(dw_2->widget()));
    // isHidden tells whether the tab was hidden on purpose. isVisible would also be false while
    // the window itself is not yet shown, and the journal would then be stretched over the place
    // of the tab. Either way 10 units are left free below the journal.
    if (!tab_cxx->isHidden())
        fijarAlto(dw_2->widget(), uy(tab_cxx) - uy(dw_2->widget()) - 10);
    else
        fijarAlto(dw_2->widget(), uy(dw_4->widget()) - uy(dw_2->widget()) - 10);
    for (QWidget* pagina : {tabpage_cxx_1, tabpage_cxx_2}) {
        rt::DataWindow* lista = pagina == tabpage_cxx_1 ? dw_cxx_1 : dw_cxx_2;
        lista->widget()->setGeometry(QRect(QPoint(2, 2), pagina->size() - QSize(4, 4)));
    }
}

void w_documentos_contables::wf_post_open() {
    if (invalidarApertura_ || !isOpen())
        return;
    rt::MenuItem* menuHoja = menu();
    if (QWidget* arriba = topWidget())
        arriba->raise();
    w_torvenalpc_frame_base* marco = f_frame_de_hojas();
    if (marco)
        marco->wf_registrar_hoja(this);
    // A document given as parameter brings its own month and type. If either cannot be found, or
    // no document was given, the user chooses both in two dialogs, and cancelling either one
    // closes the window.
    QString periodo;
    QString tipo;
    if (!is_parametro.isEmpty())
        f_periodo_y_tipo_del_documento(gs_id_empresa, is_parametro, periodo, tipo);
    else
        is_id_periodo_mensual = QStringLiteral("");
    if (periodo.isEmpty() || tipo.isEmpty()) {
        rt::message().stringParm = QString();
        rt::WindowPtr w;
        rt::openWithParm(w, rt::Value(QStringLiteral("")),
                         QStringLiteral("w_seleccion_periodo_de_trabajo"));
        periodo = rt::message().stringParm;
        if (periodo.isEmpty()) {
            rt::close(this);
            return;
        }
        rt::message().stringParm = QString();
        rt::WindowPtr t;
        rt::openWithParm(t, rt::Value(periodo), QStringLiteral("w_seleccion_tipo_de_documento"));
        tipo = rt::message().stringParm;
        if (tipo.isEmpty()) {
            rt::close(this);
            return;
        }
    } else {
        // The load is posted so that it runs after the month and type have been set below. The key
        // is copied into the call because the member could change meanwhile, and the window is
        // checked again for being open.
        const QString id = is_parametro;
        post([self = QPointer<w_documentos_contables>(this), id] {
            if (self && self->isOpen())
                self->wf_cargar_documento(id);
        });
    }
    is_id_periodo_mensual = periodo;
    is_tipo_documento = tipo;
    wf_fijar_periodo_de_trabajo(periodo);
    wf_configurar_tipo_de_documento(tipo);
    // The title is built from values that the two calls before it have just stored: the type's
    // name, the month and year of the period's first day, and the period's name in parentheses.
    // Moving it above them would show the previous ones.
    setTitle(is_nombre_tipo + QLatin1Char(' ') + id_fecha_periodo.toString(QStringLiteral("MM/yyyy")) +
             QStringLiteral(" (") + is_nombre_periodo + QLatin1Char(')'));
    if (marco)
        marco->wf_actualizar_hoja(menuHoja);
}

// Sets the month for the window and for rows still to be added. If the month cannot be read, the
// date and name keep their former values, but the identifier is stored all the same and the result
// is still 1.
int w_documentos_contables::wf_fijar_periodo_de_trabajo(const QString& periodo) {
    if (rt::Transaction* t = transaccion()) {
        rt::Value mes, corto, nombre;
        if (t->selectInto(QStringLiteral("select mes, nombre_corto, nombre from periodos_mensuales "
                                         "where id_periodo_mensual = ?"),
                          {rt::Value(periodo)}, {&mes, &corto, &nombre}) == 0 &&
            !mes.isNull()) {
            const QDate d = mes.toDate();
            // Any day stored for the month is brought to the first, so the 17th becomes the 1st.
            // That date is what a new document proposes in fecha.
            id_fecha_periodo = QDate(d.year(), d.month(), 1);
            // The short name is preferred; when it is null or blank the full name takes its place,
            // so the title does not end in empty parentheses if there is a name at all.
            is_nombre_periodo = corto.isNull() || corto.toString().trimmed().isEmpty()
                                    ? texto(nombre).trimmed()
                                    : corto.toString().trimmed();
        }
    }
    dw_1->modify(QStringLiteral("idf_periodo_mensual.initial='") +
                 rt::escapeForExpression(periodo) + "'");
    dw_1->modify(QStringLiteral("fecha.initial='") +
                 id_fecha_periodo.toString(QStringLiteral("dd/MM/yyyy")) + "'");
    is_id_periodo_mensual = periodo;
    return 1;
}

// --- type set-up --------------------------------------------------------------------------------

int w_documentos_contables::wf_configurar_tipo_de_documento(const QString& tipo) {
    // The second page starts disabled and is enabled again further down only if the second mode
    // calls for it, so nothing of the former type's setting survives.
    tab_cxx->setTabEnabled(1, false);
    rt::DataStore ds;
    ds.setDataObject(QStringLiteral("d_documentos_contables_tipo"));
    ds.setTransObject(transaccion());
    bool leido = false;
    if (!tipo.isEmpty()) {
        const long n = ds.retrieve({rt::Value(tipo)});
        if (n < 0) {
            // A failed type query is said, with the database's text; the window stays usable.
            f_mensaje(QStringLiteral("Error"),
                      QStringLiteral("No se pudo leer el tipo de documento:\n") + ds.lastError(),
                      1, 0, 1);
        }
        leido = n >= 1;
    }
    // Gives a null QString both when no type was read and when the column is null. entero does the
    // same for numbers with 0. The steps below can therefore ask for a setting without checking
    // whether the query found a row.
    const auto v = [&](const char* columna) -> QString {
        if (!leido)
            return QString();
        return cadenaConNulo(ds.getItem(1, QString::fromLatin1(columna)));
    };
    const auto entero = [&](const char* columna) -> int {
        if (!leido)
            return 0;
        const rt::Value x = ds.getItem(1, QString::fromLatin1(columna));
        return x.isNull() ? 0 : x.toInt();
    };
    // Only a null takes the default. A setting stored as empty text is kept as it is, which is
    // different from one that was left unset.
    const auto porDefecto = [](const QString& valor, const char* defecto) {
        return valor.isNull() ? QString::fromLatin1(defecto) : valor;
    };
    const auto es4 = [](const QString& m) {
        return m == QLatin1String("PB") || m == QLatin1String("CB") ||
               m == QLatin1String("PA") || m == QLatin1String("CA");
    };

    // Settings received straight into the window keep the previous type's value when the
    // query finds nothing.
    const auto recibir = [&](QString& destino, const char* columna) {
        if (leido)
            destino = v(columna);
    };

    // Without a type the colour is 255, red; a type that was asked for but not found gives 0,
    // black; otherwise it is the stored one.
    long color = tipo.isEmpty() ? 255 : (leido ? entero("color_rgb") : 0);
    recibir(is_bloqueo_sesiones, "bloqueo_sesiones_anteriores");
    is_bloqueo_sesiones = porDefecto(is_bloqueo_sesiones, "2");
    QHash<QString, QString> m;
    // Each name stands for two columns of the type's row, one with the prefix usa_ and one with
    // requiere_: nit reads usa_nit and requiere_nit. A name added here needs both in
    // d_documentos_contables_tipo.
    static const char* const campos[] = {"librado", "valor", "tasa_de_cambio", "nit", "serie",
                                         "referencia", "comentario", "descripcion", "isr",
                                         "nombre", "sucursal", "tipo_fiscal", "fecha", "numero"};
    QHash<QString, QString> requiere;
    for (const char* c : campos) {
        const QString n = QString::fromLatin1(c);
        m.insert(n, leido ? v(("usa_" + n).toLatin1().constData()) : QStringLiteral(""));
        requiere.insert(n, leido ? v(("requiere_" + n).toLatin1().constData()) : QStringLiteral(""));
    }
    // Step 3.
    m["numero"] = porDefecto(m.value("numero"), "1");
    requiere["numero"] = porDefecto(requiere.value("numero"), "S");
    // The starting value is the former type's mode, still held in is_modos, and it is replaced
    // only if the new type was read. The currency, NIT and quadratic account modes below are
    // treated the same way.
    QString usa_retencion_iva = is_modos.value("usa_retencion_iva");
    QString requiere_retencion_iva;
    recibir(usa_retencion_iva, "usa_retencion_iva");
    usa_retencion_iva = porDefecto(usa_retencion_iva, "0");
    requiere_retencion_iva = porDefecto(leido ? v("requiere_retencion_iva") : QString(), "N");
    QString base_cxx = porDefecto(leido ? v("base_cxx") : QString(), "XX");
    // Step 4.
    is_modo_cxx_1 = base_cxx;
    dw_1->modify(es4(base_cxx) ? QStringLiteral("b_relacionados.visible=1")
                               : QStringLiteral("b_relacionados.visible=0"));
    // Step 5.
    recibir(is_modo_cxx_2, "base_cx2");
    is_modo_cxx_2 = porDefecto(is_modo_cxx_2, "XX");
    // Enabled here for the four codes PB, CB, PA and CA. When the tab is shown at all, steps 17 to
    // 19 decide again by the second letter, so PB and CB end up without a page.
    tab_cxx->setTabEnabled(1, es4(is_modo_cxx_2));
    // Step 6.
    QString titulo = v("titulo");
    if (titulo.isNull())
        titulo = v("nombre");
    is_tipo_documento = tipo;
    is_nombre_tipo = v("nombre");
    // Step 7.
    m["nombre"] = porDefecto(m.value("nombre"), "2");
    requiere["nombre"] = porDefecto(requiere.value("nombre"), "N");
    m["sucursal"] = porDefecto(m.value("sucursal"), "0");
    // Step 8.
    QString sucursal = v("idf_sucursal");
    // A type may ask for a branch in a company that has none. The mode then drops to 0, which
    // locks the column, and the default branch is discarded so that new documents do not carry
    // one.
    if (m.value("sucursal") != QLatin1String("0") && f_numero_de_sucursales(gs_id_empresa) == 0) {
        m["sucursal"] = QStringLiteral("0");
        sucursal = QString();
    }
    // Step 9.
    if (!sucursal.isEmpty()) {
        // Two columns are prepared: the identifier that is stored and the code the user sees. Both
        // need an initial value, or a new document would show an empty branch while holding one.
        const QString codigo = f_nombre_de_sucursal(sucursal);
        dw_1->modify(QStringLiteral("idf_sucursal.initial='") + rt::escapeForExpression(sucursal) +
                     "'");
        dw_1->modify(QStringLiteral("sucursal.initial='") + rt::escapeForExpression(codigo) + "'");
    } else {
        dw_1->modify(QStringLiteral("idf_sucursal.initial=EMPTY"));
        dw_1->modify(QStringLiteral("sucursal.initial=EMPTY"));
    }
    // Step 10.
    requiere["sucursal"] = porDefecto(requiere.value("sucursal"), "N");
    m["tipo_fiscal"] = porDefecto(m.value("tipo_fiscal"), "1");
    requiere["tipo_fiscal"] = porDefecto(requiere.value("tipo_fiscal"), "N");
    const QString inicial_tipo_fiscal = porDefecto(v("inicial_tipo_fiscal"), "");
    m["fecha"] = porDefecto(m.value("fecha"), "1");
    requiere["fecha"] = porDefecto(requiere.value("fecha"), "S");
    QString usa_nit_cxx = is_modos.value("usa_nit_cxx");
    QString usa_nit2_cxx = is_modos.value("usa_nit2_cxx");
    recibir(usa_nit_cxx, "usa_nit_cxx");
    recibir(usa_nit2_cxx, "usa_nit2_cxx");
    recibir(is_requiere_nit_cxx, "requiere_nit_cxx");
    recibir(is_requiere_nit2_cxx, "requiere_nit2_cxx");
    usa_nit_cxx = porDefecto(usa_nit_cxx, "N");
    usa_nit2_cxx = porDefecto(usa_nit2_cxx, "N");
    is_requiere_nit_cxx = porDefecto(is_requiere_nit_cxx, "N");
    is_requiere_nit2_cxx = porDefecto(is_requiere_nit2_cxx, "N");
    // Step 11: the colour, the caption and the held settings.
    il_color_tipo = color;
    st_nombre_documento->setText(titulo);
    is_forma_iva = v("forma_que_afecta_iva");
    recibir(is_serie_por_defecto, "serie_por_defecto");
    is_cuenta_docto = v("idf_cuenta_contable_docto");
    is_cuenta_iva = v("idf_cuenta_contable_iva");
    is_cuenta_complemento = v("idf_cuenta_contable_complemento");
    recibir(is_cuenta_cambio, "idf_cuenta_contable_cambio");
    recibir(is_moneda_local, "moneda_local");
    is_cuenta_isr = v("idf_cuenta_contable_isr");
    is_cuenta_isr_credito = v("idf_cuenta_contable_isr_credito");
    ii_signo_isr = entero("signo_isr");
    ii_signo_isr_credito = entero("signo_isr_credito");
    ii_signo_contable = entero("signo_contable");
    ii_signo_docto = ii_signo_contable;
    ii_descontar_isr = entero("descontar_isr");
    // This has to follow the reading of the form, the signs, the ISR account and the discount,
    // because it replaces them where the form decides. A type of form 1 stored with sign -1 ends
    // with ii_signo_docto at 1, while ii_signo_contable keeps the -1.
    ladosPorFormaFiscal();
    if (leido)
        ii_clase_documento = entero("clase_documento");
    is_cuenta_bancaria = v("idf_cuentabancaria");
    is_nit_obligatorio = requiere.value("nit");
    is_usa_librado = m.value("librado");
    QString usa_cuenta_cuadratica = is_modos.value("usa_cuenta_cuadratica");
    QString requiere_cuenta_cuadratica;
    recibir(usa_cuenta_cuadratica, "usa_cuenta_cuadratica");
    requiere_cuenta_cuadratica = leido ? v("requiere_cuenta_cuadratica") : QString();
    // The quadratic account depends on a bank account. If the type has none, the column is locked
    // and not required, whatever its own settings say.
    if (is_cuenta_bancaria.isNull()) {
        usa_cuenta_cuadratica = QStringLiteral("0");
        requiere_cuenta_cuadratica = QStringLiteral("N");
    }
    QString usa_moneda = is_modos.value("usa_moneda");
    recibir(usa_moneda, "usa_moneda");
    usa_moneda = porDefecto(usa_moneda, "0");
    // The map can be emptied only at this point, since the steps above still read the former
    // type's modes from it. It is then refilled under the names wf_proteger_segun_tipo looks up.
    is_modos.clear();
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        is_modos.insert(QStringLiteral("usa_") + it.key(), it.value());
    is_modos.insert(QStringLiteral("usa_moneda"), usa_moneda);
    is_modos.insert(QStringLiteral("usa_nit_cxx"), usa_nit_cxx);
    is_modos.insert(QStringLiteral("usa_nit2_cxx"), usa_nit2_cxx);
    is_modos.insert(QStringLiteral("usa_cuenta_cuadratica"), usa_cuenta_cuadratica);
    is_modos.insert(QStringLiteral("usa_retencion_iva"), usa_retencion_iva);
    // Step 12.
    dw_1->modify(QStringLiteral("idf_documento.initial='") + rt::escapeForExpression(tipo) + "'");
    dw_1->modify(QStringLiteral("tipo_fiscal.initial='") +
                 rt::escapeForExpression(inicial_tipo_fiscal) + "'");
    // Step 13.
    dw_1->modify(QStringLiteral("r_color_del_documento_izq.brush.color='") + rgbTexto(color) + "'");
    // The label paints this colour because crearControles switched on its automatic background;
    // the palette alone would not show.
    QPalette paleta = st_color_documento->palette();
    paleta.setColor(QPalette::Window, colorDe(color));
    st_color_documento->setPalette(paleta);
    // Step 14.
    const struct {
        // The flag's name is not always the column's: retencion_isr takes the one stored under
        // isr. The pairing in this table is what connects them.
        const char* columna;
        QString bandera;
    } requeridos[] = {{"librado", requiere.value("librado")},
                      {"valor", requiere.value("valor")},
                      {"tasa_de_cambio", requiere.value("tasa_de_cambio")},
                      {"nit", requiere.value("nit")},
                      {"serie", requiere.value("serie")},
                      {"referencia", requiere.value("referencia")},
                      {"comentario", requiere.value("comentario")},
                      {"descripcion", requiere.value("descripcion")},
                      {"retencion_isr", requiere.value("isr")},
                      {"nombre", requiere.value("nombre")},
                      {"sucursal", requiere.value("sucursal")},
                      {"tipo_fiscal", requiere.value("tipo_fiscal")},
                      {"fecha", requiere.value("fecha")},
                      {"nit_cxx", is_requiere_nit_cxx},
                      {"nit2_cxx", is_requiere_nit2_cxx},
                      {"idf_cuenta_cuadratica", requiere_cuenta_cuadratica},
                      {"retencion_iva", requiere_retencion_iva}};
    for (const auto& r : requeridos)
        wf_columna_requerida(dw_1, QString::fromLatin1(r.columna), r.bandera);
    // Step 15.
    if (wf_estado_es(QStringLiteral("1")) && !wf_documento_de_anulacion())
        wf_proteger_segun_tipo();
    else
        wf_proteger_fijo();
    // Step 16.
    if (base_cxx != QLatin1String("XX")) {
        dw_1->modify(QStringLiteral("version_cxx.visible='1\t1'"));
        dw_1->modify(QStringLiteral("t_version_cxx.visible='1\t1'"));
    } else {
        dw_1->modify(QStringLiteral("version_cxx.visible='0\t0'"));
        dw_1->modify(QStringLiteral("t_version_cxx.visible='0\t0'"));
    }
    // Steps 17 to 19.
    const bool a1 = base_cxx.mid(1, 1) == QLatin1String("A");
    // The second letter decides whether a list is shown: PA and CA have an A, PB, CB and XX do
    // not. With PA for the first and XX for the second, only the first page appears; with no A in
    // either, the whole tab is hidden and the journal takes its space.
    const bool a2 = is_modo_cxx_2.mid(1, 1) == QLatin1String("A");
    if (!a1 && !a2) {
        tab_cxx->hide();
    } else {
        tab_cxx->show();
        tab_cxx->setTabEnabled(0, a1);
        tab_cxx->setTabVisible(0, a1);
        // If the first page is not used the second becomes the current one, so the user does not
        // meet a tab whose selected page is hidden.
        if (!a1)
            tab_cxx->setCurrentIndex(1);
        tab_cxx->setTabEnabled(1, a2);
        tab_cxx->setTabVisible(1, a2);
    }
    // Step 20.
    const QString moneda = v("idf_moneda");
    // A type without its own currency proposes the local one held in is_moneda_local, which was
    // updated in step 11 and must therefore be read before this point.
    dw_1->modify(QStringLiteral("idf_moneda.initial='") +
                 rt::escapeForExpression(moneda.isNull() ? is_moneda_local : moneda) + "'");
    // Step 21: the layout follows the tab's new visibility.
    postEvent(QStringLiteral("resize"));
    dw_1->setFocus();
    return 1;
}

// --- column modes and protection ---------------------------------------------------------------

int w_documentos_contables::wf_modo_columna(rt::DataWindow* dw, const QString& columna,
                                            const QString& modo, long color_editable,
                                            long color_solo_lectura) {
    if (!dw)
        return 1;
    const QString e = rgbTexto(color_editable);
    const QString r = rgbTexto(color_solo_lectura);
    QString fondo;
    QString proteger;
    // Builds two expressions for the column, colour and protection, each with a base value before
    // the tab and a rule for the row after it. For valor in mode 1 with cyan, a new row gets
    // 16776960 and protection 0; a stored one gets the read-only colour and protection 1.
    const auto armar = [&](const QString& nuevo, const QString& otro, const QString& p) {
        fondo = columna + QStringLiteral(".background.color='1\t if(isrownew(), ") + nuevo +
                QLatin1Char(',') + otro + QStringLiteral(")'");
        proteger = columna + QStringLiteral(".protect=\"") + p + QLatin1Char('"');
    };
    // Mode 0 locks the column in all rows, 1 opens it in new rows only, and 2 opens it in all. Any
    // other text leaves both expressions empty, and the column keeps the state it had.
    if (modo == QLatin1String("0"))
        armar(r, r, QStringLiteral("1\t if(isrownew(),1,1)"));
    else if (modo == QLatin1String("1"))
        armar(e, r, QStringLiteral("1\t if(isrownew(),0,1)"));
    else if (modo == QLatin1String("2"))
        armar(e, e, QStringLiteral("1\t if(isrownew(),0,0)"));
    if (!fondo.isEmpty())
        dw->modify(fondo);
    if (!proteger.isEmpty())
        dw->modify(proteger);
    return 1;
}

namespace {
int presetDeColumna(rt::DataWindow* dw, const QString& columna, const QString& nuevo,
                    bool tambienOtros, const QString& proteger) {
    if (!dw)
        return 1;
    // The list's own colour serves as the background of locked cells, so it must have been set
    // before the preset is applied. With tambienOtros new rows get it too, and the colour passed
    // in nuevo is not used.
    const QString d = dw->describe(QStringLiteral("datawindow.color"));
    dw->modify(columna + QStringLiteral(".background.color=\"1\t if(isrownew(), ") +
               (tambienOtros ? d : nuevo) + QLatin1Char(',') + d + QStringLiteral(")\""));
    dw->modify(columna + QStringLiteral(".protect=\"") + proteger + QLatin1Char('"'));
    return 1;
}
} // namespace

int w_documentos_contables::wf_columna_editable_en_nuevos(rt::DataWindow* dw,
                                                          const QString& columna) {
    return presetDeColumna(dw, columna, kBlanco, false, QStringLiteral("0\t if(isrownew(),0,1)"));
}

int w_documentos_contables::wf_columna_protegida(rt::DataWindow* dw, const QString& columna) {
    return presetDeColumna(dw, columna, kBlanco, true, QStringLiteral("1\t if(isrownew(),1,1)"));
}

// The rule for each row is the same as in wf_columna_editable_en_nuevos: open in new rows, locked
// in the rest. They differ only in the value before the tab, 1 here and 0 there.
int w_documentos_contables::wf_columna_protegida_salvo_nuevos(rt::DataWindow* dw,
                                                              const QString& columna) {
    return presetDeColumna(dw, columna, kBlanco, false, QStringLiteral("1\t if(isrownew(),0,1)"));
}

int w_documentos_contables::wf_columna_detalle_salvo_nuevos(rt::DataWindow* dw,
                                                            const QString& columna) {
    return presetDeColumna(dw, columna, kCian, false, QStringLiteral("1\t if(isrownew(),0,1)"));
}

int w_documentos_contables::wf_columna_requerida(rt::DataWindow* dw, const QString& columna,
                                                 const QString& bandera) {
    if (!dw)
        return 1;
    const QString v = bandera == QLatin1String("S") ? QStringLiteral("'Yes'") : QStringLiteral("'No'");
    // Four letters of the type are enough to tell the editing style: decimal(2) gives deci,
    // char(20) gives char and datetime gives date, while int stays as it is. The required property
    // hangs from that style, and a type not listed here is left unchanged.
    const QString t = dw->describe(columna + QStringLiteral(".ColType")).left(4).toLower();
    QString sufijo;
    // tipo_fiscal is a text column edited through a list box, so its required flag is found under
    // another name than that of the other text columns.
    if (t == QLatin1String("char"))
        sufijo = columna == QLatin1String("tipo_fiscal") ? QStringLiteral(".dropdownlistbox.required=")
                                                         : QStringLiteral(".edit.required=");
    else if (t == QLatin1String("date") || t == QLatin1String("deci") ||
             t == QLatin1String("numb") || t == QLatin1String("real") ||
             t == QLatin1String("time"))
        sufijo = QStringLiteral(".editmask.required=");
    else if (t == QLatin1String("int") || t == QLatin1String("long") || t == QLatin1String("ulon"))
        sufijo = QStringLiteral(".edit.required=");
    if (!sufijo.isEmpty())
        dw->modify(columna + sufijo + v);
    return 1;
}

int w_documentos_contables::wf_proteger_segun_tipo() {
    const long blanco = 16777215;
    const long cian = 16776960;
    // The header's background is used for locked fields, so they look like plain text on the form,
    // and only the fields that accept typing stand out in colour.
    const long h = dw_1->describe(QStringLiteral("datawindow.color")).toLong();
    const struct {
        const char* columna;
        QString modo;
        long editable;
    } filas[] = {{"nit", is_modos.value("usa_nit"), cian},
                 {"tasa_de_cambio", is_modos.value("usa_tasa_de_cambio"), blanco},
                 {"valor", is_modos.value("usa_valor"), cian},
                 {"fecha", is_modos.value("usa_fecha"), blanco},
                 {"nombre", is_modos.value("usa_nombre"), blanco},
                 {"serie", is_modos.value("usa_serie"), blanco},
                 {"librado", is_modos.value("usa_librado"), blanco},
                 {"referencia", is_modos.value("usa_referencia"), blanco},
                 {"descripcion", is_modos.value("usa_descripcion"), blanco},
                 {"comentario", is_modos.value("usa_comentario"), blanco},
                 {"retencion_isr", is_modos.value("usa_isr"), blanco},
                 {"numero", QStringLiteral("1"), gl_color_numero},
                 {"sucursal", is_modos.value("usa_sucursal"), cian},
                 {"tipo_fiscal", is_modos.value("usa_tipo_fiscal"), cian},
                 {"numero", is_modos.value("usa_numero"), gl_color_moneda},
                 {"idf_moneda", is_modos.value("usa_moneda"), gl_color_moneda},
                 {"nit_cxx", is_modos.value("usa_nit_cxx"), cian},
                 {"nit2_cxx", is_modos.value("usa_nit2_cxx"), cian},
                 {"idf_cuenta_cuadratica", is_modos.value("usa_cuenta_cuadratica"), cian},
                 {"retencion_iva", is_modos.value("usa_retencion_iva"), blanco}};
    // The rows are applied in order, and numero appears twice: first with a fixed mode 1 and then
    // with the type's own mode, which replaces the first when it is 0, 1 or 2. Reordering the
    // table would change which of the two wins.
    for (const auto& f : filas)
        wf_modo_columna(dw_1, QString::fromLatin1(f.columna), f.modo, f.editable, h);
    if (rt::DataStore* monedas = dw_1->getChild(QStringLiteral("idf_moneda")))
        monedas->modify(QStringLiteral("datawindow.color='") + rgbTexto(gl_color_moneda) + "'");
    return 1;
}

// Locks the document's main fields in every row, new or not. It serves documents in a state other
// than 1, those with a reversal, and those just voided. The same colour is passed twice because
// mode 0 uses only the read-only one.
int w_documentos_contables::wf_proteger_fijo() {
    const long h = dw_1->describe(QStringLiteral("datawindow.color")).toLong();
    for (const char* c : {"nit", "tasa_de_cambio", "valor", "serie", "librado", "referencia",
                          "descripcion", "comentario", "retencion_isr", "numero"})
        wf_modo_columna(dw_1, QString::fromLatin1(c), QStringLiteral("0"), h, h);
    return 1;
}

// --- saving -----------------------------------------------------------------------------------

bool w_documentos_contables::wf_salvar() {
    // Text still being typed is taken into the lists first, since the checks below read the stored
    // values. If any list rejects its text, the save stops before anything has been checked or
    // written.
    for (rt::DataWindow* dw : {dw_1, dw_2, dw_cxx_1, dw_cxx_2})
        if (dw->acceptText() == -1)
            return false;
    rt::Transaction* t = transaccion();
    rt::Decimal total;
    // A deleted header leaves no rows. The checks on header, journal and number are then skipped,
    // the total stays at zero, and the save goes on to write the deletion; ue_eliminar relies on
    // this when it posts ue_salvar.
    if (dw_1->rowCount() == 1) {
        if (estadoDeFila(dw_1, 1) == int(rt::ItemStatus::New)) {
            f_mensaje(QStringLiteral("Alerta"),
                      QStringLiteral("No puedo continuar.  El registro del documento está vacío"), 0,
                      0, 1);
            return false;
        }
        if (!verificarEncabezadoAlSalvar())
            return false;
        const rt::Value valor = dw_1->getItem(1, QStringLiteral("valor"));
        if (!valor.isNull())
            total = valor.toDecimal();
    }
    if (dw_1->rowCount() >= 1) {
        // Lines that were added but never filled in are dropped before the balance is computed.
        // The loop goes from the end because each deletion moves up the lines below it.
        for (long fila = dw_2->rowCount(); fila >= 1; --fila)
            if (estadoDeFila(dw_2, fila) == int(rt::ItemStatus::New))
                dw_2->deleteRow(fila);
        // The balance rule: the entry balances when its open difference, rounded to cents, is
        // below 0.01 in absolute value.
        if (dw_2->rowCount() >= 1) {
            const auto diferencia =
                dw_2->store().evaluate(QStringLiteral("por_aplicar_cargos"), dw_2->rowCount());
            // Examples: an open difference of 0.004 rounds to 0.00 and passes, while 0.01 or -0.01
            // is refused. If the expression gives no value, the entry is not refused here;
            // wf_asiento_guardado_cuadra still compares the stored lines before the commit.
            if (diferencia && !diferencia->isNull() &&
                diferencia->toDecimal().round(2).abs() >= rt::Decimal::fromMantissa(1, 2)) {
                f_mensaje(QStringLiteral("Error"),
                          QStringLiteral("El asiento contable no cuadra. No se han salvado los cambios"));
                return false;
            }
        }
        // Every line posts to an account: one without it would leave the ledgers short of its
        // amount while the entry still counts it.
        for (long fila = 1; fila <= dw_2->rowCount(); ++fila) {
            const rt::Value cuenta = dw_2->getItem(fila, QStringLiteral("cuenta_contable"));
            if (cuenta.isNull() || cuenta.toString().trimmed().isEmpty()) {
                f_mensaje(QStringLiteral("Error"),
                          QStringLiteral("La línea %1 del diario no tiene cuenta contable. No se "
                                         "han salvado los cambios")
                              .arg(fila));
                return false;
            }
        }
        // An application names the document it applies to; a new row that names none and
        // applies nothing was only opened and is dropped.
        for (rt::DataWindow* lista : {dw_cxx_1, dw_cxx_2}) {
            // Going from the last row to the first means that a deletion does not disturb the rows
            // still to be visited, and the row number given in the error message is still the one
            // on screen.
            for (long fila = lista->rowCount(); fila >= 1; --fila) {
                const int estado = estadoDeFila(lista, fila);
                if (estado == int(rt::ItemStatus::NotModified) ||
                    estado == int(rt::ItemStatus::New))
                    continue;
                const rt::Value aplicado =
                    lista->getItem(fila, QStringLiteral("idf_documento_aplicado"));
                if (!aplicado.isNull() && !aplicado.toString().trimmed().isEmpty())
                    continue;
                // An amount left null counts as zero here, so a row nobody filled in is recognized
                // whether its columns were set to 0 or not set at all.
                const auto cero = [&](const char* columna) {
                    const rt::Value v = lista->getItem(fila, QString::fromLatin1(columna));
                    return v.isNull() || v.toDecimal().isZero();
                };
                if (estado == int(rt::ItemStatus::NewModified) && cero("cantidad_aplicacion") &&
                    cero("valor")) {
                    lista->deleteRow(fila);
                    continue;
                }
                f_mensaje(QStringLiteral("Error"),
                          QStringLiteral("La aplicación %1 de la lista %2 no indica el documento "
                                         "aplicado. No se han salvado los cambios")
                              .arg(fila)
                              .arg(lista == dw_cxx_1 ? 1 : 2));
                return false;
            }
        }
        // The number is drawn only when the document has none, so saving a stored document again
        // keeps the number it already had.
        if (dw_1->getItem(1, QStringLiteral("secuencia")).isNull()) {
            const long numero =
                t ? f_numero_de_asiento(is_id_periodo_mensual, t, sentenciasDelGuardado(t).sorteo)
                  : 0;
            if (numero <= 0) {
                // A number that could not be drawn is not stored as one.
                f_mensaje(QStringLiteral("Error"),
                          QStringLiteral("No se pudo obtener el número de asiento del periodo:\n") +
                              (t ? t->sqlErrText() : QString()),
                          1, 0, 1);
                // The draw may have left the transaction open or in error. Undoing it here lets
                // the next attempt start afresh.
                if (t)
                    t->rollback();
                return false;
            }
            dw_1->setItem(1, QStringLiteral("secuencia"), rt::Value(numero));
        }
        // A new document whose number another one of its month holds by now (a renumbering
        // ran since it was drawn) draws again: the month's numbers are unique.
        const int estado = estadoDeFila(dw_1, 1);
        // Example: if 15 was drawn but is taken, 16 is drawn and checked, and the loop ends when
        // it is free. Stored documents are left out, since their number is already theirs. The
        // limit of 20 keeps a run of taken numbers from holding the save forever.
        for (int intento = 0; t && intento < 20 &&
                              (estado == int(rt::ItemStatus::New) ||
                               estado == int(rt::ItemStatus::NewModified));
             ++intento) {
            if (f_numero_de_asiento_ocupado(
                    dw_1->getItem(1, QStringLiteral("idf_periodo_mensual")).toString().trimmed(),
                    long(dw_1->getItem(1, QStringLiteral("secuencia")).toLongLong()),
                    dw_1->getItem(1, QStringLiteral("id_documento_contable")).toString().trimmed(),
                    sentenciasDelGuardado(t).ocupado) != 1)
                break;
            const long numero =
                f_numero_de_asiento(is_id_periodo_mensual, t, sentenciasDelGuardado(t).sorteo);
            if (numero <= 0)
                break;
            dw_1->setItem(1, QStringLiteral("secuencia"), rt::Value(numero));
        }
    }
    for (long fila = 1; fila <= dw_2->rowCount(); ++fila) {
        const rt::Value cantidad = dw_2->getItem(fila, QStringLiteral("cantidad"));
        const rt::Value debe = dw_2->getItem(fila, QStringLiteral("debe"));
        const rt::Value haber = dw_2->getItem(fila, QStringLiteral("haber"));
        // cantidad is the signed amount of the line, debit less credit: a line with debe 0 and
        // haber 250 gets -250. wf_asiento_guardado_cuadra adds this column up as well, so a null
        // here could not be left to reach the database unnoticed.
        if (cantidad.isNull() && !debe.isNull() && !haber.isNull()) {
            const auto diferencia = debe.toDecimal().sub(haber.toDecimal());
            if (diferencia)
                dw_2->setItem(fila, QStringLiteral("cantidad"), rt::Value(*diferencia));
            f_mensaje(QStringLiteral("Alerta"),
                      QStringLiteral("He tenido que hacer una corrección que implica que hay que "
                                     "hacer una revisión del programa.\r\n\r\nPor favor reporte a "
                                     "Velmora al correo ") +
                          gs_correo_soporte + QStringLiteral(" el mensaje"));
        }
    }
    // Applies only to modes with A as their second letter, those whose list is shown. The header's
    // valor must equal the list's sum exactly, and an empty list counts as 0: a total of 100.00
    // against 80.00 applied asks the user, and only a yes lets the save go on.
    const auto comparar = [&](rt::DataWindow* lista, const QString& modo, int n) {
        if (modo.mid(1, 1) != QLatin1String("A"))
            return true;
        rt::Decimal aplicado;
        if (lista->rowCount() >= 1) {
            const auto suma =
                lista->store().evaluate(QStringLiteral("suma_aplicaciones"), lista->rowCount());
            if (suma && !suma->isNull())
                aplicado = suma->toDecimal();
        }
        if (total.compare(aplicado) == 0)
            return true;
        const QString texto =
            QStringLiteral("El total del documento (") + total.format(QStringLiteral("0.00")) +
            QStringLiteral(") no coincide con el total abonado CxP/C %1 (").arg(n) +
            aplicado.format(QStringLiteral("0.00")) +
            QStringLiteral(") ¿Está seguro que desea grabar la información?");
        return f_mensaje(QStringLiteral("Alerta CxP/C %1").arg(n), texto, 3, 4, 2) == 1;
    };
    // The lists are asked about in order, and declining the first question ends the save without
    // putting the second. Nothing has been written yet, so no rollback is needed.
    if (!comparar(dw_cxx_1, is_modo_cxx_1, 1) || !comparar(dw_cxx_2, is_modo_cxx_2, 2))
        return false;
    // Header, lines, list 1, list 2: the first write that fails undoes them all.
    for (rt::DataWindow* dw : {dw_1, dw_2, dw_cxx_1, dw_cxx_2}) {
        // The header goes first because lines and applications refer to it. The row statuses are
        // left as they are here and are cleared by resetUpdate at the end, so after a failure the
        // same rows can be written again.
        if (dw->update(false, false) != 1) {
            if (t)
                t->rollback();
            return false;
        }
    }
    // The balance rule once more, on what the transaction is about to commit: lines another
    // station added or changed since they were read count too, and an entry that would not
    // balance is not stored at all.
    if (t && dw_1->rowCount() >= 1 && !wf_asiento_guardado_cuadra(t)) {
        t->rollback();
        return false;
    }
    // The statuses are cleared only once the commit holds, so a failed commit saves again.
    if (!t || !t->commit()) {
        // A month closed meanwhile at another station refuses the commit in its own words.
        const QString error = t ? f_texto_del_error(t->sqlErrText()) : QString();
        // The database's text was copied before this call, because the rollback is itself an
        // operation on the transaction and could replace the message the user needs to see.
        if (t)
            t->rollback();
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No se pudo confirmar la transacción:\n") + error, 1, 0, 1);
        return false;
    }
    for (rt::DataWindow* dw : {dw_1, dw_2, dw_cxx_1, dw_cxx_2})
        dw->resetUpdate();
    return true;
}

// Runs after the lists have been written and before the commit, on the same transaction, so its
// sums include the pending rows. Returning false makes the caller roll back; it does not do so
// itself.
bool w_documentos_contables::wf_asiento_guardado_cuadra(rt::Transaction* t) {
    const rt::Value id = dw_1->getItem(1, QStringLiteral("id_documento_contable"));
    rt::Value debe, haber, cantidad, sin_cuenta;
    // The statement is prepared the first time and used again in later saves. In the query,
    // count(*) less count of the account gives the lines without one, because the latter skips
    // nulls: 3 lines with 2 accounts give 1. The outer coalesce turns the missing sum of a
    // document without lines into 0, so a voided one passes.
    rt::Statement& cuadre = sentenciasDelGuardado(t).cuadre;
    if ((!cuadre.isPrepared() &&
         !cuadre.prepare(QStringLiteral("select coalesce(sum(coalesce(debe, 0)), 0), "
                                        "coalesce(sum(coalesce(haber, 0)), 0), "
                                        "coalesce(sum(coalesce(cantidad, 0)), 0), "
                                        "count(*) - count(idf_cuenta_contable) "
                                        "from detalles_de_diario "
                                        "where idf_documento_contable = ?"))) ||
        cuadre.selectInto({id}, {&debe, &haber, &cantidad, &sin_cuenta}) != 0) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No se pudo comprobar el asiento guardado:\n") + t->sqlErrText(),
                  1, 0, 1);
        return false;
    }
    const rt::Decimal d = debe.toDecimal(), h = haber.toDecimal(), c = cantidad.toDecimal();
    const auto neto = d.sub(h);
    // Three things must hold together: debits equal credits, the signed amounts add up to their
    // difference, and no line lacks an account. As the first makes that difference zero, cantidad
    // has to total zero too. The comparison is exact, without the rounding used on screen.
    if (d.compare(h) == 0 && neto && c.compare(*neto) == 0 && sin_cuenta.toLongLong() == 0)
        return true;
    f_mensaje(QStringLiteral("Error"),
              QStringLiteral("El asiento contable guardado no cuadra: otro usuario cambió sus "
                             "líneas desde que se leyeron. No se han salvado los cambios"));
    return false;
}

// --- loading, voiding, state --------------------------------------------------------------------


int w_documentos_contables::wf_cargar_documento(const QString& id_documento) {
    // Replaces whatever the four lists hold without asking, so callers must have dealt with
    // unsaved changes already. The second argument separates the two application lists, as the
    // initial value of cxx does for new rows.
    dw_1->retrieve({rt::Value(id_documento)});
    dw_2->retrieve({rt::Value(id_documento)});
    dw_cxx_1->retrieve({rt::Value(id_documento), rt::Value(QStringLiteral("1"))});
    dw_cxx_2->retrieve({rt::Value(id_documento), rt::Value(QStringLiteral("2"))});
    if (dw_1->rowCount() >= 1) {
        // The current row has to be set before the type is configured, because that step chooses
        // between the type's protection and the full lock through wf_estado_es and
        // wf_documento_de_anulacion, and both look at the current row.
        dw_1->setRow(1);
        wf_configurar_tipo_de_documento(cadenaConNulo(dw_1->getItem(1, QStringLiteral("idf_documento"))));
    }
    // The hint is changed before the month is checked: both write to the same cell, and the
    // closed-month notice has to be the one that stays.
    dw_4->triggerEvent(QStringLiteral("ue_change_hint"));
    fijarSoloLectura(this, dw_1->rowCount() >= 1
                               ? avisoDeMesCerrado(transaccion(),
                                                   dw_1->getItem(1, QStringLiteral(
                                                                        "idf_periodo_mensual")))
                               : QString());
    return 1;
}

// Decides whether the document may be voided and asks; the work itself is done by the ue_anular
// handler of dw_1. The parameter only selects the question: the button asks with the message box
// about a reduction to zero, the F6 key with the option window.
void w_documentos_contables::wf_anular(bool pregunta_reduccion) {
    if (dw_1->getRow() < 1 || dw_1->getRow() > dw_1->rowCount())
        return;
    // Only a document in state 1 can be voided. Since the handler sets state 2, a second attempt
    // on the same document ends here without a message.
    if (!wf_estado_es(QStringLiteral("1")))
        return;
    const int estado = estadoDeFila(dw_1, 1);
    if (estado == int(rt::ItemStatus::New) || estado == int(rt::ItemStatus::NewModified)) {
        f_mensaje(QStringLiteral("Lo lamento"),
                  QStringLiteral("No puedo anular  un documento que no ha sido grabado"));
        return;
    }
    if (wf_documento_de_anulacion()) {
        f_mensaje(QStringLiteral("Lo lamento"),
                  QStringLiteral("No puedo anular un documento que tiene reversión"));
        return;
    }
    int respuesta = 0;
    if (pregunta_reduccion)
        respuesta = f_mensaje(QStringLiteral("Operación delicada..."),
                              QStringLiteral("¿Está seguro que desea hacer una ANULACIÓN POR "
                                             "REDUCCIÓN A CERO?"),
                              0, 4, 2);
    else
        respuesta = f_pregunta_con_opciones(
            QStringLiteral("ANULACIÓN\n¿Desea anular el documento?"), QStringLiteral("SI anular"),
            QStringLiteral("NO anular"), QStringLiteral(""), 2);
    // Only a plain yes voids: a closed option window or any other answer leaves the document.
    if (respuesta != 1)
        return;
    // Triggered directly, so the lists are already emptied on return. The change is on screen only
    // and reaches the database with the next save.
    dw_1->triggerEvent(QStringLiteral("ue_anular"));
}

// False without a current row, and also when the state is null. Callers cannot conclude from a
// false answer that the document is in some other state; there may be no document at all.
bool w_documentos_contables::wf_estado_es(const QString& estado) {
    const long fila = dw_1->getRow();
    if (fila < 1 || fila > dw_1->rowCount())
        return false;
    const rt::Value v = dw_1->getItem(fila, QStringLiteral("estado_del_documento"));
    return !v.isNull() && !estado.isNull() && v.toString() == estado;
}

// A document counts as having a reversal as soon as its link column is not null. No other data is
// consulted, and with no current row the answer is false.
bool w_documentos_contables::wf_documento_de_anulacion() {
    const long fila = dw_1->getRow();
    if (fila < 1 || fila > dw_1->rowCount())
        return false;
    return !dw_1->getItem(fila, QStringLiteral("idf_documento_anulacion")).isNull();
}

// The header's name for the journal's message box; it answers 1 whatever was pressed.
int w_documentos_contables::wf_llamar_funcion_global(const QString& titulo,
                                                     const QString& mensaje) {
    wf_mensaje(titulo, mensaje);
    return 1;
}

QString w_documentos_contables::wf_buscar_cuenta(const QString& cuenta) {
    return f_buscar_cuenta(cuenta);
}

// Example: at 14:07:09.456 the text is the six digits of the date, then 1407094.456. The 4 after
// the seconds is 456 divided by 100 without the remainder, and the three digits after the point
// are the full milliseconds.
QString w_documentos_contables::marcaDeSesion(const QDateTime& momento) {
    // The tenths digit, then the fraction of the second again after the point.
    return momento.toString(QStringLiteral("yyMMddhhmmss")) +
           QString::number(momento.time().msec() / 100) + QLatin1Char('.') +
           momento.toString(QStringLiteral("zzz"));
}

// A row that does not exist is reported as unmodified, so callers may ask about row 1 of an empty
// list without checking first. Column 0 asks for the status of the row as a whole and not of one
// field.
int w_documentos_contables::estadoDeFila(rt::DataWindow* dw, long fila) {
    if (!dw || fila < 1 || fila > dw->rowCount())
        return int(rt::ItemStatus::NotModified);
    return int(dw->getItemStatus(fila, 0));
}

// --- navigation and prompts -----------------------------------------------------------------------

int w_documentos_contables::wf_navegar(long paso) {
    // The month's documents of this type are read again at every step, so the move counts those
    // stored or removed since the last one. Answers -1 if the list is empty or cannot be read, or
    // if the current document is not in it.
    rt::DataStore lista;
    lista.setDataObject(QStringLiteral("dws_documentos_contables_1_periodo"));
    lista.setTransObject(transaccion());
    QString actual;
    if (dw_1->getRow() == 1)
        actual = cadenaConNulo(dw_1->getItem(1, QStringLiteral("id_documento_contable")));
    if (lista.retrieve({rt::Value(is_id_periodo_mensual), rt::Value(is_tipo_documento)}) <= 0)
        return -1;
    long posicion = 1;
    if (!actual.isEmpty()) {
        // The key goes into the expression between quotes, so it is escaped first; a quote inside
        // it would otherwise end the text early.
        posicion = lista.find(QStringLiteral("id_documento_contable='") +
                                  rt::escapeForExpression(actual) + QLatin1Char('\''),
                              1, 99999);
        if (posicion <= 0)
            return -1;
    }
    // The position is kept within the list: on the last of 12 documents a step forward gives 13,
    // which goes back to 12. The target is then the document already shown, and nothing is loaded.
    posicion = std::clamp(posicion + paso, 1L, lista.rowCount());
    const QString destino =
        cadenaConNulo(lista.getItem(posicion, QStringLiteral("id_documento_contable")));
    if (!destino.isEmpty() && destino != actual) {
        // The load waits until the key or menu event that asked for it has finished, because it
        // replaces the rows that event is working on. By then the window may have been closed,
        // hence the two checks.
        post([self = QPointer<w_documentos_contables>(this), destino] {
            if (self && self->isOpen())
                self->wf_cargar_documento(destino);
        });
    }
    return 1;
}

bool w_documentos_contables::wf_filas_modificadas() {
    // Rows deleted and the application lists are changes too: leaving loses them all.
    const long n = dw_1->modifiedCount() + dw_1->deletedCount() + dw_2->modifiedCount() +
                   dw_2->deletedCount() + dw_cxx_1->modifiedCount() + dw_cxx_1->deletedCount() +
                   dw_cxx_2->modifiedCount() + dw_cxx_2->deletedCount();
    return n >= 1;
}

// Answers 1 to go on and -1 to stop. It stops if the typed text is rejected or the save fails. A
// no goes on and gives up the changes, unless parar_en_no is set, in which case it stops as well.
int w_documentos_contables::wf_preguntar_salvar(bool parar_en_no) {
    if (dw_1->acceptText() == -1 || dw_2->acceptText() == -1)
        return -1;
    if (!wf_filas_modificadas())
        return 1;
    const QString pregunta = QStringLiteral(
        "Hay cambios que no se han salvado. ¿Desea salvar los cambios en el documento actual?");
    int r = 0;
    // Only M brings the message box here; any other value, also before one has been set, uses the
    // option window. preguntar tests for T instead, so an unset value gives the message box there.
    if (is_bandera_edicion == QLatin1String("M"))
        r = f_mensaje(QStringLiteral("Confirmación"), pregunta, 3, 4, 1);
    else
        r = f_pregunta_con_opciones(pregunta, QStringLiteral("Si"), QStringLiteral("No"), 1);
    if (r == 1) {
        if (wf_salvar())
            return 1;
        f_mensaje(QStringLiteral("Error"), QStringLiteral("No se pudo salvar el documento actual"));
        return -1;
    }
    return parar_en_no ? -1 : 1;
}

// Asks a yes or no question in the style of the current way of working and answers 1 or 2 in both.
// The title and the icon are used only by the message box; the option window gets just the text
// and the default.
int w_documentos_contables::preguntar(const QString& titulo, const QString& texto, int icono,
                                      int por_defecto) {
    if (is_bandera_edicion == QLatin1String("T"))
        return f_pregunta_con_opciones(texto, QStringLiteral("Si"), QStringLiteral("No"),
                                       por_defecto);
    return f_mensaje(titulo, texto, icono, 4, por_defecto);
}

// --- the header -----------------------------------------------------------------------------------

void w_documentos_contables::recordarEntrada(const QString& columna, const QString& escrito) {
    // Remembers what was typed so that Ctrl+A can repeat it in a later document. A column outside
    // the known ones is ignored.
    if (!ids_encabezado || ids_encabezado->rowCount() < 1)
        return;
    if (columna == QLatin1String("fecha")) {
        const QDate d = QDate::fromString(escrito.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // A text that is not a valid day in day/month/year form is stored as null, so there is
        // nothing to repeat in place of a wrong date. Numbers that cannot be read are treated in
        // the same way.
        ids_encabezado->setItem(1, columna, d.isValid() ? rt::Value(d) : rt::Value::null(rt::Value::Type::Date));
    } else if (columnasDeTexto().contains(columna)) {
        ids_encabezado->setItem(1, columna, rt::Value(escrito));
    } else if (columna != QLatin1String("retencion_iva") && columnasDeNumero().contains(columna)) {
        const auto d = rt::Decimal::parse(escrito);
        ids_encabezado->setItem(1, columna, d ? rt::Value(*d) : rt::Value::null(rt::Value::Type::Decimal));
    }
}

// Answers true only if a remembered value was put into the field. An unknown column or a null
// value gives false, and the key then follows its normal course.
bool w_documentos_contables::repetirUltimaEntrada() {
    const QString columna = dw_1->getColumnName();
    if (!ids_encabezado || ids_encabezado->rowCount() < 1)
        return false;
    QString escrito;
    const rt::Value v = ids_encabezado->getItem(1, columna);
    if (columna == QLatin1String("fecha") || columnasDeTexto().contains(columna) ||
        columnasDeNumero().contains(columna)) {
        if (v.isNull())
            return false;
        escrito = v.toString();
    } else {
        return false;
    }
    // The text goes in as if typed and is accepted afterwards from a posted call, once the key
    // event is over. Accepting it, rather than setting the item directly, takes it through the
    // header's validation.
    dw_1->setText(escrito);
    QPointer<rt::DataWindow> dw(dw_1);
    post([dw] {
        if (dw)
            dw->acceptText();
    });
    return true;
}

// Handles a key pressed in the header. Answer 1 means the key has been used up, and 0 lets the
// field process it as usual. The keys are grouped by modifier: none, then 1, then 2; other
// combinations pass through.
rt::Value w_documentos_contables::teclaDeEncabezado(int tecla, int banderas) {
    const QString columna = dw_1->getColumnName();
    const long fila = dw_1->getRow();
    const int estado = fila > 0 ? estadoDeFila(dw_1, fila) : int(rt::ItemStatus::NotModified);
    const auto F = [](int n) { return rt::vk::F1 + n - 1; };
    if (banderas == 0) {
        if (tecla == rt::vk::Enter) {
            // Enter moves on like Tab, except in the column named as last, where it returns to the
            // first column instead of leaving the header.
            if (!is_columna_enter.isEmpty() && columna == is_columna_enter)
                dw_1->setColumn(1);
            else
                rt::send(dw_1, rt::msg::KeyDown, rt::vk::Tab, 0);
            return rt::Value(1);
        }
        if (tecla == rt::vk::Add) {
            const bool texto_libre = columna == QLatin1String("librado") ||
                                     columna == QLatin1String("descripcion") ||
                                     columna == QLatin1String("comentario");
            // In the free-text columns a plus sign is a character someone may want to write, so
            // there it starts a new document only while the row is unmodified. In all the other
            // columns it starts one at once.
            if (!texto_libre || estado == int(rt::ItemStatus::NotModified)) {
                is_bandera_edicion = QStringLiteral("T");
                dw_1->postEvent(QStringLiteral("ue_agregar_fila"));
                // The plus sign belongs to the new document, not to the field.
                return rt::Value(1);
            }
            return rt::Value(0);
        }
        if (tecla == rt::vk::Multiply) {
            // The held amount is used once: it is written into the field and then cleared, so
            // pressing the key again types nothing more from it. Without a held amount the
            // asterisk goes to the field. F5 writes the same value.
            if (columna == QLatin1String("valor") && !is_valor_f5.isEmpty()) {
                dw_1->setText(is_valor_f5);
                is_valor_f5.clear();
                return rt::Value(1);
            }
            return rt::Value(0);
        }
        if (tecla == rt::vk::PageUp) {
            triggerEvent(QStringLiteral("ue_documento_anterior"));
            return rt::Value(1);
        }
        if (tecla == rt::vk::PageDown) {
            triggerEvent(QStringLiteral("ue_documento_proximo"));
            return rt::Value(1);
        }
        if (tecla == F(2)) {
            dw_1->triggerEvent(QStringLiteral("ue_ayuda_en_linea"));
            return rt::Value(0);
        }
        if (tecla == F(4)) {
            is_bandera_edicion = QStringLiteral("T");
            dw_1->postEvent(QStringLiteral("ue_agregar_fila"));
            return rt::Value(1);
        }
        // In valor it writes the held amount, in numero it asks for automatic numbering, and in
        // other columns it does nothing. The key counts as used in all of them.
        if (tecla == F(5)) {
            if (columna == QLatin1String("valor")) {
                dw_1->setText(is_valor_f5);
                is_valor_f5.clear();
            } else if (columna == QLatin1String("numero")) {
                dw_1->triggerEvent(QStringLiteral("ue_autonumeracion"));
            }
            return rt::Value(1);
        }
        if (tecla == F(6)) {
            wf_anular(false);
            return rt::Value(1);
        }
        if (tecla == F(7)) {
            triggerEvent(QStringLiteral("ue_plantilla_aplicar_nit"));
            return rt::Value(1);
        }
        if (tecla == F(9)) {
            triggerEvent(QStringLiteral("ue_seleccionar_documento"));
            return rt::Value(1);
        }
        if (tecla == F(11)) {
            postEvent(QStringLiteral("ue_Salvar"));
            return rt::Value(1);
        }
        if (tecla == F(12)) {
            postEvent(QStringLiteral("ue_imprimir"));
            return rt::Value(1);
        }
        return rt::Value(0);
    }
    if (banderas == 1) {
        if (tecla == F(2)) {
            // The flag lasts only for this call. It works because the event is triggered and runs
            // at once; if it were posted, the flag would be false again by the time the help
            // opened.
            ib_ayuda_alterna = true;
            dw_1->triggerEvent(QStringLiteral("ue_ayuda_en_linea"));
            ib_ayuda_alterna = false;
            return rt::Value(0);
        }
        if (rt::keyDown(F(7))) {
            triggerEvent(QStringLiteral("ue_plantilla_guardar"));
            return rt::Value(1);
        }
        return rt::Value(0);
    }
    if (banderas == 2) {
        if (tecla >= rt::vk::Key0 + 1 && tecla <= rt::vk::Key0 + 9) {
            uo_botones->uf_pulsar_boton(tecla - rt::vk::Key0);
            return rt::Value(0);
        }
        if (tecla == rt::vk::Key0) {
            uo_botones->uf_pulsar_boton(10);
            return rt::Value(0);
        }
        if (rt::keyDown(F(7))) {
            triggerEvent(QStringLiteral("ue_plantilla_aplicar_tipodocumento"));
            return rt::Value(1);
        }
        if (tecla == rt::vk::Subtract) {
            is_bandera_edicion = QStringLiteral("T");
            dw_1->triggerEvent(QStringLiteral("ue_eliminar"));
            return rt::Value(1);
        }
        const auto letra = [](char c) { return rt::vk::KeyA + (c - 'A'); };
        // If there is nothing to repeat the condition fails, none of the letters below match A,
        // and the key is left to the field.
        if (tecla == letra('A') && repetirUltimaEntrada())
            return rt::Value(1);
        if (tecla == letra('B')) {
            triggerEvent(QStringLiteral("ue_cambio_version_cxx"));
            return rt::Value(1);
        }
        if (tecla == letra('F')) {
            triggerEvent(QStringLiteral("ue_fel"));
            return rt::Value(1);
        }
        if (tecla == letra('Q')) {
            // Posted and not triggered, so that the window does not close while one of its own
            // lists is still handling the key.
            postEvent(QStringLiteral("ue_cerrar"));
            return rt::Value(1);
        }
        if (tecla == letra('S')) {
            postEvent(QStringLiteral("ue_Salvar"));
            return rt::Value(1);
        }
    }
    return rt::Value(0);
}

void w_documentos_contables::definirEventosEncabezado() {
    dw_1->on(QStringLiteral("key"), [this](const rt::Args& a) {
        return teclaDeEncabezado(a.empty() ? 0 : a[0].toInt(), a.size() > 1 ? a[1].toInt() : 0);
    });
    dw_1->on(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        return rt::Value(wf_validar_encabezado(a.empty() ? 0 : a[0].toInt(),
                                               dw_1->eventObject().name,
                                               a.size() > 2 ? texto(a[2]) : QString()));
    });
    definirEventosValidacion();
    // The validation clears the flag when it has already told the user what is wrong. Answer 1
    // then rejects the value without the standard message. The flag is set again on every pass, so
    // the silence covers one error only.
    dw_1->on(QStringLiteral("itemerror"), [this](const rt::Args&) {
        if (!ib_mostrar_error_de_item) {
            ib_mostrar_error_de_item = true;
            return rt::Value(1);
        }
        ib_mostrar_error_de_item = true;
        return rt::Value(0);
    });
    dw_1->on(QStringLiteral("itemfocuschanged"), [this](const rt::Args&) {
        if (dw_1->getRow() < 1)
            return rt::Value();
        st_campo->setText(QStringLiteral("docto.") + dw_1->getColumnName());
        return rt::Value();
    });
    // A new document starts at the date. For a stored one the column is left where it is, and the
    // focus event is posted by hand because the column has not changed and st_campo would
    // otherwise keep its old text.
    dw_1->on(QStringLiteral("ue_enfocar"), [this](const rt::Args&) {
        const int estado = estadoDeFila(dw_1, 1);
        dw_1->setFocus();
        if (dw_1->rowCount() >= 1 &&
            (estado == int(rt::ItemStatus::New) || estado == int(rt::ItemStatus::NewModified)))
            dw_1->setColumn(QStringLiteral("fecha"));
        else
            dw_1->postEvent(QStringLiteral("itemfocuschanged"),
                            {rt::Value(int(dw_1->getRow())), rt::Value(dw_1->getColumnName())});
        return rt::Value();
    });

    dw_1->on(QStringLiteral("ue_agregar_fila"), [this](const rt::Args&) {
        // Changed journal lines or applications are lost with the document as well.
        if (wf_filas_modificadas()) {
            const int r = preguntar(QStringLiteral("Confirmación"),
                                    QStringLiteral("Usted ha solicitado agregar un documento, pero "
                                                   "había modificado el documento actual. ¿Desea "
                                                   "realmente agregar un documento?"),
                                    3);
            // Only the answer no stops here. From this point on the former document is discarded,
            // so nothing later in the handler may ask again or give up halfway.
            if (r == 2)
                return rt::Value();
        }
        const QDateTime ahora = QDateTime::currentDateTime();
        is_marca_de_sesion = marcaDeSesion(ahora);
        const QString llave = f_nueva_llave(transaccion());
        dw_1->reset();
        dw_2->reset();
        dw_cxx_1->reset();
        dw_cxx_2->reset();
        if (is_serie_por_defecto.isNull())
            is_serie_por_defecto = QStringLiteral("");
        // A row takes the initial values when it is inserted, so all of them must be set before
        // insertRow. Those that depend on the type or month were set earlier, by
        // wf_configurar_tipo_de_documento and wf_fijar_periodo_de_trabajo.
        dw_1->modify(QStringLiteral("id_documento_contable.initial='") +
                     rt::escapeForExpression(llave) + "'");
        dw_1->modify(QStringLiteral("serie.initial='") +
                     rt::escapeForExpression(is_serie_por_defecto.toUpper()) + "'");
        dw_1->modify(QStringLiteral("estado.initial='1'"));
        dw_1->modify(QStringLiteral("usuario.initial='") + rt::escapeForExpression(gs_usuario) +
                     "'");
        dw_1->modify(QStringLiteral("fecha_de_operacion.initial='") +
                     ahora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + "'");
        dw_1->modify(QStringLiteral("forma_que_afecta_iva.initial='") +
                     rt::escapeForExpression(is_forma_iva) + "'");
        // Appends the row, which stays in the state New until something is typed into it.
        // wf_salvar uses that state to refuse a document that is still empty.
        const long fila = dw_1->insertRow(0);
        dw_1->setRow(fila);
        dw_1->setFocus();
        dw_1->setColumn(QStringLiteral("fecha"));
        // The document shown before may have been locked completely by wf_proteger_fijo. The
        // type's own modes have to be restored, or the new row could not be filled in.
        wf_proteger_segun_tipo();
        return rt::Value();
    });

    dw_1->on(QStringLiteral("ue_eliminar"), [this](const rt::Args&) {
        if (dw_1->rowCount() < 1) {
            dw_2->reset();
            dw_cxx_1->reset();
            return rt::Value();
        }
        bool permitido = false;
        // Two user names may always delete. Anyone else needs level 2, 3 or 9 in the company, and
        // an undefined user has no permission at all.
        if (gs_usuario == QLatin1String("admin") || gs_usuario == QLatin1String("administrador")) {
            permitido = true;
        } else if (!gs_usuario.isNull()) {
            const QString nivel = f_nivel_de_derecho(gs_id_empresa, gs_usuario);
            permitido = nivel == QLatin1String("2") || nivel == QLatin1String("9") ||
                        nivel == QLatin1String("3");
        }
        if (!permitido) {
            f_mensaje(QStringLiteral("No puedo eliminar el documento"),
                      QStringLiteral("Solamente el administrador o usuarios con derecho pueden "
                                     "eliminar documentos"));
            return rt::Value();
        }
        const rt::Value id = dw_1->getItem(1, QStringLiteral("id_documento_contable"));
        if (id.isNull()) {
            is_bandera_edicion = QStringLiteral("M");
            return rt::Value();
        }
        // A document that has applications cannot be deleted until those are removed. The
        // function's answer is shown in the message, so the user knows which ones stand in the
        // way.
        const QString aplicaciones =
            f_aplicaciones_del_documento(gs_id_empresa, id.toString().trimmed());
        if (!aplicaciones.isEmpty()) {
            f_mensaje(QStringLiteral("No se puede borrar"),
                      QStringLiteral("Este documento tiene detalles de aplicaciones (") +
                          aplicaciones + QStringLiteral(") y por ello no se puede borrar"),
                      0, 0, 1);
            return rt::Value();
        }
        if (preguntar(QStringLiteral("Eliminar documento"),
                      QStringLiteral("Eliminar un documento es una tarea delicada porque afectará "
                                     "el correlativo de los números de asiento. ¿Está seguro que "
                                     "desea eliminarlo?"),
                      0) != 1)
            return rt::Value();
        const bool reversion = wf_documento_de_anulacion();
        // States 1 and 2 without a reversal go straight to the deletion. With a reversal, state 1
        // is refused and any other state continues to the unlinking below, so a voided document
        // can be deleted together with its link.
        if (!(!reversion && (wf_estado_es(QStringLiteral("1")) || wf_estado_es(QStringLiteral("2"))))) {
            if (wf_estado_es(QStringLiteral("1"))) {
                f_mensaje(QStringLiteral("No puedo eliminar el documento"),
                          QStringLiteral("No puedo borrar documentos que tengan documento de "
                                         "reversión"));
                is_bandera_edicion = QStringLiteral("M");
                return rt::Value();
            }
            // The reversal document stops pointing at the one deleted; committed by the save.
            const rt::Value enlace =
                dw_1->getItem(dw_1->getRow(), QStringLiteral("idf_documento_anulacion"));
            // This runs directly on the transaction, apart from the lists, and is confirmed or
            // undone with the save posted below. If the document has no link the parameter is
            // null, which equals no key, so no row is changed.
            if (rt::Transaction* t = transaccion())
                t->execute(QStringLiteral("update documentos_contables "
                                          "set idf_documento_anulacion = null "
                                          "where id_documento_contable = ?"),
                           {enlace.isNull() ? rt::Value::null(rt::Value::Type::String) : enlace});
        }
        dw_1->deleteRow(dw_1->getRow() > 0 ? dw_1->getRow() : 1);
        // The stored lines and applications leave with the header (the database cascades).
        dw_2->reset();
        dw_cxx_1->reset();
        dw_cxx_2->reset();
        // The deletion is written by a normal save, run once this handler has ended. With no
        // header left wf_salvar skips the checks on it and only writes and commits.
        postEvent(QStringLiteral("ue_salvar"));
        return rt::Value();
    });

    dw_1->on(QStringLiteral("ue_anular"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        if (fila < 1 || fila > dw_1->rowCount())
            return rt::Value();
        // The lines are deleted one at a time, and not with reset, so that they are recorded as
        // deleted and the next save removes them from the database. Here the header stays, so no
        // cascade would do it.
        for (long i = dw_2->rowCount(); i >= 1; --i)
            dw_2->deleteRow(i);
        // Both lists leave: a voided document applies nothing.
        for (long i = dw_cxx_1->rowCount(); i >= 1; --i)
            dw_cxx_1->deleteRow(i);
        for (long i = dw_cxx_2->rowCount(); i >= 1; --i)
            dw_cxx_2->deleteRow(i);
        dw_1->setItem(fila, QStringLiteral("estado_del_documento"), rt::Value(QStringLiteral("2")));
        // All the amounts go to zero, valor included. With both lists empty, the total then equals
        // the applied sum, 0 against 0, and the save does not ask about a difference.
        for (const char* c : {"bienes", "retencion_isr", "servicios", "otros_impuestos",
                              "combustibles", "importaciones", "exportaciones", "valor"})
            dw_1->setItem(fila, QString::fromLatin1(c), rt::Value(rt::Decimal()));
        // The document is in state 2 from here on, so its fields are locked at once instead of
        // waiting for the next load.
        wf_proteger_fijo();
        return rt::Value();
    });
}

// --- the journal and the application lists (what an entry needs until their subsystems) -----------

bool w_documentos_contables::datosDeCuenta(const QString& id_cuenta, rt::Value* nombre) {
    // Reads the use and the name of an account in one query. The answer is true only if the use is
    // T; any other use, or an account not found, gives false. ponerNombreDeCuenta ignores the
    // answer and takes just the name.
    rt::Transaction* t = transaccion();
    if (!t)
        return false;
    rt::Value uso;
    t->selectInto(QStringLiteral("select uso_de_la_cuenta, nombre_de_la_cuenta "
                                 "from cuentas_contables where id_cuenta_contable = ?"),
                  {rt::Value(id_cuenta)}, {&uso, nombre});
    return !uso.isNull() && uso.toString().trimmed() == QLatin1String("T");
}

// A line the window writes shows its account's name as a typed one does.
void w_documentos_contables::ponerNombreDeCuenta(long fila, const QString& id_cuenta) {
    rt::Value nombre;
    datosDeCuenta(id_cuenta, &nombre);
    dw_2->setItem(fila, QStringLiteral("nombre_de_la_cuenta"), nombre);
}

// Corrects the signs that wf_configurar_tipo_de_documento has just read from the type. Example:
// form 6 with an ISR account and a stored ISR sign of 1 ends with ii_signo_docto at -1,
// ii_signo_isr at -1 and ii_descontar_isr at 1.
void w_documentos_contables::ladosPorFormaFiscal() {
    // The counterpart's side is the form's: the customer is debited on a sales invoice or debit
    // note and credited on a credit note; the supplier the other way round. For the sales forms
    // the stored sign is the one their IVA line takes, so it cannot be read as the customer's.
    int contraparte = 0;
    if (is_forma_iva == QLatin1String("1") || is_forma_iva == QLatin1String("3") ||
        is_forma_iva == QLatin1String("7"))
        contraparte = 1;
    else if (is_forma_iva == QLatin1String("2") || is_forma_iva == QLatin1String("6") ||
             is_forma_iva == QLatin1String("8"))
        contraparte = -1;
    // For a form not listed above, the stored signs and the stored discount stay exactly as they
    // were read.
    if (contraparte == 0)
        return;
    ii_signo_docto = contraparte;
    // Withheld ISR stands beside the counterpart: the customer pays less and we hold a credit,
    // the supplier is paid less and we owe the tax; a type with no ISR sign writes no line.
    if (ii_signo_isr != 0)
        ii_signo_isr = contraparte;
    // The stored sign matters here only for being zero or not: zero means the type has no such
    // line and stays zero, while any other value takes the side of the counterpart.
    if (ii_signo_isr_credito != 0)
        ii_signo_isr_credito = contraparte;
    // A purchase type that withholds pays the supplier the total less the ISR.
    const bool compra = is_forma_iva == QLatin1String("6") ||
                        is_forma_iva == QLatin1String("7") || is_forma_iva == QLatin1String("8");
    // The discount is switched on only when there is an account to post the tax to and a sign to
    // post it with. It is never switched off here, so a discount stored with the type remains.
    if (compra && !is_cuenta_isr.isEmpty() && ii_signo_isr != 0)
        ii_descontar_isr = 1;
}
