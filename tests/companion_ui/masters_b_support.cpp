#include "tests/companion_ui/masters_b_support.h"

#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "companion/ui/w_mantenimiento.h"
#include "controls/vo_barra_de_botones.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/registry.h"

namespace masters_b_test {

void MasterTest::SetUp() {
    static const bool registered = [] {
        companion_ui::register_classes();
        tvqwin01::register_classes();
        return true;
    }();
    (void)registered;
    ASSERT_TRUE(dir.isValid());
    rt::Registry::setStorePath(dir.filePath("registro.ini"));
    gs_archivo_perfiles = dir.filePath("perfiles.ini");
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
    gs_id_empresa = scalar("select id_empresa from empresas where nit = '5829417-1'").toString();
    ASSERT_FALSE(gs_id_empresa.isEmpty());
}

void MasterTest::TearDown() {
    rt::test::UiTest::TearDown();
    w = nullptr;
    f_asignar_conexion_principal(ConexionPrincipal{});
    gnv_conexion = nullptr;
    conexion.reset();
    db.reset();
    rt::Registry::setStorePath(QString());
    gs_archivo_perfiles.clear();
    gs_usuario.clear();
    gs_id_empresa.clear();
}

w_mantenimiento* MasterTest::openWindow(const QString& clase) {
    rt::WindowPtr var;
    if (rt::open(var, clase) != 1)
        return nullptr;
    w = dynamic_cast<w_mantenimiento*>(var.data());
    rt::test::processPosted();
    return w;
}

void MasterTest::press(const char* boton) {
    w->uo_barra->boton(boton)->click();
    rt::test::processPosted();
}

int MasterTest::type(rt::DataWindow* dw, const QString& column, const QString& text) {
    // A refused value stays in the edit: moving would check it again, so stay on its column.
    if (dw->getColumnName() != column)
        dw->setColumn(column);
    dw->setText(text);
    return dw->acceptText();
}

long MasterTest::rowOf(rt::DataWindow* dw, const QString& column, const QString& text) {
    for (long r = 1; r <= dw->rowCount(); ++r)
        if (MasterTest::text(dw, r, column) == text)
            return r;
    return 0;
}

QString MasterTest::text(rt::DataWindow* dw, long row, const QString& column) {
    const rt::Value v = dw->store().getItemString(row, column);
    return v.isNull() ? QString() : v.toString();
}

rt::Transaction& MasterTest::tr() {
    return db->transaction();
}

rt::Value MasterTest::scalar(const QString& sql, const QList<rt::Value>& params) {
    rt::Value v;
    if (tr().selectInto(sql, params, {&v}) != 0)
        v = rt::Value();
    tr().commit();
    return v;
}

} // namespace masters_b_test
