#include "tests/companion_ui/masters_d_support.h"

#include <QCryptographicHash>

#include "companion/core/datos_de_empresa.h"
#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/registry.h"

namespace masters_d {

void DatosDeEmpresaTest::SetUp() {
    static const bool registered = [] {
        companion_ui::register_classes();
        tvqwin01::register_classes();
        return true;
    }();
    (void)registered;
    ASSERT_TRUE(dir.isValid());
    rt::Registry::setStorePath(dir.filePath("registro.ini"));
    gs_usuario = QStringLiteral("admin");
    db = std::make_unique<rt::test::TempDatabase>(schemaFolder());
    ASSERT_TRUE(db->isValid()) << qPrintable(db->error());
    QString error;
    ASSERT_TRUE(loadDemoBooks(db->transaction(), demoBooksFolder(), &error)) << qPrintable(error);
    db->transaction().commit();
    conexion = std::make_unique<n_administrador_de_conexiones>();
    conexion->itr_transaccion = &db->transaction();
    conexion->ib_conectado = true;
    gnv_conexion = conexion.get();
    ConexionPrincipal c;
    c.transaccion = [this] { return db ? &db->transaction() : nullptr; };
    c.conectar = [](const QString&) { return 1; };
    c.ultimo_mensaje = [] { return QString(); };
    f_asignar_conexion_principal(c);
    demo = scalar("select id_empresa from empresas where nit = '5829417-1'").toString();
    ASSERT_FALSE(demo.isEmpty());
    gs_id_empresa = demo;
}

void DatosDeEmpresaTest::TearDown() {
    rt::test::UiTest::TearDown();
    f_asignar_conexion_principal(ConexionPrincipal{});
    gnv_conexion = nullptr;
    conexion.reset();
    db.reset();
    rt::Registry::setStorePath(QString());
    gs_usuario.clear();
    gs_id_empresa.clear();
}

rt::Transaction& DatosDeEmpresaTest::tr() {
    return db->transaction();
}

rt::Value DatosDeEmpresaTest::scalar(const QString& sql, const QList<rt::Value>& params) {
    rt::Value v;
    if (tr().selectInto(sql, params, {&v}) != 0)
        v = rt::Value();
    tr().commit();
    return v;
}

QMap<QString, QString> DatosDeEmpresaTest::huella(const QString& id_empresa) {
    QMap<QString, QString> r;
    QString error;
    for (const TablaDeEmpresa& t : f_tablas_de_empresa(tr(), &error)) {
        rt::Cursor c(tr(), QStringLiteral("select * from ") + t.nombre + QStringLiteral(" where ") +
                               t.condicion + QStringLiteral(" order by 1, 2"));
        EXPECT_EQ(c.open({id_empresa}), 0) << qPrintable(tr().sqlErrText());
        QCryptographicHash h(QCryptographicHash::Sha1);
        int n = 0;
        std::vector<rt::Value> fila;
        while (c.fetch(fila) == 0) {
            for (const rt::Value& v : fila)
                h.addData((v.isNull() ? QStringLiteral("<null>") : v.toString()).toUtf8() + '|');
            ++n;
        }
        c.close();
        r[t.nombre] = QString::number(n) + QLatin1Char(':') + QString::fromLatin1(h.result().toHex());
    }
    tr().commit();
    return r;
}

int DatosDeEmpresaTest::filas(const QString& id_empresa) {
    int total = 0;
    for (const QString& v : huella(id_empresa))
        total += v.section(QLatin1Char(':'), 0, 0).toInt();
    return total;
}

} // namespace masters_d
