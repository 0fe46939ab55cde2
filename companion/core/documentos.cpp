#include "companion/core/documentos.h"

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/globals.h"
#include "runtime/db/transaction.h"

namespace {

rt::Value texto(const QString& s) {
    return s.isNull() ? rt::Value::null(rt::Value::Type::String) : rt::Value(s);
}

} // namespace

long f_numero_de_asiento(const QString& id_periodo_mensual, rt::Transaction* t) {
    if (!t || id_periodo_mensual.isEmpty())
        return 0;
    // The counter moves in an autonomous transaction: its row lock lasts only the increment,
    // and a rolled-back save does not hand the same number to the next one.
    rt::Value n = rt::Value::null(rt::Value::Type::Int32);
    t->selectInto(QStringLiteral(
                      "execute block (p varchar(20) = ?) returns (n integer) as "
                      "begin "
                      "  in autonomous transaction do "
                      "    update periodos_mensuales "
                      "       set sq_doctos_en_periodo = coalesce(sq_doctos_en_periodo, 0) + 1 "
                      "     where id_periodo_mensual = :p "
                      "    returning sq_doctos_en_periodo into :n; "
                      "  suspend; "
                      "end"),
                  {rt::Value(id_periodo_mensual)}, {&n});
    if (t->sqlCode() != 0 || n.isNull())
        return 0;
    return long(n.toLongLong());
}

void f_periodo_y_tipo_del_documento(const QString& id_empresa, const QString& id_documento,
                                    QString& periodo, QString& tipo) {
    periodo = QStringLiteral("");
    tipo = QStringLiteral("");
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return;
    rt::Value p, d;
    if (t->selectInto(QStringLiteral("select idf_periodo_mensual, idf_documento "
                                     "from documentos_contables "
                                     "where id_documento_contable = ? and idf_empresa = ?"),
                      {texto(id_documento), texto(id_empresa)}, {&p, &d}) == 0) {
        periodo = p.isNull() ? QStringLiteral("") : p.toString().trimmed();
        tipo = d.isNull() ? QStringLiteral("") : d.toString().trimmed();
    }
}

QString f_aplicaciones_del_documento(const QString& id_empresa, const QString& id_documento) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return QStringLiteral("");
    rt::Value lista;
    t->selectInto(
        QStringLiteral("select list(coalesce(cast(dc.secuencia as varchar(12)), '?'), ', ') "
                       "from aplicaciones a "
                       "join documentos_contables dc "
                       "  on dc.id_documento_contable = a.idf_documento_aplicacion "
                       "where a.idf_documento_aplicado = ? and dc.idf_empresa = ?"),
        {texto(id_documento), texto(id_empresa)}, {&lista});
    return lista.isNull() ? QStringLiteral("") : lista.toString();
}

int f_numero_de_sucursales(const QString& id_empresa) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    rt::Value n;
    if (t->selectInto(QStringLiteral("select count(*) from sucursales where idf_empresa = ?"),
                      {texto(id_empresa)}, {&n}) != 0)
        return -1;
    return n.toInt();
}

QString f_nombre_de_sucursal(const QString& id_sucursal) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return QStringLiteral("");
    rt::Value s;
    if (t->selectInto(QStringLiteral("select sucursal from sucursales where id_sucursal = ?"),
                      {texto(id_sucursal)}, {&s}) != 0 ||
        s.isNull())
        return QStringLiteral("");
    return s.toString().trimmed();
}

QString f_buscar_cuenta(const QString& cuenta) {
    QString codigo;
    for (const QChar c : cuenta)
        if (c.isLetterOrNumber())
            codigo += c;
    const QString id = f_id_de_cuenta(gs_id_empresa, codigo);
    return id.isEmpty() ? QString() : id;
}

int f_al_abrir_ventana(rt::Object*, const QString&) {
    return 1;
}
