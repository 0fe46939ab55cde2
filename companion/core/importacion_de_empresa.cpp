/*
 * Copies the accounting documents of one company, with their journal lines, into another company
 * for a range of months. The source's documents and lines are first read into memory under their
 * codes, then each code is looked up among the target's own, and writing starts only when none is
 * missing. Everything runs in the caller's transaction, which ends here in a commit or a rollback
 * once the null check is passed. The result is 1 after the commit, 0 when the source has nothing
 * to copy and -1 on a refusal or failure, with the reason in r->error.
 */
#include "companion/core/importacion_de_empresa.h"

#include <map>
#include <set>
#include <vector>

#include <QDateTime>
#include <QHash>

#include "companion/core/periodos.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {

// The header columns copied as they are; the keys, numbers and links are the target's own.
const char* const kColumnas[] = {
    "fecha", "estado_del_documento", "serie", "numero", "nit", "nombre", "tipo_fiscal",
    "clase_fiscal", "librado", "descripcion", "referencia", "comentario", "idf_moneda",
    "tasa_de_cambio", "valor", "forma_que_afecta_iva", "importacion_o_exportacion", "bienes",
    "servicios", "importaciones", "exportaciones", "combustibles", "otros_impuestos",
    "retencion_isr", "retencion_iva", "xml_iva", "galoness", "galonesr", "galonesd", "galoneso",
    "idps", "idpr", "idpd", "idpo", "nit_cxx", "nit2_cxx"};

// A source header held under codes instead of keys, since the source's keys mean nothing in the
// target. The codes are stored trimmed and upper-cased, the same form mapa gives its own, so the
// lookups ignore case and padding.
struct Documento {
    // The source's key, used only to find the document's lines in memory; the copy gets a new key
    // from the generator.
    QString id;
    QString tipo;       // abbreviation
    QString sucursal;   // branch code, "" without
    int periodo = 0;    // ano * 100 + correlativo
    QString nombre_periodo;
    std::vector<rt::Value> valores; // kColumnas, in order
};

// One journal line. It is filled by position from the fetched row, so the order of these fields
// must follow the select. Texts and amounts stay as rt::Value, which lets a null reach the insert
// as a null.
struct Linea {
    QString cuenta; // code, "" without account
    rt::Value descripcion, descripcion_larga, debe, haber;
};

// Ends the work after a database error. The error text is taken before the rollback, which is
// another call on the same transaction. Returning -1 lets a caller leave with a single return
// statement.
int fallo(rt::Transaction* t, CopiaDeEmpresa* r, const QString& que) {
    r->error = que + f_texto_del_error(t->sqlErrText());
    t->rollback();
    return -1;
}

// The counterpart of fallo for refusals decided here, where there is no database text to add.
int negar(rt::Transaction* t, CopiaDeEmpresa* r, const QString& texto) {
    r->error = texto;
    t->rollback();
    return -1;
}

// code -> key, read once per table
bool mapa(rt::Transaction* t, const QString& sql, const QString& empresa,
          QHash<QString, QString>& m) {
    rt::Statement st(*t);
    if (!st.prepare(sql) || st.open({rt::Value(empresa)}) != 0)
        return false;
    std::vector<rt::Value> f;
    int rc;
    // The code is trimmed and upper-cased but the value is kept as read, so a lookup must
    // upper-case its code first. If two rows share a code, the later one replaces the earlier.
    while ((rc = st.fetch(f)) == 0)
        m.insert(f[0].toString().trimmed().toUpper(), f[1].toString());
    // 100 is the end of the rows. Any other code means the read broke off, and a half-read map
    // would report existing codes as missing.
    return rc == 100;
}

} // namespace

int f_importar_de_otra_empresa(const QString& origen, const QString& destino,
                               const QString& usuario, const QDate& desde, const QDate& hasta,
                               const QStringList& tipos, rt::Transaction* t, CopiaDeEmpresa* r) {
    // Without a transaction there is nothing to roll back, so this exit leaves r untouched.
    if (!t)
        return -1;
    if (origen.isEmpty())
        return negar(t, r, QStringLiteral("Seleccione la empresa de la que desea importar."));
    if (origen == destino)
        return negar(t, r, QStringLiteral("La empresa de origen es la misma empresa "
                                          "seleccionada; elija otra."));
    // An invalid date is refused here with the same text as a reversed range.
    if (!desde.isValid() || !hasta.isValid() || desde > hasta)
        return negar(t, r, QStringLiteral("El periodo final es anterior al inicial."));
    rt::Value acceso, f_origen, f_destino;
    // One row answers three questions. The count is 1 only if the source company exists and the
    // user is 'admin' or has a rights row for it, so an unknown company and a forbidden one get
    // the same refusal. The cast gives the parameter a type, as comparing it with a literal offers
    // no column to take one from.
    if (t->selectInto(QStringLiteral(
                          "select (select count(*) from empresas e where e.id_empresa = ? and "
                          "        (cast(? as varchar(31)) = 'admin' or exists (select 1 from "
                          "         derechos_usuarios d where d.idf_empresa = e.id_empresa "
                          "         and d.idf_usuario = ?))), "
                          "       (select formato_cuenta from empresas where id_empresa = ?), "
                          "       (select formato_cuenta from empresas where id_empresa = ?) "
                          "  from rdb$database"),
                      {rt::Value(origen), rt::Value(usuario), rt::Value(usuario),
                       rt::Value(origen), rt::Value(destino)},
                      {&acceso, &f_origen, &f_destino}) != 0)
        return fallo(t, r, QStringLiteral("No pude leer las empresas: "));
    if (acceso.toInt() != 1)
        return negar(t, r, QStringLiteral("No tiene acceso a la empresa de origen."));
    // Accounts are matched by their code text, which only works when both companies write their
    // codes in the same format.
    if (f_origen.toString().trimmed() != f_destino.toString().trimmed())
        return negar(t, r, QStringLiteral("La empresa de origen tiene otro formato de cuentas "
                                          "(%1, la seleccionada %2); no tienen la misma "
                                          "estructura.")
                               .arg(f_origen.toString().trimmed(),
                                    f_destino.toString().trimmed()));

    // Blank entries are dropped, and an empty list means no filter, so a list holding only blanks
    // copies all types.
    QStringList tipos_upper;
    for (const QString& s : tipos)
        if (!s.trimmed().isEmpty())
            tipos_upper << s.trimmed().toUpper();

    // The source's documents and lines of the months in range.
    std::vector<Documento> docs;
    // Keyed by the source document's key. It also receives lines of types the filter leaves out,
    // but later loops start from docs and never reach them.
    std::map<QString, std::vector<Linea>> lineas;
    {
        // Five fixed columns come first, so the copied ones start at index 5 of the row; adding a
        // column here means moving that offset below.
        QString sql = QStringLiteral(
            "select dc.id_documento_contable, d.abreviatura, s.sucursal, p.numero_de_periodo, "
            "       n.nombre");
        for (const char* c : kColumnas)
            sql += QStringLiteral(", dc.") + QLatin1String(c);
        // A month is in range by its first day alone: with months starting on the 1st, a range
        // from 15 January to 28 February takes February and not January. The left join keeps
        // documents without a branch. The order by month and secuencia is the order in which the
        // copies are numbered later.
        sql += QStringLiteral(
            "  from sp_periodos_de_empresa(?) p "
            "  cross join sp_nombre_de_periodo(p.id_periodo_mensual) n "
            "  join documentos_contables dc on dc.idf_periodo_mensual = p.id_periodo_mensual "
            "  join documentos d on d.id_documento = dc.idf_documento "
            "  left join sucursales s on s.id_sucursal = dc.idf_sucursal "
            " where p.inicio >= ? and p.inicio <= ? "
            " order by p.numero_de_periodo, dc.secuencia, dc.id_documento_contable");
        rt::Statement st(*t);
        if (!st.prepare(sql) || st.open({rt::Value(origen), rt::Value(desde), rt::Value(hasta)}) != 0)
            return fallo(t, r, QStringLiteral("No pude leer los documentos de origen: "));
        std::vector<rt::Value> f;
        int rc;
        while ((rc = st.fetch(f)) == 0) {
            Documento d;
            d.id = f[0].toString();
            d.tipo = f[1].toString().trimmed().toUpper();
            if (!tipos_upper.isEmpty() && !tipos_upper.contains(d.tipo))
                continue;
            d.sucursal = f[2].isNull() ? QString() : f[2].toString().trimmed().toUpper();
            d.periodo = f[3].toInt();
            d.nombre_periodo = f[4].toString();
            d.valores.assign(f.begin() + 5, f.end());
            docs.push_back(std::move(d));
        }
        if (rc < 0)
            return fallo(t, r, QStringLiteral("No pude leer los documentos de origen: "));
    }
    // This also covers the case where documents exist but the type filter removed them all. It
    // returns 0, not -1, though r->error still carries a text to show.
    if (docs.empty()) {
        t->rollback();
        r->error = QStringLiteral("La empresa de origen no tiene documentos en ese rango.");
        return 0;
    }
    {
        rt::Statement st(*t);
        // The left join keeps lines without an account, which get an empty code. Ordering by the
        // line's key preserves the order of lines within each document.
        if (!st.prepare(QStringLiteral(
                "select dd.idf_documento_contable, c.cuenta, dd.descripcion, "
                "       dd.descripcion_larga, dd.debe, dd.haber "
                "  from sp_periodos_de_empresa(?) p "
                "  join documentos_contables dc on dc.idf_periodo_mensual = p.id_periodo_mensual "
                "  join detalles_de_diario dd "
                "    on dd.idf_documento_contable = dc.id_documento_contable "
                "  left join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                " where p.inicio >= ? and p.inicio <= ? "
                " order by dd.idf_documento_contable, dd.id_detalle_de_diario")) ||
            st.open({rt::Value(origen), rt::Value(desde), rt::Value(hasta)}) != 0)
            return fallo(t, r, QStringLiteral("No pude leer las líneas de origen: "));
        std::vector<rt::Value> f;
        int rc;
        while ((rc = st.fetch(f)) == 0)
            lineas[f[0].toString()].push_back(
                {f[1].isNull() ? QString() : f[1].toString().trimmed(), f[2], f[3], f[4], f[5]});
        if (rc < 0)
            return fallo(t, r, QStringLiteral("No pude leer las líneas de origen: "));
    }

    // The target's codes.
    QHash<QString, QString> t_tipos, t_cuentas, t_sucursales, t_periodos;
    // Maps a month's key, not its code, to its open flag. Since mapa upper-cases what it indexes,
    // the month key must be upper-cased for this lookup.
    QHash<QString, QString> t_abiertos;
    // Only accounts with uso_de_la_cuenta 'D' are loaded, so a code that exists in the target with
    // another use counts as missing.
    if (!mapa(t, QStringLiteral("select abreviatura, id_documento from documentos "
                                " where idf_empresa = ?"),
              destino, t_tipos) ||
        !mapa(t, QStringLiteral("select cuenta, id_cuenta_contable from cuentas_contables "
                                " where idf_empresa = ? and uso_de_la_cuenta = 'D'"),
              destino, t_cuentas) ||
        !mapa(t, QStringLiteral("select sucursal, id_sucursal from sucursales "
                                " where idf_empresa = ?"),
              destino, t_sucursales) ||
        !mapa(t, QStringLiteral("select numero_de_periodo, id_periodo_mensual "
                                "  from sp_periodos_de_empresa(?)"),
              destino, t_periodos) ||
        !mapa(t, QStringLiteral("select id_periodo_mensual, periodo_abierto "
                                "  from sp_periodos_de_empresa(?)"),
              destino, t_abiertos))
        return fallo(t, r, QStringLiteral("No pude leer la empresa seleccionada: "));
    // A set, so a code used by many documents is reported once and the list comes out sorted.
    std::set<QString> faltan;
    for (const Documento& d : docs) {
        if (!t_tipos.contains(d.tipo))
            faltan.insert(QStringLiteral("Tipo de documento %1").arg(d.tipo));
        if (!d.sucursal.isEmpty() && !t_sucursales.contains(d.sucursal))
            faltan.insert(QStringLiteral("Sucursal %1").arg(d.sucursal));
        // The month is matched by its number written as text: year 2024 with correlativo 3 is
        // looked up as "202403".
        const QString p = t_periodos.value(QString::number(d.periodo));
        if (p.isEmpty())
            faltan.insert(QStringLiteral("Periodo %1").arg(d.nombre_periodo));
        else if (t_abiertos.value(p.toUpper()) == QLatin1String("N"))
            faltan.insert(QStringLiteral("Periodo %1 (cerrado)").arg(d.nombre_periodo));
        for (const Linea& l : lineas[d.id])
            if (!l.cuenta.isEmpty() && !t_cuentas.contains(l.cuenta.toUpper()))
                faltan.insert(QStringLiteral("Cuenta %1").arg(l.cuenta));
    }
    // The refusal waits until all documents are checked, so the user gets the whole list at once,
    // and nothing has been written yet.
    if (!faltan.empty()) {
        for (const QString& s : faltan)
            r->faltantes << s;
        r->error = QStringLiteral("A la empresa seleccionada le faltan %1 código(s); no se "
                                  "importó nada.")
                       .arg(faltan.size());
        t->rollback();
        return -1;
    }

    // Numbers per target month, drawn as one block with the month held until the commit.
    std::map<QString, int> por_mes;
    for (const Documento& d : docs)
        ++por_mes[t_periodos.value(QString::number(d.periodo))];
    // The next number to hand out in each target month. The months are visited in key order, so
    // two copies into the same company request their locks in the same order.
    std::map<QString, long long> siguiente;
    for (const auto& [p, n] : por_mes) {
        rt::Value estado, ultimo;
        if (t->selectInto(QStringLiteral("select periodo_abierto from sp_bloquear_periodo(?)"),
                          {rt::Value(p)}, {&estado}) != 0 ||
            t->selectInto(QStringLiteral("update periodos_mensuales set sq_doctos_en_periodo = "
                                         "  coalesce(sq_doctos_en_periodo, 0) + ? "
                                         " where id_periodo_mensual = ? "
                                         " returning sq_doctos_en_periodo"),
                          {rt::Value(n), rt::Value(p)}, {&ultimo}) != 0)
            return fallo(t, r, QStringLiteral("No pude numerar los documentos: "));
        // The update returns the counter after the whole block is added. With a counter at 40 and
        // 3 documents it returns 43, and 43 - 3 + 1 = 41 is the first number, giving 41, 42 and
        // 43. A null counter starts from 0, so the first number is 1.
        siguiente[p] = ultimo.toLongLong() - n + 1;
    }
    rt::Value nombre_origen;
    t->selectInto(QStringLiteral("select nombre from empresas where id_empresa = ?"),
                  {rt::Value(origen)}, {&nombre_origen});
    // Read once, so that retries of the short name keep the same time and differ only in their
    // suffix.
    const QDateTime ahora = QDateTime::currentDateTime();
    rt::Value id_origen;
    // Looks for a short name not yet used in the target: the plain stamp first, then the stamp
    // with "-1", "-2" and so on. Only the name found free is inserted.
    for (int intento = 0;; ++intento) {
        QString corto = QStringLiteral("EMP ") + ahora.toString(QStringLiteral("yyMMddhhmmss"));
        if (intento)
            corto += QLatin1Char('-') + QString::number(intento);
        rt::Value existe;
        if (t->selectInto(QStringLiteral("select count(*) from origenes_de_documentos "
                                         " where idf_empresa = ? and nombre_corto = ?"),
                          {rt::Value(destino), rt::Value(corto)}, {&existe}) != 0)
            return fallo(t, r, QStringLiteral("No pude registrar la importación: "));
        if (existe.toInt() > 0)
            continue;
        if (t->selectInto(QStringLiteral(
                              "insert into origenes_de_documentos (id_origen_de_documento, "
                              " idf_empresa, nombre_corto, nombre, sistema) "
                              "values (lpad(gen_id(gen_llaves, 1), 12, '0'), ?, ?, ?, 'EMPRESA') "
                              "returning id_origen_de_documento"),
                          {rt::Value(destino), rt::Value(corto),
                           rt::Value(nombre_origen.toString().left(150))},
                          {&id_origen}) != 0)
            return fallo(t, r, QStringLiteral("No pude registrar la importación: "));
        break;
    }
    QString sql = QStringLiteral(
        "insert into documentos_contables (id_documento_contable, idf_documento, "
        " idf_periodo_mensual, idf_sucursal, secuencia, usuario, fecha_de_operacion, "
        " idf_origen_de_documento");
    // Grows by one marker for each column name added to the statement, which keeps columns and
    // parameters in step when kColumnas changes.
    QString marcas;
    for (const char* c : kColumnas) {
        sql += QStringLiteral(", ") + QLatin1String(c);
        marcas += QStringLiteral(", ?");
    }
    sql += QStringLiteral(") values (lpad(gen_id(gen_llaves, 1), 12, '0'), ?, ?, ?, ?, ?, "
                          "current_timestamp, ?") +
           marcas + QStringLiteral(") returning id_documento_contable");
    // Both inserts are prepared once and run again for each document and line.
    rt::Statement cabecera(*t), linea(*t);
    if (!cabecera.prepare(sql) ||
        !linea.prepare(QStringLiteral(
            "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
            " idf_cuenta_contable, descripcion, descripcion_larga, debe, haber) "
            "values (lpad(gen_id(gen_llaves, 1), 12, '0'), ?, ?, ?, ?, ?, ?)")))
        return fallo(t, r, QStringLiteral("No pude guardar los documentos: "));
    for (const Documento& d : docs) {
        const QString p = t_periodos.value(QString::number(d.periodo));
        // The first six values follow the order of the fixed markers in the insert, and the copied
        // columns come after them. The post-increment uses the month's current number and leaves
        // the next one for the following document. A document without a branch stores a null, not
        // an empty key.
        QList<rt::Value> v{rt::Value(t_tipos.value(d.tipo)), rt::Value(p),
                           d.sucursal.isEmpty() ? rt::Value::null(rt::Value::Type::String)
                                                : rt::Value(t_sucursales.value(d.sucursal)),
                           rt::Value(siguiente[p]++), rt::Value(usuario), id_origen};
        for (const rt::Value& x : d.valores)
            v << x;
        // Receives the new document's key, which ties its lines to the copy and not to the source
        // document.
        rt::Value id;
        if (cabecera.selectInto(v, {&id}) != 0)
            return fallo(t, r, QStringLiteral("No pude guardar un documento: "));
        // Counted before the commit, so these totals describe stored documents only when the
        // function returns 1.
        ++r->documentos;
        for (const Linea& l : lineas[d.id]) {
            // An empty account code is written as null. A non-empty one was already found in the
            // target by the check above, so the lookup yields a key.
            if (linea.execute({id,
                               l.cuenta.isEmpty() ? rt::Value::null(rt::Value::Type::String)
                                                  : rt::Value(t_cuentas.value(l.cuenta.toUpper())),
                               l.descripcion, l.descripcion_larga, l.debe, l.haber}) != 0)
                return fallo(t, r, QStringLiteral("No pude guardar una línea: "));
            ++r->lineas;
        }
    }
    // Documents, lines, the origin row and the advanced month counters become permanent together.
    // If the commit fails, the rollback undoes the counters too, so no numbers are used up.
    if (!t->commit())
        return fallo(t, r, QStringLiteral("No pude asegurar los documentos: "));
    return 1;
}
