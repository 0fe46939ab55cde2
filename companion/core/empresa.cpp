/*
 * Answers questions about the working company with queries on the main transaction, and keeps its
 * account mask and level pattern in globals. The integrity checks pass through contar, which takes
 * a query whose one parameter is the company id; the selection, rights and company-count functions
 * run their own. f_nivel_de_codigo works on the pattern that f_niveles_de_cuenta_empresa stored,
 * so that one has to run first. f_dar_acceso_de_creador looks up the user's level on the main
 * transaction but writes on the one it is given.
 */
#include "companion/core/empresa.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/transaction.h"

namespace {

// One count for the company; a failure is shown and counts as nothing found.
long long contar(const QString& sql, const QString& id_empresa) {
    rt::Transaction* t = f_transaccion_principal();
    // No connection or an empty id gives 0 without a message, so a 0 from a check does not prove
    // that its query ran.
    if (!t || !t->isConnected() || id_empresa.isEmpty())
        return 0;
    rt::Value n = rt::Value::null(rt::Value::Type::Int64);
    t->selectInto(sql, {id_empresa}, {&n});
    // Only a negative code is shown as a failure; any other goes on to the null test, where a null
    // gives 0.
    if (t->sqlCode() < 0) {
        f_mensaje(QStringLiteral("SQL Error"), t->sqlErrText(), 1, 0, 1);
        return 0;
    }
    return n.isNull() ? 0 : n.toLongLong();
}

} // namespace

int f_niveles_de_formato(const QString& formato) {
    int niveles = 0;
    bool enGrupo = false;
    for (const QChar c : formato) {
        if (c == QLatin1Char('#')) {
            // Only the first "#" of a run counts, and any other character ends the run: "##.###"
            // gives 2, an empty format 0.
            if (!enGrupo)
                ++niveles;
            enGrupo = true;
        } else {
            enGrupo = false;
        }
    }
    return niveles;
}

int f_niveles_de_cuenta_empresa(const QString&, const QString& patron) {
    // The global holds no company id beside the pattern, so it must be set again whenever the
    // working company changes. A pattern of blanks trims to empty and gives -1.
    gs_patron_niveles_cuenta = patron.trimmed();
    return gs_patron_niveles_cuenta.isEmpty() ? -1 : 1;
}

// Adds up the positions level by level until the sum meets the code's length. Under "1-22-333" the
// levels end at 1, 3 and 6: a code of three characters is level 2, one of two characters ends
// inside level 2 and gives 0.
int f_nivel_de_codigo(const QString& codigo) {
    // Split at the separators: part k (1-based) holds level k's positions, each written as
    // the level number (two digits from level 10 on); an empty part is a skipped level.
    const QStringList partes = gs_patron_niveles_cuenta.split(QLatin1Char('-'));
    int largo = 0;
    for (int k = 0; k < partes.size(); ++k) {
        const int digitos = int(QString::number(k + 1).size());
        // The part's length is divided by the width of its level number: at level 10 "1010" is
        // four characters but two positions.
        largo += int(partes[k].size()) / digitos;
        // An empty part adds no length; without this test an empty code would match an empty first
        // part and be given level 1.
        if (!partes[k].isEmpty() && largo == codigo.size())
            return k + 1;
        if (largo > codigo.size())
            return 0;
    }
    return 0;
}

int f_empresa_seleccionada(const QString& id_empresa, const QString&) {
    // The mask is copied from gs_formato_cuenta, which must already hold the selected company's
    // format.
    gs_mascara_cuenta = gs_formato_cuenta;
    // Cleared before the query, so that a failed selection does not leave the previous company's
    // name and country in place.
    gs_razon_social.clear();
    gs_pais_empresa.clear();
    rt::Transaction* t = f_transaccion_principal();
    if (!t || !t->isConnected() || id_empresa.isEmpty())
        return -1;
    rt::Value razon, pais;
    t->selectInto(QStringLiteral("select coalesce(razon_social, nombre), pais from empresas "
                                 "where id_empresa = ?"),
                  {id_empresa}, {&razon, &pais});
    // Any code but 0 gives -1 here, with no message; the mask has been set by then and the two
    // texts stay empty.
    if (t->sqlCode() != 0)
        return -1;
    gs_razon_social = razon.toString();
    gs_pais_empresa = pais.toString().trimmed();
    return 1;
}

// A document with several lines on foreign accounts counts once, through the distinct. An account
// whose company is null is not counted, since "<>" is not true for a null.
int f_docs_con_cuentas_ajenas(const QString& id_empresa, bool) {
    return int(contar(
        QStringLiteral("select count(distinct dc.id_documento_contable) "
                       "from documentos_contables dc "
                       "join detalles_de_diario d "
                       "  on d.idf_documento_contable = dc.id_documento_contable "
                       "join cuentas_contables c on c.id_cuenta_contable = d.idf_cuenta_contable "
                       "where dc.idf_empresa = ? and c.idf_empresa <> dc.idf_empresa"),
        id_empresa));
}

// The inner join leaves out document types without a branch, so they are not reported.
int f_tipos_doc_con_sucursales_ajenas(const QString& id_empresa, bool) {
    return int(contar(QStringLiteral("select count(*) from documentos t "
                                     "join sucursales s on s.id_sucursal = t.idf_sucursal "
                                     "where t.idf_empresa = ? and s.idf_empresa <> t.idf_empresa"),
                      id_empresa));
}

int f_docs_con_sucursales_ajenas(const QString& id_empresa, bool) {
    return int(
        contar(QStringLiteral("select count(*) from documentos_contables dc "
                              "join sucursales s on s.id_sucursal = dc.idf_sucursal "
                              "where dc.idf_empresa = ? and s.idf_empresa <> dc.idf_empresa"),
               id_empresa));
}

int f_tipos_doc_con_bancos_ajenos(const QString& id_empresa, bool) {
    return int(contar(
        QStringLiteral("select count(*) from documentos t "
                       "join cuentas_bancarias b on b.id_cuentabancaria = t.idf_cuentabancaria "
                       "where t.idf_empresa = ? and b.idf_empresa <> t.idf_empresa"),
        id_empresa));
}

// Each sum has its own coalesce: debits of 100 with no credits give 100 - 0, which is counted,
// where a null difference would slip past "<> 0". A document without lines gives 0 - 0 and passes
// as balanced.
bool f_hay_asientos_descuadrados(const QString& id_empresa) {
    // An active document is balanced when its debits equal its credits.
    return contar(QStringLiteral("select count(*) from documentos_contables dc "
                                 "where dc.idf_empresa = ? and dc.estado_del_documento = '1' "
                                 "and (select coalesce(sum(d.debe), 0) - coalesce(sum(d.haber), 0) "
                                 "     from detalles_de_diario d "
                                 "     where d.idf_documento_contable = dc.id_documento_contable) "
                                 "    <> 0"),
                  id_empresa) > 0;
}

// Counts lines, not documents: three lines of one document on 'T' accounts give 3. The company is
// the document's, whichever company owns the account.
long f_movimientos_en_totalizadoras(const QString& id_empresa) {
    return long(contar(QStringLiteral("select count(*) from detalles_de_diario d "
                                      "join documentos_contables dc "
                                      "  on dc.id_documento_contable = d.idf_documento_contable "
                                      "join cuentas_contables c "
                                      "  on c.id_cuenta_contable = d.idf_cuenta_contable "
                                      "where dc.idf_empresa = ? and c.uso_de_la_cuenta = 'T'"),
                       id_empresa));
}

QString f_nivel_de_derecho(const QString& id_empresa, const QString& usuario) {
    // Decided before the connection is looked at, so admin gets "9" even without one.
    if (usuario == QLatin1String("admin"))
        return QStringLiteral("9");
    rt::Transaction* t = f_transaccion_principal();
    if (!t || !t->isConnected() || usuario.isEmpty())
        return QString();
    rt::Value nivel = rt::Value::null(rt::Value::Type::String);
    t->selectInto(QStringLiteral("select nivel from derechos_usuarios "
                                 "where idf_empresa = ? and idf_usuario = ?"),
                  {id_empresa, usuario}, {&nivel});
    // No row, a null level and a failed query all give the same null text, and nothing is shown.
    if (t->sqlCode() != 0 || nivel.isNull())
        return QString();
    return nivel.toString().trimmed();
}

// Counts the companies where the user lacks level 9 and wants none: level 9 in two of three
// companies leaves 1, hence false.
bool f_nivel_9_en_todas_las_empresas(const QString& usuario) {
    if (usuario == QLatin1String("admin"))
        return true;
    rt::Transaction* t = f_transaccion_principal();
    if (!t || !t->isConnected() || usuario.isEmpty())
        return false;
    rt::Value ajenas = rt::Value::null(rt::Value::Type::Int32);
    t->selectInto(QStringLiteral("select count(*) from empresas e where not exists "
                                 "(select 1 from derechos_usuarios d where "
                                 "d.idf_empresa = e.id_empresa and d.idf_usuario = ? "
                                 "and d.nivel = '9')"),
                  {usuario}, {&ajenas});
    // The count starts as null and the code is tested first, so a failed query cannot be read as
    // "no company lacks it".
    return t->sqlCode() == 0 && !ajenas.isNull() && ajenas.toLongLong() == 0;
}

int f_numero_de_empresas() {
    rt::Transaction* t = f_transaccion_principal();
    if (!t) {
        f_mensaje(QStringLiteral("SQL Error"), QStringLiteral("No conectado"));
        return 0;
    }
    rt::Value n = rt::Value::null(rt::Value::Type::Int32);
    t->selectInto(QStringLiteral("select count(*) from empresas"), {}, {&n});
    // Stricter than contar: any code but 0 is shown and gives 0.
    if (t->sqlCode() != 0) {
        f_mensaje(QStringLiteral("SQL Error"), t->sqlErrText());
        return 0;
    }
    return n.isNull() ? 0 : n.toInt();
}

bool f_dar_acceso_de_creador(rt::Transaction& t, const QString& id_empresa, QString* error) {
    // Success without writing a row: admin needs none, and without a user there is nobody to give
    // it to.
    if (gs_usuario == QLatin1String("admin") || gs_usuario.isEmpty())
        return true;
    // The level comes from the working company, gs_id_empresa, not from id_empresa, which is the
    // company being made.
    const QString nivel = f_nivel_de_derecho(gs_id_empresa, gs_usuario);
    // With no level the column is left out of the insert, because an explicit null would override
    // the table's default.
    if (nivel.isEmpty())
        t.execute(QStringLiteral("insert into derechos_usuarios (idf_empresa, idf_usuario) "
                                 "values (?, ?)"),
                  {id_empresa, gs_usuario});
    else
        t.execute(QStringLiteral("insert into derechos_usuarios (idf_empresa, idf_usuario, "
                                 "nivel) values (?, ?, ?)"),
                  {id_empresa, gs_usuario, nivel});
    // A failed insert is not rolled back here; that is left to the owner of `t`. `error` may be
    // null and is written only on failure.
    if (t.sqlCode() != 0) {
        if (error)
            *error = t.sqlErrText();
        return false;
    }
    return true;
}
