/*
 * Builds the popup of a report cell and turns a click on it into a filter condition for the
 * report. The caller first hands over the data window and the clicked object, then the cell's
 * value, since the value step enables entries according to the object. A comparison entry joins
 * its test to the filter in force, leaves the text in rt::message().stringParm and fires an event;
 * the report's own handler does the filtering.
 */
#include "companion/core/m_filtra_facil_celda.h"

#include "companion/core/f_expresion_de_filtro.h"
#include "runtime/ui/message.h"

m_filtra_facil_celda::m_filtra_facil_celda() {
    setClassName(QStringLiteral("m_filtra_facil_celda"));
    setText(QStringLiteral("m_filtra_facil_celda"));
    struct Entrada {
        const char* nombre;
        const char* texto;
        const char* operador;
    };
    static const Entrada entradas[] = {
        {"m_igual", "Mostrar sólo este valor", "="},
        {"m_distinto", "Ocultar este valor", "<>"},
        {"m_desde", "Desde este valor", ">="},
        {"m_hasta", "Hasta este valor", "<="},
        {"m_contiene", "Que contenga este texto", "contiene"},
    };
    for (const Entrada& e : entradas) {
        auto* item = new rt::MenuItem(this, QString::fromLatin1(e.nombre));
        // The texts hold accents and an ellipsis, so they are read as UTF-8; names and operators
        // are plain ASCII.
        item->setText(QString::fromUtf8(e.texto));
        const QString operador = QString::fromLatin1(e.operador);
        // The operator is captured by value because the local one is gone when the click comes.
        item->onClicked([this, operador] { filtrar(operador); });
    }
    (new rt::MenuItem(this, QStringLiteral("m_separador")))->setText(QStringLiteral("-"));
    auto* quitar = new rt::MenuItem(this, QStringLiteral("m_quitar"));
    quitar->setText(QStringLiteral("Quitar los filtros"));
    quitar->onClicked([this] { rt::triggerEvent(idw_reporte.data(), "ue_filtro_quitar"); });
    auto* dialogo = new rt::MenuItem(this, QStringLiteral("m_dialogo"));
    dialogo->setText(QStringLiteral("Filtro avanzado…"));
    dialogo->onClicked([this] { rt::triggerEvent(idw_reporte.data(), "ue_filtro_dialogo"); });
    m_ver_documento = new rt::MenuItem(this, QStringLiteral("m_ver_documento"));
    m_ver_documento->setText(QStringLiteral("Ver el documento"));
    // Stays off until mf_permitir_drilldown(true) says the report can open the document of a row.
    m_ver_documento->setEnabled(false);
    m_ver_documento->onClicked([this] { rt::triggerEvent(idw_reporte.data(), "ue_drilldown"); });
}

int m_filtra_facil_celda::mf_asignar_datawindow(rt::DataWindow* dw, const rt::DwObjectRef& objeto) {
    idw_reporte = dw;
    idwo_objeto = objeto;
    // Cleared first so that the type of the cell clicked before does not linger when there is no
    // object now.
    ib_numerico = false;
    if (dw && !objeto.isNull()) {
        // Four letters are enough to drop the length or the decimals: "decimal(2)" becomes "deci"
        // and counts as a number, "char(30)" becomes "char" and does not.
        const QString tipo = dw->describe(objeto.name + QStringLiteral(".coltype")).left(4);
        ib_numerico = tipo == QLatin1String("deci") || tipo == QLatin1String("numb") ||
                      tipo == QLatin1String("nume") || tipo == QLatin1String("long") ||
                      tipo == QLatin1String("int") || tipo == QLatin1String("real");
    }
    return 1;
}

int m_filtra_facil_celda::mf_permitir_drilldown(bool permitir) {
    m_ver_documento->setEnabled(permitir);
    return 1;
}

// Must follow mf_asignar_datawindow: the object stored there decides whether the five comparison
// entries are enabled. On a heading or a line they go grey, while the entries that remove filters
// or open the dialog keep their state.
int m_filtra_facil_celda::mf_asignar_valor(const QString& valor) {
    is_valor = valor;
    // Only a column or a computed field gives something to filter by.
    const bool hay = !idwo_objeto.isNull() && (idwo_objeto.type == QLatin1String("column") ||
                                               idwo_objeto.type == QLatin1String("compute"));
    for (const char* n : {"m_igual", "m_distinto", "m_desde", "m_hasta", "m_contiene"})
        if (rt::MenuItem* i = find(QString::fromLatin1(n)))
            i->setEnabled(hay);
    return 1;
}

QString m_filtra_facil_celda::mf_condicion(const QString& operador) const {
    const QString nueva = f_expresion_de_filtro(
        f_condicion_de_filtro(idwo_objeto.name, operador, is_valor, ib_numerico));
    const QString vigente = idw_reporte ? idw_reporte->store().filterText() : QString();
    if (vigente.trimmed().isEmpty())
        return nueva;
    // The parentheses keep an "or" in the old filter from mixing with the new test: "a or b" plus
    // "c" must read "(a or b) and (c)", since "a or b and c" would let through every row that
    // meets a.
    return QLatin1Char('(') + vigente + QStringLiteral(") and (") + nueva + QLatin1Char(')');
}

void m_filtra_facil_celda::filtrar(const QString& operador) {
    if (!idw_reporte)
        return;
    // The condition has to be in the message before the event fires, as the event itself carries
    // no argument.
    rt::message().stringParm = mf_condicion(operador);
    rt::triggerEvent(idw_reporte.data(), "ue_filtro_condicion");
}
