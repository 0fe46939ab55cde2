/*
 * Holds the data routines behind the menu: a count of blank NITs, the export of one company and
 * the emptying of the database. They all work on the main transaction from f_transaccion_principal
 * and handle its absence themselves. The export takes its table list from f_tablas_de_empresa and
 * writes either a ZIP of workbooks or CSV files plus a company file. The emptying reads the table
 * names from the Firebird catalogue instead, and deletes in repeated passes that end in one commit
 * or one rollback.
 */
#include "menu/rutinas_de_datos.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

#include "companion/core/datos_de_empresa.h"
#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/ui/dialog_service.h"

namespace {

// A catalogue name as an identifier: only the characters Firebird names are made of.
bool nombreSeguro(const QString& nombre) {
    // An empty name is refused here, since the loop below would let it through.
    if (nombre.isEmpty())
        return false;
    // The names that pass are pasted into a delete statement, where an identifier cannot be a
    // bound parameter. "nits" passes; a name with a space or a quote does not.
    for (const QChar c : nombre) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')))
            return false;
    }
    return true;
}

// Every table of the database but those of the installation, which no company owns.
QStringList tablasDeLosLibros(rt::Transaction& t) {
    // Written in lower case because the catalogue names are lowered before the comparison; a new
    // entry in capitals would never match and its table would be emptied.
    static const QStringList instalacion{
        "usuarios",    "parametros_sistema",   "noticias", "monedas", "tipos_de_cuenta",
        "cuentas_puc", "tablas_retencion_isr",
    };
    QStringList tablas;
    // A null rdb$view_blr leaves out the views, and the system flag leaves out Firebird's own
    // tables.
    rt::Cursor c(t,
                 QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                "where rdb$view_blr is null and coalesce(rdb$system_flag, 0) = 0 "
                                "order by 1"));
    if (c.open() != 0)
        return tablas;
    rt::Value nombre;
    while (c.fetch({&nombre}) == 0) {
        // Firebird folds unquoted names to upper case, so the lowered name still finds a table
        // stored in capitals.
        const QString n = nombre.toString().trimmed().toLower();
        // Tables whose names start with "tv_" are kept too, besides those in the list.
        if (nombreSeguro(n) && !instalacion.contains(n) && !n.startsWith(QLatin1String("tv_")))
            tablas << n;
    }
    c.close();
    return tablas;
}

void errorDeBase(rt::Transaction& t) {
    f_mensaje(QStringLiteral("Error"), t.sqlErrText());
}

} // namespace

// Gives 0 also without a connection or after a failed query, so 0 alone does not prove that no NIT
// is blank.
long f_nits_en_blanco() {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return 0;
    rt::Value n = rt::Value::null(rt::Value::Type::Int32);
    t->selectInto(QStringLiteral("select count(*) from nits where trim(nit) = ''"), {}, {&n});
    if (t->sqlCode() != 0) {
        errorDeBase(*t);
        return 0;
    }
    return n.isNull() ? 0 : long(n.toInt());
}

// Passes no place for an error text, so a caller sees a failure only as an empty list.
QStringList f_tablas_de_exportacion() {
    QStringList tablas;
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return tablas;
    for (const TablaDeEmpresa& tabla : f_tablas_de_empresa(*t, nullptr))
        tablas << tabla.nombre;
    return tablas;
}

namespace {

// One workbook per table: the first sheet holds the company's rows, numbers as numbers.
bool libroDeTabla(rt::Transaction& t, const TablaDeEmpresa& tabla, const QString& id_empresa,
                  bool encabezados, const QString& ruta, QString* error) {
    // Columns a and b with key a give "select a, b from tabla where ... order by a". The condition
    // must hold exactly one parameter, because only the company's id is bound.
    QString sql = QStringLiteral("select ") + tabla.columnas.join(QStringLiteral(", ")) +
                  QStringLiteral(" from ") + tabla.nombre + QStringLiteral(" where ") +
                  tabla.condicion;
    if (!tabla.llave.isEmpty())
        sql += QStringLiteral(" order by ") + tabla.llave.join(QStringLiteral(", "));
    rt::Cursor c(t, sql);
    if (c.open({rt::Value(id_empresa)}) != 0) {
        *error = t.sqlErrText();
        return false;
    }
    // libxlsxwriter takes a C path, so the name is first put in the encoding of the file system.
    lxw_workbook* libro = workbook_new(QFile::encodeName(ruta).constData());
    if (!libro) {
        c.close();
        *error = QStringLiteral("No puedo escribir el archivo ") + ruta;
        return false;
    }
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    lxw_row_t fila = 0;
    // With headings the data starts in row 1, without them in row 0; rows count from zero.
    if (encabezados) {
        for (int i = 0; i < tabla.columnas.size(); ++i)
            worksheet_write_string(hoja, fila, lxw_col_t(i), tabla.columnas[i].toUtf8().constData(),
                                   nullptr);
        ++fila;
    }
    std::vector<rt::Value> valores;
    int code;
    // Any code but 0 ends the loop. It is kept for the test below, which tells the end of the rows
    // from a read error.
    while ((code = c.fetch(valores)) == 0) {
        for (size_t i = 0; i < valores.size(); ++i) {
            const rt::Value& v = valores[i];
            // A null leaves its cell empty. The column comes from i, so the values after it do not
            // shift.
            if (v.isNull())
                continue;
            if (v.isNumber())
                worksheet_write_number(hoja, fila, lxw_col_t(i), v.toDouble(), nullptr);
            else
                worksheet_write_string(hoja, fila, lxw_col_t(i), v.toString().toUtf8().constData(),
                                       nullptr);
        }
        ++fila;
    }
    c.close();
    // workbook_close writes the file and frees the workbook, so it is called even when the reading
    // failed.
    const bool escrito = workbook_close(libro) == LXW_NO_ERROR;
    // 100 marks the end of the rows. Any other code means the workbook holds only part of the
    // table, so the export is refused.
    if (code != 100) {
        *error = t.sqlErrText();
        return false;
    }
    if (!escrito) {
        *error = QStringLiteral("No puedo escribir el archivo ") + ruta;
        return false;
    }
    return true;
}

} // namespace

// Gives 1 when everything was written, 0 when no folder was chosen and -1 after an error, which
// has already been shown. XLSX takes the first branch; any other tipo_archivo gives CSV.
int f_exportar_empresa(const QString& id_empresa, bool encabezados, int tipo_archivo) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t) {
        f_mensaje(QStringLiteral("Error"), QStringLiteral("No conectado"));
        return -1;
    }
    QString carpeta = QDir::homePath();
    if (rt::getFolder(QStringLiteral("Carpeta donde exportar los datos de la empresa"), carpeta) !=
        1)
        return 0;
    const QFileInfo destino(carpeta);
    // Checked before any table is read, so an unusable folder is reported at once.
    if (!destino.isDir() || !destino.isWritable()) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No puedo escribir en la carpeta ") + carpeta);
        return -1;
    }
    QString error;
    const QList<TablaDeEmpresa> tablas = f_tablas_de_empresa(*t, &error);
    if (tablas.isEmpty()) {
        f_mensaje(QStringLiteral("Error"), error);
        return -1;
    }

    if (tipo_archivo == int(rt::SaveAsType::XLSX)) {
        // The workbooks are made in a scratch folder and only the ZIP is left in the user's.
        QTemporaryDir trabajo;
        // Name and contents are appended together, so entry i of one list belongs to entry i of
        // the other. Every workbook stays in memory until the ZIP is written.
        QStringList nombres;
        QList<QByteArray> datos;
        for (const TablaDeEmpresa& tabla : tablas) {
            const QString ruta = trabajo.filePath(tabla.nombre + QStringLiteral(".xlsx"));
            QFile libro(ruta);
            // The order matters: the scratch folder must exist before the workbook is written, and
            // the workbook must be complete before it is opened for reading.
            if (!trabajo.isValid() ||
                !libroDeTabla(*t, tabla, id_empresa, encabezados, ruta, &error) ||
                !libro.open(QIODevice::ReadOnly)) {
                // error stays empty when the scratch folder or the reopening failed, so the path
                // is shown in its place.
                f_mensaje(QStringLiteral("Error"),
                          error.isEmpty() ? QStringLiteral("No puedo escribir el archivo ") + ruta
                                          : error);
                return -1;
            }
            nombres << tabla.nombre + QStringLiteral(".xlsx");
            datos << libro.readAll();
        }
        // Company "07" gives 07.zip in the chosen folder.
        const QString zip = QDir(carpeta).filePath(id_empresa + QStringLiteral(".zip"));
        if (!f_escribir_zip(zip, nombres, datos, &error)) {
            f_mensaje(QStringLiteral("Error"), error);
            return -1;
        }
        f_mensaje(QStringLiteral("Exportación"),
                  QStringLiteral("Se exportaron %1 tablas en ").arg(nombres.size()) + zip);
        return 1;
    }

    // CSV: one file per table for the user's own use, and the company file that imports back.
    int archivos = 0;
    // A failure stops the export, but the CSV files of the earlier tables stay in the folder.
    for (const TablaDeEmpresa& tabla : tablas) {
        QByteArray csv;
        if (!f_csv_de_tabla(*t, tabla, id_empresa, encabezados, csv, nullptr, &error)) {
            f_mensaje(QStringLiteral("Error"), error);
            return -1;
        }
        // Company "07" and table "nits" give 07_nits.csv. QSaveFile writes to a temporary file and
        // replaces the target only on commit, so a failed write leaves an older export as it was.
        QSaveFile archivo(QDir(carpeta).filePath(id_empresa + QLatin1Char('_') + tabla.nombre +
                                                 QStringLiteral(".csv")));
        // The permissions are narrowed to the owner before any data is written. A short write
        // counts as a failure and prevents the commit.
        if (!archivo.open(QIODevice::WriteOnly) ||
            !archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            archivo.write(csv) != csv.size() || !archivo.commit()) {
            f_mensaje(QStringLiteral("Error"),
                      QStringLiteral("No puedo escribir el archivo ") + archivo.fileName());
            return -1;
        }
        ++archivos;
    }
    const QString tvz = QDir(carpeta).filePath(id_empresa + QStringLiteral(".tvz"));
    if (!f_escribir_archivo_de_empresa(*t, id_empresa, tvz, 'z', &error)) {
        f_mensaje(QStringLiteral("Error"), error);
        return -1;
    }
    // The count covers the CSV files only; the .tvz file is named apart.
    f_mensaje(QStringLiteral("Exportación"),
              QStringLiteral("Se exportaron %1 archivos en ").arg(archivos) + carpeta +
                  QStringLiteral(" y la empresa completa en ") + tvz);
    return 1;
}

int f_despues_de_importar(const QString& parametro) {
    Q_UNUSED(parametro);
    return 1;
}

// Gives 1 when the database was emptied, 0 when the user lacks the right or declines, and -1 after
// an error. All deletes share one transaction, so a failure rolls back the whole work.
int f_vaciar_base_de_datos() {
    const QString titulo = QStringLiteral("Vaciado de la base de datos");
    // Every company goes: only "admin", or whoever holds level 9 in every one of them.
    if (!f_nivel_9_en_todas_las_empresas(gs_usuario)) {
        f_mensaje(titulo, QStringLiteral("No tiene derecho a vaciar la base de datos: "
                                         "hace falta el nivel 9 en todas las empresas"));
        return 0;
    }
    // Only the answer 1 goes on, here and in the second question; both come before the database is
    // touched.
    if (rt::messageBox(titulo,
                       QStringLiteral("Se borrarán todas las empresas con todos sus datos. "
                                      "¿Desea continuar?"),
                       rt::Icon::Exclamation, rt::Buttons::YesNo, 2) != 1)
        return 0;
    if (rt::messageBox(titulo, QStringLiteral("Esta operación no se puede deshacer. ¿Está seguro?"),
                       rt::Icon::StopSign, rt::Buttons::YesNo, 2) != 1)
        return 0;
    rt::Transaction* t = f_transaccion_principal();
    if (!t) {
        f_mensaje(QStringLiteral("Error"), QStringLiteral("No conectado"));
        return -1;
    }
    // Every table that belongs to a company, then the companies. A delete that a reference
    // still refuses is tried again after the others (a failed statement leaves the
    // transaction as it was); when a whole pass gets no further, nothing is deleted.
    // Closed months go too, with their stored balances: the guard of closed months lets this
    // transaction through for every company.
    rt::Value puesto;
    // Must come before the first delete. A USER_TRANSACTION variable lasts only as long as its
    // transaction, so the commit or rollback also removes the pass.
    if (t->selectInto(QStringLiteral("select rdb$set_context('USER_TRANSACTION', "
                                     "'TVQ_EMPRESA_ENTERA', '*') from rdb$database"),
                      {}, {&puesto}) != 0) {
        // Copied before the rollback, so that the rollback cannot change the text shown.
        const QString texto = t->sqlErrText();
        t->rollback();
        f_mensaje(QStringLiteral("Error"), texto);
        return -1;
    }
    QStringList pendientes = tablasDeLosLibros(*t);
    QString ultimoError;
    // If b refers to a, the first pass over a and b is refused on a and deletes b; the second pass
    // then deletes a.
    while (!pendientes.isEmpty()) {
        QStringList quedan;
        for (const QString& tabla : pendientes) {
            t->execute(QStringLiteral("delete from ") + tabla);
            // Only negative codes count as failures, so a positive one does not keep a table
            // pending.
            if (t->sqlCode() < 0) {
                ultimoError = t->sqlErrText();
                quedan << tabla;
            }
        }
        // Equal sizes mean that every table left was refused, and another pass would meet the same
        // rows. Otherwise the list shrinks on each pass, so the loop must end.
        if (quedan.size() == pendientes.size()) {
            t->rollback();
            f_mensaje(QStringLiteral("Error"), ultimoError);
            return -1;
        }
        pendientes = quedan;
    }
    // The deletes become permanent only here. A refused commit is rolled back, so the transaction
    // does not stay open with the deletes pending.
    if (!t->commit()) {
        const QString texto = t->sqlErrText();
        t->rollback();
        f_mensaje(QStringLiteral("Error"), texto);
        return -1;
    }
    f_mensaje(titulo, QStringLiteral("La base de datos quedó vacía"));
    return 1;
}
