#include "shell/funciones_globales.h"

#include "connection/n_administrador_de_conexiones.h"
#include "runtime/db/transaction.h"

QString f_extension_by_file_type(const rt::Value& tipo) {
    if (tipo.isNull() || !tipo.isNumber())
        return QStringLiteral(".unknown_type");
    switch (tipo.toLongLong()) {
    case 0:
        return QStringLiteral(".xls");
    case 1:
        return QStringLiteral(".txt");
    case 2:
        return QStringLiteral(".csv");
    case 3:
        return QStringLiteral(".sylk");
    case 4:
        return QStringLiteral(".wks");
    case 5:
        return QStringLiteral(".wk1");
    case 6:
        return QStringLiteral(".dif");
    case 7:
        return QStringLiteral(".dbase2");
    case 8:
        return QStringLiteral(".dbase3");
    case 9:
        return QStringLiteral(".sql");
    case 11:
        return QStringLiteral(".psr");
    case 12:
        return QStringLiteral(".wmf");
    case 13:
        return QStringLiteral(".html");
    case 14:
        return QStringLiteral(".xls");
    case 15:
        return QStringLiteral(".xml");
    case 16:
        return QStringLiteral(".xslfo");
    case 17:
        return QStringLiteral(".pdf");
    case 18:
        return QStringLiteral(".xls");
    case 19:
        return QStringLiteral(".emf");
    case 24:
        return QStringLiteral(".xlsx");
    case 25:
        return QStringLiteral(".xlsb");
    default:
        return QStringLiteral(".unknown_type");
    }
}

bool f_has_blank_password(const QString& usuario) {
    rt::Value n = rt::Value::fromInt16(0);
    rt::Transaction* t = gnv_conexion ? gnv_conexion->of_transaccion() : nullptr;
    if (t)
        t->selectInto(QStringLiteral("select cast(iif(coalesce(password, '') = '', 0, 1) "
                                     "as smallint) from usuarios where id_usuario = ?"),
                      {usuario}, {&n});
    if (n.isNull())
        n = rt::Value::fromInt16(0);
    return n.toInt() == 0;
}

void f_bitacora_cambios_2021_01a12() {}
void f_bitacora_cambios_2022_01a06() {}
void f_bitacora_cambios_2022_01a12() {}
void f_bitacora_cambios_2023_01a12() {}
