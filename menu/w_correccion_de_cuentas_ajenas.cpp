/*
 * Lists the journal lines and document types whose account belongs to another company, and moves
 * them to their own company's account on request. Opening the window runs wf_cargar, which shows
 * what wf_problemas reads and enables the correct button when at least one entry can be changed.
 * wf_corregir asks for confirmation, runs its updates in one transaction and then reloads the
 * list. The listing and the updates state the same conditions in separate SQL, so a change to one
 * must be repeated in the other. Both use the main transaction.
 */
#include "menu/w_correccion_de_cuentas_ajenas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "menu/correcciones_automatizadas.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/ui/units.h"

namespace {

// The default accounts of a document type.
const char* const kColumnasDeTipo[] = {
    "idf_cuenta_contable_docto",       "idf_cuenta_contable_iva",
    "idf_cuenta_contable_isr_credito", "idf_cuenta_contable_isr",
    "idf_cuenta_contable_complemento", "idf_cuenta_contable_cambio",
};

// The company's own posting account of the same code as the account `columna` names.
QString propia(const char* columna, const char* empresa) {
    // An aggregate without grouping gives one row even when nothing matches, so a company lacking
    // a detail account ('D') with that code yields null, which the updates test for. When several
    // accounts match, min settles on the lowest id. With matching ids 40 and 52, the result is 40.
    return QStringLiteral("(select min(p.id_cuenta_contable) from cuentas_contables p "
                          "  join cuentas_contables a on a.id_cuenta_contable = %1 "
                          " where p.idf_empresa = %2 and p.cuenta = a.cuenta "
                          "   and p.uso_de_la_cuenta = 'D')")
        .arg(QLatin1String(columna), QLatin1String(empresa));
}

// The inner join to the account drops lines that have none. propias counts the detail accounts
// with that code in the document's company, so 0 means there is nothing to move the line to. The
// closed month is reported through abierto instead of being filtered out, so those lines still
// appear.
const char* kLineas =
    "select 'L' as clase, trim(coalesce(dc.serie, '') || ' ' || coalesce(dc.numero, '')) as "
    "       documento, (select n.nombre from sp_nombre_de_periodo(dc.idf_periodo_mensual) n) as "
    "       periodo, pm.periodo_abierto as abierto, a.cuenta as cuenta, e.nombre as empresa, "
    "       (select count(*) from cuentas_contables p where p.idf_empresa = dc.idf_empresa "
    "         and p.cuenta = a.cuenta and p.uso_de_la_cuenta = 'D') as propias "
    "  from detalles_de_diario d "
    "  join documentos_contables dc on dc.id_documento_contable = d.idf_documento_contable "
    "  join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
    "  join cuentas_contables a on a.id_cuenta_contable = d.idf_cuenta_contable "
    "  join empresas e on e.id_empresa = dc.idf_empresa "
    " where a.idf_empresa <> dc.idf_empresa "
    " order by e.nombre, dc.idf_periodo_mensual, dc.serie, dc.numero";

QString tipos() {
    // Builds one select per default-account column and joins them with union all, so a type with
    // two foreign defaults gives two entries. The columns match those of kLineas in name and
    // order, because wf_problemas reads both queries through one definition. A type belongs to no
    // month: periodo is empty and abierto is fixed at 'S'.
    QStringList partes;
    for (const char* c : kColumnasDeTipo)
        partes << QStringLiteral(
                      "select 'T' as clase, t.abreviatura as documento, '' as periodo, "
                      "  'S' as abierto, a.cuenta as cuenta, e.nombre as empresa, "
                      "  (select count(*) from cuentas_contables p where p.idf_empresa = "
                      "    t.idf_empresa and p.cuenta = a.cuenta and p.uso_de_la_cuenta = 'D') as "
                      "propias "
                      "  from documentos t join cuentas_contables a on a.id_cuenta_contable = t.%1 "
                      "  join empresas e on e.id_empresa = t.idf_empresa "
                      " where a.idf_empresa <> t.idf_empresa")
                      .arg(QLatin1String(c));
    return partes.join(QStringLiteral(" union all "));
}

} // namespace

w_correccion_de_cuentas_ajenas::w_correccion_de_cuentas_ajenas()
    : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_correccion_de_cuentas_ajenas"));
    setTitle(QStringLiteral("Corrección de cuentas de otras empresas"));
    auto* texto = new QLabel(
        QStringLiteral("Líneas de diario y tipos de documento que usan una cuenta de otra "
                       "empresa. «Corregir» les pone la cuenta de detalle de su propia empresa "
                       "con el mismo código; las que no tienen cuenta igual o son de un mes "
                       "cerrado se quedan como están."),
        widget());
    texto->setWordWrap(true);
    mle_lista = new QPlainTextEdit(widget());
    mle_lista->setObjectName(QStringLiteral("mle_lista"));
    mle_lista->setReadOnly(true);
    cb_corregir = new QPushButton(QStringLiteral("C&orregir"), widget());
    cb_cerrar = new QPushButton(QStringLiteral("&Cerrar"), widget());
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cb_corregir);
    botones->addWidget(cb_cerrar);
    auto* layout = new QVBoxLayout(widget());
    layout->addWidget(texto);
    layout->addWidget(mle_lista, 1);
    layout->addLayout(botones);
    widget()->resize(rt::unitsToPixelsX(3000), rt::unitsToPixelsY(1800));
    QObject::connect(cb_corregir, &QPushButton::clicked, widget(), [this] { wf_corregir(); });
    QObject::connect(cb_cerrar, &QPushButton::clicked, widget(), [this] { rt::close(this); });
    // The list is filled when the window opens, not during construction, and wf_cargar then
    // decides whether the correct button is enabled.
    on(QStringLiteral("open"), [this](const rt::Args&) {
        wf_cargar();
        return rt::Value();
    });
}

QStringList w_correccion_de_cuentas_ajenas::wf_problemas() {
    rt::Transaction* t = f_transaccion_principal();
    QStringList lista;
    if (!t)
        return lista;
    // The journal lines come first, then the document types. A failed read adds its error as an
    // entry and ends the loop, keeping whatever was listed before it.
    for (const QString& sql : {QString::fromUtf8(kLineas), tipos()}) {
        rt::DataStore ds;
        // The query sits on a single indented line under the sql key, so the SQL built above must
        // contain no line breaks.
        ds.create(QStringLiteral("sql: |\n  ") + sql +
                  QStringLiteral("\ncolumns:\n"
                                 "  - {name: clase, type: char(1)}\n"
                                 "  - {name: documento, type: char(60)}\n"
                                 "  - {name: periodo, type: char(12)}\n"
                                 "  - {name: abierto, type: char(1)}\n"
                                 "  - {name: cuenta, type: char(30)}\n"
                                 "  - {name: empresa, type: char(150)}\n"
                                 "  - {name: propias, type: long}\n"));
        ds.setTransObject(t);
        if (ds.retrieve({}) < 0) {
            lista << QStringLiteral("Error: ") + t->sqlErrText();
            break;
        }
        for (long i = 1; i <= ds.rowCount(); ++i) {
            auto s = [&](const char* c) {
                return ds.getItemString(i, QLatin1String(c)).toString().trimmed();
            };
            const bool linea = s("clase") == QLatin1String("L");
            QString que = linea ? QStringLiteral("Documento ") + s("documento") +
                                      QStringLiteral(" (") + s("periodo") + QLatin1Char(')')
                                : QStringLiteral("Tipo de documento ") + s("documento");
            que += QStringLiteral(" de ") + s("empresa") + QStringLiteral(": cuenta ") +
                   s("cuenta") + QStringLiteral(" de otra empresa");
            QString estado;
            // The missing account is tested before the closed month, so an entry with both
            // obstacles reports only the first. With propias 0 and abierto 'N' it says that the
            // company has no such detail account. The opening words matter: wf_cargar looks for
            // "Se corrige" at the start of each entry.
            if (ds.getItemNumber(i, QStringLiteral("propias")).toInt() == 0)
                estado = QStringLiteral("Queda: la empresa no tiene una cuenta de detalle ") +
                         s("cuenta") + QStringLiteral(". ");
            else if (s("abierto") != QLatin1String("S"))
                estado = QStringLiteral("Queda: el mes está cerrado. ");
            else
                estado = QStringLiteral("Se corrige: ");
            lista << estado + que;
        }
    }
    // Ends the read on the shared main transaction, after an error too. Work a caller had pending
    // there would be committed with it, so call this with none outstanding.
    t->commit();
    return lista;
}

void w_correccion_de_cuentas_ajenas::wf_cargar() {
    const QStringList lista = wf_problemas();
    mle_lista->setPlainText(lista.isEmpty()
                                ? QStringLiteral("No hay cuentas de otras empresas en uso.")
                                : lista.join(QLatin1Char('\n')));
    // One entry that can be corrected is enough to enable the button. Error entries and those
    // starting with "Queda" do not count, so a list made only of these leaves it disabled.
    bool algo = false;
    for (const QString& l : lista)
        algo = algo || l.startsWith(QLatin1String("Se corrige"));
    cb_corregir->setEnabled(algo);
}

int w_correccion_de_cuentas_ajenas::wf_corregir() {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    // An answer other than 1 returns 0 before any update has been built or run.
    if (f_mensaje(QStringLiteral("Confirme"),
                  QStringLiteral("¿Desea poner a cada línea y tipo de documento la cuenta de su "
                                 "propia empresa con el mismo código?"),
                  3, 4, 2) != 1)
        return 0;
    QStringList sentencias;
    // The foreign-account and open-month tests match the listing, and the null test leaves a line
    // alone when its company lacks the code. The company is reached through the document, since
    // the subquery needs it for each line. Running the update again changes nothing, because a
    // corrected line no longer has a foreign account.
    sentencias << QStringLiteral(
                      "update detalles_de_diario d set d.idf_cuenta_contable = %1 "
                      " where exists (select 1 from documentos_contables dc "
                      "   join cuentas_contables a on a.id_cuenta_contable = d.idf_cuenta_contable "
                      "   join periodos_mensuales pm on pm.id_periodo_mensual = "
                      "        dc.idf_periodo_mensual "
                      "  where dc.id_documento_contable = d.idf_documento_contable "
                      "    and a.idf_empresa <> dc.idf_empresa and pm.periodo_abierto = 'S') "
                      "   and %1 is not null")
                      .arg(propia("d.idf_cuenta_contable",
                                  "(select dc.idf_empresa from documentos_contables dc where "
                                  "dc.id_documento_contable = d.idf_documento_contable)"));
    // Each column gets its own update, so a type with one correctable default and one without an
    // equivalent has the first changed and the second kept. There is no month test here.
    for (const char* c : kColumnasDeTipo) {
        const QString col = QStringLiteral("t.") + QLatin1String(c);
        sentencias << QStringLiteral("update documentos t set %1 = %2 where exists (select 1 "
                                     "from cuentas_contables a where a.id_cuenta_contable = %1 "
                                     "and a.idf_empresa <> t.idf_empresa) and %2 is not null")
                          .arg(col, propia(col.toLatin1().constData(), "t.idf_empresa"));
    }
    // The first failure undoes the statements already run, so journal lines are not left corrected
    // without the document types.
    for (const QString& s : sentencias) {
        if (t->execute(s) < 0) {
            f_mensaje(QStringLiteral("Error"), f_texto_de_error_de_base(t->sqlErrText()));
            t->rollback();
            return -1;
        }
    }
    if (!t->commit() || t->sqlCode() != 0) {
        f_mensaje(QStringLiteral("Error"), f_texto_de_error_de_base(t->sqlErrText()));
        t->rollback();
        return -1;
    }
    f_mensaje(QStringLiteral("Mensaje del sistema"),
              QStringLiteral("Se corrigieron las cuentas de otras empresas."));
    // Reading again leaves the entries that could not be corrected on view and disables the button
    // if nothing else can be changed.
    wf_cargar();
    return 1;
}
