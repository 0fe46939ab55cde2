#include "reports/definidos/wr_reporte_definido.h"

#include <climits>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/preferencias.h"
#include "companion/core/vistas_de_reporte.h"
#include "companion/ui/f_mostrar_documento_contable.h"
#include "reports/definidos/ganchos_de_reportes.h"
#include "reports/framework/n_parametros_de_reportes.h"
#include "companion/core/nombres_y_tasas.h"
#include "shell/strdef_parametros.h"
#include "shell/w_torvenalpc_frame.h"
#include "runtime/core/convert.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/dataobject.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"

namespace {

// The statements the parameter checks run; every value is bound.
const QString kOrdenDelPeriodo = QStringLiteral(
    "select numero_de_periodo from v_periodos_mensuales where id_periodo_mensual = ? and "
    "idf_empresa = ?");
const QString kCuentaEnLaNomenclatura = QStringLiteral(
    "select count(*) from cuentas_contables where idf_empresa = ? and cuenta = ?");
const QString kPeriodosDelAno = QStringLiteral(
    "select (select count(*) from periodos_anuales where id_periodo_anual = ? and idf_empresa = "
    "?), (select count(*) from periodos_mensuales where idf_periodo_anual = ?) from rdb$database");

// The kind a text names: "C" customers, "P" suppliers (also the form's "CXC"/"CXP"); "" else.
QString tipoDe(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    if (t == QLatin1String("C") || t == QLatin1String("CXC"))
        return QStringLiteral("C");
    if (t == QLatin1String("P") || t == QLatin1String("CXP"))
        return QStringLiteral("P");
    return QString();
}

bool vacio(const rt::Value& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

wr_reporte_definido::wr_reporte_definido(std::shared_ptr<const DefinicionDeReporte> definicion)
    : def_(std::move(definicion)) {
    setClassName(def_->clase);
    setTitle(def_->titulo.para(QString()));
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
        // The menu writes the kind just before opening; anything else there is stale and the
        // form asks it.
        if (def_->conTipo()) {
            is_tipo = tipoAbierto(rt::message().stringParm);
            setTitle(def_->titulo.para(is_tipo));
        }
        // A hand-over from another report: taken once and cleared, so that a later open from
        // the menu shows the form.
        if (!def_->recibe.isEmpty()) {
            if (const auto* h = rt::message().powerObjectParm.as<strdef_parametros>()) {
                recibidos_ = h->valores;
                rt::message().powerObjectParm = rt::PowerObject();
                const int i = int(def_->recibe.indexOf(QStringLiteral("tipo"))) + 1;
                if (i >= 1 && i <= recibidos_.size()) {
                    is_tipo = tipoAbierto(recibidos_[i - 1].isNull()
                                              ? QString()
                                              : recibidos_[i - 1].toString().trimmed());
                    setTitle(def_->titulo.para(is_tipo));
                }
                if (recibidos_.isEmpty())
                    recibidos_ << rt::Value();
            }
        }
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        ue_recuperar();
        return rt::Value();
    });
}

QString wr_reporte_definido::tipoAbierto(const QString& texto) const {
    if (def_->tipo_otro == QLatin1String("tal_cual"))
        return texto;
    const QString t = texto.toUpper();
    return t == QLatin1String("C") || t == QLatin1String("P") ? t : def_->tipo_otro;
}

QString wr_reporte_definido::tituloDeForma() const {
    if (!def_->tituloDeFormaPropio)
        return def_->titulo.para(is_tipo);
    // A form titled by kind has no title for any other kind.
    const bool conocido = is_tipo == QLatin1String("C") || is_tipo == QLatin1String("P");
    if (def_->titulo_forma.porTipo() && !conocido && def_->titulo_forma.general.isEmpty())
        return QString();
    return def_->titulo_forma.para(is_tipo);
}

void wr_reporte_definido::wf_post_open() {
    w_torvenalpc_reporte::wf_post_open();
    dw_1->postEvent(QStringLiteral("ue_recuperar"));
}

int wr_reporte_definido::wf_drilldown() {
    if (!def_->entrega_clase.isEmpty()) {
        const long fila = dw_1->getRow();
        if (fila < 1)
            return -1;
        strdef_parametros h;
        for (const QString& v : def_->entrega_valores) {
            if (v.startsWith(QLatin1String("fila."))) {
                const rt::Value x = dw_1->getItem(fila, v.mid(5));
                h.valores << (x.isNull() ? rt::Value::null(rt::Value::Type::String)
                                         : rt::Value(x.toString().trimmed()));
            } else if (v == QLatin1String("tipo")) {
                h.valores << rt::Value(is_tipo);
            } else {
                const QString r = f_leer_preferencia(llaveDeParametros(), v);
                h.valores << (r.isEmpty() ? rt::Value::null(rt::Value::Type::String)
                                          : rt::Value(r));
            }
        }
        rt::message().powerObjectParm = rt::PowerObject(h);
        if (w_torvenalpc_frame* f = f_frame()) {
            f->wf_abrir_ventana(def_->entrega_clase);
        } else {
            rt::WindowPtr w;
            rt::open(w, def_->entrega_clase);
        }
        return 1;
    }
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

namespace {

// An initial value as the form takes it: "inicio_del_mes", "inicio_del_ano" and "hoy" are
// today's.
QString inicialDe(const QString& inicial) {
    const QDate hoy = QDate::currentDate();
    if (inicial == QLatin1String("inicio_del_mes"))
        return QDate(hoy.year(), hoy.month(), 1).toString(QStringLiteral("dd/MM/yyyy"));
    if (inicial == QLatin1String("inicio_del_ano"))
        return QDate(hoy.year(), 1, 1).toString(QStringLiteral("dd/MM/yyyy"));
    if (inicial == QLatin1String("hoy"))
        return hoy.toString(QStringLiteral("dd/MM/yyyy"));
    return inicial;
}

} // namespace

n_parametros_de_reportes* wr_reporte_definido::nuevaLista() {
    auto* lista = new n_parametros_de_reportes;
    lista->setParent(this);
    lista->of_set_titulo(tituloDeForma());
    for (const DefinicionDeReporte::Parametro& p : def_->parametros) {
        // The kind the menu gave is not asked again.
        if (p.columna == def_->tipo_parametro && !is_tipo.isEmpty())
            continue;
        QString recordado = f_leer_preferencia(llaveDeParametros(), p.columna);
        // The runtime's initial date (a year below 2000) counts as nothing remembered.
        QDate fecha = QDate::fromString(recordado.left(10), QStringLiteral("dd/MM/yyyy"));
        if (!fecha.isValid())
            fecha = QDate::fromString(recordado.left(10), Qt::ISODate);
        if (fecha.isValid() && fecha.year() < 2000)
            recordado.clear();
        const QString inicial = recordado.isEmpty() ? inicialDe(p.inicial) : recordado;
        lista->of_agregar_parametro_con_valores(p.columna, inicial, p.titulo, p.valores);
    }
    return lista;
}

void wr_reporte_definido::ue_recuperar() {
    if (def_->retrieve_con_apertura && !is_apertura.isEmpty()) {
        wf_recuperar(nullptr);
        return;
    }
    n_parametros_de_reportes* lista = nuevaLista();
    if (!recibidos_.isEmpty()) {
        // Handed over: the entries fill their parameters (the rest keep the remembered
        // values), become the next form's defaults, and the report retrieves without a form.
        for (int i = 1; i <= lista->of_cantidad(); ++i) {
            const QString columna = lista->of_columna(i);
            const int e = int(def_->recibe.indexOf(columna));
            rt::Value v;
            if (e >= 0 && e < recibidos_.size())
                v = recibidos_[e];
            else
                v = rt::Value(f_leer_preferencia(llaveDeParametros(), columna));
            lista->of_set_valor(i, v);
            f_guardar_preferencia(llaveDeParametros(), columna,
                                  v.isNull() ? QString() : v.toString().trimmed());
        }
        recibidos_.clear();
        wf_recuperar(lista);
        delete lista;
        return;
    }
    lista->of_set_revision([this](const n_parametros_de_reportes& l, QString* columna) {
        return wf_revisar_parametros(&l, columna);
    });
    rt::message().powerObjectParm = rt::PowerObject();
    rt::WindowPtr forma;
    rt::openWithParm(forma, rt::PowerObject(lista), QStringLiteral("wp_basica"), this);
    n_parametros_de_reportes* devuelto =
        rt::message().powerObjectParm.as<n_parametros_de_reportes>();
    if (!devuelto) {
        delete lista;
        return;
    }
    // Only values that passed the checks are remembered.
    for (int i = 1; i <= devuelto->of_cantidad(); ++i) {
        const rt::Value v = devuelto->of_valor(i);
        f_guardar_preferencia(llaveDeParametros(), devuelto->of_columna(i),
                              v.isNull() ? QString() : v.toString());
    }
    if (def_->conTipo() && is_tipo.isEmpty()) {
        is_tipo = tipoDe(valorDe(devuelto, def_->tipo_parametro).toString());
        setTitle(def_->titulo.para(is_tipo));
    }
    wf_recuperar(devuelto);
    delete lista;
}

rt::Value wr_reporte_definido::valorDe(const n_parametros_de_reportes* parametros,
                                       const QString& columna) const {
    for (int i = 1; parametros && i <= parametros->of_cantidad(); ++i)
        if (parametros->of_columna(i).toLower() == columna)
            return parametros->of_valor(i);
    return rt::Value::null(rt::Value::Type::String);
}

QString wr_reporte_definido::wf_revisar_parametros(const n_parametros_de_reportes* parametros,
                                                   QString* columnaMala) {
    // The caption the form shows for a parameter: the definition's, or the form's own label.
    static const std::shared_ptr<const rt::DataObject> forma =
        rt::DataObjectLibrary::load(QStringLiteral("d_wp_basica"));
    auto nombre = [](const DefinicionDeReporte::Parametro& p) {
        if (!p.titulo.isNull())
            return p.titulo;
        const int i = forma ? forma->objectIndex(QStringLiteral("t_") + p.columna) : -1;
        QString t = i >= 0 ? forma->objects[size_t(i)].props.value(QStringLiteral("text"))
                           : p.columna;
        t = t.trimmed();
        if (t.size() >= 2 && (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('\'')))
            t = t.mid(1, t.size() - 2);
        return t;
    };
    rt::Transaction* tr = f_transaccion_principal();
    auto ordenDelPeriodo = [&](const rt::Value& id) -> long long {
        rt::Value orden;
        if (!tr || tr->selectInto(kOrdenDelPeriodo, {id, rt::Value(gs_id_empresa)}, {&orden}) != 0 ||
            orden.isNull())
            return -1;
        return orden.toLongLong();
    };
    auto esPeriodo = [](const QString& columna) {
        return columna.startsWith(QLatin1String("periodo"));
    };
    auto falla = [&](const DefinicionDeReporte::Parametro& p, const QString& texto) {
        if (columnaMala)
            *columnaMala = p.columna;
        return texto;
    };
    for (const DefinicionDeReporte::Parametro& p : def_->parametros) {
        const bool esTipo = p.columna == def_->tipo_parametro;
        if (esTipo && !is_tipo.isEmpty())
            continue;
        const rt::Value v = valorDe(parametros, p.columna);
        const QString campo = nombre(p);
        if (vacio(v)) {
            if (p.requerido || esTipo)
                return falla(p, QStringLiteral("Falta «%1»: escriba o escoja un valor.").arg(campo));
            continue;
        }
        if (esTipo && tipoDe(v.toString()).isEmpty())
            return falla(p, QStringLiteral("Escoja en «%1» cuentas por cobrar o por pagar.")
                                .arg(campo));
        if (p.revisar == QLatin1String("nivel")) {
            const long long n = v.toLongLong();
            // Without a company format only the lower bound is known.
            const int niveles = gi_niveles_cuenta > 0 ? gi_niveles_cuenta : INT_MAX;
            if (n < 1 || n > niveles)
                return falla(p, QStringLiteral("«%1» debe estar entre 1 y %2, los niveles de la "
                                               "nomenclatura de la empresa.")
                                    .arg(campo)
                                    .arg(niveles));
        } else if (p.revisar == QLatin1String("folio")) {
            if (v.toLongLong() < 0)
                return falla(p, QStringLiteral("«%1» no puede ser negativo.").arg(campo));
        } else if (p.revisar == QLatin1String("cuenta")) {
            rt::Value cuantas;
            const QString codigo = v.toString().trimmed();
            if (!tr ||
                tr->selectInto(kCuentaEnLaNomenclatura, {rt::Value(gs_id_empresa), rt::Value(codigo)},
                               {&cuantas}) != 0 ||
                cuantas.toLongLong() == 0)
                return falla(p, QStringLiteral("La cuenta «%1» de «%2» no está en la nomenclatura "
                                               "de la empresa.")
                                    .arg(codigo, campo));
        } else if (p.revisar == QLatin1String("ano")) {
            rt::Value deLaEmpresa, periodos;
            if (!tr ||
                tr->selectInto(kPeriodosDelAno, {v, rt::Value(gs_id_empresa), v},
                               {&deLaEmpresa, &periodos}) != 0 ||
                deLaEmpresa.toLongLong() == 0)
                return falla(p, QStringLiteral("«%1» no es un año de la empresa actual.").arg(campo));
            if (periodos.toLongLong() == 0)
                return falla(p, QStringLiteral("El año de «%1» no tiene períodos.").arg(campo));
        } else if (p.revisar == QLatin1String("periodo") && ordenDelPeriodo(v) < 0) {
            return falla(p, QStringLiteral("«%1» no es un período de la empresa actual.").arg(campo));
        }
        if (p.desde.isEmpty())
            continue;
        const DefinicionDeReporte::Parametro* inicio = def_->parametro(p.desde);
        const rt::Value desde = valorDe(parametros, p.desde);
        if (vacio(desde))
            continue; // its own check says whether it may be empty
        bool alReves = false;
        if (esPeriodo(p.columna)) {
            const long long a = ordenDelPeriodo(desde), b = ordenDelPeriodo(v);
            if (a < 0)
                return falla(*inicio, QStringLiteral("«%1» no es un período de la empresa actual.")
                                          .arg(nombre(*inicio)));
            if (b < 0)
                return falla(p, QStringLiteral("«%1» no es un período de la empresa actual.")
                                    .arg(campo));
            alReves = b < a;
        } else if (v.type() == rt::Value::Type::Date || v.type() == rt::Value::Type::DateTime) {
            alReves = v.toDate() < desde.toDate();
        } else if (v.isNumber()) {
            alReves = v.toDouble() < desde.toDouble();
        } else {
            alReves = v.toString().trimmed() < desde.toString().trimmed();
        }
        if (alReves)
            return falla(p, QStringLiteral("«%1» no puede ser anterior a «%2»: el rango está al "
                                           "revés.")
                                .arg(campo, nombre(*inicio)));
    }
    return QString();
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
    e.tipo = is_tipo;
    QStringList partes;
    for (const DefinicionDeReporte::Parametro& p : def_->parametros) {
        const rt::Value v = valorDe(parametros, p.columna);
        if (p.columna == def_->folio_parametro && !v.isNull())
            e.folio = long(v.toLongLong());
        if (p.columna == def_->palabra_folio_parametro && !v.isNull())
            e.palabra_folio = v.toString().trimmed();
        if (!p.rotulo.isEmpty() && parametros)
            partes << (p.rotulo + QLatin1Char(' ') + descripcion(p, v));
    }
    if (!is_apertura.isEmpty() && !parametros)
        partes << QStringLiteral("Documento %1").arg(is_apertura);
    if (!def_->subtitulo_hasta.isEmpty() && parametros)
        partes.prepend(subtitulo(parametros));
    e.parametros = partes.join(QStringLiteral(", "));
    QString error;
    if (dw_1->create(QString::fromUtf8(def_->dataObjectYaml(e)), &error) != 1) {
        f_mensaje(title(), QStringLiteral("El reporte no se puede preparar: ") + error, 1, 0, 1);
        return false;
    }
    wf_vista_previa();
    return true;
}

QString wr_reporte_definido::subtitulo(const n_parametros_de_reportes* parametros) {
    const rt::Value a = valorDe(parametros, def_->subtitulo_desde);
    const rt::Value b = valorDe(parametros, def_->subtitulo_hasta);
    const QString inicio = a.isNull() ? QString() : a.toString().trimmed();
    const QString fin = b.isNull() ? QString() : b.toString().trimmed();
    const long long na = inicio.isEmpty() ? -1 : f_valor_de_periodo(inicio);
    const long long nb = fin.isEmpty() ? -1 : f_valor_de_periodo(fin);
    if (def_->subtitulo_siempre_rango || (na > 0 && nb > 0 && na != nb))
        return QStringLiteral("De ") + f_nombre_de_periodo(inicio) + QStringLiteral(" a ") +
               f_nombre_de_periodo(fin);
    return f_nombre_de_periodo(fin);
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

bool wr_reporte_definido::despuesDeLeer() {
    rt::DataStore& ds = dw_1->store();
    if (!def_->gancho.isEmpty()) {
        QString error;
        const GanchoDeReporte* g = f_gancho_de_reporte(def_->gancho);
        if (!g || (*g)(ds, def_->columnas_gancho, &error) < 0) {
            ds.reset();
            f_mensaje(title(),
                      QStringLiteral("La revisión «%1» de las filas falló: %2")
                          .arg(def_->gancho, error.isEmpty() ? QStringLiteral("no está registrada")
                                                             : error),
                      1, 0, 1);
            return false;
        }
    }
    if (!def_->fila_oculta.isEmpty()) {
        for (long r = ds.rowCount(); r >= 1; --r) {
            const auto oculta = ds.evaluate(def_->fila_oculta, r);
            if (oculta && !oculta->isNull() && oculta->toBool())
                ds.rowsDiscard(r, r, rt::DwBuffer::Primary);
        }
    }
    if (!def_->gancho.isEmpty() || !def_->fila_oculta.isEmpty()) {
        dw_1->groupCalc();
        ds.resetUpdate();
    }
    return true;
}

long wr_reporte_definido::wf_recuperar(const n_parametros_de_reportes* parametros) {
    if (!prepararObjeto(parametros))
        return -1;
    QList<rt::Value> args;
    for (const DefinicionDeReporte::Argumento& a : def_->argumentos) {
        rt::Value v;
        if (!a.parametro.isEmpty()) {
            v = valorDe(parametros, a.parametro);
        } else if (a.valor == QLatin1String("gs_id_empresa")) {
            v = rt::Value(gs_id_empresa);
        } else if (a.valor == QLatin1String("gs_mascara_cuenta")) {
            v = rt::Value(gs_mascara_cuenta);
        } else if (a.valor == QLatin1String("gi_niveles_cuenta")) {
            v = rt::Value(gi_niveles_cuenta);
        } else if (a.valor == QLatin1String("apertura")) {
            v = is_apertura.isEmpty() ? rt::Value::null(rt::Value::Type::String)
                                      : rt::Value(is_apertura);
        } else if (a.valor == QLatin1String("tipo")) {
            v = rt::Value(is_tipo);
        }
        args << convertir(v, a.tipo);
    }
    long filas = dw_1->retrieve(args);
    if (filas >= 0 && !despuesDeLeer())
        filas = -1;
    despuesDeRecuperar();
    return filas < 0 ? filas : dw_1->rowCount();
}

void f_registrar_reportes_definidos() {
    for (const auto& d : f_definiciones_de_reportes()) {
        std::shared_ptr<const DefinicionDeReporte> def = d;
        rt::ClassRegistry::registerClass(def->clase,
                                         [def] { return new wr_reporte_definido(def); });
    }
}
