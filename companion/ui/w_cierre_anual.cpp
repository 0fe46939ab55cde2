/*
 * Closes a fiscal year by writing one balanced journal entry in its period 13. The open event
 * fills the year list through wf_recuperar, and the button hands the chosen year's key to
 * wf_generar, which does the rest in a single transaction: check the year, lock the period, check
 * the setup, build the lines in memory, replace earlier closings, number, insert and commit. Once
 * the transaction is in hand, each early exit rolls it back, which also frees the period's lock.
 * Deletions and insertions start only after the lines have been found to balance.
 */
#include "companion/ui/w_cierre_anual.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {

const QString kTitulo = QStringLiteral("Cierre anual");

// The year's movement of each income, cost and expense posting account, read through the
// reader of the books from the year's first month to its period 13 with the closing entries
// left out, so that a closing being replaced does not count itself.
const QString kSaldos = QStringLiteral(
    "select c.id_cuenta_contable, c.cuenta, s.debe - s.haber "
    "  from sp_saldos_de_cuentas(?, ?, ?, 'S') s "
    "  join cuentas_contables c on c.id_cuenta_contable = s.idf_cuenta_contable "
    " where c.clasificacion in (4, 5, 6) and c.uso_de_la_cuenta = 'D' "
    "   and s.debe - s.haber <> 0 "
    " order by c.cuenta");

// The key is drawn from the gen_llaves generator and padded to twelve characters, so 4711 becomes
// 000000004711. The returning clause hands it back, because the lines need it as their parent key.
// The eight placeholders are filled by position in wf_generar, so a column added here must be
// matched there.
const QString kCabecera = QStringLiteral(
    "insert into documentos_contables (id_documento_contable, idf_documento, "
    " idf_periodo_mensual, fecha, fecha_de_operacion, usuario, estado_del_documento, numero, "
    " secuencia, descripcion, idf_moneda, tasa_de_cambio, valor, forma_que_afecta_iva) "
    "values (lpad(gen_id(gen_llaves, 1), 12, '0'), ?, ?, ?, current_timestamp, ?, '1', ?, ?, ?, "
    " 'GTQ', 1, ?, '0') returning id_documento_contable");

const QString kLinea = QStringLiteral(
    "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
    " idf_cuenta_contable, descripcion, debe, haber) "
    "values (lpad(gen_id(gen_llaves, 1), 12, '0'), ?, ?, ?, ?, ?)");

// One line of the entry, held in memory until all the checks have passed. `cuenta` carries the
// account's key, not its visible code, and only one of `debe` and `haber` is other than zero.
struct Linea {
    QString cuenta;
    rt::Decimal debe;
    rt::Decimal haber;
    QString texto;
};

// Ends the attempt when a rule refuses it. The rollback comes before the message, so the period is
// not kept locked while the user reads. The -1 lets callers return the call directly.
int negar(rt::Transaction* t, const QString& texto) {
    if (t)
        t->rollback();
    f_mensaje(kTitulo, texto, 1);
    return -1;
}

// Ends the attempt after a database error. The error text is copied before the rollback, which
// could replace it with its own outcome. Unlike negar, this needs a transaction that is not null.
int fallo(rt::Transaction* t, const QString& que) {
    const QString texto = f_texto_del_error(t->sqlErrText());
    t->rollback();
    f_mensaje(kTitulo, que + QStringLiteral("\r\n") + texto, 1);
    return -1;
}

} // namespace

w_cierre_anual::w_cierre_anual() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_cierre_anual"));
    setTitle(QStringLiteral("Cierre anual. Generación de asiento contable de cierre"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    auto* explicacion = new QLabel(
        QStringLiteral("Genera en el periodo 13 del año la partida que cierra las cuentas de "
                       "ingresos, costos y gastos contra la cuenta de utilidad del ejercicio."),
        w);
    explicacion->setWordWrap(true);
    layout->addWidget(explicacion);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Año fiscal:"), w);
    ddlb_ano = new QComboBox(w);
    ddlb_ano->setObjectName(QStringLiteral("ddlb_ano"));
    etiqueta->setBuddy(ddlb_ano);
    fila->addWidget(etiqueta);
    fila->addWidget(ddlb_ano, 1);
    layout->addLayout(fila);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cb_generar = new QPushButton(QStringLiteral("&Generar asiento de cierre"), w);
    cb_generar->setObjectName(QStringLiteral("cb_generar"));
    cb_generar->setDefault(true);
    cb_cerrar = new QPushButton(QStringLiteral("&Cerrar"), w);
    cb_cerrar->setObjectName(QStringLiteral("cb_cerrar"));
    botones->addWidget(cb_generar);
    botones->addWidget(cb_cerrar);
    layout->addLayout(botones);
    layout->addStretch(1);
    w->resize(520, 180);

    QObject::connect(cb_generar, &QPushButton::clicked, w, [this] {
        // The item's data is the key of the annual period, not the year shown; with an empty list
        // it is an empty string, which the next test catches.
        const QString ano = ddlb_ano->currentData().toString();
        if (ano.isEmpty()) {
            f_mensaje(kTitulo, QStringLiteral("Seleccione el año fiscal que desea cerrar."), 1);
            return;
        }
        wf_generar(ano);
    });
    QObject::connect(cb_cerrar, &QPushButton::clicked, w, [this] { rt::close(this); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        wf_recuperar();
        return rt::Value();
    });
}

void w_cierre_anual::wf_recuperar() {
    // Emptied first, so that calling this again does not list the years twice.
    ddlb_ano->clear();
    rt::Transaction* t = f_transaccion_principal();
    if (!t || gs_id_empresa.isEmpty())
        return;
    rt::Statement st(*t);
    if (!st.prepare(QStringLiteral("select id_periodo_anual, ano from periodos_anuales "
                                   " where idf_empresa = ? order by ano desc")) ||
        st.open({rt::Value(gs_id_empresa)}) != 0) {
        fallo(t, QStringLiteral("No pude leer los años fiscales de la empresa."));
        return;
    }
    std::vector<rt::Value> fila;
    int rc;
    // A fetch gives 0 for each row, a negative code for an error and something else at the end, so
    // rc has to be looked at again after the loop. The year is what the user sees, and the key
    // travels as item data.
    while ((rc = st.fetch(fila)) == 0)
        ddlb_ano->addItem(fila[1].toString().trimmed(), fila[0].toString());
    st.close();
    if (rc < 0) {
        fallo(t, QStringLiteral("No pude leer los años fiscales de la empresa."));
        return;
    }
    // Nothing was changed; the commit just ends the reading transaction, so that it does not stay
    // open as long as the window does.
    t->commit();
}

int w_cierre_anual::wf_generar(const QString& id_periodo_anual) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    const rt::Value empresa(gs_id_empresa);
    rt::Value ano, p13, fin13, p1;
    // The left join keeps two cases apart. A year of another company gives no row and leaves `ano`
    // null, while a year without period 13 still gives its `ano` with a null `p13`. That is also
    // why only negative results count as failures here.
    if (t->selectInto(QStringLiteral("select pa.ano, pm.id_periodo_mensual, pm.mes "
                                     "  from periodos_anuales pa "
                                     "  left join periodos_mensuales pm "
                                     "    on pm.idf_periodo_anual = pa.id_periodo_anual "
                                     "   and pm.correlativo = 13 "
                                     " where pa.id_periodo_anual = ? and pa.idf_empresa = ?"),
                      {rt::Value(id_periodo_anual), empresa}, {&ano, &p13, &fin13}) < 0)
        return fallo(t, QStringLiteral("No pude leer el año fiscal."));
    if (ano.isNull())
        return negar(t, QStringLiteral("El año fiscal no pertenece a la empresa."));
    const QString nombre_ano = ano.toString().trimmed();
    if (p13.isNull())
        return negar(t, QStringLiteral("El año %1 no tiene periodo de cierre (periodo 13); "
                                       "no hay dónde generar el asiento de cierre.")
                            .arg(nombre_ano));
    // The lowest correlativo is where the range of balances begins; p1 and p13 become its two ends
    // in kSaldos.
    if (t->selectInto(QStringLiteral("select first 1 id_periodo_mensual from periodos_mensuales "
                                     " where idf_periodo_anual = ? order by correlativo"),
                      {rt::Value(id_periodo_anual)}, {&p1}) < 0)
        return fallo(t, QStringLiteral("No pude leer los periodos del año."));

    // The period's lock for the rest of the transaction: a second station generating the same
    // closing waits here and then finds this one's entry.
    const QString estado = f_bloquear_periodo(p13.toString());
    // An empty answer means that the lock was not obtained, and "N" that the period is closed.
    // Both are settled before anything read from the period is relied on.
    if (estado.isEmpty())
        return fallo(t, QStringLiteral("No pude reservar el periodo de cierre."));
    if (estado == QLatin1String("N"))
        return negar(t, QStringLiteral("El periodo 13/%1 está cerrado. Ábralo para generar el "
                                       "asiento de cierre.")
                            .arg(nombre_ano));

    rt::Value utilidad, uso_utilidad;
    if (t->selectInto(QStringLiteral("select e.idf_cuenta_utilidad, c.uso_de_la_cuenta "
                                     "  from empresas e left join cuentas_contables c "
                                     "    on c.id_cuenta_contable = e.idf_cuenta_utilidad "
                                     " where e.id_empresa = ?"),
                      {empresa}, {&utilidad, &uso_utilidad}) < 0)
        return fallo(t, QStringLiteral("No pude leer la cuenta de utilidad de la empresa."));
    if (utilidad.isNull() || utilidad.toString().isEmpty())
        return negar(t, QStringLiteral("La empresa no tiene definida la cuenta de utilidad del "
                                       "ejercicio. Defínala en los datos de la empresa."));
    // The left join yields a null use when the profit account no longer exists, so that case is
    // refused here as well.
    if (uso_utilidad.toString() != QLatin1String("D"))
        return negar(t, QStringLiteral("La cuenta de utilidad del ejercicio de la empresa no es "
                                       "una cuenta de detalle."));

    rt::Value tipo;
    // Several types may carry the flag; ordering by abreviatura makes the choice the same on each
    // run.
    if (t->selectInto(QStringLiteral("select first 1 id_documento from documentos "
                                     " where idf_empresa = ? and solo_cierre_y_apertura = 'S' "
                                     " order by abreviatura"),
                      {empresa}, {&tipo}) < 0)
        return fallo(t, QStringLiteral("No pude leer los tipos de documento."));
    if (tipo.isNull())
        return negar(t, QStringLiteral("La empresa no tiene un tipo de documento de cierre y "
                                       "apertura (\"Solo cierre y apertura\"). Defina uno."));

    // The closings already in the period, to be replaced.
    QStringList anteriores;
    {
        rt::Statement st(*t);
        // The search goes by the type's flag and not by `tipo`, so a closing entered under another
        // closing-and-opening type is found too. Only the keys are gathered at this point, because
        // the user has not yet agreed to the replacement.
        if (!st.prepare(QStringLiteral(
                "select dc.id_documento_contable from documentos_contables dc "
                "  join documentos d on d.id_documento = dc.idf_documento "
                " where dc.idf_periodo_mensual = ? and d.solo_cierre_y_apertura = 'S'")) ||
            st.open({p13}) != 0)
            return fallo(t, QStringLiteral("No pude leer el periodo de cierre."));
        std::vector<rt::Value> fila;
        int rc;
        while ((rc = st.fetch(fila)) == 0)
            anteriores << fila[0].toString();
        st.close();
        if (rc < 0)
            return fallo(t, QStringLiteral("No pude leer el periodo de cierre."));
    }

    // The lines: each account's movement on the other side, the result to the profit account.
    std::vector<Linea> lineas;
    rt::Decimal neto;
    {
        rt::Statement st(*t);
        if (!st.prepare(kSaldos) || st.open({empresa, p1, p13}) != 0)
            return fallo(t, QStringLiteral("No pude leer los saldos del año."));
        std::vector<rt::Value> fila;
        int rc;
        while ((rc = st.fetch(fila)) == 0) {
            const rt::Decimal m = fila[2].toDecimal();
            // m is debit minus credit, and the line takes the opposite side to bring the account
            // to zero. An income account with m = -1000 gets debe 1000, and an expense account
            // with m = 600 gets haber 600.
            lineas.push_back({fila[0].toString(), m.sign() < 0 ? -m : rt::Decimal(),
                              m.sign() > 0 ? m : rt::Decimal(), QStringLiteral("Cierre")});
            // Adds up the movements with their signs: the two accounts above leave -1000 + 600 =
            // -400, a negative figure meaning a profit.
            neto = *neto.add(m);
        }
        st.close();
        if (rc < 0)
            return fallo(t, QStringLiteral("No pude leer los saldos del año."));
    }
    // kSaldos already leaves out accounts without movement, so an empty list means that there is
    // nothing to close.
    if (lineas.empty())
        return negar(t, QStringLiteral("No hay saldos de ingresos, costos o gastos que cerrar en "
                                       "el año %1.")
                            .arg(nombre_ano));
    // The profit account takes up the difference. With neto = -400 it gets haber 400, and both
    // sides come to 1000. When neto is zero the lines already balance, and a line with two zeros
    // would add nothing.
    if (!neto.isZero())
        lineas.push_back({utilidad.toString(), neto.sign() > 0 ? neto : rt::Decimal(),
                          neto.sign() < 0 ? -neto : rt::Decimal(),
                          QStringLiteral("Resultado del ejercicio")});
    // The entry balances to the cent before anything is written.
    rt::Decimal debe, haber;
    // Both totals are summed again from the finished lines instead of derived from neto, so a slip
    // in choosing sides would show up here. `debe` is used again in the closing message.
    for (const Linea& l : lineas) {
        debe = *debe.add(l.debe);
        haber = *haber.add(l.haber);
    }
    if (debe != haber)
        return negar(t, QStringLiteral("El asiento de cierre no cuadra (debe %1, haber %2); no "
                                       "se guardó.")
                            .arg(debe.format(QStringLiteral("###,###,##0.00")),
                                 haber.format(QStringLiteral("###,###,##0.00"))));

    if (!anteriores.isEmpty()) {
        // Only the answer 1 goes on. With other answers the rollback frees the period and 0 tells
        // the caller that the earlier closing stays. The period remains locked while the question
        // is on screen, so another station generating the same closing waits for the answer.
        if (f_mensaje(kTitulo,
                      QStringLiteral("Ya existe una partida de cierre en el periodo 13/%1. "
                                     "¿Desea reemplazarla?")
                          .arg(nombre_ano),
                      3, 4, 2) != 1) {
            t->rollback();
            return 0;
        }
        for (const QString& id : anteriores) {
            // Shares the transaction with the new entry, so a failure in a later step brings the
            // earlier closing back.
            if (t->execute(QStringLiteral("delete from documentos_contables "
                                          " where id_documento_contable = ?"),
                           {rt::Value(id)}) != 0)
                return fallo(t, QStringLiteral("No pude eliminar la partida de cierre anterior."));
        }
    }

    // Numbered in period 13 as a save numbers: the counter moves with the period held.
    rt::Value numero;
    // Raising and reading the counter in one statement leaves no gap between the two: 41 becomes
    // 42 and 42 is returned, and a null counter starts at 1. Unlike the reads above, any result
    // but 0 is a failure, because the entry cannot go on without its number.
    if (t->selectInto(QStringLiteral("update periodos_mensuales "
                                     "   set sq_doctos_en_periodo = "
                                     "       coalesce(sq_doctos_en_periodo, 0) + 1 "
                                     " where id_periodo_mensual = ? "
                                     " returning sq_doctos_en_periodo"),
                      {p13}, {&numero}) != 0)
        return fallo(t, QStringLiteral("No pude numerar la partida de cierre."));
    rt::Value id;
    // The number goes in twice, as text for numero and as it came for secuencia. The date is the
    // `mes` value of period 13, and the document's value is the size of the result without its
    // sign, 400 in the example above.
    if (t->selectInto(kCabecera,
                      {tipo, p13, fin13, rt::Value(gs_usuario), rt::Value(numero.toString()),
                       numero, rt::Value(QStringLiteral("Cierre del ejercicio ") + nombre_ano),
                       rt::Value(neto.abs())},
                      {&id}) != 0)
        return fallo(t, QStringLiteral("No pude guardar la partida de cierre."));
    // Prepared once and executed for each line with the header's key, so the header has to be
    // inserted first.
    rt::Statement linea(*t);
    if (!linea.prepare(kLinea))
        return fallo(t, QStringLiteral("No pude guardar la partida de cierre."));
    for (const Linea& l : lineas) {
        if (linea.execute({id, rt::Value(l.cuenta), rt::Value(l.texto), rt::Value(l.debe),
                           rt::Value(l.haber)}) != 0)
            return fallo(t, QStringLiteral("No pude guardar la partida de cierre."));
    }
    if (!t->commit())
        return fallo(t, QStringLiteral("No pude asegurar la partida de cierre en la base de datos."));
    // Set only after the commit, so it does not name a document that was rolled back; after a
    // failed run it still holds the key from the last successful one.
    is_id_documento = id.toString();
    f_mensaje(kTitulo,
              QStringLiteral("Se generó la partida de cierre del año %1 con %2 líneas "
                             "(debe y haber %3).")
                  .arg(nombre_ano)
                  .arg(lineas.size())
                  .arg(debe.format(QStringLiteral("###,###,##0.00"))));
    return 1;
}
