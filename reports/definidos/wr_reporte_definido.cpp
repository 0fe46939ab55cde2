/*
 * Runs a report window from a definition held as data. A retrieval starts in ue_recuperar, which
 * offers kept or default values, has them checked, or takes those another report handed over, and
 * passes the list to recuperar. That prepares the data object, builds the arguments, retrieves,
 * and lets despuesDeLeer complete, total and filter the rows. def_ stays the window's own
 * definition, while activa_ may move to another that supplies the object, arguments and hook.
 * Parameter values are kept per class, per window or in the preferences, and the last function
 * registers a window class per definition.
 */
#include "reports/definidos/wr_reporte_definido.h"

#include <climits>

#include "companion/core/estados_de_resultados.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "companion/core/preferencias.h"
#include "companion/core/vistas_de_reporte.h"
#include "companion/ui/f_mostrar_documento_contable.h"
#include "reports/definidos/fila_sin_movimiento.h"
#include "reports/definidos/filas_de_cuentas.h"
#include "reports/definidos/funciones_de_reportes.h"
#include "reports/definidos/ganchos_con_valores.h"
#include "reports/definidos/ganchos_de_reportes.h"
#include "reports/framework/n_parametros_de_reportes.h"
#include "companion/core/nombres_y_tasas.h"
#include "shell/strdef_parametros.h"
#include "shell/w_torvenalpc_frame.h"
#include "runtime/core/convert.h"
#include "runtime/db/statement.h"
#include "runtime/core/datetime.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/dataobject.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"

namespace {

// The statements the parameter checks run; every value is bound.
const QString kOrdenDelPeriodo = QStringLiteral(
    "select numero_de_periodo from v_periodos_mensuales where id_periodo_mensual = ? and "
    "idf_empresa = ?");
const QString kCuentaEnLaNomenclatura =
    QStringLiteral("select count(*) from cuentas_contables where idf_empresa = ? and cuenta = ?");
// One row with two counts: whether the year belongs to the company, and how many months it has.
// The year is bound twice, with the company between.
const QString kPeriodosDelAno = QStringLiteral(
    "select (select count(*) from periodos_anuales where id_periodo_anual = ? and idf_empresa = "
    "?), (select count(*) from periodos_mensuales where idf_periodo_anual = ?) from rdb$database");

// The monthly periods of a fiscal year of the company, the closing period left out.
const QString kMesesDelAno = QStringLiteral(
    "select pm.id_periodo_mensual, pm.mes from periodos_mensuales pm join periodos_anuales pa "
    "on pa.id_periodo_anual = pm.idf_periodo_anual where pa.id_periodo_anual = ? and "
    "pa.idf_empresa = ? and pm.correlativo <= 12 order by pm.correlativo");

// The company's months up to a period, latest first: the closing periods only when chosen.
const QString kMesesHastaElPeriodo = QStringLiteral(
    "select pm.correlativo, pm.mes, pm.ano from v_periodos_mensuales pm join v_periodos_mensuales q "
    "on q.id_periodo_mensual = ? where pm.idf_empresa = ? and q.idf_empresa = pm.idf_empresa and "
    "pm.numero_de_periodo <= q.numero_de_periodo and (pm.correlativo <= 12 or "
    "pm.id_periodo_mensual = q.id_periodo_mensual) order by pm.numero_de_periodo desc");

// Indexed by month minus one, so the date must be valid before it is used.
const char* const kAbreviaturas[] = {"ENE", "FEB", "MAR",  "ABR", "MAY", "JUN",
                                     "JUL", "AGO", "SEPT", "OCT", "NOV", "DIC"};

// The kind a text names: "C" customers, "P" suppliers (also the form's "CXC"/"CXP"); "" else.
QString tipoDe(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    if (t == QLatin1String("C") || t == QLatin1String("CXC"))
        return QStringLiteral("C");
    if (t == QLatin1String("P") || t == QLatin1String("CXP"))
        return QStringLiteral("P");
    return QString();
}

// Blank text counts as empty, but the number 0 does not, since its text is "0".
bool vacio(const rt::Value& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// The values kept by a class until the program ends: class → column → value and company.
struct RecordadoDeClase {
    // The company is kept beside the value so that recordado can ignore a value kept under another
    // one.
    rt::Value valor;
    QString empresa;
};
std::map<QString, std::map<QString, RecordadoDeClase>>& memoriaDeClases() {
    static std::map<QString, std::map<QString, RecordadoDeClase>> m;
    return m;
}

// An initial value that names a day relative to today, as the form reads dates.
QString diaRelativo(const QString& inicial) {
    // On 17 March "{inicio_del_mes}" gives the first of March and "{inicio_del_ano}" the first of
    // January. Any other text comes back unchanged, so plain initial values can pass through here
    // too.
    const QDate hoy = rt::today();
    QDate d;
    if (inicial == QLatin1String("{hoy}"))
        d = hoy;
    else if (inicial == QLatin1String("{inicio_del_mes}"))
        d = QDate(hoy.year(), hoy.month(), 1);
    else if (inicial == QLatin1String("{inicio_del_ano}"))
        d = QDate(hoy.year(), 1, 1);
    else
        return inicial;
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A kept value that counts as unset: never kept, the empty text, or a date before the
// parameter's expiry. A null value is the user's and stays.
bool sinValor(const DefinicionDeReporte::Parametro& p, bool guardado, const rt::Value& v) {
    if (!guardado)
        return true;
    if (v.isNull())
        return false;
    if (v.type() == rt::Value::Type::String && v.toString().isEmpty())
        return true;
    if (p.vence_antes_de.isEmpty())
        return false;
    // Text that does not read as a date leaves this invalid, and an invalid date does not count as
    // expired: the kept value stays.
    QDate fecha;
    if (v.type() == rt::Value::Type::Date || v.type() == rt::Value::Type::DateTime)
        fecha = v.toDate();
    else
        fecha = rt::parseDate(v.toString()).value_or(QDate());
    return fecha.isValid() && fecha < rt::dateFromText(p.vence_antes_de);
}

// The day comes from the caller, so that all defaults of one pass agree even if midnight goes by
// meanwhile.
rt::Value porOmision(const DefinicionDeReporte::Parametro& p, const QDate& hoy) {
    if (p.por_omision == QLatin1String("hoy"))
        return rt::Value(hoy);
    if (p.por_omision == QLatin1String("primero_del_mes"))
        return rt::Value(QDate(hoy.year(), hoy.month(), 1));
    if (p.por_omision == QLatin1String("primero_del_ano"))
        return rt::Value(QDate(hoy.year(), 1, 1));
    if (p.por_omision == QLatin1String("usuario"))
        return rt::Value(gs_usuario);
    return rt::Value(p.inicial);
}

// Dates take the same dd/MM/yyyy form that diaRelativo writes, so kept and initial values look
// alike in the form. Null becomes a null text, which the preferences cannot tell from an empty
// one.
QString comoTexto(const rt::Value& v) {
    if (v.isNull())
        return QString();
    if (v.type() == rt::Value::Type::Date || v.type() == rt::Value::Type::DateTime)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

} // namespace

// activa_ copies def_ after the argument has been moved into it, so def_ must be declared before
// activa_ in the class: members are initialised in declaration order.
wr_reporte_definido::wr_reporte_definido(std::shared_ptr<const DefinicionDeReporte> definicion)
    : def_(std::move(definicion)), activa_(def_) {
    setClassName(def_->clase);
    if (def_->dw_2_con_transaccion)
        dw_2->setTransObject(f_transaccion_principal());
    setTitle(def_->titulo.para(QString()));
    // A definition that names a data object gets it here, once. One without gets its object
    // created by prepararObjeto at each retrieval, when the heading values are known.
    if (!def_->objeto.isEmpty()) {
        dw_1->setDataObject(def_->objeto);
        wf_vista_previa();
    }
    extend(QStringLiteral("open"), [this](const rt::Args&) {
        // Only the document viewer's tagged key opens one document: the menus leave stale
        // texts there, keys among them.
        if (def_->apertura_texto) {
            // A null text is turned into a null of string type, so that the argument built from it
            // later keeps its type.
            const QString& texto = rt::message().stringParm;
            is_parametro_ =
                texto.isNull() ? rt::Value::null(rt::Value::Type::String) : rt::Value(texto);
        }
        const QString p = rt::message().stringParm.trimmed();
        // Text without the prefix leaves is_apertura empty, which makes ue_recuperar show the form
        // as usual.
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
                // Position counted from 1, so that a missing "tipo" (-1) becomes 0 and fails the
                // test below. A kind listed first gives 1 and is read at index 0.
                const int i = int(def_->recibe.indexOf(QStringLiteral("tipo"))) + 1;
                if (i >= 1 && i <= recibidos_.size()) {
                    is_tipo = tipoAbierto(recibidos_[i - 1].isNull()
                                              ? QString()
                                              : recibidos_[i - 1].toString().trimmed());
                    setTitle(def_->titulo.para(is_tipo));
                }
                // ue_recuperar recognises a hand-over by recibidos_ not being empty. One that
                // brought no values gets a single empty entry so that it still counts.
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
    // The window functions the definition carries, reachable by name.
    for (const QString& nombre : def_->funciones)
        if (const FuncionDeVentana* f = f_funcion_de_ventana(nombre))
            on(nombre, [this, f](const rt::Args& a) { return f->funcion(*this, a); });
}

// The first function in the definition that declares it replaces this step runs in its place, with
// the level as its only argument. Without one the base window's version applies.
int wr_reporte_definido::wf_acumular_cuentas(int nivel) {
    for (const QString& nombre : def_->funciones) {
        const FuncionDeVentana* f = f_funcion_de_ventana(nombre);
        if (f && f->reemplaza == QLatin1String("wf_acumular_cuentas"))
            return int(f->funcion(*this, {rt::Value(nivel)}).toLongLong());
    }
    return w_torvenalpc_reporte::wf_acumular_cuentas(nivel);
}

// Empties the memory of all report classes at once. Values kept by an open window or in the
// preferences are not touched.
void wr_reporte_definido::olvidarValoresDeClases() {
    memoriaDeClases().clear();
}

// Gives defaults to the parameters whose kept value is missing or expired. It works inside a batch
// so that preferences are written together at the end, and recordado reads that batch, so a
// default set early in the loop is already seen later on.
void wr_reporte_definido::aplicarOmisiones() {
    const QDate hoy = rt::today();
    QStringList puestos;
    empezarLote();
    for (const DefinicionDeReporte::Parametro& p : def_->parametros) {
        // Only parameters with a default, an expiry or others to carry take part. One already set
        // by its carrier is skipped, so that it is not judged a second time in the same pass.
        if ((p.por_omision.isEmpty() && p.vence_antes_de.isEmpty() && p.arrastra.isEmpty()) ||
            puestos.contains(p.columna))
            continue;
        bool guardado = false;
        const rt::Value v = recordado(p, &guardado);
        if (!sinValor(p, guardado, v))
            continue;
        // The parameter and those it carries take their defaults together.
        recordar(p, porOmision(p, hoy));
        puestos << p.columna;
        for (const QString& a : p.arrastra)
            if (const DefinicionDeReporte::Parametro* q = def_->parametro(a)) {
                // A carried parameter is overwritten even if its own kept value was good. If a
                // start date carries an end date and expires, both return to their defaults and
                // the range stays consistent.
                recordar(*q, porOmision(*q, hoy));
                puestos << q->columna;
            }
    }
    guardarLote();
}

// Puts in the defaults first, so the answer holds what the form would start from. Parameters with
// nothing kept are left out of the map, while one kept as null is present with that null.
std::map<QString, rt::Value> wr_reporte_definido::wf_valores_recordados() {
    aplicarOmisiones();
    std::map<QString, rt::Value> valores;
    for (const DefinicionDeReporte::Parametro& p : def_->parametros) {
        bool guardado = false;
        const rt::Value v = recordado(p, &guardado);
        if (guardado)
            valores[p.columna] = v;
    }
    return valores;
}

// Only "C" and "P" in either case are taken as kinds here; the form's "CXC" and "CXP" are not,
// unlike in tipoDe. Other text becomes the definition's fallback, unless "tal_cual" asks for it
// untouched.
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
    const DefinicionDeReporte::Texto& t = def_->titulo_del_formulario;
    const bool conocido = is_tipo == QLatin1String("C") || is_tipo == QLatin1String("P");
    if (t.porTipo() && !conocido && t.general.isEmpty())
        return QString();
    return t.para(is_tipo);
}

void wr_reporte_definido::wf_post_open() {
    w_torvenalpc_reporte::wf_post_open();
    // Posted rather than called, so the window finishes opening before the parameter form or a
    // long retrieval begins.
    dw_1->postEvent(QStringLiteral("ue_recuperar"));
}

// Opens what lies behind the current row in one of two ways: another report, given a list of
// values in the order of entrega_valores, or the accounting document whose id is in the drilldown
// column. Answers -1 without a current row and 1 otherwise, also when the definition has no
// drill-down at all.
int wr_reporte_definido::wf_drilldown() {
    if (!def_->entrega_clase.isEmpty()) {
        const long fila = dw_1->getRow();
        if (fila < 1)
            return -1;
        strdef_parametros h;
        for (const QString& v : def_->entrega_valores) {
            if (v.startsWith(QLatin1String("fila."))) {
                // "fila.cuenta" reads column "cuenta" of the current row. A null is still added to
                // the list, because the receiver matches values by position.
                const rt::Value x = dw_1->getItem(fila, v.mid(5));
                h.valores << (x.isNull() ? rt::Value::null(rt::Value::Type::String)
                                         : rt::Value(x.toString().trimmed()));
            } else if (v == QLatin1String("tipo")) {
                h.valores << rt::Value(is_tipo);
            } else if (const DefinicionDeReporte::Parametro* p = def_->parametro(v)) {
                // This window's own last values, wherever the definition keeps them.
                const QString r = inicialDe(*p);
                h.valores << (r.isEmpty() ? rt::Value::null(rt::Value::Type::String)
                                          : rt::Value(r));
            }
        }
        // Must be set before the window opens: the receiver's open handler takes the values from
        // the message and clears it there.
        rt::message().powerObjectParm = rt::PowerObject(h);
        // With a frame the window is opened through it; without one it is opened directly.
        if (w_torvenalpc_frame* f = f_frame()) {
            f->wf_abrir_ventana(def_->entrega_clase);
        } else {
            rt::WindowPtr w;
            rt::open(w, def_->entrega_clase);
        }
        return 1;
    }
    if (def_->drilldown.isEmpty())
        return 1;
    if (dw_1->getRow() < 1)
        return -1;
    const rt::Value id = dw_1->getItem(dw_1->getRow(), def_->drilldown);
    // An empty id (a marker row, a sheet line) shows nothing.
    f_mostrar_documento_contable(id.isNull() ? QString() : id.toString());
    return 1;
}

// Looks a value up where p.recordar says it is kept. The answer alone does not tell whether
// something was kept, since null can be a kept value; callers must look at `guardado`.
rt::Value wr_reporte_definido::recordado(const DefinicionDeReporte::Parametro& p,
                                         bool* guardado) const {
    *guardado = false;
    // A parameter that belongs to a company is valid only under the company it was kept for. After
    // a change of company it reads as never kept and is offered afresh.
    auto vigente = [&p](const QString& empresa) {
        return !p.de_la_empresa || empresa == gs_id_empresa;
    };
    if (p.recordar == QLatin1String("clase")) {
        const auto& m = memoriaDeClases()[def_->clase];
        auto it = m.find(p.columna);
        if (it != m.end() && vigente(it->second.empresa)) {
            *guardado = true;
            return it->second.valor;
        }
    } else if (p.recordar == QLatin1String("ventana")) {
        auto it = recordados_.find(p.columna);
        if (it != recordados_.end() && vigente(it->second.empresa)) {
            *guardado = true;
            return it->second.valor;
        }
    } else if (p.recordar == QLatin1String("preferencias")) {
        // Values waiting in the batch come before the stored ones, newest first, because the same
        // column may have been put twice. An empty waiting value counts as not kept and also hides
        // the older stored one.
        if (lote_)
            for (auto it = lote_->crbegin(); it != lote_->crend(); ++it)
                if (it->first == p.columna) {
                    *guardado = !it->second.isEmpty();
                    return *guardado ? rt::Value(it->second)
                                     : rt::Value::null(rt::Value::Type::String);
                }
        // An empty preference means nothing is kept: the store gives no way to tell a cleared
        // value from a missing one.
        const QString v = f_leer_preferencia(llaveDeParametros(), p.columna);
        if (!v.isEmpty()) {
            *guardado = true;
            return rt::Value(v);
        }
    }
    return rt::Value::null(rt::Value::Type::String);
}

// Writes to the place recordado reads from. A parameter with any other word in p.recordar is not
// kept at all. With a batch open, preferences only queue here and reach the store in guardarLote.
void wr_reporte_definido::recordar(const DefinicionDeReporte::Parametro& p, const rt::Value& v) {
    if (p.recordar == QLatin1String("clase"))
        memoriaDeClases()[def_->clase][p.columna] = {v, gs_id_empresa};
    else if (p.recordar == QLatin1String("ventana"))
        recordados_[p.columna] = {v, gs_id_empresa};
    else if (p.recordar == QLatin1String("preferencias") && lote_)
        lote_->append({p.columna, comoTexto(v)});
    else if (p.recordar == QLatin1String("preferencias"))
        f_guardar_preferencia(llaveDeParametros(), p.columna, comoTexto(v));
}

void wr_reporte_definido::empezarLote() {
    // A batch already open is continued, so values waiting in it are not lost.
    if (!lote_)
        lote_.emplace();
}

void wr_reporte_definido::guardarLote() {
    if (!lote_)
        return;
    // The batch is emptied and closed before the write, so that from here on reads go to the store
    // and a later recordar does not add to a finished batch.
    const QList<std::pair<QString, QString>> valores = std::move(*lote_);
    lote_.reset();
    if (!valores.isEmpty())
        f_guardar_preferencias(llaveDeParametros(), valores);
}

// The text the form offers: the kept value if there is one, else the initial value with its day
// words resolved. A null kept by the class or the window shows as empty and does not bring the
// initial value back.
QString wr_reporte_definido::inicialDe(const DefinicionDeReporte::Parametro& p) const {
    const auto inicial = [&p]() {
        // The company's deepest level is known only once it is chosen.
        if (p.inicial == QLatin1String("gi_niveles_cuenta"))
            return gi_niveles_cuenta > 0 ? QString::number(gi_niveles_cuenta) : QString();
        return diaRelativo(p.inicial);
    };
    bool guardado = false;
    const rt::Value v = recordado(p, &guardado);
    if (!guardado)
        return inicial();
    // Preferences keep no null apart from "": an empty one offers the initial value.
    if (p.recordar == QLatin1String("preferencias") && vacio(v))
        return inicial();
    return comoTexto(v);
}

// When the kept start date is older than the definition's limit, sets the listed parameters back
// to their initial values. It must run before the defaults and before inicialDe reads the values
// for the form. Without the named date parameter nothing is reset.
void wr_reporte_definido::reiniciarSiHaceFalta() {
    const DefinicionDeReporte::Reinicio& r = def_->reinicio;
    const DefinicionDeReporte::Parametro* fecha = def_->parametro(r.fecha);
    if (!fecha)
        return;
    bool guardado = false;
    const rt::Value v = recordado(*fecha, &guardado);
    // A start the form gave back empty is kept as it is; an unset one counts as very old.
    if (guardado && (vacio(v) || rt::dateFromText(comoTexto(v)) >= r.antes_de))
        return;
    for (const QString& c : r.parametros)
        if (const DefinicionDeReporte::Parametro* p = def_->parametro(c))
            recordar(*p, rt::Value(diaRelativo(p->inicial)));
}

// Lets one parameter's value decide which definition retrieves. The function turns it into a mode
// text whose last letter picks the case: a mode ending in "C" takes the class listed for "C". An
// empty mode, an unlisted letter or a class with no definition leaves activa_ as it was.
void wr_reporte_definido::elegirObjeto(const n_parametros_de_reportes* parametros) {
    const DefinicionDeReporte::Eleccion& e = def_->objeto_segun;
    if (e.funcion.isEmpty())
        return;
    const FuncionDeReporte* f = f_funcion_de_reporte(e.funcion);
    const rt::Value modo = f ? (*f)(valorDe(parametros, e.parametro)) : rt::Value();
    const QString texto = modo.isNull() ? QString() : modo.toString().trimmed();
    if (texto.isEmpty())
        return;
    for (const auto& [letra, clase] : e.casos) {
        if (letra != texto.right(1))
            continue;
        for (const auto& d : f_definiciones_de_reportes())
            if (d->clase == clase)
                activa_ = d;
        return;
    }
}

QString wr_reporte_definido::llaveDeParametros() const {
    return f_llave_de_preferencias_de_reporte(def_->clase) + QStringLiteral("\\Parametros");
}

void wr_reporte_definido::ue_recuperar() {
    // A report that asks nothing (the quick guide, a list of every company) and one opened with
    // its id retrieve at once.
    if (def_->apertura_texto || def_->parametros.empty() || def_->sin_formulario ||
        (def_->retrieve_con_apertura && !is_apertura.isEmpty())) {
        // Without a list valorDe answers null for each parameter, so the arguments come from the
        // opening text, the kind and the session's globals.
        recuperar(nullptr);
        return;
    }
    reiniciarSiHaceFalta();
    // Owned by this function although the window is its parent: each way out below deletes it.
    auto* lista = new n_parametros_de_reportes;
    lista->setParent(this);
    lista->of_set_titulo(tituloDeForma());
    // Defaults are put in before the form opens: a cancelled form keeps them.
    aplicarOmisiones();
    for (const DefinicionDeReporte::Parametro& p : def_->parametros) {
        // The kind the menu gave is not asked again.
        if (p.columna == def_->tipo_parametro && !is_tipo.isEmpty())
            continue;
        lista->of_agregar_parametro_con_valores(p.columna, inicialDe(p), p.titulo, p.valores);
    }
    if (!recibidos_.isEmpty() || entregada_) {
        empezarLote();
        // Handed over: the entries fill their parameters (the rest keep their offered values),
        // are remembered as the next form's, and the report retrieves without a form, again at
        // each later retrieval.
        for (int i = 1; i <= lista->of_cantidad(); ++i) {
            const QString columna = lista->of_columna(i);
            const DefinicionDeReporte::Parametro* p = def_->parametro(columna);
            // Columns and received values are paired by position. If `recibe` is cuenta, periodo
            // and two values came, periodo finds position 1 and takes the second. A column not
            // listed, or listed beyond the values that came, keeps its offered value.
            const int e = int(def_->recibe.indexOf(columna));
            rt::Value v;
            if (e >= 0 && e < recibidos_.size())
                v = recibidos_[e];
            else
                v = p ? rt::Value(inicialDe(*p)) : rt::Value();
            lista->of_set_valor(i, v);
            if (p)
                recordar(*p, v);
        }
        // From now on each retrieval of this window takes this branch. The received values are
        // cleared, so the next pass reads what was just remembered through inicialDe.
        entregada_ = true;
        recibidos_.clear();
        guardarLote();
        recuperar(lista);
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
    // Cancelled: nothing is retrieved and the rows already shown stay.
    if (!devuelto) {
        delete lista;
        return;
    }
    // Only values that passed the checks are remembered, as the form gave them back.
    empezarLote();
    for (int i = 1; i <= devuelto->of_cantidad(); ++i)
        if (const DefinicionDeReporte::Parametro* p = def_->parametro(devuelto->of_columna(i)))
            recordar(*p, devuelto->of_valor(i));
    guardarLote();
    // Must come before recuperar, which reads the data object, the arguments and the hook from
    // activa_.
    elegirObjeto(devuelto);
    // Once the form has given the kind it belongs to the window, so later retrievals leave it out
    // of the form and out of the checks.
    if (def_->conTipo() && is_tipo.isEmpty()) {
        is_tipo = tipoDe(valorDe(devuelto, def_->tipo_parametro).toString());
        setTitle(def_->titulo.para(is_tipo));
    }
    recuperar(devuelto);
    delete lista;
}

// If the omitting value is "N", then "N" gives no word, and "S" or a null gives "Folio". Without
// an omitting value the parameter's own trimmed text is the word.
QString wr_reporte_definido::palabraDelFolio(const n_parametros_de_reportes* parametros) const {
    if (def_->palabra_folio_parametro.isEmpty())
        return QString();
    const rt::Value v = valorDe(parametros, def_->palabra_folio_parametro);
    // A flag that leaves the word out, or the word itself.
    if (!def_->palabra_folio_omitida.isEmpty())
        return !v.isNull() && v.toString() == def_->palabra_folio_omitida ? QString()
                                                                          : QStringLiteral("Folio");
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Gives at least twelve column titles such as "ENE-2024". With meses_hasta_el_periodo the argument
// is a period and the titles end at it; otherwise it is a fiscal year and they start at its first
// month. A null or a missing connection gives twelve empty titles.
QStringList wr_reporte_definido::titulosDeMeses(const rt::Value& ano) const {
    QStringList titulos;
    rt::Transaction* t = f_transaccion_principal();
    if (t && !ano.isNull() && def_->meses_hasta_el_periodo > 0) {
        rt::Cursor periodos(*t, kMesesHastaElPeriodo);
        periodos.open({rt::Value(ano.toString().trimmed()), rt::Value(gs_id_empresa)});
        rt::Value correlativo, mes, anio;
        // The size is tested before the fetch, so no row is read beyond those needed. A fetch
        // answer other than 0 ends the loop.
        while (titulos.size() < def_->meses_hasta_el_periodo &&
               periodos.fetch({&correlativo, &mes, &anio}) == 0) {
            const QDate d = mes.isNull() ? QDate() : mes.toDate();
            // Number 13 is the closing period, titled by its year since it is no calendar month.
            // Rows come latest first and are put in front: MAR, FEB, ENE end up as ENE, FEB, MAR.
            if (correlativo.toLongLong() == 13)
                titulos.prepend(QStringLiteral("CIERRE-%1").arg(anio.toString().trimmed()));
            else
                titulos.prepend(d.isValid() ? QStringLiteral("%1-%2")
                                                  .arg(QLatin1String(kAbreviaturas[d.month() - 1]))
                                                  .arg(d.year(), 4, 10, QLatin1Char('0'))
                                            : QString());
        }
        periodos.close();
        // Fewer months than asked: the latest stays in the last column.
        while (titulos.size() < def_->meses_hasta_el_periodo)
            titulos.prepend(QString());
    } else if (t && !ano.isNull()) {
        rt::Cursor periodos(*t, kMesesDelAno);
        periodos.open({rt::Value(ano.toString().trimmed()), rt::Value(gs_id_empresa)});
        rt::Value id, mes;
        // Titles only: whatever ends the rows (their end or an error) leaves the rest empty.
        while (titulos.size() < 12 && periodos.fetch({&id, &mes}) == 0) {
            const QDate d = mes.isNull() ? QDate() : mes.toDate();
            // A month without a valid date still takes its place with an empty title, so the ones
            // after it do not move to the wrong column.
            titulos << (d.isValid() ? QStringLiteral("%1-%2")
                                          .arg(QLatin1String(kAbreviaturas[d.month() - 1]))
                                          .arg(d.year(), 4, 10, QLatin1Char('0'))
                                    : QString());
        }
        periodos.close();
    }
    // Fills on the right, so that mes_01 to mes_12 exist for the heading even when fewer months
    // were asked or found.
    while (titulos.size() < 12)
        titulos << QString();
    return titulos;
}

// The list's column is lower-cased but `columna` is not, so callers must pass it in lower case. A
// missing list or column gives a null of string type rather than an error.
rt::Value wr_reporte_definido::valorDe(const n_parametros_de_reportes* parametros,
                                       const QString& columna) const {
    for (int i = 1; parametros && i <= parametros->of_cantidad(); ++i)
        if (parametros->of_columna(i).toLower() == columna)
            return parametros->of_valor(i);
    return rt::Value::null(rt::Value::Type::String);
}

// Checks the parameters in the definition's order and stops at the first problem, answering its
// message and the column at fault. An empty answer means that all are good. It reads the database
// but changes nothing, so the form can call it again after a correction.
QString wr_reporte_definido::wf_revisar_parametros(const n_parametros_de_reportes* parametros,
                                                   QString* columnaMala) {
    // The caption the form shows for a parameter: the definition's, or the form's own label.
    static const std::shared_ptr<const rt::DataObject> forma =
        rt::DataObjectLibrary::load(QStringLiteral("d_wp_basica"));
    auto nombre = [](const DefinicionDeReporte::Parametro& p) {
        // Null, not empty, is what sends the search to the form: a definition may give an empty
        // title on purpose.
        if (!p.titulo.isNull())
            return p.titulo;
        const int i = forma ? forma->objectIndex(QStringLiteral("t_") + p.columna) : -1;
        // The label is the object named "t_" plus the column. Its text may be stored within
        // quotes, which are cut off below; without such an object the column name serves.
        QString t =
            i >= 0 ? forma->objects[size_t(i)].props.value(QStringLiteral("text")) : p.columna;
        t = t.trimmed();
        if (t.size() >= 2 && (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('\'')))
            t = t.mid(1, t.size() - 2);
        return t;
    };
    rt::Transaction* tr = f_transaccion_principal();
    // The period's place in the company's sequence. A missing connection, a failed read and a
    // period of another company all give -1, which the callers treat as not a period.
    auto ordenDelPeriodo = [&](const rt::Value& id) -> long long {
        rt::Value orden;
        if (!tr ||
            tr->selectInto(kOrdenDelPeriodo, {id, rt::Value(gs_id_empresa)}, {&orden}) != 0 ||
            orden.isNull())
            return -1;
        return orden.toLongLong();
    };
    // Goes by the column's name, not by its check: a column beginning with "periodo" has its range
    // compared by sequence even if p.revisar is empty.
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
        // An empty optional value skips the remaining checks, including the range. The kind must
        // be given even when the definition does not mark it as required, since the rest of the
        // run depends on it.
        if (vacio(v)) {
            if (p.requerido || esTipo)
                return falla(p,
                             QStringLiteral("Falta «%1»: escriba o escoja un valor.").arg(campo));
            continue;
        }
        if (esTipo && tipoDe(v.toString()).isEmpty())
            return falla(
                p, QStringLiteral("Escoja en «%1» cuentas por cobrar o por pagar.").arg(campo));
        if (p.revisar == QLatin1String("nivel")) {
            const long long n = v.toLongLong();
            // Without a company format only the lower bound is known.
            const int niveles = gi_niveles_cuenta > 0 ? gi_niveles_cuenta : INT_MAX;
            // With a five-level format 0 and 6 are refused, 1 and 5 accepted.
            if (n < 1 || n > niveles)
                return falla(p, QStringLiteral("«%1» debe estar entre 1 y %2, los niveles de la "
                                               "nomenclatura de la empresa.")
                                    .arg(campo)
                                    .arg(niveles));
        } else if (p.revisar == QLatin1String("folio")) {
            if (v.toLongLong() < 0)
                return falla(p, QStringLiteral("«%1» no puede ser negativo.").arg(campo));
        } else if (p.revisar == QLatin1String("cantidad")) {
            // A count of lines: at least one, and within the report's 16-bit argument.
            if (v.toLongLong() < 1 || v.toLongLong() > 32767)
                return falla(p, QStringLiteral("«%1» debe ser un número entero de 1 a 32767.")
                                    .arg(campo));
        } else if (p.revisar == QLatin1String("cuenta")) {
            rt::Value cuantas;
            const QString codigo = v.toString().trimmed();
            // The code is trimmed before the search, so blanks around it do not make an account
            // unknown. A missing connection or a failed read refuses the value as well.
            if (!tr ||
                tr->selectInto(kCuentaEnLaNomenclatura,
                               {rt::Value(gs_id_empresa), rt::Value(codigo)}, {&cuantas}) != 0 ||
                cuantas.toLongLong() == 0)
                return falla(p, QStringLiteral("La cuenta «%1» de «%2» no está en la nomenclatura "
                                               "de la empresa.")
                                    .arg(codigo, campo));
        } else if (p.revisar == QLatin1String("ano")) {
            rt::Value deLaEmpresa, periodos;
            // The order of the tests matters to the message: a year of another company is reported
            // as such before its months are looked at.
            if (!tr ||
                tr->selectInto(kPeriodosDelAno, {v, rt::Value(gs_id_empresa), v},
                               {&deLaEmpresa, &periodos}) != 0 ||
                deLaEmpresa.toLongLong() == 0)
                return falla(p,
                             QStringLiteral("«%1» no es un año de la empresa actual.").arg(campo));
            if (periodos.toLongLong() == 0)
                return falla(p, QStringLiteral("El año de «%1» no tiene períodos.").arg(campo));
        } else if (p.revisar == QLatin1String("periodo") && ordenDelPeriodo(v) < 0) {
            return falla(p,
                         QStringLiteral("«%1» no es un período de la empresa actual.").arg(campo));
        }
        // From here on the value is the end of a range and `desde` names its start. Equal ends are
        // accepted by each comparison below.
        if (p.desde.isEmpty())
            continue;
        const DefinicionDeReporte::Parametro* inicio = def_->parametro(p.desde);
        const rt::Value desde = valorDe(parametros, p.desde);
        if (vacio(desde))
            continue; // its own check says whether it may be empty
        bool alReves = false;
        // Period ids say nothing about time: an id 90 may stand third in the sequence and an id 12
        // fifth. So the two places are compared, and 90 to 12 is then a good range.
        if (esPeriodo(p.columna)) {
            const long long a = ordenDelPeriodo(desde), b = ordenDelPeriodo(v);
            if (a < 0)
                return falla(*inicio, QStringLiteral("«%1» no es un período de la empresa actual.")
                                          .arg(nombre(*inicio)));
            if (b < 0)
                return falla(
                    p, QStringLiteral("«%1» no es un período de la empresa actual.").arg(campo));
            alReves = b < a;
        } else if (v.type() == rt::Value::Type::Date || v.type() == rt::Value::Type::DateTime) {
            alReves = v.toDate() < desde.toDate();
        } else if (v.isNumber()) {
            alReves = v.toDouble() < desde.toDouble();
        } else {
            // Text is compared character by character, so "1101" comes before "12" although it is
            // the larger number.
            alReves = v.toString().trimmed() < desde.toString().trimmed();
        }
        if (alReves)
            return falla(p, QStringLiteral("«%1» no puede ser anterior a «%2»: el rango está al "
                                           "revés.")
                                .arg(campo, nombre(*inicio)));
    }
    return QString();
}

// The words shown for a value in the heading. Whatever keeps the query from giving a text falls
// back to the value itself, so the heading is not left blank and the report goes on.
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

// Makes dw_1 ready before the arguments are built. A definition with a data object only needs it
// set; otherwise the heading is gathered from the company, the kind and the parameters, and an
// object is created from it. The account mask comes last in both cases because it changes the
// object that is then in place.
bool wr_reporte_definido::prepararObjeto(const n_parametros_de_reportes* parametros) {
    if (!activa_->objeto.isEmpty()) {
        if (activa_ != def_)
            dw_1->setDataObject(activa_->objeto);
        ponerMascaraDeCuenta();
        return true;
    }
    DefinicionDeReporte::Encabezado e;
    e.empresa = gs_razon_social.isEmpty() ? gs_nombre_empresa : gs_razon_social;
    e.nit = gs_nit_empresa;
    e.nombre = gs_nombre_empresa;
    e.formato_cuenta = gs_formato_visual_cuenta;
    e.tipo = is_tipo;
    QStringList partes;
    for (const DefinicionDeReporte::Parametro& p : def_->parametros) {
        const rt::Value v = valorDe(parametros, p.columna);
        if (p.columna == def_->folio_parametro && !v.isNull())
            e.folio = long(v.toLongLong());
        // The folio of this run is kept as -1 when none was given, which sets it apart from folio
        // 0. The heading's own folio is only written when there is a value.
        if (p.columna == def_->folio_parametro)
            il_folio_de_la_corrida = v.isNull() ? -1 : long(v.toLongLong());
        if (p.columna == def_->palabra_folio_parametro)
            e.palabra_folio = palabraDelFolio(parametros);
        // Only parameters with a caption reach the heading. They are joined with commas, as in
        // "Cuenta Caja, Nivel 3".
        if (!p.rotulo.isEmpty() && parametros)
            partes << (p.rotulo + QLatin1Char(' ') + descripcion(p, v));
    }
    if (!is_apertura.isEmpty() && !parametros)
        partes << QStringLiteral("Documento %1").arg(is_apertura);
    // Put in front, so the periods are read before the other parameters.
    if (!def_->subtitulo_hasta.isEmpty() && parametros)
        partes.prepend(subtitulo(parametros));
    e.parametros = partes.join(QStringLiteral(", "));
    // Titles are numbered from 1 with two digits: index 0 becomes mes_01 and index 11 mes_12.
    for (int m = 0; m < is_meses.size(); ++m)
        e.textos.insert(QStringLiteral("mes_%1").arg(m + 1, 2, 10, QLatin1Char('0')), is_meses[m]);
    QString error;
    // On failure the user is told here and recuperar stops before any query runs.
    if (dw_1->create(QString::fromUtf8(activa_->dataObjectYaml(e)), &error) != 1) {
        f_mensaje(title(), QStringLiteral("El reporte no se puede preparar: ") + error, 1, 0, 1);
        return false;
    }
    ponerMascaraDeCuenta();
    wf_vista_previa();
    return true;
}

// Two different periods read as a range; the same period at both ends, or a missing start, gives
// only the name of the last. subtitulo_siempre_rango writes the range in any case. An empty end
// counts as -1 and so does not make a range by itself.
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

// Fits a value to the argument's declared type, since parameters often arrive as text: " 12 "
// becomes 12 for a long. Null passes untouched, and so does a value of a type not named here, such
// as a date.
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

// Answers 0 when the definition asks for no completion or there is no connection. A negative
// answer has already been shown to the user, so the caller only has to stop.
long wr_reporte_definido::wf_agregar_cuentas_faltantes() {
    rt::Transaction* t = f_transaccion_principal();
    if (!def_->conCompletar() || !t)
        return 0;
    QString error;
    const long n =
        f_completar_con_cuentas(dw_1->store(), *t, def_->completar.sql, {rt::Value(gs_id_empresa)},
                                def_->completar.columnas, &error);
    if (n < 0)
        f_mensaje(title(),
                  QStringLiteral("No se pudo leer la nomenclatura para completar el reporte: ") +
                      error,
                  1, 0, 1);
    return n;
}

int wr_reporte_definido::wf_acumular_niveles(int nivel) {
    if (!def_->conAcumular())
        return 1;
    return f_acumular_niveles(dw_1->store(), def_->acumular.columnas, nivel, def_->acumular.nombre);
}

rt::Value wr_reporte_definido::wf_cuenta_utilidad() {
    return f_cuenta_utilidad_del_periodo(gs_id_empresa);
}

rt::Decimal wr_reporte_definido::wf_utilidad_del_periodo(const QString& periodo) {
    return f_utilidad_del_periodo(gs_id_empresa, periodo);
}

int wr_reporte_definido::wf_agregar_utilidad(const QString& periodo, const rt::Value&, int nivel) {
    // Everything is read before the rows are touched.
    const rt::Decimal monto = wf_utilidad_del_periodo(periodo);
    // The account is looked up here; the one the caller passes as second argument is not used.
    const rt::Value cuenta = wf_cuenta_utilidad();
    f_agregar_utilidad(dw_1->store(), cuenta, monto, rt::Value(nivel));
    return 1;
}

// Works on the retrieved rows in a fixed order: missing accounts, totals, level limit, removal
// rule, hook, hidden rows, then sorting and groups. Each step sees what the ones before it left.
// On failure the rows are cleared and the user is told, so that half-processed figures are not
// shown.
bool wr_reporte_definido::despuesDeLeer(const n_parametros_de_reportes* parametros) {
    rt::DataStore& ds = dw_1->store();
    if (def_->conPasosDeCuentas()) {
        if (wf_agregar_cuentas_faltantes() < 0) {
            ds.reset();
            return false;
        }
        // Follows the completion so that the added accounts take part, and comes before the limit
        // and the removal rule so that both meet rows whose totals are already in.
        wf_acumular_niveles(def_->acumular.hasta);
        if (!def_->limitar_nivel_parametro.isEmpty())
            f_limitar_nivel(ds, valorDe(parametros, def_->limitar_nivel_parametro));
        const DefinicionDeReporte::QuitarFilas& q = def_->quitar_filas;
        if (!q.cuando.isEmpty()) {
            const rt::Value v = valorDe(parametros, q.parametro);
            // The removal rule runs only if the parameter holds exactly the value the definition
            // names; a null leaves the rows alone.
            if (!v.isNull() && v.toString() == q.valor && f_quitar_filas(ds, q.cuando) < 0) {
                ds.reset();
                f_mensaje(title(), QStringLiteral("La regla de las filas quitadas no es válida."),
                          1, 0, 1);
                return false;
            }
        }
    }
    if (!activa_->gancho.isEmpty()) {
        QString error;
        const GanchoDeReporte* g = f_gancho_de_reporte(activa_->gancho);
        // A hook may be in either table. If the name is in both, the one that takes values is run.
        const GanchoConValores* gv = f_gancho_con_valores(activa_->gancho);
        QList<rt::Value> valores;
        for (const QString& p : activa_->parametros_gancho)
            valores << valorDe(parametros, p);
        // A name found in neither table fails too. It leaves `error` empty, which is how the
        // message below knows to say that the hook is not registered.
        if (gv ? (*gv)(ds, activa_->columnas_gancho, valores, &error) < 0
               : !g || (*g)(ds, activa_->columnas_gancho, &error) < 0) {
            ds.reset();
            f_mensaje(title(),
                      QStringLiteral("La revisión «%1» de las filas falló: %2")
                          .arg(activa_->gancho,
                               error.isEmpty() ? QStringLiteral("no está registrada") : error),
                      1, 0, 1);
            return false;
        }
    }
    if (!activa_->fila_oculta.isEmpty()) {
        // Runs backwards because a discarded row moves those below it. A row is hidden only when
        // the expression gives a true value; null or an expression that gives nothing keeps it.
        for (long r = ds.rowCount(); r >= 1; --r) {
            const auto oculta = ds.evaluate(activa_->fila_oculta, r);
            if (oculta && !oculta->isNull() && oculta->toBool())
                ds.rowsDiscard(r, r, rt::DwBuffer::Primary);
        }
    }
    if (!activa_->gancho.isEmpty() || !activa_->fila_oculta.isEmpty() ||
        def_->conPasosDeCuentas()) {
        if (def_->conPasosDeCuentas())
            ds.sort(); // appended rows take their places
        // The groups were worked out on the rows as retrieved. After rows are added, removed or
        // sorted their breaks must be found again, and the sort has to come first.
        dw_1->groupCalc();
        ds.resetUpdate();
    }
    return true;
}

void wr_reporte_definido::ponerMascaraDeCuenta() {
    // The result is not looked at: a data object without `cuenta` keeps what it had.
    if (def_->mascara_de_cuenta)
        dw_1->modify(QStringLiteral("cuenta.editmask.mask='") +
                     f_texto_para_modify(gs_mascara_cuenta) + QLatin1Char('\''));
}

// Answers the rows on show after the hooks and filters, which may differ from the number the
// retrieval brought. A failure passes through as it is.
long wr_reporte_definido::wf_recuperar(const n_parametros_de_reportes* parametros) {
    const long filas = recuperar(parametros);
    return filas < 0 ? filas : dw_1->rowCount();
}

// Carries out one retrieval with the given parameters, or with none when the list is null. The
// month titles come first because both the heading and the "mes_" arguments read them. Answers the
// rows the query brought, or a negative number when the preparation, the query or a later step
// failed.
long wr_reporte_definido::recuperar(const n_parametros_de_reportes* parametros) {
    if (!def_->meses_parametro.isEmpty())
        is_meses = titulosDeMeses(valorDe(parametros, def_->meses_parametro));
    if (!prepararObjeto(parametros))
        return -1;
    QList<rt::Value> args;
    // Arguments are passed by position, so each one adds a value even when its source is unknown
    // and the value stays empty.
    for (const DefinicionDeReporte::Argumento& a : activa_->argumentos) {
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
        } else if (a.valor == QLatin1String("palabra_folio")) {
            v = rt::Value(palabraDelFolio(parametros));
        } else if (a.valor.startsWith(QLatin1String("mes_"))) {
            // "mes_03" takes the third title, at index 2. A number outside the list, or a text
            // that is no number, gives an empty title.
            const int m = a.valor.mid(4).toInt();
            v = rt::Value(m >= 1 && m <= is_meses.size() ? is_meses[m - 1] : QString());
        } else if (a.valor == QLatin1String("is_parametro")) {
            // A case chosen by a parameter takes that parameter where it takes its opening.
            v = activa_ != def_ ? valorDe(parametros, def_->objeto_segun.parametro) : is_parametro_;
            if (v.isNull())
                v = rt::Value::null(rt::Value::Type::String);
        }
        if (!a.funcion.isEmpty()) {
            // The report functions are searched before the argument functions. If the name is in
            // neither table, the value goes on unchanged.
            if (const FuncionDeReporte* f = f_funcion_de_reporte(a.funcion))
                v = (*f)(v);
            else if (const FuncionDeArgumento* g = f_funcion_de_argumento(a.funcion))
                v = (*g)(v);
        }
        // Converted last, because the function may have changed the type of the value.
        args << convertir(v, a.tipo);
    }
    // A first slice with no rows is the whole result: a retrieval in slices has ended then.
    long filas =
        activa_->muestraMientrasLlegan() ? dw_1->retrieveInSlices(args) : dw_1->retrieve(args);
    // Noted before the later steps, which can set filas to -1. The row of a month without movement
    // needs all three: the query brought nothing, no step failed, and the completion or a hook
    // added no rows.
    const bool sinFilas = filas == 0;
    // A hook that brings rows of its own (a list file) runs after a failed retrieval too: the
    // data window has shown the database's error, and the file's rows still show.
    if (filas < 0 && f_gancho_con_valores(activa_->gancho))
        despuesDeLeer(parametros);
    else if (filas >= 0 && !despuesDeLeer(parametros))
        filas = -1;
    // A month without rows still prints its page; a failed retrieval adds nothing.
    if (sinFilas && filas == 0 && dw_1->rowCount() == 0) {
        const DefinicionDeReporte::SinMovimiento& sin = activa_->sin_movimiento;
        auto texto = [&](const QString& columna) {
            const rt::Value v = valorDe(parametros, columna);
            return v.isNull() ? QString() : v.toString().trimmed();
        };
        f_fila_sin_movimiento(*dw_1, sin, texto(sin.periodo), texto(sin.sucursal),
                              palabraDelFolio(parametros));
    }
    if (filas > 0 && !def_->titulo_de_la_fila.isEmpty()) {
        // Read from the first row after the hooks and the sort. A null or an expression that gives
        // nothing leaves the title as it was.
        const auto t = dw_1->store().evaluate(def_->titulo_de_la_fila, 1);
        if (t && !t->isNull())
            setTitle(t->toString());
    }
    // Also runs after a failed retrieval, but not when the object could not be prepared, since
    // that returns earlier.
    despuesDeRecuperar();
    return filas;
}

// Makes each definition's class name open this window, so it has to run before a report is opened
// by name.
void f_registrar_reportes_definidos() {
    for (const auto& d : f_definiciones_de_reportes()) {
        std::shared_ptr<const DefinicionDeReporte> def = d;
        // The creator holds its own shared pointer, so the definition lives as long as the
        // registration, and the windows of one class share it.
        rt::ClassRegistry::registerClass(def->clase,
                                         [def] { return new wr_reporte_definido(def); });
    }
}
