/*
 * Shared pieces of the document query windows: the check for a selected company, the quick search,
 * the reading of filter fields and the building of filter controls. Filter text becomes typed
 * values in which null stands for "not given", and those values go to the queries as arguments.
 * The lists and the quick search read the company from gs_id_empresa when they are called.
 * registrar_consultas makes the windows available by name.
 */
#include "companion/ui/consultas_de_documentos.h"

#include <vector>

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/nit.h"
#include "companion/ui/f_mostrar_documento_contable.h"
#include "companion/ui/w_consulta_detalles_diario.h"
#include "companion/ui/w_consulta_rapida_documentos.h"
#include "companion/ui/w_consulta_reversion_documentos.h"
#include "companion/ui/w_tablero_cuenta_contable.h"
#include "companion/ui/w_tablero_notas.h"
#include "companion/ui/w_tipos_de_documentos_empresa.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/window.h"

// On false the window has already been told to close, so the caller should stop there and not go
// on to fill it.
bool f_consulta_con_empresa(rt::Window* ventana) {
    if (!gs_id_empresa.trimmed().isEmpty())
        return true;
    f_mensaje(QStringLiteral("Advertencia"),
              QStringLiteral("Primero seleccione una empresa: esta consulta trabaja sobre los "
                             "libros de la empresa seleccionada."),
              2);
    if (ventana)
        rt::close(ventana);
    return false;
}

// Rows count from 1. The range check comes first so that getItem is never asked for a row that is
// not there.
int f_abrir_documento_de_fila(rt::DataWindow* dw, long fila) {
    if (!dw || fila < 1 || fila > dw->rowCount())
        return 0;
    return f_mostrar_documento_contable(
        dw->getItem(fila, QStringLiteral("id_documento_contable")).toString());
}

// The data object must already be set on `dw`, since none is assigned here. The result follows
// f_buscar_inteligente: the retrieve's answer, 0 for a text not searched, -1 when there is no data
// window or the transaction cannot be set.
long f_consulta_rapida(rt::DataWindow* dw, const QString& texto) {
    if (!dw)
        return -1;
    dw->reset();
    const QString buscado = texto.trimmed();
    // No number, series or NIT is longer; a longer text can only be no match.
    if (buscado.isEmpty() || buscado.size() > 41)
        return 0;
    // An amount as users type it ("1,234.56"); anything else is no amount.
    rt::Value monto = rt::Value::null(rt::Value::Type::String);
    // The amount travels as text rounded to two decimals. If the text does not parse, or the
    // rounding fails, it stays null and the other arguments still carry the search.
    if (const auto d = rt::Decimal::parse(buscado)) {
        if (const auto r = d->roundChecked(2))
            monto = rt::Value(r->toString());
    }
    // "A-123": series and number; a dash inside the number itself stays with it.
    const int guion = buscado.lastIndexOf(QLatin1Char('-'));
    // The split is at the last dash: "A-B-123" gives series "A-B" and number "123". A dash in
    // first place, as in "-5", leaves both null, and "A-" gives a series with a null number. The
    // whole text is passed as well.
    const rt::Value serie = f_texto_o_nulo(guion > 0 ? buscado.left(guion) : QString());
    const rt::Value numero = f_texto_o_nulo(guion > 0 ? buscado.mid(guion + 1) : QString());
    if (dw->setTransObject(f_transaccion_principal()) != 1)
        return -1;
    // The arguments are matched by position with those of the data object: company, text, cleaned
    // NIT, series, number, amount.
    return dw->retrieve({rt::Value(gs_id_empresa), rt::Value(buscado),
                         rt::Value(f_nit_limpio(buscado)), serie, numero, monto});
}

rt::Value f_texto_o_nulo(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? rt::Value::null(rt::Value::Type::String) : rt::Value(t);
}

// Blank text skips the cleaning and becomes null. A NIT with nothing left after cleaning becomes
// null too.
rt::Value f_nit_o_nulo(const QString& texto) {
    return f_texto_o_nulo(texto.trimmed().isEmpty() ? texto : f_nit_limpio(texto));
}

namespace {

// A null result has two meanings, told apart by `ok`: blank text is a date not given (true), while
// "31/02/2024" is a mistake (false).
rt::Value fechaONula(const QString& texto, bool& ok) {
    const QString t = texto.trimmed();
    ok = true;
    if (t.isEmpty())
        return rt::Value::null(rt::Value::Type::Date);
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    ok = d.isValid();
    return ok ? rt::Value(d) : rt::Value::null(rt::Value::Type::Date);
}

} // namespace

// Both outputs are written even when the answer is false, so callers must check the result before
// using them.
bool f_rango_de_fechas(const QString& desde_texto, const QString& hasta_texto, rt::Value& desde,
                       rt::Value& hasta) {
    bool desdeOk = false, hastaOk = false;
    desde = fechaONula(desde_texto, desdeOk);
    hasta = fechaONula(hasta_texto, hastaOk);
    // Both texts are read before this test, so two bad dates bring up one message.
    if (!desdeOk || !hastaOk) {
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("Escriba las fechas como dd/mm/aaaa (por ejemplo 31/07/2024)."),
                  2);
        return false;
    }
    // A missing end leaves the range open, so the order is checked only when both dates are there.
    // Equal dates pass as a range of one day.
    if (!desde.isNull() && !hasta.isNull() && hasta.toDate() < desde.toDate()) {
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("La fecha final es anterior a la inicial."), 2);
        return false;
    }
    return true;
}

// `columna` counts pairs of label and control, not grid columns: 0 uses grid columns 0 and 1, and
// 1 uses 2 and 3. The buddy link lets a "&" in the label's text move the focus to the control.
void f_campo_de_filtro(QGridLayout* filtros, const char* texto, QWidget* control, int fila,
                       int columna) {
    auto* etiqueta = new QLabel(QString::fromUtf8(texto), control->parentWidget());
    etiqueta->setBuddy(control);
    filtros->addWidget(etiqueta, fila, columna * 2);
    filtros->addWidget(control, fila, columna * 2 + 1);
}

// The SQL must have exactly one marker, for the company, and return the stored id first and the
// visible text second.
void f_llenar_lista(QComboBox* lista, const QString& sql) {
    lista->clear();
    // This entry goes in before the database is touched, so it is there even when the read fails.
    // Its data is an empty string, which f_texto_o_nulo turns into null, that is, no filter.
    lista->addItem(QStringLiteral("(Todos)"), QString());
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return;
    rt::Statement s(*t, sql);
    int rc = s.open({rt::Value(gs_id_empresa)});
    std::vector<rt::Value> fila;
    // Zero means a row was read. Any other code ends the loop, and only a negative one is reported
    // as an error below; the rows added before it stay in the list.
    while (rc == 0) {
        rc = s.fetch(fila);
        if (rc == 0)
            lista->addItem(fila[1].toString().trimmed(), fila[0].toString().trimmed());
    }
    s.close();
    if (rc < 0)
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No se pudo leer la lista:\n") + t->sqlErrText(), 1);
}

// Newest periods come first. Number 3 of year 2024 shows as "03/2024", padded to two digits.
void f_llenar_periodos(QComboBox* lista) {
    f_llenar_lista(lista, QStringLiteral("select pm.id_periodo_mensual, "
                                         "lpad(pm.correlativo, 2, '0') || '/' || trim(pa.ano) "
                                         "from periodos_mensuales pm join periodos_anuales pa "
                                         "on pa.id_periodo_anual = pm.idf_periodo_anual "
                                         "where pa.idf_empresa = ? "
                                         "order by pa.ano desc, pm.correlativo desc"));
}

// The label and box belong to `padre`, and `layout` takes over the row. The stretch of 1 gives the
// spare width to the box, and the object name lets other code find it.
QLineEdit* f_caja_de_busqueda(QVBoxLayout* layout, QWidget* padre, const QString& pista) {
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("&Buscar:"), padre);
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QStringLiteral("sle_buscar"));
    caja->setPlaceholderText(pista);
    etiqueta->setBuddy(caja);
    fila->addWidget(etiqueta);
    fila->addWidget(caja, 1);
    layout->addLayout(fila);
    return caja;
}

namespace companion_ui {

// Has to run before one of these windows is asked for by name. Nothing ties the string to the type
// at compile time, so a renamed class needs both changed together.
void registrar_consultas() {
    rt::registerClass<w_consulta_rapida_documentos>("w_consulta_rapida_documentos");
    rt::registerClass<w_tipos_de_documentos_empresa>("w_tipos_de_documentos_empresa");
    rt::registerClass<w_consulta_reversion_documentos>("w_consulta_reversion_documentos");
    rt::registerClass<w_consulta_detalles_diario>("w_consulta_detalles_diario");
    rt::registerClass<w_tablero_notas>("w_tablero_notas");
    rt::registerClass<w_tablero_cuenta_contable>("w_tablero_cuenta_contable");
}

} // namespace companion_ui
