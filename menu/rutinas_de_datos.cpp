#include "menu/rutinas_de_datos.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/dialog_service.h"

namespace {

// A catalogue name as an identifier: only the characters Firebird names are made of.
bool nombreSeguro(const QString& nombre) {
    if (nombre.isEmpty())
        return false;
    for (const QChar c : nombre) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')))
            return false;
    }
    return true;
}

QString campoCsv(const rt::Value& v) {
    if (v.isNull())
        return QString();
    QString s = v.toString();
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
        s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'))) {
        s.replace(QLatin1String("\""), QLatin1String("\"\""));
        s = QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

// Every table of the database but those of the installation, which no company owns.
QStringList tablasDeLosLibros(rt::Transaction& t) {
    static const QStringList instalacion{
        "usuarios",    "parametros_sistema",   "noticias", "monedas", "tipos_de_cuenta",
        "cuentas_puc", "tablas_retencion_isr",
    };
    QStringList tablas;
    rt::Cursor c(t,
                 QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                "where rdb$view_blr is null and coalesce(rdb$system_flag, 0) = 0 "
                                "order by 1"));
    if (c.open() != 0)
        return tablas;
    rt::Value nombre;
    while (c.fetch({&nombre}) == 0) {
        const QString n = nombre.toString().trimmed().toLower();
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

QStringList f_tablas_de_exportacion() {
    QStringList tablas{QStringLiteral("empresas")};
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return tablas;
    rt::Cursor c(*t,
                 QStringLiteral("select trim(f.rdb$relation_name) from rdb$relation_fields f "
                                "join rdb$relations r on r.rdb$relation_name = f.rdb$relation_name "
                                "where f.rdb$field_name = 'IDF_EMPRESA' and r.rdb$view_blr is null "
                                "and coalesce(r.rdb$system_flag, 0) = 0 order by 1"));
    if (c.open() != 0)
        return tablas;
    rt::Value nombre;
    int code;
    while ((code = c.fetch({&nombre})) == 0) {
        const QString n = nombre.toString().trimmed().toLower();
        if (nombreSeguro(n))
            tablas << n;
    }
    c.close();
    return tablas;
}

int f_exportar_empresa(const QString& id_empresa, bool encabezados, int tipo_archivo) {
    Q_UNUSED(tipo_archivo); // CSV is the one kind the menu asks for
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
    if (!destino.isDir() || !destino.isWritable()) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No puedo escribir en la carpeta ") + carpeta);
        return -1;
    }

    int archivos = 0;
    for (const QString& tabla : f_tablas_de_exportacion()) {
        const QString llave = tabla == QLatin1String("empresas") ? QStringLiteral("id_empresa")
                                                                 : QStringLiteral("idf_empresa");
        rt::Cursor c(*t, QStringLiteral("select * from ") + tabla + QStringLiteral(" where ") +
                             llave + QStringLiteral(" = ?"));
        if (c.open({id_empresa}) != 0) {
            errorDeBase(*t);
            return -1;
        }
        QSaveFile archivo(
            QDir(carpeta).filePath(id_empresa + QLatin1Char('_') + tabla + QStringLiteral(".csv")));
        if (!archivo.open(QIODevice::WriteOnly)) {
            c.close();
            f_mensaje(QStringLiteral("Error"),
                      QStringLiteral("No puedo escribir el archivo ") + archivo.fileName());
            return -1;
        }
        if (encabezados) {
            QStringList nombres;
            for (const auto& col : c.columns())
                nombres << col.name.toLower();
            archivo.write((nombres.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
        }
        std::vector<rt::Value> fila;
        int code;
        while ((code = c.fetch(fila)) == 0) {
            QStringList campos;
            for (const rt::Value& v : fila)
                campos << campoCsv(v);
            archivo.write((campos.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
        }
        c.close();
        if (code != 100) {
            // An export with a table cut short is no export: the file is not kept.
            archivo.cancelWriting();
            errorDeBase(*t);
            return -1;
        }
        if (!archivo.commit()) {
            f_mensaje(QStringLiteral("Error"),
                      QStringLiteral("No puedo escribir el archivo ") + archivo.fileName());
            return -1;
        }
        ++archivos;
    }
    f_mensaje(QStringLiteral("Exportación"),
              QStringLiteral("Se exportaron %1 archivos en ").arg(archivos) + carpeta);
    return 1;
}

int f_despues_de_importar(const QString& parametro) {
    Q_UNUSED(parametro);
    return 1;
}

int f_vaciar_base_de_datos() {
    const QString titulo = QStringLiteral("Vaciado de la base de datos");
    if (gs_usuario != QLatin1String("admin") &&
        f_nivel_de_derecho(gs_id_empresa, gs_usuario) != QLatin1String("9")) {
        f_mensaje(titulo, QStringLiteral("No tiene derecho a vaciar la base de datos"));
        return 0;
    }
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
    QStringList pendientes = tablasDeLosLibros(*t);
    QString ultimoError;
    while (!pendientes.isEmpty()) {
        QStringList quedan;
        for (const QString& tabla : pendientes) {
            t->execute(QStringLiteral("delete from ") + tabla);
            if (t->sqlCode() < 0) {
                ultimoError = t->sqlErrText();
                quedan << tabla;
            }
        }
        if (quedan.size() == pendientes.size()) {
            t->rollback();
            f_mensaje(QStringLiteral("Error"), ultimoError);
            return -1;
        }
        pendientes = quedan;
    }
    if (!t->commit()) {
        const QString texto = t->sqlErrText();
        t->rollback();
        f_mensaje(QStringLiteral("Error"), texto);
        return -1;
    }
    f_mensaje(titulo, QStringLiteral("La base de datos quedó vacía"));
    return 1;
}
