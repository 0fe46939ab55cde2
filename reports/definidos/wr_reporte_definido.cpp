#include "companion/ui/wr_reporte_definido.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/preferencias.h"
#include "companion/core/vistas_de_reporte.h"
#include "companion/ui/f_mostrar_documento_contable.h"
#include "reports/framework/n_parametros_de_reportes.h"
#include "runtime/core/convert.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"

wr_reporte_definido::wr_reporte_definido(std::shared_ptr<const DefinicionDeReporte> definicion)
    : def_(std::move(definicion)) {
    setClassName(def_->clase);
    setTitle(def_->titulo);
    if (!def_->objeto.isEmpty()) {
        dw_1->setDataObject(def_->objeto);
        wf_vista_previa();
    }
    extend(QStringLiteral("open"), [this](const rt::Args&) {
        // Only the document viewer's tagged key opens one document: the menus leave stale
        // texts there, keys among them.
        const QString p = rt::message().stringParm.trimmed();
        is_apertura = p.startsWith(kAperturaDeDocumento)
                          ? p.mid(kAperturaDeDocumento.size()).trimmed()
                          : QString();
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        ue_recuperar();
        return rt::Value();
    });
}

void wr_reporte_definido::wf_post_open() {
    w_torvenalpc_reporte::wf_post_open();
    dw_1->postEvent(QStringLiteral("ue_recuperar"));
}

int wr_reporte_definido::wf_drilldown() {
    if (def_->drilldown.isEmpty() || dw_1->getRow() < 1)
        return 1;
    const rt::Value id = dw_1->getItem(dw_1->getRow(), def_->drilldown);
    if (!id.isNull() && !id.toString().trimmed().isEmpty())
        f_mostrar_documento_contable(id.toString().trimmed());
    return 1;
}

QString wr_reporte_definido::llaveDeParametros() const {
    return f_llave_de_preferencias_de_reporte(def_->clase) + QStringLiteral("\\Parametros");
}

void wr_reporte_definido::ue_recuperar() {
    if (def_->retrieve_con_apertura && !is_apertura.isEmpty()) {
        wf_recuperar(nullptr);
        return;
    }
    auto* lista = new n_parametros_de_reportes;
    lista->setParent(this);
    lista->of_set_titulo(def_->titulo);
    for (const DefinicionDeReporte::Parametro& p : def_->parametros) {
        const QString recordado = f_leer_preferencia(llaveDeParametros(), p.columna);
        const QString inicial = recordado.isEmpty() ? p.inicial : recordado;
        lista->of_agregar_parametro_con_valores(p.columna, inicial, p.titulo, p.valores);
    }
    rt::message().powerObjectParm = rt::PowerObject();
    rt::WindowPtr forma;
    rt::openWithParm(forma, rt::PowerObject(lista), QStringLiteral("wp_basica"), this);
    n_parametros_de_reportes* devuelto =
        rt::message().powerObjectParm.as<n_parametros_de_reportes>();
    if (!devuelto) {
        delete lista;
        return;
    }
    for (int i = 1; i <= devuelto->of_cantidad(); ++i) {
        const rt::Value v = devuelto->of_valor(i);
        f_guardar_preferencia(llaveDeParametros(), devuelto->of_columna(i),
                              v.isNull() ? QString() : v.toString());
    }
    wf_recuperar(devuelto);
    delete lista;
}

QString wr_reporte_definido::descripcion(const DefinicionDeReporte::Parametro& p,
                                         const rt::Value& v) {
    if (v.isNull())
        return QString();
    if (p.descripcion_sql.isEmpty())
        return v.toString().trimmed();
    rt::Transaction* t = f_transaccion_principal();
    rt::Value texto;
    if (!t || t->selectInto(p.descripcion_sql, {v}, {&texto}) != 0 || texto.isNull())
        return v.toString().trimmed();
    return texto.toString().trimmed();
}

bool wr_reporte_definido::prepararObjeto(const n_parametros_de_reportes* parametros) {
    if (!def_->objeto.isEmpty())
        return true;
    DefinicionDeReporte::Encabezado e;
    e.empresa = gs_razon_social.isEmpty() ? gs_nombre_empresa : gs_razon_social;
    e.nit = gs_nit_empresa;
    e.formato_cuenta = gs_formato_visual_cuenta;
    QStringList partes;
    for (size_t i = 0; parametros && i < def_->parametros.size(); ++i) {
        const DefinicionDeReporte::Parametro& p = def_->parametros[i];
        const rt::Value v = parametros->of_valor(int(i) + 1);
        if (p.columna == def_->folio_parametro && !v.isNull())
            e.folio = long(v.toLongLong());
        if (p.columna == def_->palabra_folio_parametro && !v.isNull())
            e.palabra_folio = v.toString().trimmed();
        if (!p.rotulo.isEmpty())
            partes << (p.rotulo + QLatin1Char(' ') + descripcion(p, v));
    }
    if (!is_apertura.isEmpty() && !parametros)
        partes << QStringLiteral("Documento %1").arg(is_apertura);
    e.parametros = partes.join(QStringLiteral(", "));
    QString error;
    if (dw_1->create(QString::fromUtf8(def_->dataObjectYaml(e)), &error) != 1) {
        f_mensaje(def_->titulo, QStringLiteral("El reporte no se puede preparar: ") + error, 1, 0,
                  1);
        return false;
    }
    wf_vista_previa();
    return true;
}

namespace {

rt::Value convertir(const rt::Value& v, const QString& tipo) {
    if (v.isNull())
        return v;
    if (tipo == QLatin1String("string"))
        return rt::Value(v.toString().trimmed());
    if (tipo == QLatin1String("long") || tipo == QLatin1String("integer"))
        return rt::Value(int(v.toLongLong()));
    if (tipo == QLatin1String("decimal") || tipo == QLatin1String("number"))
        return rt::Value(v.toDecimal());
    return v;
}

} // namespace

long wr_reporte_definido::wf_recuperar(const n_parametros_de_reportes* parametros) {
    if (!prepararObjeto(parametros))
        return -1;
    QList<rt::Value> args;
    for (const DefinicionDeReporte::Argumento& a : def_->argumentos) {
        rt::Value v;
        if (!a.parametro.isEmpty()) {
            for (size_t i = 0; i < def_->parametros.size(); ++i)
                if (def_->parametros[i].columna == a.parametro && parametros)
                    v = parametros->of_valor(int(i) + 1);
        } else if (a.valor == QLatin1String("gs_id_empresa")) {
            v = rt::Value(gs_id_empresa);
        } else if (a.valor == QLatin1String("gs_mascara_cuenta")) {
            v = rt::Value(gs_mascara_cuenta);
        } else if (a.valor == QLatin1String("gi_niveles_cuenta")) {
            v = rt::Value(gi_niveles_cuenta);
        } else if (a.valor == QLatin1String("apertura")) {
            v = is_apertura.isEmpty() ? rt::Value::null(rt::Value::Type::String)
                                      : rt::Value(is_apertura);
        }
        args << convertir(v, a.tipo);
    }
    const long filas = dw_1->retrieve(args);
    despuesDeRecuperar();
    return filas;
}

void f_registrar_reportes_definidos() {
    for (const auto& d : f_definiciones_de_reportes()) {
        std::shared_ptr<const DefinicionDeReporte> def = d;
        rt::ClassRegistry::registerClass(def->clase,
                                         [def] { return new wr_reporte_definido(def); });
    }
}
