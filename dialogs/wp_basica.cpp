/*
 * Runs the parameter form that comes before a report. The constructor fills the drop-down lists
 * and sets default values on the data window; the open event then lets the caller's parameter
 * object shape the form and inserts the single row that is edited. Keys and buttons open pickers,
 * whose answers come back through rt::message().stringParm and are written into that row. Aceptar
 * reads the form into the same parameter object, has it checked, and closes only when nothing is
 * refused.
 */
#include "dialogs/wp_basica.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "dialogs/f_primera_cuenta.h"
#include "dialogs/f_ultima_cuenta.h"
#include "reports/framework/n_parametros_de_reportes.h"
#include "runtime/core/datetime.h"
#include "runtime/core/expression.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/keys.h"

namespace {
// Values pasted between the quotes of a Modify go through the runtime's escaping.
QString citado(const QString& v) {
    // Adds only the closing quote; the caller's text supplies the opening one. "moneda.initial='"
    // followed by citado("USD") gives moneda.initial='USD', so adding another quote at the call
    // would break the expression.
    return rt::escapeForExpression(v) + QLatin1Char('\'');
}
} // namespace

wp_basica::wp_basica() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("wp_basica"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    pb_cancelar = new QPushButton(QStringLiteral("&Cancelar"), surface);
    pb_aceptar = new QPushButton(QStringLiteral("&Aceptar"), surface);
    dw_1 = new rt::DataWindow(surface);
    layout->addWidget(dw_1->widget(), 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pb_aceptar);
    botones->addWidget(pb_cancelar);
    layout->addLayout(botones);
    // Whenever Aceptar has the focus it is the default button (autoDefault does exactly that).
    pb_aceptar->setAutoDefault(true);
    pb_cancelar->setAutoDefault(false);
    surface->resize(1000, 640);

    QObject::connect(pb_aceptar, &QPushButton::clicked, this,
                     [this] { rt::runScript([this] { pb_aceptar_clicked(); }); });
    QObject::connect(pb_cancelar, &QPushButton::clicked, this,
                     [this] { rt::runScript([this] { pb_cancelar_clicked(); }); });

    dw_1->setDataObject(QStringLiteral("d_wp_basica"));
    dw_1->on(QStringLiteral("key"),
             [this](const rt::Args& a) { return dw_1_key(a.empty() ? 0 : a[0].toInt()); });
    // Enter moves to the next field, as Tab does.
    dw_1->on(QStringLiteral("ue_enter"), [this](const rt::Args&) {
        enviarTab();
        return rt::Value(1);
    });
    // The third argument is the button's name; if it is missing or null, the empty name matches no
    // button and nothing happens.
    dw_1->on(QStringLiteral("buttonclicked"), [this](const rt::Args& a) {
        dw_1_buttonclicked(a.size() > 2 && !a[2].isNull() ? a[2].toString() : QString());
        return rt::Value();
    });
    dw_1->on(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        dw_1_itemchanged(a.size() > 2 ? a[2].toString() : QString());
        return rt::Value();
    });
    on(QStringLiteral("ue_enfocar_aceptar"), [this](const rt::Args&) {
        pb_aceptar_ue_enfocar();
        return rt::Value();
    });

    // The parameter data window prepares itself for the company before the form opens.
    dw_1_constructor();

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // This is the caller's own object, not a copy, and it is null when the window is opened
        // with another kind of parameter, hence the checks before each use.
        inv_parametros = rt::message().powerObjectParm.as<n_parametros_de_reportes>();
        if (inv_parametros)
            inv_parametros->of_formatear_formulario(dw_1);
        setTitle(QStringLiteral("Reporte '") +
                 (inv_parametros ? inv_parametros->of_get_titulo() : QString()) +
                 QStringLiteral("'"));
        // Must come before insertRow, because a new row takes its columns' initial values when it
        // is inserted; set later, the currency would not reach the form's row.
        if (!gs_moneda_empresa.isNull())
            dw_1->modify(QStringLiteral("moneda.initial='") + citado(gs_moneda_empresa));
        // The single row is the current one, as the first row of an empty data window is.
        dw_1->setRow(dw_1->insertRow(0));
        // The cursor starts on the first field asked, not on the protected first column.
        if (inv_parametros && inv_parametros->of_cantidad() > 0)
            dw_1->setColumn(inv_parametros->of_columna(1));
        dw_1->setFocus();
        const QString color = colorSeleccion();
        for (const char* columna :
             {"ano", "sucursal", "periodo_inicio", "periodo_final", "categoria", "documento",
              "cuentabancaria", "moneda", "libro"}) {
            // A column without a drop-down list yields null and is skipped.
            if (rt::DataStore* lista = dw_1->getChild(QString::fromLatin1(columna)))
                lista->modify(QStringLiteral("datawindow.color='") + color + QStringLiteral("'"));
        }
        dw_1->modify(QStringLiteral("libro.background.color='") + color + QStringLiteral("'"));
        return rt::Value();
    });
}

QString wp_basica::colorSeleccion() const {
    return QString::number(gl_color_seleccion);
}

// --- set-up of the parameter data window ------------------------------------------------------

void wp_basica::dw_1_constructor() {
    const QString color = colorSeleccion();
    for (const char* columna : {"cuentabancaria", "ano", "sucursal", "grupo1", "nivel",
                                "grupo_de_empresas", "moneda", "libro", "titulo", "usuario"})
        dw_1->modify(QString::fromLatin1(columna) + QStringLiteral(".background.color='") + color +
                     QStringLiteral("'"));
    dw_1->modify(QStringLiteral("datawindow.color='") + QString::number(gl_color_fondo) +
                 QStringLiteral("'"));
    // The initial values set from here on reach the form through the row that the open event
    // inserts later, so this method must run before that event.
    dw_1->setTransObject(f_transaccion_principal());
    dw_1->modify(QStringLiteral("empresa.initial='") + citado(gs_id_empresa));
    dw_1->modify(QStringLiteral("nivel.initial='") + QString::number(gi_niveles_cuenta) +
                 QStringLiteral("'"));

    // An empty key means the list gave no default, and the column's initial value is then left as
    // the data object defines it.
    const auto inicial = [this](const QString& columna, const QString& llave) {
        if (!llave.isEmpty())
            dw_1->modify(columna + QStringLiteral(".initial='") + citado(llave));
    };
    // The last two arguments of prepararLista say whether the list is retrieved by company and
    // whether it is coloured here. The branch list is left uncoloured at this point because the
    // open event colours it.
    inicial(QStringLiteral("ano"),
            prepararLista(QStringLiteral("ano"), QStringLiteral("id_periodo_anual"), true, true));
    inicial(QStringLiteral("sucursal"),
            prepararLista(QStringLiteral("sucursal"), QStringLiteral("id_sucursal"), true, false));
    prepararLista(QStringLiteral("grupo1"), QString(), true, false);
    // Both period lists are filled here rather than through prepararLista, as their default is
    // searched for and not simply the first row.
    buscarPeriodoPredeterminado();
    inicial(QStringLiteral("documento"),
            prepararLista(QStringLiteral("documento"), QStringLiteral("id_documento"), true, true));
    inicial(QStringLiteral("cuentabancaria"),
            prepararLista(QStringLiteral("cuentabancaria"), QStringLiteral("id_cuentabancaria"),
                          true, true));
    // The one list retrieved without the company as an argument. With no key column given, it also
    // sets no default.
    prepararLista(QStringLiteral("usuario"), QString(), false, false);
    inicial(QStringLiteral("grupo_de_empresas"),
            prepararLista(QStringLiteral("grupo_de_empresas"),
                          QStringLiteral("id_grupo_de_empresas"), true, true));
    // The form's open colours these lists too; they are filled here so they offer the
    // company's rows.
    for (const char* columna : {"moneda", "libro", "categoria"})
        prepararLista(QString::fromLatin1(columna), QString(), true, false);

    // The account fields take the company's account mask, so what is typed in them follows that
    // layout.
    dw_1->modify(QStringLiteral("cuenta_inicial.editmask.mask='") + citado(gs_mascara_cuenta));
    dw_1->modify(QStringLiteral("cuenta_final.editmask.mask='") + citado(gs_mascara_cuenta));
    const QString primera = f_primera_cuenta(gs_id_empresa);
    const QString ultima = f_ultima_cuenta(gs_id_empresa);
    dw_1->modify(QStringLiteral("cuenta_inicial.initial='") + citado(primera));
    dw_1->modify(QStringLiteral("cuenta_final.initial='") + citado(ultima));

    QString niveles;
    const int n = gi_niveles_cuenta;
    // Builds the choices from the deepest level up, each as shown text, a tab and the stored
    // value, separated by "/". With 3 levels they are Nivel 3, Nivel 2 and Nivel 1, storing 3, 2
    // and 1. Outside 2 to 6 the text stays empty and the data object's own choices remain.
    if (n >= 2 && n <= 6) {
        QStringList entradas;
        for (int k = n; k >= 1; --k)
            entradas << QStringLiteral("Nivel %1\t%1").arg(k);
        niveles = QStringLiteral("nivel.values='") + entradas.join(QLatin1Char('/')) +
                  QStringLiteral("'");
    }
    dw_1->modify(QStringLiteral("cxx.background.color='") + color + QStringLiteral("'"));
    if (!niveles.isEmpty())
        dw_1->modify(niveles);
}

// Fills the drop-down list of one column and returns the key found in its first row, which the
// caller uses as the default. The list's own sort order therefore decides the default. The result
// is "" when the column has no list, no key column is asked for, the list is empty, the key is
// null or the retrieval fails.
QString wp_basica::prepararLista(const QString& columna, const QString& llave, bool porEmpresa,
                                 bool colorear) {
    rt::DataStore* lista = dw_1->getChild(columna);
    if (!lista)
        return QString();
    lista->setTransObject(f_transaccion_principal());
    const long filas = porEmpresa ? lista->retrieve({rt::Value(gs_id_empresa)}) : lista->retrieve();
    QString primera;
    // An empty list gets one blank row and gives no default.
    if (filas == 0)
        lista->insertRow(0);
    else if (filas > 0 && !llave.isEmpty()) {
        const rt::Value v = lista->getItemString(1, llave);
        primera = v.isNull() ? QString() : v.toString();
    }
    // A failed retrieval (negative) leaves the column without an initial value.
    if (colorear)
        lista->modify(QStringLiteral("datawindow.color='") + colorSeleccion() +
                      QStringLiteral("'"));
    return primera;
}

// Fills both period lists and chooses one default for them. It tries the current year and month,
// then the first month of the latest year in the list, then the first period that has documents.
// The row and key found are kept in il_fila_periodo and is_periodo, which are cleared first so
// that an earlier result cannot linger.
void wp_basica::buscarPeriodoPredeterminado() {
    il_fila_periodo = 0;
    is_periodo.clear();
    const QString color =
        QStringLiteral("datawindow.color='") + colorSeleccion() + QStringLiteral("'");
    rt::DataStore* inicio = dw_1->getChild(QStringLiteral("periodo_inicio"));
    if (inicio) {
        inicio->setTransObject(f_transaccion_principal());
        const long filas = inicio->retrieve({rt::Value(gs_id_empresa)});
        if (filas == 0) {
            inicio->insertRow(0);
        } else if (filas > 0) {
            const QDate hoy = rt::today();
            // The calendar month is compared with correlativo, the period's number within its
            // year: in May 2024 it looks for year 2024 and number 5. It returns the row, 0 when
            // nothing matches, or a negative number on failure.
            const auto buscar = [inicio](int ano, int mes) {
                return inicio->find(QStringLiteral("periodos_anuales_ano_fiscal_legal=%1 and "
                                                   "correlativo=%2")
                                        .arg(ano)
                                        .arg(mes),
                                    1, 99999);
            };
            long fila = buscar(hoy.year(), hoy.month());
            // If today is in May 2024 and the list ends with 2023, the first search gives 0 and
            // this one looks for period 1 of 2023. Only 0 leads to the next attempt; a negative
            // result skips them all.
            if (fila == 0) {
                const auto ultimo = inicio->evaluate(
                    QStringLiteral("max(periodos_anuales_ano_fiscal_legal for all)"), 1);
                if (ultimo && !ultimo->isNull())
                    fila = buscar(int(ultimo->toLongLong()), 1);
            }
            if (fila == 0)
                fila = inicio->find(QStringLiteral("conteo_de_documentos<>0"), 1, 99999);
            // A search that fails or finds nothing leaves both period columns without a value.
            if (fila > 0) {
                inicio->scrollToRow(fila);
                inicio->setRow(fila);
                il_fila_periodo = fila;
                // The key is kept along with the row because the final period's default reuses it
                // without reading its own list.
                const rt::Value id =
                    inicio->getItemString(fila, QStringLiteral("id_periodo_mensual"));
                is_periodo = id.isNull() ? QString() : id.toString();
            }
        }
        inicio->modify(color);
        if (!is_periodo.isEmpty())
            dw_1->modify(QStringLiteral("periodo_inicio.initial='") + citado(is_periodo));
    }
    rt::DataStore* final_ = dw_1->getChild(QStringLiteral("periodo_final"));
    if (final_) {
        final_->setTransObject(f_transaccion_principal());
        const long filas = final_->retrieve({rt::Value(gs_id_empresa)});
        if (filas == 0) {
            final_->insertRow(0);
        } else if (filas > 0 && il_fila_periodo > 0 && il_fila_periodo <= filas) {
            final_->scrollToRow(il_fila_periodo);
            final_->setRow(il_fila_periodo);
            if (!is_periodo.isEmpty())
                dw_1->modify(QStringLiteral("periodo_final.initial='") + citado(is_periodo));
        }
        final_->modify(color);
    }
}

// --- accept and cancel ---------------------------------------------------------------------------

void wp_basica::pb_aceptar_clicked() {
    // Text still being typed is not yet in the row; acceptText puts it there. When it is refused
    // (-1), the form stays open and nothing is read.
    if (dw_1->acceptText() == -1)
        return;
    if (inv_parametros) {
        // The form has to be read before of_revisar, which checks the values held by the parameter
        // object and not those on the screen.
        inv_parametros->of_leer_formulario(dw_1);
        // A value the report refuses keeps the form open on that field.
        QString columna;
        const QString falla = inv_parametros->of_revisar(&columna);
        if (!falla.isEmpty()) {
            f_mensaje(title(), falla, 2, 0, 1);
            if (!columna.isEmpty())
                dw_1->setColumn(columna);
            dw_1->setFocus();
            return;
        }
    }
    // Answers the same object that came in, now holding the form's values, or null if none was
    // given.
    rt::closeWithReturn(this, rt::PowerObject(inv_parametros.data()));
}

void wp_basica::pb_cancelar_clicked() {
    // Closes without reading the form, so edits made in it do not reach inv_parametros.
    rt::close(this);
}

void wp_basica::pb_aceptar_ue_enfocar() {
    // Taking the focus and becoming the default button go together, so Enter then accepts the
    // form.
    pb_aceptar->setFocus();
    pb_aceptar->setDefault(true);
}

// --- pickers ------------------------------------------------------------------------------------

void wp_basica::enviarTab() {
    // The Tab goes to the open edit field if there is one, since that is where a real key press
    // would arrive; otherwise it goes to the data window itself.
    QWidget* destino = dw_1->editWidget() ? dw_1->editWidget() : dw_1->widget();
    // sendEvent delivers at once and does not take ownership, which is why both events can live on
    // the stack. Posting them instead would require heap objects.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(destino, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(destino, &release);
}

// Opens the picker that suits the current column when the help key is pressed. Other keys, and
// columns without a picker, return 0 and change nothing.
rt::Value wp_basica::dw_1_key(int tecla) {
    const QString columna = dw_1->getColumnName();
    const long fila = dw_1->getRow();
    // The code after F1 is F2 in the Windows key numbering.
    if (tecla != rt::vk::F1 + 1)
        return rt::Value(0);
    if (fila == 0)
        return rt::Value();
    // The message object is shared by the windows, so the answer is read right after the picker
    // closes, before another window can replace it.
    const auto respuesta = [] { return rt::message().stringParm; };

    if (columna == QLatin1String("archivo")) {
        QString ruta, archivo;
        // Any result but 1 means no file was chosen, and the field keeps its value.
        if (rt::getFileOpenName(QStringLiteral("Archivo XLS de la SAT"), ruta, archivo, QString(),
                                QStringLiteral("Archivos XLS (*.XLS),*.XLS")) != 1)
            return rt::Value();
        dw_1->setItem(fila, QStringLiteral("archivo"), rt::Value(ruta));
        return rt::Value(0);
    }
    // A list picker: its answer goes into the field and Tab moves on.
    const auto elegir = [&](rt::WindowPtr& ventana, const rt::Value& parm, const char* clase) {
        // The column name was taken before the picker opened, so the answer goes to the field
        // where the key was pressed. An empty answer keeps the old value and the cursor stays put.
        rt::openWithParm(ventana, parm, QString::fromLatin1(clase), this);
        const QString r = respuesta();
        if (!r.isEmpty()) {
            dw_1->setItem(1, columna, rt::Value(r));
            enviarTab();
        }
        return rt::Value(0);
    };
    if (columna == QLatin1String("documento_contable"))
        return elegir(iw_documento, rt::Value(gs_id_empresa), "w_seleccion_documento_contable");
    if (columna == QLatin1String("periodo_inicio") || columna == QLatin1String("periodo_final"))
        return elegir(iw_periodo, rt::Value(QStringLiteral("")), "w_seleccion_periodo_mensual");
    if (columna == QLatin1String("cuenta_inicial") || columna == QLatin1String("cuenta_final"))
        return elegir(iw_cuenta, rt::Value(QStringLiteral("A")), "w_seleccion_cuenta");
    if (columna == QLatin1String("nit"))
        return elegir(iw_nit, rt::Value(QStringLiteral("")), "w_seleccion_nit");
    if (columna == QLatin1String("fecha_inicio") || columna == QLatin1String("fecha_final")) {
        // What the field shows; a text that is no date hands the picker no date at all.
        const auto actual = rt::parseDate(dw_1->getText().trimmed());
        const QString prefijo = columna == QLatin1String("fecha_inicio")
                                    ? QStringLiteral("Fecha de inicio;")
                                    : QStringLiteral("Fecha final;");
        // With 15 March 2024 in the final date field, the parameter is "Fecha final;15/03/2024".
        // Null makes the picker start on today.
        const rt::Value parm = actual ? rt::Value(prefijo + rt::formatDate(*actual)) : rt::Value();
        rt::openWithParm(iw_fecha, parm, QStringLiteral("w_seleccion_fecha"), this);
        const QString r = respuesta();
        if (r.isEmpty())
            return rt::Value(0);
        const auto elegida = rt::parseDate(r.trimmed());
        // An answer that does not parse, or a year up to 1901, leaves the field as it was.
        if (!elegida || elegida->year() <= 1901)
            return rt::Value(0);
        // The edit text and the stored item are both set before the Tab, so leaving the field does
        // not bring back the old text.
        dw_1->setText(r);
        dw_1->setItem(1, columna, rt::Value(*elegida));
        enviarTab();
        return rt::Value(0);
    }
    // This picker is opened without a parameter, and after its answer the cursor stays on the
    // field, as no Tab is sent.
    if (columna == QLatin1String("documento")) {
        rt::open(iw_tipo_documento, QStringLiteral("w_seleccion_tipo_documento"), this);
        const QString r = respuesta();
        if (r.isEmpty())
            return rt::Value(0);
        dw_1->setItem(1, columna, rt::Value(r));
        return rt::Value(0);
    }
    return rt::Value(0);
}

// --- period and date buttons ------------------------------------------------------------------

void wp_basica::dw_1_buttonclicked(const QString& nombre) {
    if (nombre == QLatin1String("b_periodo_inicio") || nombre == QLatin1String("b_periodo_final"))
        accionPeriodo(nombre == QLatin1String("b_periodo_inicio")
                          ? QStringLiteral("periodo_inicio")
                          : QStringLiteral("periodo_final"));
    else if (nombre == QLatin1String("b_fecha_inicio") || nombre == QLatin1String("b_fecha_final"))
        accionFecha(nombre == QLatin1String("b_fecha_inicio") ? QStringLiteral("fecha_inicio")
                                                              : QStringLiteral("fecha_final"));
}

// Picks a period for the button's column. It writes to row 1 and, unlike the key in the same
// field, sends no Tab, so the cursor does not move on.
void wp_basica::accionPeriodo(const QString& columna) {
    rt::openWithParm(iw_periodo, rt::Value(QStringLiteral("")),
                     QStringLiteral("w_seleccion_periodo_mensual"), this);
    const QString r = rt::message().stringParm;
    if (r.isEmpty())
        return;
    dw_1->setItem(1, columna, rt::Value(r));
}

void wp_basica::accionFecha(const QString& columna) {
    // A button can be pressed while another field is being edited, so the date comes from the
    // row's stored item and not from the edit text.
    const rt::Value actual = dw_1->store().getItemDate(1, columna);
    const QString prefijo = columna == QLatin1String("fecha_inicio")
                                ? QStringLiteral("Fecha de inicio;")
                                : QStringLiteral("Fecha final;");
    const rt::Value parm =
        actual.isNull() ? rt::Value() : rt::Value(prefijo + rt::formatDate(actual.toDate()));
    // A property driven by an expression is described as its value, a tab and the expression, so
    // only the part before the tab is read: "1", a tab and an expression count as 1. A non-zero
    // number means the field is protected and the picker does not open; text that is not a number
    // does not block it.
    QString protect = dw_1->describe(columna + QStringLiteral(".protect"));
    const int tab = protect.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        protect = protect.left(tab);
    bool ok = false;
    const int protegida = protect.trimmed().toInt(&ok);
    if (ok && protegida != 0)
        return;
    rt::openWithParm(iw_fecha, parm, QStringLiteral("w_seleccion_fecha"), this);
    const QString r = rt::message().stringParm;
    if (r.isEmpty())
        return;
    // The column must be current first, because setText and the Tab that follows act on the
    // current field, which may be another one when the button is pressed.
    dw_1->setColumn(columna);
    const QDate fecha = rt::dateFromText(r);
    dw_1->setText(r);
    dw_1->setItem(1, columna, rt::Value(fecha));
    enviarTab();
}

// Copies a newly entered start period to the final period only while the latter is null. A final
// period already set, by default or by the user, is kept even if the start changes.
void wp_basica::dw_1_itemchanged(const QString& texto) {
    if (dw_1->getColumnName() != QLatin1String("periodo_inicio"))
        return;
    if (dw_1->store().getItemString(1, QStringLiteral("periodo_final")).isNull())
        dw_1->setItem(1, QStringLiteral("periodo_final"), rt::Value(texto));
}
