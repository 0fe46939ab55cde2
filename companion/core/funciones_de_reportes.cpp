/*
 * Answers small questions that reports ask about a period, a document or a company, and reshapes
 * masks and tax numbers without touching the database. The period readers share one helper that
 * fetches a single column and turns a missing connection, a blank id or a failed read into null,
 * which each reader then maps to an empty text or the unset date. The database reads made here
 * take their transaction from f_transaccion_principal on every call and keep no state between
 * calls. The quick-reference table at the end is copied into a store, and a report control is
 * filled through its own store.
 */
#include "companion/core/funciones_de_reportes.h"

#include "companion/core/documentos.h"
#include "companion/core/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"

namespace {

// One column of the period, read through the same view the report queries join.
rt::Value delPeriodo(const QString& id_periodo, const char* columna) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value v;
    if (!t || id_periodo.trimmed().isEmpty())
        return rt::Value::null(rt::Value::Type::String);
    // A parameter marker can stand for a value but not for a column name, so the column is spliced
    // into the SQL. Callers pass literals from this file; text from a user must never reach it.
    // The id is bound as a parameter.
    if (t->selectInto(QStringLiteral("select %1 from v_periodos_mensuales where "
                                     "id_periodo_mensual = ?")
                          .arg(QLatin1String(columna)),
                      {rt::Value(id_periodo.trimmed())}, {&v}) != 0)
        return rt::Value::null(rt::Value::Type::String);
    return v;
}

QString texto(const rt::Value& v) {
    // Null and blank both come out as an empty text, so callers need only one test for "nothing
    // there".
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

QString f_texto_de_periodo(const QString& id_periodo) {
    return texto(delPeriodo(id_periodo, "nombre"));
}

// Reads the same column as f_texto_de_periodo, so both give the same text for one id.
QString f_nombre_del_mes(const QString& id_periodo) {
    return texto(delPeriodo(id_periodo, "nombre"));
}

QDate f_fecha_mes_iva(const QString& id_periodo) {
    const rt::Value v = delPeriodo(id_periodo, "mes");
    return v.isNull() ? rt::defaultDate() : v.toDate();
}

QString f_corte_de_saldo(const QString& id_periodo) {
    // Asks the view for the very id it was given: the answer is that id when the view has the row
    // and "" when it has not, which makes this an existence test as well.
    return texto(delPeriodo(id_periodo, "id_periodo_mensual"));
}

QString f_formato_de_mascara(const QString& mascara) {
    QString out = mascara;
    // Characters are replaced in place, so length and separators stay as they were: "#-##-000"
    // becomes "@-@@-@@@".
    for (QChar& c : out)
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('9') ||
            c == QLatin1Char('@'))
            c = QLatin1Char('@');
    return out;
}

QString f_codigo_de_sucursal(const QString& id_sucursal) {
    return f_nombre_de_sucursal(id_sucursal);
}

QString f_modo_cxx_de_documento(const QString& id_documento) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value modo;
    // The mode belongs to the document's type, hence the join. The company condition uses the
    // global, so a document of another company answers "" just like one that does not exist.
    if (!t || id_documento.trimmed().isEmpty() ||
        t->selectInto(QStringLiteral("select d.base_cxx from documentos_contables dc join "
                                     "documentos d on d.id_documento = dc.idf_documento where "
                                     "dc.id_documento_contable = ? and dc.idf_empresa = ?"),
                      {rt::Value(id_documento.trimmed()), rt::Value(gs_id_empresa)}, {&modo}) != 0)
        return QString();
    return texto(modo);
}

int f_datos_de_empresa(const QString& id_empresa, QString& nit, QString& segundo,
                       QString& razon_social, QString& nombre_largo) {
    // The outputs are emptied before the read, so a result of -1 leaves no values from an earlier
    // call. For the same reason id_empresa must not be the same string object as one of the
    // outputs. Nothing fills segundo afterwards.
    nit.clear();
    segundo.clear();
    razon_social.clear();
    nombre_largo.clear();
    rt::Transaction* t = f_transaccion_principal();
    rt::Value n, r, l, nombre;
    if (!t || t->selectInto(QStringLiteral("select nit, razon_social, nombre_largo, nombre from "
                                           "empresas where id_empresa = ?"),
                            {rt::Value(id_empresa)}, {&n, &r, &l, &nombre}) != 0)
        return -1;
    nit = texto(n);
    // The names fall back in steps, and the order of these two lines matters: a blank legal name
    // takes nombre, and a blank long name takes the legal name just chosen. With only nombre
    // filled, all the names returned are equal to it.
    razon_social = texto(r).isEmpty() ? texto(nombre) : texto(r);
    nombre_largo = texto(l).isEmpty() ? razon_social : texto(l);
    return 1;
}

QString f_nit_comparable(const QString& nit) {
    QString out;
    // Upper case comes first so that a final "k" is kept: "0012345-k" leaves "0012345K" here and
    // "12345K" after the zeros are dropped.
    for (const QChar c : nit.toUpper())
        if (c.isDigit() || c == QLatin1Char('K'))
            out += c;
    // The size test keeps the last character, so "000" ends as "0" and not as an empty text. It
    // also keeps front() from being called on an empty string.
    while (out.size() > 1 && out.front() == QLatin1Char('0'))
        out.remove(0, 1);
    return out;
}

QString f_nit_para_comparar(const QString& nit) {
    return f_nit_comparable(nit);
}

int f_documento_serie_numero(const QString&, const QString&, const QString&) {
    return 1;
}

namespace {

// One row of the sheet. The texts are held as UTF-8 bytes, which is why the filler decodes them
// with fromUtf8; a Latin-1 conversion would break the accented letters.
struct Entrada {
    const char* seccion;
    const char* tecla;
    const char* accion;
};

// The sheet: the keys every window shares, document entry, and the report viewer's commands.
const Entrada kGuia[] = {
    {"Teclas generales", "F2", "Lista de selección del campo (campos en celeste)"},
    {"Teclas generales", "F3", "Ingreso de documentos contables"},
    {"Teclas generales", "F4", "Agregar una fila"},
    {"Teclas generales", "F5", "Valor automático del campo (campos en amarillo pálido)"},
    {"Teclas generales", "F9", "Escoger otro tipo de documento"},
    {"Teclas generales", "F11", "Guardar"},
    {"Teclas generales", "F12", "Imprimir"},
    {"Teclas generales", "Esc", "Cancelar o cerrar una lista de selección"},
    {"Documentos contables", "Re Pág / Av Pág", "Documento anterior o siguiente"},
    {"Documentos contables", "F12", "Vista preliminar del documento"},
    {"Reportes", "Ctrl+1", "Recuperar el reporte con otros argumentos"},
    {"Reportes", "Ctrl+2", "Guardar el reporte como TXT, CSV y otros formatos"},
    {"Reportes", "Ctrl+3", "FiltraFácil: mostrar las líneas que cumplen un criterio"},
    {"Reportes", "Ctrl+4", "Ordenar el reporte"},
    {"Reportes", "Ctrl+5", "Zoom: cambiar el tamaño de las letras"},
    {"Reportes", "Ctrl+6", "Marcador en las líneas seleccionadas"},
    {"Reportes", "Ctrl+7", "Líneas de subrayado para facilitar la lectura"},
    {"Reportes", "Ctrl+8", "Exportar a Excel"},
    {"Reportes", "Ctrl+9", "Copiar los datos al portapapeles"},
    {"Reportes", "Ctrl+0", "Zoom al 100 %"},
    {"Reportes", "Ctrl+Alt+1", "Enviar a la impresora"},
    {"Reportes", "Ctrl+Alt+2", "Guardar en PDF"},
    {"Reportes", "Doble clic", "Abrir el documento contable de la línea"},
    {"Reportes", "Ctrl+Q", "Cerrar el reporte"},
};

} // namespace

int f_llenar_guia_rapida(rt::DataStore& filas) {
    filas.reset();
    for (const Entrada& e : kGuia) {
        const long r = filas.insertRow(0);
        // A row number below 1 means that no row was added. The fill stops there, and the rows
        // inserted before it stay in the store.
        if (r < 1)
            return -1;
        filas.setItem(r, QStringLiteral("seccion"), rt::Value(QString::fromUtf8(e.seccion)));
        filas.setItem(r, QStringLiteral("tecla"), rt::Value(QString::fromUtf8(e.tecla)));
        filas.setItem(r, QStringLiteral("accion"), rt::Value(QString::fromUtf8(e.accion)));
    }
    filas.resetUpdate();
    return 1;
}

int f_llenar_guia_rapida(rt::DataWindow* dw) {
    if (!dw)
        return -1;
    // Groups are recalculated whatever the fill answered, so they match the rows now in the store;
    // the caller still receives the fill's own result.
    const int r = f_llenar_guia_rapida(dw->store());
    dw->groupCalc();
    return r;
}
