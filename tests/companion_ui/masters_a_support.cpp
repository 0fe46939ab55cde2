#include "tests/companion_ui/masters_a_support.h"

#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "companion/ui/w_mantenimiento.h"
#include "controls/vo_barra_de_botones.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/registry.h"

namespace masters_a {

void MastersTest::SetUp() {
    static const bool registered = [] {
        companion_ui::register_classes();
        tvqwin01::register_classes();
        return true;
    }();
    (void)registered;
    ASSERT_TRUE(dir.isValid());
    rt::Registry::setStorePath(dir.filePath("registro.ini"));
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
    gs_usuario = QStringLiteral("contador");
    gs_id_empresa = demo;
    gs_formato_cuenta = QStringLiteral("#.#.##.##.###");
    gs_mascara_cuenta = gs_formato_cuenta;
}

void MastersTest::TearDown() {
    rt::test::UiTest::TearDown();
    f_asignar_conexion_principal(ConexionPrincipal{});
    gnv_conexion = nullptr;
    conexion.reset();
    db.reset();
    rt::Registry::setStorePath(QString());
    gs_usuario.clear();
    gs_id_empresa.clear();
    gs_formato_cuenta.clear();
    gs_mascara_cuenta.clear();
}

rt::Transaction& MastersTest::tr() {
    return db->transaction();
}

rt::Value MastersTest::scalar(const QString& sql, const QList<rt::Value>& params) {
    rt::Value v;
    if (tr().selectInto(sql, params, {&v}) != 0)
        v = rt::Value();
    tr().commit();
    return v;
}

w_mantenimiento* MastersTest::open(const char* clase) {
    rt::WindowPtr var;
    if (rt::open(var, QString::fromLatin1(clase)) != 1)
        return nullptr;
    rt::test::processPosted();
    return static_cast<w_mantenimiento*>(var.data());
}

int MastersTest::type(rt::DataWindow* dw, const QString& column, const QString& text) {
    dw->setColumn(column);
    dw->setText(text);
    return dw->acceptText();
}

int MastersTest::retype(rt::DataWindow* dw, const QString& text) {
    dw->setText(text);
    return dw->acceptText();
}

void MastersTest::press(w_mantenimiento* w, const char* button) {
    w->uo_barra->boton(button)->click();
}

long MastersTest::rowWhere(rt::DataWindow* dw, const QString& column, const QString& value) {
    for (long r = 1; r <= dw->rowCount(); ++r)
        if (dw->store().getItemString(r, column).toString().trimmed() == value)
            return r;
    return 0;
}

} // namespace masters_a
