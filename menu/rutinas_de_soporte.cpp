/*
 * Carries out the support commands of the menu: puts ids and scripts on the clipboard, composes
 * link addresses, strips line breaks from stored NITs, refreshes index statistics and compares
 * versions. The f_menu_ functions deal with the user, and some hand the work to a routine that can
 * also be called by itself, such as f_script_de_orden or f_mejorar_rendimiento. Link hosts and the
 * edition word come from one registry branch, read again at each call, with defaults kept in the
 * code. Database routines share the transaction from f_transaccion_principal and end their work on
 * it with a commit or, on failure, a rollback.
 */
#include "menu/rutinas_de_soporte.h"

#include <QStringList>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/web.h"
#include "menu/correcciones_automatizadas.h"
#include "menu/m_file.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/sys/clipboard.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/window.h"

namespace {

// Subkey below gs_registro_base that holds both the link hosts and the Edicion word.
const QString kRamaEnlaces = QStringLiteral("Enlaces");

// Reads one text setting of that subkey. The result of registryGet is not looked at: valor starts
// empty, so a value that is missing, empty or only blanks ends in predeterminado.
QString ajuste(const QString& nombre, const QString& predeterminado) {
    QString valor;
    rt::registryGet(gs_registro_base + QLatin1Char('\\') + kRamaEnlaces, nombre, valor);
    valor = valor.trimmed();
    return valor.isEmpty() ? predeterminado : valor;
}

// A host as a setting may hold only a host name (and port): nothing of a path or query.
QString host(const QString& nombre, const QString& predeterminado) {
    const QString h = ajuste(nombre, predeterminado);
    // One character outside the set rejects the whole setting instead of being cut out.
    // "intranet:8080" passes, while "intranet/ayuda" or a value that starts with a scheme falls
    // back to the default because of its slash.
    for (QChar c : h) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char(':')))
            return predeterminado;
    }
    return h;
}

// One recommended link. Only the host can be changed by a setting; scheme, path and query stay as
// compiled, so a setting cannot send the user to another path of the site.
struct Enlace {
    const char* item;
    const char* valor; // the setting that holds its host
    const char* host;  // the host unless set
    const char* esquema;
    const char* ruta; // "" none
    bool campana;     // the campaign query
};

// Two items may name the same setting: SitioDelProducto serves both the product site and the
// support PIN page, so changing it moves both. The rows with the campaign query have "/" as their
// path, which the query is appended to.
const Enlace kEnlaces[] = {
    {"m_portalsat", "PortalSAT", "portal.sat.gob.gt", "https", "/", false},
    {"m_declaraguate", "DeclaraGuate", "declaraguate.sat.gob.gt", "https", "", false},
    {"m_mifel", "miFEL", "mifel.example.gt", "https", "/", false},
    {"m_leydeguatemala", "LeyDeGuatemala", "leyes.example.gt", "http", "/", true},
    {"m_sitiooficialdetorvenal", "SitioDelProducto", "torvenpc.example.com", "http", "/", true},
    {"m_sitiooficialdetorvenalquirsel", "SitioDelFabricante", "www.velmora.com.gt", "http", "/",
     true},
    {"m_forodeusuariosdetorvenal", "Foro", "foro.torvenpc.example.com", "http", "", false},
    {"m_tengounpindesoporte", "SitioDelProducto", "torvenpc.example.com", "http", "/soporte/pin/",
     false},
};

// Commit and rollback act on this shared transaction as a whole, so the routines below also end
// whatever else was pending on it.
rt::Transaction* transaccion() {
    return f_transaccion_principal();
}

// SQL expression that drops CR and then LF wherever they stand, not only at the end: a NIT stored
// as "12", CR, LF, "34" becomes "1234". The column name is pasted into the SQL text, so pass only
// names written in the code.
QString sinSaltos(const char* columna) {
    return QStringLiteral("replace(replace(%1, ascii_char(13), ''), ascii_char(10), '')")
        .arg(QLatin1String(columna));
}

// Condition that is true when the column holds either character. Both %1 marks are filled by the
// single arg call, and the outer parentheses keep the "or" together when callers combine it with
// "and" or "not".
QString conSaltos(const char* columna) {
    return QStringLiteral("(%1 containing ascii_char(13) or %1 containing ascii_char(10))")
        .arg(QLatin1String(columna));
}

} // namespace

// Spelled out here instead of being built from conSaltos, because its text has to follow the index
// expression. A null column does not hide a break in another one, and when no column has a break
// the iif gives 0, even if nulls leave the condition unknown.
QString f_documento_con_saltos() {
    return QStringLiteral("iif(d.nit containing ascii_char(13) or d.nit containing ascii_char(10) "
                          "or d.nit_cxx containing ascii_char(13) or d.nit_cxx containing "
                          "ascii_char(10) or d.nit2_cxx containing ascii_char(13) or d.nit2_cxx "
                          "containing ascii_char(10), 1, 0) = 1");
}

// Free text, so it goes through ajuste alone and not through the character check of host.
QString f_palabra_de_edicion() {
    return ajuste(QStringLiteral("Edicion"), QStringLiteral("TorvenPC"));
}

// Uses the same setting and default as the SitioDelProducto rows of kEnlaces. Change the default
// in both places, or the domain given here and the links will disagree.
QString f_dominio_del_producto() {
    return host(QStringLiteral("SitioDelProducto"), QStringLiteral("torvenpc.example.com"));
}

// Looks the item up without regard to case and joins scheme, host, path and query in that order.
// With no settings stored, m_leydeguatemala gets its default host, "/" and a query ending in
// utm_medium=TorvenPC, while m_tengounpindesoporte ends at its path.
QString f_direccion_de_enlace(const QString& item) {
    for (const Enlace& e : kEnlaces) {
        if (item.compare(QLatin1String(e.item), Qt::CaseInsensitive) != 0)
            continue;
        QString d = QLatin1String(e.esquema) + QStringLiteral("://") +
                    host(QLatin1String(e.valor), QLatin1String(e.host)) + QLatin1String(e.ruta);
        if (e.campana)
            d += QStringLiteral("?utm_source=Programas&utm_medium=") + f_palabra_de_edicion();
        return d;
    }
    // An unknown item gives a null string, which callers can tell from an address.
    return QString();
}

// --- support tools ---------------------------------------------------------------------------

void f_menu_id_de_empresa() {
    // Only a null id takes the early exit. An empty but non-null id still goes on, and the
    // clipboard receives just the two quotes.
    const QString id = gs_id_empresa;
    if (id.isNull()) {
        rt::setClipboardText(QString());
        return;
    }
    // Text for the user, nothing runs it: the id goes as it is.
    rt::setClipboardText(QLatin1Char('\'') + id + QLatin1Char('\''));
    f_mensaje(QStringLiteral("id"),
              QStringLiteral("empresas.id_empresa='") + id + QLatin1Char('\''));
}

// Builds the statements as text and runs none of them; the clipboard and the message are left to
// f_menu_script_de_orden.
QString f_script_de_orden() {
    rt::DataStore ds;
    ds.setDataObject(QStringLiteral("d_orden_columnas_en_tablas"));
    ds.setTransObject(transaccion());
    ds.retrieve({});
    QString script;
    for (long i = 1; i <= ds.rowCount(); ++i) {
        const QString tabla = ds.getItemString(i, QStringLiteral("table_name")).toString();
        const QString campo = ds.getItemString(i, QStringLiteral("field_name")).toString();
        const long posicion = long(ds.getItemNumber(i, QStringLiteral("field_position")).toInt());
        // Firebird's catalogue counts column positions from 0 but ALTER ... POSITION counts from
        // 1, hence the + 1: the first column, stored as 0, gives "POSITION 1". Names are trimmed
        // and written without quotes, so the engine ignores their case.
        script += QStringLiteral("ALTER TABLE ") + tabla.trimmed().toLower() +
                  QStringLiteral(" ALTER ") + campo.trimmed().toLower() +
                  QStringLiteral(" POSITION ") + QString::number(posicion + 1) +
                  QStringLiteral(";\r\n");
    }
    // A read of the system tables leaves nothing pending on the shared transaction.
    if (rt::Transaction* t = transaccion())
        t->commit();
    return script;
}

void f_menu_script_de_orden() {
    const QString script = f_script_de_orden();
    rt::setClipboardText(script);
    f_mensaje(QStringLiteral("Texto"), script);
}

// The export takes its file type as an int, so the enum value is cast here.
void f_menu_exportar_con_encabezados() {
    f_menu_exportar_empresa(true, int(rt::SaveAsType::XLSX));
}

// Answer 2 leaves without opening anything. The window is found by its variable name passed as
// text, which must match a row of the table in ventanas_del_menu.cpp.
void f_menu_comandos_sql() {
    if (f_mensaje(
            QStringLiteral("Confirmación"),
            QStringLiteral("La ventana de comandos SQL fue diseñada SOLO para el usuarios que "
                           "saben programación y SQL. ¿Está seguro que desea usarla?"),
            3, 4, 2) == 2)
        return;
    f_abrir_variable(QStringLiteral("gw_sql_commander"));
}

// Asks first and stops on answer 2; the pop-up, the work and the closing message belong to
// f_mejorar_rendimiento.
void f_menu_mejora_de_rendimiento() {
    QString texto;
    texto += QStringLiteral("La mejora de rendimiento revisa los índices de la base de datos\r\n");
    texto += QStringLiteral("para tratar de crear un mejor plan de ejecución.\r\n\r\n");
    texto += QStringLiteral(
        "Si lo anterior le suena a idioma chino, es probable que no la necesite\r\n");
    texto += QStringLiteral("¿Desea ejecutarla?");
    if (f_mensaje(QStringLiteral("Mensaje"), texto, 3, 4, 2) == 2)
        return;
    f_mejorar_rendimiento(gs_parametro_de_rendimiento);
}

// --- companion routines ------------------------------------------------------------------

int f_corregir_nits_con_cr() {
    // The statements run in list order within one transaction. In nits and plantillas_nit the
    // delete must come before the update: otherwise the update would give two rows the same NIT.
    // For example, with "55" and "55"+CR stored, the second row is deleted first. With only
    // "55"+CR and "55"+LF, the one that sorts first survives and is then cleaned to "55". In
    // plantillas_nit, twins count only within the same company.
    rt::Transaction* t = transaccion();
    if (!t)
        return -1;
    const QString limpio = sinSaltos("n.nit");
    const QStringList sentencias = {
        // A dirty NIT whose clean form is registered (or held by a dirty twin that sorts
        // first) merges into it: its row goes, its documents take the clean form below.
        QStringLiteral("delete from nits n where %1 and exists (select 1 from nits c "
                       " where c.nit <> n.nit and %2 = %3 and (not %4 or c.nit < n.nit))")
            .arg(conSaltos("n.nit"), sinSaltos("c.nit"), limpio, conSaltos("c.nit")),
        QStringLiteral("update nits n set n.nit = %1 where %2").arg(limpio, conSaltos("n.nit")),
        QStringLiteral("delete from plantillas_nit n where %1 and exists (select 1 from "
                       " plantillas_nit c where c.idf_empresa = n.idf_empresa and c.nit <> n.nit "
                       " and %2 = %3 and (not %4 or c.nit < n.nit))")
            .arg(conSaltos("n.nit"), sinSaltos("c.nit"), limpio, conSaltos("c.nit")),
        QStringLiteral("update plantillas_nit n set n.nit = %1 where %2")
            .arg(limpio, conSaltos("n.nit")),
        QStringLiteral("update empresas n set n.nit = %1 where %2").arg(limpio, conSaltos("n.nit")),
        QStringLiteral("update documentos_contables d set d.nit = %1, d.nit_cxx = %2, "
                       " d.nit2_cxx = %3 where %4 and exists (select 1 from "
                       " periodos_mensuales pm where pm.id_periodo_mensual = "
                       " d.idf_periodo_mensual and pm.periodo_abierto = 'S')")
            .arg(sinSaltos("d.nit"), sinSaltos("d.nit_cxx"), sinSaltos("d.nit2_cxx"),
                 f_documento_con_saltos()),
        QStringLiteral("update archivos_fel a set a.nit_emisor = %1, a.nit_receptor = %2 "
                       " where %3 or %4")
            .arg(sinSaltos("a.nit_emisor"), sinSaltos("a.nit_receptor"), conSaltos("a.nit_emisor"),
                 conSaltos("a.nit_receptor")),
    };
    // The first failure stops the list and undoes the statements already run, so NITs are never
    // left half corrected between tables.
    for (const QString& s : sentencias) {
        if (t->execute(s) < 0) {
            f_mensaje(QStringLiteral("Error"), f_texto_de_error_de_base(t->sqlErrText()));
            t->rollback();
            return -1;
        }
    }
    // Counted after the updates and inside the same transaction, so documents of open months are
    // already clean and what still matches was held back by the periodo_abierto condition.
    rt::Value cerrados;
    t->selectInto(QStringLiteral("select count(*) from documentos_contables d where %1")
                      .arg(f_documento_con_saltos()),
                  {}, {&cerrados});
    // Success is reported only after this commit; a false return or a nonzero code both count as
    // failure.
    if (!t->commit() || t->sqlCode() != 0) {
        f_mensaje(QStringLiteral("Error"), f_texto_de_error_de_base(t->sqlErrText()));
        t->rollback();
        return -1;
    }
    if (cerrados.toInt() > 0)
        f_mensaje(QStringLiteral("Corrección de NITs"),
                  QStringLiteral("Se corrigieron los NITs. %1 documentos de meses cerrados "
                                 "conservan su NIT con saltos de línea: abra esos meses y repita "
                                 "la corrección.")
                      .arg(cerrados.toInt()));
    return 1;
}

int f_mejorar_rendimiento(const QString&) {
    rt::Transaction* t = transaccion();
    if (!t)
        return -1;
    // The pop-up stays up during the whole run, so each exit from here on must call cerrarAviso,
    // and does so before showing its message.
    rt::openWithParm(gw_preparando, rt::Value(QStringLiteral("Revisando los índices")),
                     QStringLiteral("w_preparando"));
    auto cerrarAviso = [] {
        if (gw_preparando)
            rt::close(gw_preparando.data());
    };
    QStringList indices;
    {
        rt::DataStore ds;
        // Takes only indexes whose system flag is 0 or null, leaving out the engine's own. The
        // trim drops the padding of the fixed-width catalogue column, so that it does not end up
        // inside the quoted name.
        ds.create(
            QStringLiteral("sql: |\n"
                           "  select trim(rdb$index_name) as nombre from rdb$indices\n"
                           "   where coalesce(rdb$system_flag, 0) = 0 order by rdb$index_name\n"
                           "columns:\n"
                           "  - {name: nombre, type: char(63)}\n"));
        ds.setTransObject(t);
        if (ds.retrieve({}) < 0) {
            cerrarAviso();
            f_mensaje(QStringLiteral("Error"), t->sqlErrText());
            t->rollback();
            return -1;
        }
        for (long i = 1; i <= ds.rowCount(); ++i)
            indices.append(ds.getItemString(i, QStringLiteral("nombre")).toString());
    }
    for (const QString& nombre : indices) {
        // The name comes from the engine's own catalogue; quoted as an identifier all the same.
        QString quoted = nombre;
        // Inside a quoted identifier a double quote is written twice: an index called A"B is sent
        // as "A""B".
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (t->executeImmediate(QStringLiteral("SET STATISTICS INDEX \"") + quoted +
                                QLatin1Char('"')) < 0) {
            // The text is copied before the rollback, which works on the same transaction object
            // and could replace it.
            const QString error = t->sqlErrText();
            t->rollback();
            cerrarAviso();
            f_mensaje(QStringLiteral("Error"), error);
            return -1;
        }
    }
    // With no indexes found the loop does nothing, and the routine still commits and reports 0.
    if (!t->commit() || t->sqlCode() != 0) {
        const QString error = t->sqlErrText();
        t->rollback();
        cerrarAviso();
        f_mensaje(QStringLiteral("Error"), error);
        return -1;
    }
    cerrarAviso();
    f_mensaje(QStringLiteral("Mejora de rendimiento"),
              QStringLiteral("Se recalculó la selectividad de %1 índices de la base de datos.")
                  .arg(indices.size()));
    return 1;
}

// Compares part by part as numbers, not as text. "2.10.3" and "2.9" become 2,10,3 and 2,9,0; the
// second part decides, 10 against 9, and the result is "1".
QString f_comparar_versiones(const QString& a, const QString& b) {
    auto partes = [](const QString& v, QList<long>& out) {
        const QStringList p = v.trimmed().split(QLatin1Char('.'));
        for (const QString& x : p) {
            // One part that is empty, negative or not a number makes the whole version invalid, so
            // "2..1" and "2.9b" give null and not a guess.
            bool ok = false;
            const long n = x.toLong(&ok);
            if (!ok || x.isEmpty() || n < 0)
                return false;
            out.append(n);
        }
        return !out.isEmpty();
    };
    QList<long> pa, pb;
    if (!partes(a, pa) || !partes(b, pb))
        return QString();
    // The shorter list is filled with zeros, which makes "2.9" and "2.9.0" equal and keeps the
    // loop below within both lists.
    while (pa.size() < pb.size())
        pa.append(0);
    while (pb.size() < pa.size())
        pb.append(0);
    for (int i = 0; i < pa.size(); ++i) {
        if (pa[i] != pb[i])
            return pa[i] < pb[i] ? QStringLiteral("-1") : QStringLiteral("1");
    }
    return QStringLiteral("0");
}

int f_verificar_nuevas_versiones(const QString&) {
    // The published version goes first, so "1" means it is newer than the running one. A failed
    // query and a version that cannot be parsed both end as a null comparison and share one
    // message.
    const QString ultima = f_ultima_version();
    const QString comparacion =
        ultima.isNull() ? QString() : f_comparar_versiones(ultima, gs_version);
    if (comparacion.isNull()) {
        f_mensaje(QStringLiteral("Nuevas versiones"),
                  QStringLiteral("No pude consultar cuál es la última versión publicada. Revise "
                                 "su conexión a Internet e intente de nuevo más tarde."));
        return -1;
    }
    // Takes in "-1" as well as "0": a running version ahead of the published one is also reported
    // as the most recent.
    if (comparacion != QLatin1String("1")) {
        f_mensaje(QStringLiteral("Nuevas versiones"),
                  QStringLiteral("Usted tiene la versión más reciente (") + gs_version +
                      QStringLiteral(")."));
        return 0;
    }
    // The download starts only on answer 1, but the function returns 1 either way, since the
    // result tells that a newer version exists and not that it was fetched.
    if (f_mensaje(QStringLiteral("Alerta"),
                  QStringLiteral("Usted está corriendo la versión ") + gs_version +
                      QStringLiteral(" y la última versión es la ") + ultima +
                      QStringLiteral(".  ¿Desea descargar la nueva versión?"),
                  3, 4, 2) == 1)
        f_descargar_version(gs_direccion_descarga);
    return 1;
}
