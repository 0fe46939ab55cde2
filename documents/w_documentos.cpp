/*
 * Maintains the document types of the selected company on two pages over the same rows: dw_1 holds
 * the list and dw_2 the usage fields. The constructor wires the events, which pass their work to
 * the wf_ methods. wf_recuperar loads the lists and rows, shares them with dw_2 and posts
 * wf_post_recuperar, which shows account codes for the stored ids; wf_item_cambiado turns a typed
 * code back into its id. Pickers answer through the shared rt::message().stringParm. wf_salvar
 * accepts the edits of both pages, but saves through dw_1 alone.
 */
#include "documents/w_documentos.h"

#include <QHash>
#include <QTabWidget>
#include <QWidget>

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/ui/maestros_contables.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/core/expression.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/clipboard.h"
#include "runtime/sys/environment.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"

namespace {

// The six roles of a type's default accounts, in the order the filling of codes walks them.
const char* const kRoles[] = {"iva", "docto", "isr_credito", "isr", "complemento", "cambio"};
// The order the retrieval loads their lists.
const char* const kRolesDeListas[] = {"cambio", "iva",         "docto",
                                      "isr",    "complemento", "isr_credito"};
// What an import must not carry from another company: it names that company's rows.
const char* const kReferenciasDeEmpresa[] = {"idf_cuenta_contable_docto",
                                             "idf_cuenta_contable_cambio",
                                             "idf_cuenta_contable_iva",
                                             "idf_cuenta_contable_isr_credito",
                                             "idf_cuenta_contable_isr",
                                             "idf_cuenta_contable_complemento",
                                             "idf_sucursal",
                                             "idf_cuentabancaria",
                                             "idf_grupo1"};

// Parts the answer of the import picker into company and type: "7$$$$$$$$$$15" means type "15" of
// company "7".
const QString kSeparador = QStringLiteral("$$$$$$$$$$");
// Stands for "beyond the last row": the end of the range in searches, and in rowsCopy a position
// that puts the copy at the end of the list.
constexpr long kUltimaFila = 99999;

// Fields of the list coloured as entry fields (the IVA code's background goes by the form).
const char* const kCamposDeLista[] = {"idf_cuentabancaria",
                                      "idf_cuenta_contable_cambio",
                                      "nombre_corto",
                                      "forma_que_afecta_iva",
                                      "idf_cuenta_contable_docto",
                                      "idf_cuenta_contable_isr_credito",
                                      "idf_cuenta_contable_isr",
                                      "idf_cuenta_contable_complemento",
                                      "idf_cuenta_contable_iva",
                                      "signo_cxp",
                                      "signo_cxc",
                                      "signo_contable",
                                      "signo_isr_credito",
                                      "signo_isr",
                                      "solo_cierre_y_apertura",
                                      "inicial_tipo_fiscal",
                                      "t_no_hay_relacion_iva",
                                      nullptr,
                                      "base_cxx",
                                      "signo_cxx",
                                      "base_cx2",
                                      "signo_cx2"};
const char* const kCamposDeUso[] = {"idf_sucursal",
                                    "idf_moneda",
                                    "inicial_tipo_fiscal",
                                    "usa_referencia",
                                    "usa_serie",
                                    "usa_nit",
                                    "usa_nombre",
                                    "usa_librado",
                                    "usa_descripcion",
                                    "usa_comentario",
                                    "usa_valor",
                                    "usa_tasa_de_cambio",
                                    "usa_isr",
                                    "usa_sucursal",
                                    "usa_tipo_fiscal",
                                    "usa_fecha",
                                    "requiere_referencia",
                                    "requiere_serie",
                                    "requiere_nit",
                                    "requiere_nombre",
                                    "requiere_librado",
                                    "requiere_descripcion",
                                    "requiere_comentario",
                                    "requiere_valor",
                                    "requiere_tasa_de_cambio",
                                    "requiere_isr",
                                    "requiere_sucursal",
                                    "requiere_tipo_fiscal",
                                    "requiere_fecha"};

// Builds a modify expression: "usa_nit" with 255 gives usa_nit.background.color='255'.
QString color(const char* objeto, long valor) {
    return QString::fromLatin1(objeto) + QStringLiteral(".background.color='") +
           QString::number(valor) + QLatin1Char('\'');
}

// Builds a search expression such as id_documento='15'. The escaping keeps a quote within the
// value from ending the literal.
QString igual_a(const char* columna, const QString& valor) {
    return QString::fromLatin1(columna) + QStringLiteral("='") + rt::escapeForExpression(valor) +
           QLatin1Char('\'');
}

// A list bound, loaded and given its empty first entry; its background only when asked.
void cargar_lista(rt::DataStore* lista, rt::Transaction* t, const QList<rt::Value>& argumentos,
                  bool colorear) {
    // A column without a child list is passed over, so the remaining lists still load.
    if (!lista)
        return;
    if (colorear)
        lista->modify(QStringLiteral("datawindow.color=") + QString::number(gl_color_campo));
    lista->setTransObject(t);
    lista->retrieve(argumentos);
    // Inserted after the load so that the blank entry stands ahead of the loaded ones; it lets the
    // user leave the column without a choice.
    lista->insertRow(1);
}

// Matches the visible code columns, such as "cuenta_contable_iva", by their whole name; the id
// columns, which begin with "idf_", do not match.
bool es_codigo_de_cuenta(const QString& columna) {
    for (const char* rol : kRoles)
        if (columna == QStringLiteral("cuenta_contable_") + QLatin1String(rol))
            return true;
    return false;
}

// "usa_numero" cannot be switched off: the typed "0" is put back and refused without a word.
int rehusarNoUsaNumero(rt::DataWindow* dw, long fila) {
    // While the event runs the buffer still holds the old value, so it can be put back in the
    // edit. The 2 refuses the new value but lets the focus move on, where a 1 would hold it in the
    // field.
    dw->setText(dw->store().getItemString(fila, QStringLiteral("usa_numero")).toString());
    return 2;
}

} // namespace

w_documentos::w_documentos() {
    setClassName(QStringLiteral("w_documentos"));
    setTitle(QStringLiteral("Tipos de documentos"));
    dw_1->setDataObject(QStringLiteral("d_w_documentos"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    tab_1->setTabText(0, QStringLiteral("Tipos de documento"));

    tabpage_2 = new QWidget;
    tabpage_2->setObjectName(QStringLiteral("tabpage_2"));
    // This page has index 1 in the tab widget, which the b_edicion button relies on, but counts as
    // page 2 in ii_pagina_actual.
    tab_1->addTab(tabpage_2, QStringLiteral("Campos del encabezado"));
    dw_2 = new rt::DataWindow(tabpage_2);
    dw_2->setDataObject(QStringLiteral("d_w_documentos_campos"));
    dw_2->widget()->setObjectName(QStringLiteral("dw_2"));
    dw_2->widget()->setGeometry(dw_1->widget()->geometry());

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        // No company chosen: nothing to keep. A null id is no choice of "none".
        if (!gs_id_empresa.isNull() && gs_id_empresa.isEmpty()) {
            rt::close(this);
            return rt::Value();
        }
        wf_configurar_bandera(true);
        wf_configurar_id(QStringLiteral("id_documento"));
        wf_configurar_dw(dw_1, QStringLiteral("abreviatura"));
        wf_configurar_columnas(QStringLiteral("nombre_corto"), QStringLiteral("sistema"));
        wf_configurar_mensajes(QStringLiteral("el tipo de documento"), QStringLiteral("nombre"));
        uo_barra->uf_mostrar_importar();
        uo_barra->uf_mostrar_boton(rt::Value(12));
        return rt::Value();
    });
    extend(QStringLiteral("resize"), [this](const rt::Args&) {
        if (!ib_acomodando)
            dw_2->widget()->setGeometry(dw_1->widget()->geometry());
        return rt::Value();
    });
    extend(QStringLiteral("selectionchanged"), [this](const rt::Args& a) {
        // The second argument is the new page, counted from 1. The scroll handlers use it to
        // decide which of the two DataWindows leads.
        if (a.size() > 1)
            ii_pagina_actual = a[1].toInt();
        return rt::Value();
    });

    // --- the type list --------------------------------------------------------------------
    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        idw_tipos = dw_1;
        // The null entry in the table stands for the one property that is no plain colour. Its
        // expression gives mode 0, opaque, for form "1" and mode 1, transparent, for form "0"; the
        // value before the tab is the default that the syntax asks for.
        for (const char* objeto : kCamposDeLista) {
            if (objeto)
                dw_1->modify(color(objeto, gl_color_campo));
            else
                // The IVA account stands out only on types that affect IVA.
                dw_1->modify(QStringLiteral("cuenta_contable_iva.background.mode='0 \t  if(  "
                                            "forma_que_afecta_iva <> \"0\", 0,1)'"));
        }
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar_filas"), [this](const rt::Args&) {
        wf_recuperar();
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_post_recuperar"), [this](const rt::Args&) {
        wf_post_recuperar();
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_insertar"), [this](const rt::Args&) {
        // Must run before the row is inserted, since a new row takes its key, company and colour
        // from the columns' initial values.
        wf_valores_iniciales();
        const long fila = wf_insertar_fila();
        if (fila > 0)
            dw_1->setColumn(QStringLiteral("abreviatura"));
        return rt::Value(int(fila));
    });
    dw_1->extend(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        // The event's arguments are row, column and text. When it is triggered with fewer, the
        // current row and the text being edited take their place.
        const long fila = a.empty() ? dw_1->getRow() : long(a[0].toLongLong());
        const QString texto = a.size() > 2 ? a[2].toString() : dw_1->getText();
        const int r = wf_item_cambiado(fila, texto);
        return r ? rt::Value(r) : rt::Value(0);
    });
    dw_1->extend(QStringLiteral("itemerror"), [this](const rt::Args&) {
        // wf_item_cambiado sets the flag when it has already shown its own message; the 1 then
        // keeps a second message from appearing. The flag is cleared here, so the next error is
        // reported in the usual way.
        if (!ib_error_mostrado)
            return rt::Value(0);
        ib_error_mostrado = false;
        return rt::Value(1);
    });
    dw_1->extend(QStringLiteral("buttonclicked"), [this](const rt::Args& a) {
        if (a.size() > 2)
            wf_boton_en_lista(long(a[0].toLongLong()), a[2].toString());
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("key"), [this](const rt::Args& a) {
        if (a.size() < 2)
            return rt::Value(0);
        return rt::Value(wf_tecla(a[0].toInt(), a[1].toInt()));
    });
    dw_1->extend(QStringLiteral("scrollvertical"), [this](const rt::Args&) {
        // Only the page in view leads. When wf_seguir scrolls the other DataWindow, that one's
        // handler finds that it is not on the current page and does nothing, so the two cannot
        // chase each other.
        if (ii_pagina_actual == 1)
            wf_seguir(dw_1, idw_campos);
        return rt::Value();
    });

    // --- the usage page -------------------------------------------------------------------
    dw_2->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        idw_campos = dw_2;
        dw_2->modify(QStringLiteral("datawindow.color='") + QString::number(gl_color_fondo) +
                     QLatin1Char('\''));
        for (const char* objeto : kCamposDeUso)
            dw_2->modify(color(objeto, gl_color_campo));
        return rt::Value();
    });
    dw_2->on(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const long fila = a.empty() ? dw_2->getRow() : long(a[0].toLongLong());
        const QString texto = a.size() > 2 ? a[2].toString() : dw_2->getText();
        // The same rule as in the list, repeated because the shared column can also be edited on
        // this page.
        if (dw_2->getColumnName() == QLatin1String("usa_numero") && texto == QLatin1String("0"))
            return rt::Value(rehusarNoUsaNumero(dw_2, fila));
        return rt::Value(0);
    });
    dw_2->on(QStringLiteral("scrollvertical"), [this](const rt::Args&) {
        if (ii_pagina_actual == 2)
            wf_seguir(dw_2, idw_tipos);
        return rt::Value();
    });
    // Triggered by hand once the handler is registered. It sets idw_campos, which wf_recuperar
    // uses without testing it, so it has to run before the first retrieval.
    dw_2->triggerEvent(QStringLiteral("constructor"));
}

// Works on a copy: "#-##" gives "@-@@" and the global format stays as it was. The lists get this
// form as an argument, while the edit masks use the format unchanged.
QString w_documentos::wf_mascara_de_cuentas(const QString& formato) {
    return QString(formato).replace(QLatin1Char('#'), QLatin1Char('@'));
}

void w_documentos::wf_dimensionar() {
    w_mantenimiento::wf_dimensionar();
    // The base call comes first because it may move dw_1, whose geometry is copied here.
    dw_2->widget()->setGeometry(dw_1->widget()->geometry());
}

void w_documentos::wf_recuperar() {
    rt::Transaction* t = transaccion();
    const rt::Value empresa(gs_id_empresa);
    // The lists load before the rows, so the columns have their entries when the rows arrive. This
    // one keeps its own background colour.
    cargar_lista(dw_1->getChild(QStringLiteral("idf_grupo1")), t, {empresa}, false);
    const QString mascara = wf_mascara_de_cuentas(gs_formato_cuenta);
    for (const char* rol : kRolesDeListas)
        cargar_lista(dw_1->getChild(QStringLiteral("idf_cuenta_contable_") + QLatin1String(rol)), t,
                     {empresa, rt::Value(mascara), rt::Value(gi_niveles_cuenta)}, true);
    cargar_lista(dw_1->getChild(QStringLiteral("idf_cuentabancaria")), t, {empresa}, true);
    cargar_lista(idw_campos->getChild(QStringLiteral("idf_sucursal")), t, {empresa}, true);
    // The currency list takes no company argument, unlike the others.
    cargar_lista(idw_campos->getChild(QStringLiteral("idf_moneda")), t, {}, true);
    dw_1->retrieve({empresa});
    // Posted and not triggered, so the codes are filled in after this method has ended and the
    // rows are already shared.
    dw_1->postEvent(QStringLiteral("ue_post_recuperar"));
    // From here on both DataWindows work on one buffer: an edit on the usage page is a change in
    // dw_1, and saving dw_1 saves both pages.
    dw_1->shareData(idw_campos);
}

void w_documentos::wf_post_recuperar() {
    rt::DataStore& ds = idw_tipos->store();
    for (long fila = 1; fila <= ds.rowCount(); ++fila) {
        // Column 0 asks for the status of the whole row. It has to be read before the setItem
        // calls below, which mark the row as modified; a row that already had changes keeps its
        // status.
        const bool sin_cambios = ds.getItemStatus(fila, 0) == rt::ItemStatus::NotModified;
        for (const char* rol : kRoles) {
            const QString id =
                ds.getItemString(fila, QStringLiteral("idf_cuenta_contable_") + QLatin1String(rol))
                    .toString();
            ds.setItem(fila, QStringLiteral("cuenta_contable_") + QLatin1String(rol),
                       rt::Value(f_codigo_de_cuenta(id)));
        }
        // The shown codes are no change to save.
        if (sin_cambios)
            ds.setItemStatus(fila, 0, rt::DwBuffer::Primary, rt::ItemStatus::NotModified);
    }
    // Gives the typed codes the company's account format. The ids in the "idf_" columns are not
    // touched by it.
    for (const char* rol : kRoles)
        dw_1->modify(QStringLiteral("cuenta_contable_") + QLatin1String(rol) +
                     QStringLiteral(".editmask.mask='") +
                     rt::escapeForExpression(gs_formato_cuenta) + QLatin1Char('\''));
}

void w_documentos::wf_valores_iniciales() {
    // Each draw runs from 1 to 256, so taking one away gives a colour component from 0 to 255.
    const long rojo = rt::rand(256) - 1;
    const long verde = rt::rand(256) - 1;
    const long azul = rt::rand(256) - 1;
    // Packs the components with red in the lowest byte: 10, 20 and 30 give 10 + 5120 + 1966080 =
    // 1971210.
    const long numero = rojo + 256 * verde + 65536 * azul;
    dw_1->modify(QStringLiteral("color_rgb.initial='") + QString::number(numero) +
                 QLatin1Char('\''));
    // Each insertion asks for a new key. Left from the time before, the initial value would give
    // two rows the same id.
    dw_1->modify(QStringLiteral("id_documento.initial='") +
                 rt::escapeForExpression(f_nueva_llave(transaccion())) + QLatin1Char('\''));
    dw_1->modify(QStringLiteral("idf_empresa.initial='") + rt::escapeForExpression(gs_id_empresa) +
                 QLatin1Char('\''));
}

// Answers the code of the itemchanged event: 0 takes the value, 1 refuses it and keeps the focus
// in the field, 2 refuses it after the old text has been put back.
int w_documentos::wf_item_cambiado(long fila, const QString& texto) {
    const QString columna = dw_1->getColumnName();
    const long actual = dw_1->getRow();
    if (columna == QLatin1String("idf_cuentabancaria")) {
        // Documents of a type with a bank account must name their cash-flow account.
        const bool con_banco = !texto.isEmpty();
        // Both fields are rewritten at each change of the account, so a setting made by hand is
        // lost: an account gives "2" and "S", clearing it gives "0" and "N".
        dw_1->setItem(actual, QStringLiteral("usa_cuenta_cuadratica"),
                      rt::Value(con_banco ? QStringLiteral("2") : QStringLiteral("0")));
        dw_1->setItem(actual, QStringLiteral("requiere_cuenta_cuadratica"),
                      rt::Value(con_banco ? QStringLiteral("S") : QStringLiteral("N")));
        return 0;
    }
    if (columna == QLatin1String("base_cx2")) {
        if (texto.isNull() || texto == QLatin1String("XX"))
            return 0;
        // The new value is not in the buffer yet, so this is the one to go back to if the user
        // answers no.
        const QString guardado =
            dw_1->store().getItemString(actual, QStringLiteral("base_cx2")).toString();
        if (f_mensaje(QStringLiteral("Cuidado"),
                      QStringLiteral("A menos que esté autorizado por Velmora y sea un usuario "
                                     "avanzado NO HABILITE la CxP/C 2 ¿Quiere hacerlo?"),
                      0, 4, 2) == 2) {
            dw_1->setText(guardado.isNull() ? QStringLiteral("") : guardado);
            return 2;
        }
        return 0;
    }
    if (es_codigo_de_cuenta(columna)) {
        const QString id_columna = QStringLiteral("idf_") + columna;
        // Reads the text from the edit and not from the argument, so whoever triggers the event by
        // hand must call setText first, as wf_tecla does.
        const QString codigo = dw_1->getText();
        if (codigo.trimmed().isEmpty()) {
            // A blank code is valid and means no account: the stored id becomes null.
            dw_1->setItem(actual, id_columna, rt::Value::null(rt::Value::Type::String));
            return 0;
        }
        const QString id = f_id_de_cuenta(gs_id_empresa, codigo);
        if (id.isEmpty()) {
            f_mensaje(QStringLiteral("Error"), QStringLiteral("No encuentro la cuenta"));
            // Set before answering 1, because the itemerror event that follows looks at it to stay
            // silent.
            ib_error_mostrado = true;
            return 1;
        }
        // The id goes to the column of the same name with "idf_" in front: a code typed in
        // cuenta_contable_iva ends in idf_cuenta_contable_iva. That is the column
        // wf_post_recuperar reads to show the code again.
        dw_1->setItem(actual, id_columna, rt::Value(id));
        return 0;
    }
    if (columna == QLatin1String("usa_numero"))
        return texto == QLatin1String("0") ? rehusarNoUsaNumero(dw_1, fila) : 0;
    if (columna == QLatin1String("forma_que_afecta_iva")) {
        // The fiscal kind and the sign follow the IVA form.
        static const QHash<QString, QString> kClase = {{"0", ""},   {"1", "FC"}, {"2", "NC"},
                                                       {"3", "ND"}, {"6", "FC"}, {"7", "NC"},
                                                       {"8", "ND"}};
        static const QHash<QString, int> kSigno = {{"1", -1}, {"3", -1}, {"6", -1},
                                                   {"2", 1},  {"7", 1},  {"8", 1}};
        // Form "1" sets "FC" and -1, form "7" sets "NC" and 1. Form "0" empties the fiscal kind
        // but has no entry in kSigno, so the sign stays. A form in neither table changes nothing.
        if (kClase.contains(texto))
            dw_1->setItem(fila, QStringLiteral("nombre_corto"), rt::Value(kClase.value(texto)));
        if (kSigno.contains(texto))
            dw_1->setItem(fila, QStringLiteral("signo_contable"), rt::Value(kSigno.value(texto)));
        return 0;
    }
    return 0;
}

void w_documentos::wf_boton_en_lista(long fila, const QString& boton) {
    if (boton == QLatin1String("b_color")) {
        // The button may belong to a row that is not the current one; the row is made current so
        // that the colour is read from it and written back to it.
        if (fila > 0)
            dw_1->setRow(fila);
        const long actual = dw_1->getRow();
        if (actual <= 0)
            return;
        const rt::Value actual_color =
            dw_1->store().getItemNumber(actual, QStringLiteral("color_rgb"));
        // The colour travels as text, and a type without colour sends a null instead of a number,
        // so the picker can tell it from colour 0, black.
        const rt::Value parametro = actual_color.isNull()
                                        ? rt::Value::null(rt::Value::Type::String)
                                        : rt::Value(QString::number(actual_color.toLongLong()));
        rt::WindowPtr ventana;
        // Emptied before opening, since the message is shared: otherwise an answer left by another
        // window could be taken for this one's.
        rt::message().stringParm = QString();
        if (rt::openWithParm(ventana, parametro, QStringLiteral("w_seleccion_de_color"), this) != 1)
            return;
        const QString respuesta = rt::message().stringParm.trimmed();
        bool ok = false;
        const long numero = respuesta.toLong(&ok);
        // An answer that is no colour number leaves the colour as it was.
        if (!respuesta.isEmpty() && ok)
            dw_1->setItem(actual, QStringLiteral("color_rgb"), rt::Value(qint64(numero)));
    } else if (boton == QLatin1String("b_edicion")) {
        tab_1->setCurrentIndex(1);
        tabpage_2->setFocus();
        dw_2->setFocus();
    }
}

// Answers 1 when the key has been dealt with here and 0 to let it follow its normal course. Enter
// is consumed in every column, and only from signo_cxx does it move, to column 1.
int w_documentos::wf_tecla(int tecla, int banderas) {
    if (dw_1->getRow() <= 0)
        return 0;
    const QString columna = dw_1->getColumnName();
    if (tecla == rt::vk::Enter) {
        if (columna == QLatin1String("signo_cxx"))
            dw_1->setColumn(1);
        return 1;
    }
    // The codes of the function keys are consecutive, so this is F2, and zero flags mean without
    // Shift or Ctrl. It opens the account picker only on the code columns.
    if (tecla == rt::vk::F1 + 1 && banderas == 0 && es_codigo_de_cuenta(columna)) {
        rt::WindowPtr ventana;
        rt::message().stringParm = QString();
        if (rt::open(ventana, QStringLiteral("w_seleccion_de_cuenta"), this) != 1)
            return 1;
        const QString codigo = rt::message().stringParm;
        if (codigo.trimmed().isEmpty())
            return 1;
        // setText writes in the edit of the current column, so the column is chosen again in case
        // the focus moved while the picker was open.
        dw_1->setColumn(columna);
        dw_1->setText(codigo);
        // Raised at once so that wf_item_cambiado finds and stores the id without waiting for the
        // user to leave the field. The arguments keep the order that the handler expects.
        dw_1->triggerEvent(QStringLiteral("itemchanged"), {rt::Value(qint64(dw_1->getRow())),
                                                           rt::Value(columna), rt::Value(codigo)});
        return 1;
    }
    return 0;
}

// Brings the other DataWindow to the first visible row of the leading one and makes it the current
// row there. An answer that is no number counts as 0 and moves nothing.
void w_documentos::wf_seguir(rt::DataWindow* guia, rt::DataWindow* seguidor) {
    if (!seguidor)
        return;
    const long n = guia->describe(QStringLiteral("Datawindow.FirstRowOnPage")).toLong();
    if (n <= 0)
        return;
    seguidor->scrollToRow(n);
    seguidor->setRow(n);
}

// Copies a type chosen in a picker, usually of another company, to the end of the list and answers
// 1; answers 0 when nothing was copied. The copy stays unsaved in dw_1 for the user to complete.
int w_documentos::wf_importar() {
    w_mantenimiento::wf_importar();
    bool tomada = false;
    rt::DataStore origen;
    // Uses the same data object as the list so that the columns match in rowsCopy. The separate
    // store lets the other company's rows load without disturbing those on screen.
    origen.setDataObject(dw_1->dataObject());
    origen.setTransObject(transaccion());

    rt::WindowPtr ventana;
    rt::message().stringParm = QString();
    if (rt::open(ventana, QStringLiteral("w_elegir_tipo_de_documento"), this) != 1)
        return 0;
    const QString respuesta = rt::message().stringParm;
    if (respuesta.isEmpty())
        return 0;
    // An answer without the separator names no type: it is reported as not found.
    const int corte = respuesta.indexOf(kSeparador);
    // With "7$$$$$$$$$$15" the separator is at 1: the company is "7" and the type is read from
    // position 11. The type is cut at 255 characters.
    const QString empresa = corte < 0 ? QString() : respuesta.left(corte);
    const QString tipo =
        corte < 0 ? respuesta.left(255) : respuesta.mid(corte + kSeparador.size(), 255);

    long fila = 0;
    // Without a separator there is no company to retrieve, so fila stays at 0 and the error below
    // is shown.
    if (corte >= 0) {
        origen.retrieve({rt::Value(empresa)});
        fila = origen.find(igual_a("id_documento", tipo), 1, kUltimaFila);
    }
    if (fila <= 0) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No encuentro el documento '") + tipo + QLatin1Char('\''));
        rt::setClipboardText(tipo);
        return 0;
    }
    const QString abreviatura =
        origen.getItemString(fila, QStringLiteral("abreviatura")).toString();
    // Anything but 0 counts as taken, a negative error answer included. The import goes on, but
    // the copy's abbreviation is emptied further down.
    if (dw_1->find(igual_a("abreviatura", abreviatura), 1, kUltimaFila) != 0) {
        f_mensaje(QStringLiteral("Alerta del sistema"),
                  QStringLiteral("Debe usar una nueva abreviatura pues la original (") +
                      abreviatura +
                      QStringLiteral("') ya está siendo utilizada por otro tipo de documento"));
        tomada = true;
    }
    rt::Transaction* t = transaccion();
    // Asked for before the copy is made, so a failure leaves the list as it was.
    const QString llave = f_nueva_llave(t);
    if (llave.isEmpty()) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No se pudo obtener la llave del tipo copiado:\r\n") +
                      (t ? t->sqlErrText() : QString()));
        return 0;
    }
    if (origen.rowsCopy(fila, fila, rt::DwBuffer::Primary, &dw_1->store(), kUltimaFila,
                        rt::DwBuffer::Primary) != 1)
        return 0;
    // The copy went to the end, so the last row is the new one.
    const long n = dw_1->rowCount();
    // Until these two values are replaced, the copy still carries the company and the key of the
    // original type.
    dw_1->setItem(n, QStringLiteral("idf_empresa"), rt::Value(gs_id_empresa));
    dw_1->setItem(n, QStringLiteral("id_documento"), rt::Value(llave));
    dw_1->setRow(n);
    dw_1->scrollToRow(n);
    if (tomada)
        dw_1->setItem(n, QStringLiteral("abreviatura"), rt::Value::null(rt::Value::Type::String));
    for (const char* columna : kReferenciasDeEmpresa)
        dw_1->setItem(n, QString::fromLatin1(columna), rt::Value::null(rt::Value::Type::String));
    dw_1->setColumn(QStringLiteral("abreviatura"));
    dw_1->setFocus();
    return 1;
}

int w_documentos::wf_buscar() {
    w_mantenimiento::wf_buscar();
    rt::WindowPtr ventana;
    rt::message().stringParm = QString();
    if (rt::open(ventana, QStringLiteral("w_buscar_tipo_de_documento"), this) != 1)
        return 0;
    const QString respuesta = rt::message().stringParm;
    if (respuesta.isEmpty())
        return 0;
    // Searches only the rows already loaded. A type that is not among them answers 0 without a
    // message.
    const long fila = idw_tipos->find(igual_a("id_documento", respuesta), 1, kUltimaFila);
    if (fila <= 0)
        return 0;
    // Both are moved explicitly, because following by scroll works only from the page in view.
    for (rt::DataWindow* dw : {idw_tipos, idw_campos}) {
        dw->scrollToRow(fila);
        dw->setRow(fila);
    }
    return 1;
}

// Answers the text of the first problem found, or an empty string when the rows can be saved.
// Missing names and abbreviations are reported only on changed rows, so older incomplete rows do
// not block the saving.
QString w_documentos::wf_revisar_filas() {
    QHash<QString, long> abreviaturas;
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila) {
        const QString abreviatura =
            dw_1->store().getItemString(fila, QStringLiteral("abreviatura")).toString().trimmed();
        const bool cambiada = maestros::fila_cambiada(dw_1, fila);
        const QString lugar = QStringLiteral(" (fila %1)").arg(fila);
        if (cambiada && abreviatura.isEmpty())
            return QStringLiteral("Escriba la abreviatura del tipo de documento") + lugar;
        // Unchanged rows take part here, since a changed row can clash with one of them. "FAC" in
        // row 2 and "FAC " in row 5 are the same once trimmed, and the message names rows 2 and 5;
        // "fac" would be another abbreviation.
        if (!abreviatura.isEmpty() && abreviaturas.contains(abreviatura))
            return QStringLiteral("La abreviatura %1 ya la usa otro tipo de documento (filas %2 "
                                  "y %3)")
                .arg(abreviatura)
                .arg(abreviaturas.value(abreviatura))
                .arg(fila);
        // Empty abbreviations are recorded too, but the test above passes over them, so several
        // blank ones do not count as repeated.
        abreviaturas.insert(abreviatura, fila);
        if (cambiada && dw_1->store()
                            .getItemString(fila, QStringLiteral("nombre"))
                            .toString()
                            .trimmed()
                            .isEmpty())
            return QStringLiteral("Escriba el nombre del tipo de documento") + lugar;
    }
    return QString();
}

int w_documentos::wf_salvar() {
    // Text still being edited is not in the buffer yet, so both pages must accept it before the
    // rows are checked. A refusal on either page stops the saving.
    if (dw_1->acceptText() == -1 || dw_2->acceptText() == -1)
        return -1;
    // The row check is handed over as a function and runs within the preparation; if that fails,
    // nothing is sent to the database by wf_salvar_dw.
    if (!maestros::preparar_filas_de_empresa(transaccion(), dw_1, QStringLiteral("id_documento"),
                                             [this] { return wf_revisar_filas(); }))
        return -1;
    return wf_salvar_dw(dw_1);
}
