/*
 * Reads report definitions written in YAML, checks them, and writes from a checked definition the
 * YAML of the data object that draws it. The text goes through YAML::Load to Lector, which fills
 * one DefinicionDeReporte step by step; later keys are checked against the parameters, kind and
 * columns read earlier, so the order of the steps matters. A problem is thrown as a Falla and
 * becomes a message with file and line. dataObjectYaml serves as the last check of a definition
 * and, given a heading, as its output. The folder reader collects the good definitions and the
 * messages, and the last function keeps the built-in set for the whole process.
 */
#include "reports/definidos/definicion_de_reporte.h"

#include <algorithm>
#include <climits>
#include <set>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <yaml-cpp/yaml.h>

#include "reports/definidos/funciones_de_reportes.h"
#include "reports/definidos/ganchos_con_valores.h"
#include "reports/definidos/ganchos_de_reportes.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/dataobject.h"

// Picks the text of the kind, then the general one, then both joined. With clientes "A",
// proveedores "B" and no general text, "C" gives "A", "P" gives "B" and an empty kind gives "A /
// B".
QString DefinicionDeReporte::Texto::para(const QString& tipo) const {
    if (tipo == QLatin1String("C") && !clientes.isEmpty())
        return clientes;
    if (tipo == QLatin1String("P") && !proveedores.isEmpty())
        return proveedores;
    if (!general.isEmpty() || !porTipo())
        return general;
    // Before the kind is known the window shows both.
    return clientes + QStringLiteral(" / ") + proveedores;
}

// The argument is lowered here and the stored names were lowered when read, so case does not
// matter. The pointer goes into the parametros vector: a later push_back may leave it dangling, so
// use it at once and do not keep it.
const DefinicionDeReporte::Parametro* DefinicionDeReporte::parametro(const QString& columna) const {
    for (const Parametro& p : parametros)
        if (p.columna == columna.toLower())
            return &p;
    // Callers treat null as an unknown name, which is how most references between keys of a
    // definition are checked.
    return nullptr;
}

namespace {

// What the reading steps throw: the line counted from 1 and the message without the file's name,
// which f_leer_definicion_de_reporte adds. It does not derive from std::exception, so a handler
// for that type would not catch it.
struct Falla {
    int linea;
    QString texto;
};

// yaml-cpp counts lines from 0 and editors from 1. The node must exist, so callers pass the line
// of an enclosing node when the key itself may be absent.
int lineaDe(const YAML::Node& n) {
    return n.Mark().line + 1;
}

// A plain number comes back as it was written, so 007 stays "007". A map or a list has no text:
// yaml-cpp throws its own exception, which the reading function reports with its line just like a
// Falla.
QString texto(const YAML::Node& n) {
    return QString::fromStdString(n.as<std::string>());
}

// Only the keys the format knows: a typo must not drop a setting in silence.
void revisarClaves(const YAML::Node& n, const std::set<std::string>& claves, const char* donde) {
    // The loop below takes key and value pairs, which a list does not have, so the shape is
    // checked first. An empty document loads as a null node and is refused here too.
    if (!n.IsMap())
        throw Falla{lineaDe(n),
                    QStringLiteral("%1 debe ser un mapa").arg(QString::fromUtf8(donde))};
    for (auto it = n.begin(); it != n.end(); ++it) {
        const std::string k = it->first.as<std::string>();
        // The line reported is that of the unknown key itself, not that of the map that holds it.
        if (!claves.count(k))
            throw Falla{lineaDe(it->first),
                        QStringLiteral("clave desconocida «%1» en %2")
                            .arg(QString::fromStdString(k), QString::fromUtf8(donde))};
    }
}

// An absent key gives the default, but a key written with nothing after the colon is null, not a
// scalar, and is refused. An intended empty text must be written as ''.
QString opcional(const YAML::Node& n, const char* clave, const QString& porDefecto = {}) {
    // The node is const, so asking for an absent key does not add it to the map.
    const YAML::Node v = n[clave];
    if (v && !v.IsScalar())
        throw Falla{lineaDe(v), QStringLiteral("«%1» debe ser un texto").arg(QLatin1String(clave))};
    return v ? texto(v) : porDefecto;
}

// A text, or one per kind: {C: "… clientes", P: "… proveedores"}.
DefinicionDeReporte::Texto textoPorTipo(const YAML::Node& n, const char* clave,
                                        const QString& porDefecto = {}) {
    // Three forms end in the same struct: an absent key puts the default in the general text, a
    // plain text goes to the general text, and a map fills one text per kind.
    DefinicionDeReporte::Texto t;
    const YAML::Node v = n[clave];
    if (!v) {
        t.general = porDefecto;
        return t;
    }
    if (v.IsMap()) {
        revisarClaves(v, {"C", "P", "general"}, "un texto por tipo");
        // Both kinds are required, because para joins the two when the kind is not known and would
        // otherwise show an empty half.
        if (!v["C"] || !v["P"])
            throw Falla{lineaDe(v), QStringLiteral("un texto por tipo lleva «C» y «P»")};
        t.clientes = texto(v["C"]);
        t.proveedores = texto(v["P"]);
        // The optional general text is what para returns before the kind is known, in place of the
        // two joined.
        t.general = opcional(v, "general");
        return t;
    }
    // A list ends here as well and is refused by the conversion inside texto.
    t.general = texto(v);
    return t;
}

// Gives the texts as written, without changing their case; callers that compare or store them in
// lower case do it themselves. An absent key is an empty list, so a caller that needs entries must
// test for that.
QStringList lista(const YAML::Node& n, const char* clave) {
    QStringList out;
    const YAML::Node v = n[clave];
    if (!v)
        return out;
    // One text stands for a list of one: "por: cuenta" and "por: [cuenta]" read the same.
    if (v.IsScalar())
        return {texto(v)};
    if (!v.IsSequence())
        throw Falla{lineaDe(v),
                    QStringLiteral("«%1» debe ser una lista").arg(QLatin1String(clave))};
    for (const YAML::Node& e : v)
        out << texto(e);
    return out;
}

// Absent means false, and a value yaml-cpp cannot read as a boolean throws. Keys whose default is
// true cannot use this helper and test for absence themselves, as en_detalle and leyenda do.
bool booleano(const YAML::Node& n, const char* clave) {
    const YAML::Node v = n[clave];
    return v && v.as<bool>();
}

// The plain identifiers a definition may use as names (they end up inside expressions).
bool esNombre(const QString& s) {
    // Letters are those of Unicode, so "año" passes, while "1a", "a-b" and an empty text do not.
    // That keeps blanks, quotes and operators out of the expressions built with the name.
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == QLatin1Char('_')))
        return false;
    for (const QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// The names of the parameter form's columns in lower case, to compare with the lowered name of a
// parameter.
const QStringList& columnasDelFormulario() {
    // Built on the first call and kept. If the form's data object does not load, the list stays
    // empty for the life of the process and every parameter of every definition is refused.
    static const QStringList columnas = [] {
        QStringList out;
        if (auto d = rt::DataObjectLibrary::load(QStringLiteral("d_wp_basica")))
            for (const rt::DwColumn& c : d->columns)
                out << c.name.toLower();
        return out;
    }();
    return columnas;
}

// Words an argument may take as its "valor". The months mes_01 to mes_12 are accepted as well, by
// a pattern in leerArgumentos, and three of the words need another key: "tipo", "is_parametro" and
// the months are checked there.
const QStringList kValores = {QStringLiteral("gs_id_empresa"),
                              QStringLiteral("gs_mascara_cuenta"),
                              QStringLiteral("gi_niveles_cuenta"),
                              QStringLiteral("apertura"),
                              QStringLiteral("tipo"),
                              QStringLiteral("palabra_folio"),
                              QStringLiteral("is_parametro")};
// Accepted both for the whole definition and for one parameter, which takes the definition's word
// when it has none of its own.
const QStringList kRecordar = {QStringLiteral("preferencias"), QStringLiteral("clase"),
                               QStringLiteral("ventana"), QStringLiteral("nunca")};
// The type is compared as written, without lowering it first, so "String" is refused.
const QStringList kTipos = {QStringLiteral("string"), QStringLiteral("number"),
                            QStringLiteral("decimal"), QStringLiteral("date"),
                            QStringLiteral("long"), QStringLiteral("integer")};
// A parameter without "revisar" is not looked up here; an empty word means no check was asked for.
const QStringList kRevisiones = {QStringLiteral("nivel"), QStringLiteral("cuenta"),
                                 QStringLiteral("ano"), QStringLiteral("periodo"),
                                 QStringLiteral("folio"), QStringLiteral("cantidad")};
const QStringList kPorOmision = {QStringLiteral("hoy"), QStringLiteral("primero_del_mes"),
                                 QStringLiteral("primero_del_ano"), QStringLiteral("usuario")};
// A name added here also needs its entry in the map of graph types in dataObjectYaml, where a
// missing name would give 0.
const QStringList kGraficas = {QStringLiteral("barras"), QStringLiteral("pastel"),
                               QStringLiteral("lineas")};

// What the YAML of one definition says, checked key by key.
class Lector {
public:
    // Keeps a reference, so the definition must outlive the reader. After a throw it is left
    // partly filled, and the caller drops it. One reader serves one definition, since the lists
    // below gather names and texts as the reading goes on.
    explicit Lector(DefinicionDeReporte& d) : d_(d) {}

    // The order of the steps is part of the checking: parameters come before whatever names one,
    // the kind and the months before the arguments, columns before groups, totals and steps, and
    // groups before the computed lines that follow them. Moving a step up would refuse valid
    // definitions.
    void leer(const YAML::Node& raiz) {
        revisarClaves(raiz, {"clase",       "titulo",
                             "orientacion", "papel",
                             "objeto",      "estilo",
                             "letra",       "tipo",
                             "parametros",  "argumentos",
                             "sql",         "columnas",
                             "grupos",      "totales",
                             "lineas",      "filas",
                             "cruzado",     "grafica",
                             "gancho",      "saldos",
                             "folio",       "drilldown",
                             "orden",       "retrieve_con_apertura",
                             "apertura",    "mascara_de_cuenta",
                             "dw_2",        "titulo_de_la_fila",
                             "recordar",    "reinicio",
                             "objeto_segun", "titulo_del_formulario",
                             "meses",       "completar",
                             "acumular",    "limitar_nivel",
                             "quitar_filas", "funciones",
                             "sin_formulario", "entrega",
                             "recibe",      "subtitulo",
                             "sin_movimiento", "empresa_de_la_fila",
                             "firmas",      "paralelo",
                             "nombre_de_la_empresa", "busquedas"},
                      "la definición");
        if (!raiz["clase"] || !raiz["titulo"])
            throw Falla{1, QStringLiteral("faltan «clase» o «titulo»")};
        // The class is kept in lower case, and the folder reader compares the file's name with
        // this form: class "W_Ventas" must sit in "w_ventas.yaml".
        d_.clase = texto(raiz["clase"]).toLower();
        if (!esNombre(d_.clase))
            throw Falla{lineaDe(raiz["clase"]), QStringLiteral("clase no válida")};
        d_.titulo = textoPorTipo(raiz, "titulo");
        // Set aside with its line: whether a text by kind is allowed depends on "tipo", which is
        // read further down, so these texts are checked at the end.
        textos_.emplace_back(d_.titulo, lineaDe(raiz["titulo"]));
        if (raiz["titulo_del_formulario"]) {
            d_.titulo_del_formulario = textoPorTipo(raiz, "titulo_del_formulario");
            // Records that the key was written, which the text alone cannot tell when it was
            // written empty.
            d_.tituloDeFormaPropio = true;
            textos_.emplace_back(d_.titulo_del_formulario, lineaDe(raiz["titulo_del_formulario"]));
        }
        // The default is itself a valid word, so a failed check means the key was written and has
        // a line to report. The same holds for the paper and the style below.
        const QString orientacion = opcional(raiz, "orientacion", QStringLiteral("vertical"));
        if (orientacion != QLatin1String("vertical") && orientacion != QLatin1String("horizontal"))
            throw Falla{lineaDe(raiz["orientacion"]),
                        QStringLiteral("orientación «%1» desconocida").arg(orientacion)};
        d_.horizontal = orientacion == QLatin1String("horizontal");
        d_.papel = opcional(raiz, "papel", QStringLiteral("carta"));
        if (d_.papel != QLatin1String("carta") && d_.papel != QLatin1String("oficio"))
            throw Falla{lineaDe(raiz["papel"]),
                        QStringLiteral("papel «%1» desconocido").arg(d_.papel)};
        d_.objeto = opcional(raiz, "objeto");
        d_.estilo = opcional(raiz, "estilo", QStringLiteral("tabular"));
        if (!QStringList{"tabular", "cruzado", "grafica"}.contains(d_.estilo))
            throw Falla{lineaDe(raiz["estilo"]),
                        QStringLiteral("estilo «%1» desconocido").arg(d_.estilo)};
        if (const YAML::Node l = raiz["letra"]) {
            d_.letra = l.as<int>();
            // The size sets the line height of the generated report, 64 * letra / 8 units: 5 gives
            // 40, 8 gives 64 and 20 gives 160. Without the key letra keeps its initial value, and
            // 0 means no size of its own.
            if (d_.letra < 5 || d_.letra > 20)
                throw Falla{lineaDe(l), QStringLiteral("la letra va de 5 a 20 puntos")};
        }
        d_.sql = opcional(raiz, "sql");
        // The block means nothing without its order, so an empty one is refused; afterwards a
        // filled paralelo_orden is what tells that the key was given.
        if (const YAML::Node p = raiz["paralelo"]) {
            revisarClaves(p, {"orden"}, "la lectura en partes");
            d_.paralelo_orden = opcional(p, "orden");
            if (d_.paralelo_orden.isEmpty())
                throw Falla{lineaDe(p), QStringLiteral("la lectura en partes lleva «orden»")};
        }
        d_.drilldown = opcional(raiz, "drilldown").toLower();
        d_.orden = opcional(raiz, "orden");
        d_.retrieve_con_apertura = booleano(raiz, "retrieve_con_apertura");
        // Read before the arguments, because the value "is_parametro" is accepted there only when
        // this flag is set.
        if (const YAML::Node a = raiz["apertura"]) {
            if (texto(a) != QLatin1String("texto"))
                throw Falla{lineaDe(a), QStringLiteral("«apertura» solo puede ser «texto»")};
            d_.apertura_texto = true;
        }
        d_.mascara_de_cuenta = booleano(raiz, "mascara_de_cuenta");
        if (const YAML::Node a = raiz["dw_2"]) {
            if (texto(a) != QLatin1String("transaccion"))
                throw Falla{lineaDe(a), QStringLiteral("«dw_2» solo puede ser «transaccion»")};
            d_.dw_2_con_transaccion = true;
        }
        d_.titulo_de_la_fila = opcional(raiz, "titulo_de_la_fila");
        // Must be settled before leerParametros, where it becomes the default of each parameter.
        d_.recordar = opcional(raiz, "recordar", d_.recordar).toLower();
        if (!kRecordar.contains(d_.recordar))
            throw Falla{lineaDe(raiz["recordar"]),
                        QStringLiteral("«recordar» «%1» desconocido").arg(d_.recordar)};
        // One of the two has to say where the rows come from. When "objeto" names a ready data
        // object, the columns may be left out and nothing is generated from this definition.
        if (d_.objeto.isEmpty() && d_.sql.trimmed().isEmpty())
            throw Falla{1, QStringLiteral("falta «sql» (o «objeto»)")};

        leerParametros(raiz["parametros"]);
        d_.sin_formulario = booleano(raiz, "sin_formulario");
        // Without the form there is nowhere to ask for a value, so parameters and this key exclude
        // each other.
        if (d_.sin_formulario && !d_.parametros.empty())
            throw Falla{lineaDe(raiz["sin_formulario"]),
                        QStringLiteral("un reporte «sin_formulario» no lleva «parametros»")};
        for (const QString& f : lista(raiz, "funciones")) {
            if (!f_funcion_de_ventana(f))
                throw Falla{lineaDe(raiz["funciones"]),
                            QStringLiteral("función de ventana «%1» no registrada").arg(f)};
            d_.funciones << f.toLower();
        }
        if (const YAML::Node t = raiz["tipo"]) {
            revisarClaves(t, {"parametro", "otro"}, "el tipo");
            d_.tipo_parametro = opcional(t, "parametro").toLower();
            d_.tipo_otro = opcional(t, "otro");
            // "c" and "p" are raised to the form compared below, while "tal_cual" is kept as it
            // is; "Tal_Cual" would become "TAL_CUAL" and be refused.
            if (d_.tipo_otro != QLatin1String("tal_cual"))
                d_.tipo_otro = d_.tipo_otro.toUpper();
            if (!d_.tipo_otro.isEmpty() && d_.tipo_otro != QLatin1String("C") &&
                d_.tipo_otro != QLatin1String("P") && d_.tipo_otro != QLatin1String("tal_cual"))
                throw Falla{lineaDe(t), QStringLiteral("«otro» del tipo es «C», «P» o «tal_cual»")};
            // Either key is enough and both may be given; a block with neither would leave the
            // kind undetermined.
            if (d_.tipo_otro.isEmpty() && d_.tipo_parametro.isEmpty())
                throw Falla{lineaDe(t), QStringLiteral("el tipo lleva «parametro» u «otro»")};
            if (!d_.tipo_parametro.isEmpty() && !d_.parametro(d_.tipo_parametro))
                throw Falla{lineaDe(t), QStringLiteral("el tipo nombra el parámetro desconocido "
                                                       "«%1»")
                                            .arg(d_.tipo_parametro)};
        }
        // Comes before the arguments: a value such as "mes_03" is refused while meses_parametro is
        // empty.
        if (const YAML::Node m = raiz["meses"]) {
            revisarClaves(m, {"parametro", "hasta_el_periodo"}, "los meses");
            d_.meses_parametro = parametroConocido(m, "los meses");
            leerMesesHastaElPeriodo(m);
        }
        // Needs the parameters, the kind, the months and the opening flag, all read above.
        leerArgumentos(raiz["argumentos"]);
        leerReinicio(raiz["reinicio"]);
        leerEleccion(raiz["objeto_segun"]);
        leerColumnas(raiz["columnas"]);
        // A generated report has to have something to draw; with a ready object its columns are
        // its own.
        if (d_.objeto.isEmpty() && d_.columnas.empty())
            throw Falla{1, QStringLiteral("faltan «columnas»")};
        leerBusquedas(raiz["busquedas"]);
        leerGrupos(raiz["grupos"]);
        // Totals name columns, so they follow leerColumnas. The label keeps the definition's own
        // default when the key is absent, and without a condition every row is added.
        if (const YAML::Node t = raiz["totales"]) {
            revisarClaves(t, {"columnas", "condicion", "rotulo"}, "los totales");
            d_.totales = lista(t, "columnas");
            d_.condicion_totales = opcional(t, "condicion");
            d_.rotulo_totales = opcional(t, "rotulo", d_.rotulo_totales);
            columnas(d_.totales, t);
        }
        leerLineas(raiz["lineas"]);
        leerFilas(raiz["filas"]);
        leerCruzadoYGrafica(raiz);
        leerGancho(raiz["gancho"]);
        leerSaldos(raiz["saldos"]);
        leerPasosDeCuentas(raiz);
        // Each of the three keys may be missing: empty parameter names are skipped, so a block
        // with just "sin_palabra" is valid.
        if (const YAML::Node f = raiz["folio"]) {
            revisarClaves(f, {"parametro", "palabra", "sin_palabra"}, "el folio");
            d_.palabra_folio_omitida = opcional(f, "sin_palabra");
            d_.folio_parametro = opcional(f, "parametro").toLower();
            d_.palabra_folio_parametro = opcional(f, "palabra").toLower();
            for (const QString& p : {d_.folio_parametro, d_.palabra_folio_parametro})
                if (!p.isEmpty() && !d_.parametro(p))
                    throw Falla{
                        lineaDe(f),
                        QStringLiteral("el folio nombra el parámetro desconocido «%1»").arg(p)};
        }
        // With a ready data object the column belongs to that object and is not known here, so its
        // name is left unchecked.
        if (!d_.drilldown.isEmpty() && d_.objeto.isEmpty())
            columnas({d_.drilldown}, raiz["drilldown"]);
        leerEntregas(raiz);
        leerSinMovimiento(raiz);
        leerFirmas(raiz["firmas"]);
        d_.con_nombre_de_la_empresa = booleano(raiz, "nombre_de_la_empresa");
        // Texts by kind need the kind.
        for (const auto& [t, linea] : textos_)
            if (t.porTipo() && !d_.conTipo())
                throw Falla{linea, QStringLiteral("un texto por tipo necesita «tipo»")};
        // The generated data object must load: its SQL arguments, expressions and names.
        if (d_.objeto.isEmpty()) {
            QString e;
            if (!rt::DataObject::fromYaml(d_.dataObjectYaml({}), d_.clase, &e))
                throw Falla{1, QStringLiteral("el objeto de datos que resulta no es válido: ") + e};
        }
    }

private:
    // A name of a hand-over: a parameter of this definition or its kind.
    void parametroOTipo(const QString& nombre, const YAML::Node& n) {
        // "tipo" is a reserved word here: it is tested against the definition's kind and is not
        // looked up among the parameters.
        if (nombre == QLatin1String("tipo") ? !d_.conTipo() : !d_.parametro(nombre))
            throw Falla{lineaDe(n), QStringLiteral("«%1» no es un parámetro ni el tipo de la "
                                                   "definición")
                                        .arg(nombre)};
    }

    // Reads three independent optional keys: what the report hands over, what it receives, and the
    // range shown as a subtitle. It needs the parameters, the kind and the columns already read.
    void leerEntregas(const YAML::Node& raiz) {
        if (const YAML::Node e = raiz["entrega"]) {
            revisarClaves(e, {"clase", "valores"}, "la entrega");
            d_.entrega_clase = opcional(e, "clase").toLower();
            d_.entrega_valores = lista(e, "valores");
            // An absent class is an empty text, which esNombre refuses, so both keys are required.
            if (!esNombre(d_.entrega_clase) || d_.entrega_valores.isEmpty())
                throw Falla{lineaDe(e), QStringLiteral("la entrega lleva «clase» y «valores»")};
            // The loop runs by reference, since the values are stored in lower case. "fila.cuenta"
            // stands for column "cuenta" of the row (five characters are skipped); another value
            // must be a parameter or "tipo".
            for (QString& v : d_.entrega_valores) {
                v = v.toLower();
                if (v.startsWith(QLatin1String("fila."))) {
                    if (d_.objeto.isEmpty())
                        columnas({v.mid(5)}, e);
                } else {
                    parametroOTipo(v, e);
                }
            }
        }
        // Received names follow the same rule but without the "fila." form, as they fill
        // parameters or the kind.
        if (const YAML::Node r = raiz["recibe"]) {
            for (const YAML::Node& v : r) {
                const QString nombre = texto(v).toLower();
                parametroOTipo(nombre, v);
                d_.recibe << nombre;
            }
        }
        if (const YAML::Node s = raiz["subtitulo"]) {
            revisarClaves(s, {"desde", "hasta", "siempre_rango"}, "el subtítulo");
            d_.subtitulo_siempre_rango = booleano(s, "siempre_rango");
            d_.subtitulo_desde = opcional(s, "desde").toLower();
            d_.subtitulo_hasta = opcional(s, "hasta").toLower();
            // Both ends are required: an omitted one is an empty name, which is looked up like the
            // others and reported as unknown.
            for (const QString& p : {d_.subtitulo_desde, d_.subtitulo_hasta})
                if (!d_.parametro(p))
                    throw Falla{lineaDe(s), QStringLiteral("el subtítulo nombra el parámetro "
                                                           "desconocido «%1»")
                                                .arg(p)};
        }
    }

    void leerSinMovimiento(const YAML::Node& raiz) {
        if (const YAML::Node c = raiz["empresa_de_la_fila"]) {
            // An expression over the row's columns; the data object's load checks it.
            d_.empresa_de_la_fila = texto(c);
        }
        // Without the block the rest of the method is skipped and sin_movimiento keeps its initial
        // values.
        const YAML::Node s = raiz["sin_movimiento"];
        if (!s)
            return;
        revisarClaves(s, {"periodo", "sucursal", "iniciales", "fila"}, "el mes sin movimiento");
        DefinicionDeReporte::SinMovimiento& x = d_.sin_movimiento;
        x.periodo = opcional(s, "periodo").toLower();
        x.sucursal = opcional(s, "sucursal").toLower();
        // True unless the definition says otherwise, so booleano, which defaults to false, does
        // not serve.
        x.fila = !s["fila"] || s["fila"].as<bool>();
        // Period and branch may be left out here; the marks used in the initial values decide
        // further down whether they are needed.
        for (const QString& p : {x.periodo, x.sucursal})
            if (!p.isEmpty() && !d_.parametro(p))
                throw Falla{lineaDe(s), QStringLiteral("el mes sin movimiento nombra el parámetro "
                                                       "desconocido «%1»")
                                            .arg(p)};
        const YAML::Node v = s["iniciales"];
        if (!v || !v.IsMap() || v.size() == 0)
            throw Falla{lineaDe(s), QStringLiteral("el mes sin movimiento lleva «iniciales» "
                                                   "(columna: valor)")};
        // Finds the marks inside an initial value and captures the name without braces: "NIT
        // {nit}, {mes_iva}" gives "nit" and then "mes_iva".
        static const QRegularExpression marca(QStringLiteral("\\{([a-z_]+)\\}"));
        static const QStringList conocidas = {
            QStringLiteral("nit"),           QStringLiteral("razon_social"),
            QStringLiteral("nombre_largo"),  QStringLiteral("mes_iva"),
            QStringLiteral("nombre_de_sucursal"), QStringLiteral("codigo_de_sucursal"),
            QStringLiteral("palabra_folio")};
        // Each pair gives a column and the text to put in it. The text is stored with its marks
        // unresolved; here they are just checked, and the pairs keep the order in which they are
        // read.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const QString col = texto(it->first).toLower();
            columnas({col}, it->first);
            const QString valor = texto(it->second);
            for (auto m = marca.globalMatch(valor); m.hasNext();) {
                const QString n = m.next().captured(1);
                if (!conocidas.contains(n))
                    throw Falla{lineaDe(it->second),
                                QStringLiteral("valor «{%1}» desconocido").arg(n)};
                // The month's text comes from the period parameter, so the mark is refused when
                // none was named.
                if (n == QLatin1String("mes_iva") && x.periodo.isEmpty())
                    throw Falla{lineaDe(it->second),
                                QStringLiteral("«{mes_iva}» necesita «periodo»")};
                // The ending covers both branch marks, the name and the code.
                if (n.endsWith(QLatin1String("_de_sucursal")) && x.sucursal.isEmpty())
                    throw Falla{lineaDe(it->second),
                                QStringLiteral("«{%1}» necesita «sucursal»").arg(n)};
            }
            x.iniciales.emplace_back(col, valor);
        }
    }

    // Captions of the signature lines: a short list of texts, none empty.
    void leerFirmas(const YAML::Node& f) {
        if (!f)
            return;
        // The captions share the printed width, so their number is limited: at the least width,
        // 3400, four of them still get a line of 640 units each.
        if (!f.IsSequence() || f.size() == 0 || f.size() > 4)
            throw Falla{lineaDe(f), QStringLiteral("«firmas» es una lista de uno a cuatro textos")};
        // The graph is drawn in the summary band from its top, the same band where the signature
        // lines go.
        if (d_.estilo == QLatin1String("grafica"))
            throw Falla{lineaDe(f), QStringLiteral("una gráfica no lleva «firmas»")};
        for (const YAML::Node& n : f) {
            if (!n.IsScalar() || texto(n).trimmed().isEmpty())
                throw Falla{lineaDe(n), QStringLiteral("cada firma es un texto no vacío")};
            d_.firmas << texto(n).trimmed();
        }
    }

    // Parameters keep the order in which they are written. Each is added at the end of its turn,
    // so a check made before that sees the earlier ones but not the parameter itself.
    void leerParametros(const YAML::Node& lista) {
        for (const YAML::Node& p : lista) {
            revisarClaves(p,
                          {"columna", "inicial", "titulo", "valores", "descripcion_sql", "rotulo",
                           "requerido", "desde", "revisar", "recordar", "de_la_empresa",
                           "por_omision", "vence_antes_de", "arrastra"},
                          "un parámetro");
            DefinicionDeReporte::Parametro par;
            par.columna = opcional(p, "columna").toLower();
            // The parameter is asked for in a field of the form, so its name must be one of the
            // form's columns; this also refuses a parameter without a name.
            if (!columnasDelFormulario().contains(par.columna))
                throw Falla{lineaDe(p),
                            QStringLiteral("«%1» no es una columna del formulario de parámetros")
                                .arg(par.columna)};
            par.inicial = opcional(p, "inicial", QStringLiteral(""));
            // An absent title stays a null QString, while the initial value and the list of values
            // become empty but not null.
            par.titulo = p["titulo"] ? texto(p["titulo"]) : QString();
            par.valores = opcional(p, "valores", QStringLiteral(""));
            par.descripcion_sql = opcional(p, "descripcion_sql");
            par.rotulo = opcional(p, "rotulo");
            par.requerido = booleano(p, "requerido");
            par.desde = opcional(p, "desde").toLower();
            par.revisar = opcional(p, "revisar").toLower();
            // Falls back to the word of the whole definition, which is why that one is read first.
            par.recordar = opcional(p, "recordar", d_.recordar).toLower();
            if (!kRecordar.contains(par.recordar))
                throw Falla{lineaDe(p),
                            QStringLiteral("«recordar» «%1» desconocido").arg(par.recordar)};
            par.de_la_empresa = booleano(p, "de_la_empresa");
            // Finds just the parameters above this one, so the start of a range must be written
            // before its end, and a parameter cannot name itself.
            if (!par.desde.isEmpty() && !d_.parametro(par.desde))
                throw Falla{lineaDe(p), QStringLiteral("«desde» nombra el parámetro desconocido "
                                                       "«%1» (va antes del que cierra el rango)")
                                            .arg(par.desde)};
            if (!par.revisar.isEmpty() && !kRevisiones.contains(par.revisar))
                throw Falla{lineaDe(p),
                            QStringLiteral("revisión «%1» desconocida").arg(par.revisar)};
            par.por_omision = opcional(p, "por_omision").toLower();
            if (!par.por_omision.isEmpty() && !kPorOmision.contains(par.por_omision))
                throw Falla{
                    lineaDe(p),
                    QStringLiteral("valor por omisión «%1» desconocido").arg(par.por_omision)};
            par.vence_antes_de = opcional(p, "vence_antes_de");
            // Parsed here only to refuse a text that is not a date; the definition keeps the text.
            if (!par.vence_antes_de.isEmpty() && !rt::parseDate(par.vence_antes_de))
                throw Falla{lineaDe(p), QStringLiteral("«vence_antes_de» no es una fecha "
                                                       "dd/mm/aaaa")};
            // The global helper needs the "::" because the method's own argument is also called
            // lista.
            for (const QString& a : ::lista(p, "arrastra"))
                par.arrastra << a.toLower();
            // Pushed together with the parameter, so index i means the same in both vectors. The
            // loop below needs the line after the node has gone out of scope.
            lineasArrastra_.push_back(lineaDe(p));
            d_.parametros.push_back(par);
        }
        // A parameter may carry one that comes after it.
        for (size_t i = 0; i < d_.parametros.size(); ++i)
            for (const QString& a : d_.parametros[i].arrastra)
                if (!d_.parametro(a))
                    throw Falla{
                        lineasArrastra_[i],
                        QStringLiteral("«arrastra» nombra el parámetro desconocido «%1»").arg(a)};
    }

    // The months ending with a period: 1 to 12 of them.
    void leerMesesHastaElPeriodo(const YAML::Node& m) {
        // Optional: without it meses_hasta_el_periodo keeps its initial value.
        if (!m["hasta_el_periodo"])
            return;
        bool ok = false;
        // Read as text and converted here so that "abc", "0" and "13" get the same message about
        // the range, instead of a conversion error from yaml-cpp.
        const int n = texto(m["hasta_el_periodo"]).toInt(&ok);
        if (!ok || n < 1 || n > 12)
            throw Falla{lineaDe(m["hasta_el_periodo"]),
                        QStringLiteral("«hasta_el_periodo» va de 1 a 12")};
        d_.meses_hasta_el_periodo = n;
    }

    // The arguments are written to the data object in this same order, so moving one in the
    // definition changes its position there.
    void leerArgumentos(const YAML::Node& lista) {
        for (const YAML::Node& a : lista) {
            revisarClaves(a, {"nombre", "tipo", "parametro", "valor", "funcion"}, "un argumento");
            DefinicionDeReporte::Argumento arg;
            arg.nombre = opcional(a, "nombre");
            arg.tipo = opcional(a, "tipo", QStringLiteral("string"));
            arg.parametro = opcional(a, "parametro").toLower();
            arg.valor = opcional(a, "valor").toLower();
            arg.funcion = opcional(a, "funcion").toLower();
            const int linea = lineaDe(a);
            // A function may come from either of two registries; an empty name means the value is
            // passed without one.
            if (!arg.funcion.isEmpty() && !f_funcion_de_reporte(arg.funcion) &&
                !f_funcion_de_argumento(arg.funcion))
                throw Falla{linea,
                            QStringLiteral("la función «%1» no está registrada").arg(arg.funcion)};
            // The opening text has to be declared as text before an argument can ask for it.
            if (arg.valor == QLatin1String("is_parametro") && !d_.apertura_texto)
                throw Falla{linea, QStringLiteral("el valor «is_parametro» necesita «apertura: "
                                                  "texto»")};
            if (!esNombre(arg.nombre))
                throw Falla{linea, QStringLiteral("argumento sin nombre válido")};
            if (!kTipos.contains(arg.tipo))
                throw Falla{linea, QStringLiteral("tipo «%1» desconocido").arg(arg.tipo)};
            // The two tests are equal when both keys are missing and also when both are given, so
            // exactly one of them must be present.
            if (arg.parametro.isEmpty() == arg.valor.isEmpty())
                throw Falla{linea, QStringLiteral("el argumento «%1» toma un «parametro» o un "
                                                  "«valor»")
                                       .arg(arg.nombre)};
            if (!arg.parametro.isEmpty() && !d_.parametro(arg.parametro))
                throw Falla{linea, QStringLiteral("el argumento «%1» nombra el parámetro "
                                                  "desconocido «%2»")
                                       .arg(arg.nombre, arg.parametro)};
            // Two digits from 01 to 12: "mes_07" matches, "mes_7" and "mes_13" do not and fall to
            // the unknown value below.
            static const QRegularExpression mes(QStringLiteral("^mes_(0[1-9]|1[0-2])$"));
            if (!arg.valor.isEmpty() && mes.match(arg.valor).hasMatch() &&
                d_.meses_parametro.isEmpty())
                throw Falla{linea, QStringLiteral("el valor «%1» necesita «meses»").arg(arg.valor)};
            if (!arg.valor.isEmpty() && !kValores.contains(arg.valor) &&
                !mes.match(arg.valor).hasMatch())
                throw Falla{linea, QStringLiteral("valor «%1» desconocido").arg(arg.valor)};
            if (arg.valor == QLatin1String("tipo") && !d_.conTipo())
                throw Falla{linea, QStringLiteral("el valor «tipo» necesita «tipo»")};
            d_.argumentos.push_back(arg);
        }
    }

    // Needs the parameters, since the date and the fields to reset are all named by parameter.
    void leerReinicio(const YAML::Node& r) {
        if (!r)
            return;
        revisarClaves(r, {"fecha", "antes_de", "parametros"}, "el reinicio");
        DefinicionDeReporte::Reinicio& x = d_.reinicio;
        x.fecha = opcional(r, "fecha").toLower();
        // A text that is no date becomes an invalid QDate, so a missing limit and a badly written
        // one end in the same message.
        x.antes_de = rt::parseDate(opcional(r, "antes_de")).value_or(QDate());
        x.parametros = lista(r, "parametros");
        if (!d_.parametro(x.fecha) || !x.antes_de.isValid())
            throw Falla{lineaDe(r), QStringLiteral("el reinicio lleva la «fecha» de un parámetro "
                                                   "y «antes_de» (dd/mm/aaaa)")};
        // By reference, so the stored list ends in lower case like the parameters it names.
        for (QString& p : x.parametros) {
            p = p.toLower();
            if (!d_.parametro(p))
                throw Falla{
                    lineaDe(r),
                    QStringLiteral("el reinicio nombra el parámetro desconocido «%1»").arg(p)};
        }
    }

    // Lets a function applied to a parameter choose among several classes. Both must exist, and at
    // least one case has to be given.
    void leerEleccion(const YAML::Node& e) {
        if (!e)
            return;
        revisarClaves(e, {"funcion", "parametro", "casos"}, "la elección del objeto");
        DefinicionDeReporte::Eleccion& x = d_.objeto_segun;
        x.funcion = opcional(e, "funcion").toLower();
        x.parametro = opcional(e, "parametro").toLower();
        if (!f_funcion_de_reporte(x.funcion) || !d_.parametro(x.parametro))
            throw Falla{lineaDe(e), QStringLiteral("la elección del objeto lleva una «funcion» "
                                                   "registrada y un «parametro» del reporte")};
        const YAML::Node c = e["casos"];
        if (!c || !c.IsMap() || c.size() == 0)
            throw Falla{lineaDe(e), QStringLiteral("la elección del objeto lleva «casos»")};
        for (const auto& kv : c) {
            const QString letra = texto(kv.first);
            const QString clase = texto(kv.second).toLower();
            // The key is a single character and keeps its case; the class is lowered and must be a
            // plain name. That the class exists is not checked here.
            if (letra.size() != 1 || !esNombre(clase))
                throw Falla{lineaDe(kv.first), QStringLiteral("un caso es una letra y una clase")};
            x.casos.emplace_back(letra, clase);
        }
    }

    // The order of the columns is their order on the page, left to right. Each name accepted here
    // is added to nombres_, against which the later steps check theirs.
    void leerColumnas(const YAML::Node& lista) {
        for (const YAML::Node& c : lista) {
            revisarClaves(c,
                          {"nombre", "tipo", "titulo", "ancho", "formato", "alineacion",
                           "mascara_cuenta", "en_detalle", "crece", "sangria", "negativos_en_rojo",
                           "expresion"},
                          "una columna");
            DefinicionDeReporte::Columna col;
            col.nombre = opcional(c, "nombre").toLower();
            // A column may be declared with little more than its name: it is then a text of 60
            // characters, 300 units wide, without heading.
            col.tipo = opcional(c, "tipo", QStringLiteral("char(60)"));
            col.titulo = textoPorTipo(c, "titulo", QStringLiteral(""));
            if (c["titulo"])
                textos_.emplace_back(col.titulo, lineaDe(c["titulo"]));
            col.ancho = c["ancho"] ? c["ancho"].as<int>() : 300;
            col.formato = opcional(c, "formato");
            col.alineacion = opcional(c, "alineacion");
            col.mascara_cuenta = booleano(c, "mascara_cuenta");
            // Shown unless the definition says false. A hidden column is still part of the data
            // object, so expressions and groups can use it.
            col.en_detalle = !c["en_detalle"] || c["en_detalle"].as<bool>();
            col.crece = booleano(c, "crece");
            col.sangria = booleano(c, "sangria");
            col.negativos_en_rojo = booleano(c, "negativos_en_rojo");
            col.expresion = opcional(c, "expresion");
            // The name goes into expressions and object names, and the type has to be one the
            // runtime can parse; both are refused here with the column's own line.
            if (!esNombre(col.nombre) || !rt::ColumnType::parse(col.tipo))
                throw Falla{lineaDe(c), QStringLiteral("columna «%1» de tipo «%2» no válida")
                                            .arg(col.nombre, col.tipo)};
            // Lookups go by name and take the first match, so a repeated name would make the
            // second column unreachable. The names are already lowered, so "Saldo" and "saldo"
            // count as the same.
            if (nombres_.contains(col.nombre))
                throw Falla{lineaDe(c), QStringLiteral("columna «%1» repetida").arg(col.nombre)};
            nombres_ << col.nombre;
            d_.columnas.push_back(col);
        }
    }

    // Checks without changing: the caller keeps the name as written, so dataObjectYaml lowers it
    // again when it looks it up. An empty name is refused too, since no column can have one, and
    // this makes the key it came from obligatory.
    void columnas(const QStringList& l, const YAML::Node& n) const {
        for (const QString& c : l)
            if (!nombres_.contains(c.toLower()))
                throw Falla{lineaDe(n), QStringLiteral("columna desconocida «%1»").arg(c)};
    }

    // Reads the "parametro" key of a block and returns it in lower case. An absent key is an empty
    // name and is reported as unknown, so the result is a name found among the parameters.
    QString parametroConocido(const YAML::Node& n, const char* donde) const {
        const QString p = opcional(n, "parametro").toLower();
        if (!d_.parametro(p))
            throw Falla{lineaDe(n), QStringLiteral("%1 nombra el parámetro desconocido «%2»")
                                        .arg(QString::fromUtf8(donde), p)};
        return p;
    }

    // The account columns the steps after the retrieval read and write.
    void columnasDeCuentas(const YAML::Node& n) const {
        // These three names are fixed, so a definition that completes, accumulates or limits
        // accounts must declare columns called exactly so, apart from case.
        columnas({QStringLiteral("cuenta"), QStringLiteral("nivel_de_la_cuenta"),
                  QStringLiteral("clasificacion")},
                 n);
    }

    // Four optional steps over the rows already retrieved. The first three work on accounts and
    // ask for the account columns; removing rows works on other reports too and does not.
    void leerPasosDeCuentas(const YAML::Node& raiz) {
        if (const YAML::Node c = raiz["completar"]) {
            revisarClaves(c, {"sql", "columnas"}, "la completación");
            d_.completar.sql = opcional(c, "sql");
            d_.completar.columnas = lista(c, "columnas");
            for (QString& x : d_.completar.columnas)
                x = x.toLower();
            // The test for an empty list comes first because first() may not be called on one.
            // Lowering the names above lets "Cuenta" pass as the leading column.
            if (d_.completar.sql.trimmed().isEmpty() || d_.completar.columnas.isEmpty() ||
                d_.completar.columnas.first() != QLatin1String("cuenta"))
                throw Falla{lineaDe(c), QStringLiteral("la completación lleva «sql» y «columnas», "
                                                       "la primera «cuenta»")};
            columnas(d_.completar.columnas, c);
            columnasDeCuentas(c);
        }
        if (const YAML::Node a = raiz["acumular"]) {
            revisarClaves(a, {"columnas", "hasta", "nombre"}, "la acumulación");
            d_.acumular.columnas = lista(a, "columnas");
            for (QString& x : d_.acumular.columnas)
                x = x.toLower();
            // Levels count from 1, which is also the default; 0 or a negative number is refused
            // below.
            d_.acumular.hasta = a["hasta"] ? a["hasta"].as<int>() : 1;
            d_.acumular.nombre = opcional(a, "nombre").toLower();
            if (d_.acumular.columnas.isEmpty() || d_.acumular.nombre.isEmpty() ||
                d_.acumular.hasta < 1)
                throw Falla{lineaDe(a), QStringLiteral("la acumulación lleva «columnas», «nombre» "
                                                       "y un nivel «hasta» desde 1")};
            columnas(d_.acumular.columnas, a);
            columnas({d_.acumular.nombre}, a);
            columnasDeCuentas(a);
        }
        if (const YAML::Node l = raiz["limitar_nivel"]) {
            revisarClaves(l, {"parametro"}, "el límite de nivel");
            d_.limitar_nivel_parametro = parametroConocido(l, "el límite de nivel");
            columnasDeCuentas(l);
        }
        // The parameter and its value may decide when the step applies, but "cuando" is what tells
        // which rows go, so a blank one is refused. An empty "valor" is accepted.
        if (const YAML::Node q = raiz["quitar_filas"]) {
            revisarClaves(q, {"parametro", "valor", "cuando"}, "las filas quitadas");
            d_.quitar_filas.parametro = parametroConocido(q, "las filas quitadas");
            d_.quitar_filas.valor = opcional(q, "valor");
            d_.quitar_filas.cuando = opcional(q, "cuando");
            if (d_.quitar_filas.cuando.trimmed().isEmpty())
                throw Falla{lineaDe(q), QStringLiteral("las filas quitadas llevan «cuando»")};
        }
    }

    // The position of a group gives its number, counted from 1, which the computed lines, the band
    // names and the group sums use.
    void leerGrupos(const YAML::Node& lista) {
        for (const YAML::Node& g : lista) {
            revisarClaves(
                g, {"por", "encabezado", "subtotales", "rotulo_subtotal", "cierre", "nueva_pagina"},
                "un grupo");
            DefinicionDeReporte::Grupo gr;
            // Here too the argument hides the helper of the same name, hence the "::".
            gr.por = ::lista(g, "por");
            gr.encabezado = ::lista(g, "encabezado");
            gr.subtotales = ::lista(g, "subtotales");
            gr.rotulo_subtotal = opcional(g, "rotulo_subtotal", QStringLiteral(""));
            gr.cierre = ::lista(g, "cierre");
            gr.nueva_pagina = booleano(g, "nueva_pagina");
            columnas(gr.por, g);
            columnas(gr.encabezado, g);
            columnas(gr.subtotales, g);
            // An entry reads "column = expression" and just the part before the first "=" is
            // checked: "saldo = anterior + debe" checks "saldo". The expression is checked when
            // the trial data object loads.
            for (const QString& c : gr.cierre)
                columnas({c.section(QLatin1Char('='), 0, 0).trimmed()}, g);
            d_.grupos.push_back(gr);
        }
    }

    void leerLineas(const YAML::Node& lista) {
        for (const YAML::Node& l : lista) {
            revisarClaves(l, {"rotulo", "grupo", "cuando", "valores", "si_no_es_cero"},
                          "una línea calculada");
            DefinicionDeReporte::Linea li;
            li.rotulo = textoPorTipo(l, "rotulo");
            if (l["rotulo"])
                textos_.emplace_back(li.rotulo, lineaDe(l["rotulo"]));
            // 0, the default, puts the line in the summary; n puts it after group n. With two
            // groups 0, 1 and 2 are valid and 3 is refused, so the groups must have been read.
            li.grupo = l["grupo"] ? l["grupo"].as<int>() : 0;
            if (li.grupo < 0 || li.grupo > int(d_.grupos.size()))
                throw Falla{lineaDe(l), QStringLiteral("la línea va después del grupo %1, que no "
                                                       "existe")
                                            .arg(li.grupo)};
            li.cuando = opcional(l, "cuando");
            li.si_no_es_cero = booleano(l, "si_no_es_cero");
            const YAML::Node v = l["valores"];
            if (!v || !v.IsMap() || v.size() == 0)
                throw Falla{lineaDe(l), QStringLiteral("la línea calculada necesita «valores» "
                                                       "(columna: expresión)")};
            // Each figure stands under an existing column and later takes its type, width and
            // format from it, so an unknown column cannot be let through.
            for (auto it = v.begin(); it != v.end(); ++it) {
                const QString col = texto(it->first).toLower();
                columnas({col}, it->first);
                li.valores.emplace_back(col, texto(it->second));
            }
            d_.lineas.push_back(li);
        }
    }

    // Three expressions evaluated per row. Each may be missing, and an empty one leaves that style
    // off.
    void leerFilas(const YAML::Node& f) {
        if (!f)
            return;
        revisarClaves(f, {"negrita", "sangria", "oculta"}, "el estilo de las filas");
        d_.fila_negrita = opcional(f, "negrita");
        d_.fila_sangria = opcional(f, "sangria");
        d_.fila_oculta = opcional(f, "oculta");
        // An indent that no column takes would have no effect, so it is refused. The reverse is
        // allowed: a marked column without the expression stays at its place.
        if (!d_.fila_sangria.isEmpty() &&
            std::none_of(d_.columnas.begin(), d_.columnas.end(),
                         [](const DefinicionDeReporte::Columna& c) { return c.sangria; }))
            throw Falla{lineaDe(f), QStringLiteral("«sangria» sin columnas marcadas con "
                                                   "«sangria: true»")};
    }

    void leerBusquedas(const YAML::Node& b) {
        if (!b)
            return;
        // The lookups are written into the generated data object, so they have no place beside a
        // ready one.
        if (!b.IsSequence() || !d_.objeto.isEmpty())
            throw Falla{lineaDe(b), QStringLiteral("«busquedas» es una lista de la definición "
                                                   "sin «objeto»")};
        for (const YAML::Node& n : b) {
            revisarClaves(n, {"llave", "sql", "columnas"}, "la búsqueda");
            DefinicionDeReporte::Busqueda una;
            una.llave = opcional(n, "llave");
            una.sql = opcional(n, "sql");
            una.columnas = lista(n, "columnas");
            if (una.llave.isEmpty() || una.sql.isEmpty() || una.columnas.isEmpty())
                throw Falla{lineaDe(n), QStringLiteral("la búsqueda lleva «llave», «sql» y "
                                                       "«columnas»")};
            // A lookup fills columns that the definition already declares; the comparison ignores
            // case and the names are kept as written.
            for (const QString& c : una.columnas)
                if (std::none_of(d_.columnas.begin(), d_.columnas.end(),
                                 [&](const DefinicionDeReporte::Columna& x) {
                                     return x.nombre.compare(c, Qt::CaseInsensitive) == 0;
                                 }))
                    throw Falla{lineaDe(n),
                                QStringLiteral("la búsqueda llena «%1», que no es columna").arg(c)};
            d_.busquedas.push_back(una);
        }
    }

    // The style and its block must agree in both directions, and only then is the block read.
    void leerCruzadoYGrafica(const YAML::Node& raiz) {
        const YAML::Node c = raiz["cruzado"];
        const YAML::Node g = raiz["grafica"];
        // Unequal when the style comes without its block or the block without its style. The line
        // is taken from whichever was written: if the block is absent, the style must have been,
        // since its default is "tabular".
        if ((d_.estilo == QLatin1String("cruzado")) != bool(c))
            throw Falla{c ? lineaDe(c) : lineaDe(raiz["estilo"]),
                        QStringLiteral("«cruzado» va con «estilo: cruzado»")};
        if ((d_.estilo == QLatin1String("grafica")) != bool(g))
            throw Falla{g ? lineaDe(g) : lineaDe(raiz["estilo"]),
                        QStringLiteral("«grafica» va con «estilo: grafica»")};
        // Row and column keys must be columns of the report. The value goes to the data object as
        // written and is not looked up as a column name.
        if (c) {
            revisarClaves(c, {"filas", "columnas", "valor"}, "el cruzado");
            d_.cruzado.filas = lista(c, "filas");
            d_.cruzado.columnas = lista(c, "columnas");
            d_.cruzado.valor = opcional(c, "valor");
            if (d_.cruzado.filas.isEmpty() || d_.cruzado.columnas.isEmpty() ||
                d_.cruzado.valor.isEmpty())
                throw Falla{lineaDe(c), QStringLiteral("el cruzado lleva «filas», «columnas» y "
                                                       "«valor»")};
            columnas(d_.cruzado.filas, c);
            columnas(d_.cruzado.columnas, c);
        }
        // The category and the optional series are columns; the value is passed on as written. The
        // type is compared without lowering it, and the legend is shown unless refused.
        if (g) {
            revisarClaves(g, {"tipo", "categoria", "serie", "valor", "titulo", "leyenda"},
                          "la gráfica");
            d_.grafica.tipo = opcional(g, "tipo", QStringLiteral("barras"));
            if (!kGraficas.contains(d_.grafica.tipo))
                throw Falla{lineaDe(g),
                            QStringLiteral("gráfica «%1» desconocida").arg(d_.grafica.tipo)};
            d_.grafica.categoria = opcional(g, "categoria").toLower();
            d_.grafica.serie = opcional(g, "serie").toLower();
            d_.grafica.valor = opcional(g, "valor");
            d_.grafica.titulo = textoPorTipo(g, "titulo");
            if (g["titulo"])
                textos_.emplace_back(d_.grafica.titulo, lineaDe(g["titulo"]));
            d_.grafica.leyenda = !g["leyenda"] || g["leyenda"].as<bool>();
            if (d_.grafica.categoria.isEmpty() || d_.grafica.valor.isEmpty())
                throw Falla{lineaDe(g), QStringLiteral("la gráfica lleva «categoria» y «valor»")};
            columnas({d_.grafica.categoria}, g);
            if (!d_.grafica.serie.isEmpty())
                columnas({d_.grafica.serie}, g);
        }
    }

    // There are two kinds of hooks, with and without values of parameters. The name is tried first
    // as one with values, and when it is one, all its checks are made there.
    void leerGancho(const YAML::Node& g) {
        if (!g)
            return;
        revisarClaves(g, {"funcion", "columnas", "parametros"}, "el gancho");
        d_.gancho = opcional(g, "funcion").toLower();
        d_.columnas_gancho = lista(g, "columnas");
        if (leerValoresDelGancho(g))
            return;
        if (!f_gancho_de_reporte(d_.gancho))
            throw Falla{lineaDe(g),
                        QStringLiteral("el gancho «%1» no está registrado").arg(d_.gancho)};
        const int cuantas = f_columnas_del_gancho(d_.gancho);
        // A negative count means that the hook does not fix the number of its columns.
        if (cuantas >= 0 && cuantas != d_.columnas_gancho.size())
            throw Falla{
                lineaDe(g),
                QStringLiteral("el gancho «%1» toma %2 columnas").arg(d_.gancho).arg(cuantas)};
        columnas(d_.columnas_gancho, g);
    }

    // A hook that takes parameters' values too: true when the name is one (then checked here).
    bool leerValoresDelGancho(const YAML::Node& g) {
        // False sends the caller on to the plain hooks. The key "parametros" is refused first,
        // since such a hook would not receive them.
        if (!f_gancho_con_valores(d_.gancho)) {
            if (g["parametros"])
                throw Falla{lineaDe(g["parametros"]),
                            QStringLiteral("el gancho «%1» no toma parámetros").arg(d_.gancho)};
            return false;
        }
        d_.parametros_gancho = lista(g, "parametros");
        for (const QString& p : d_.parametros_gancho)
            if (!d_.parametro(p))
                throw Falla{lineaDe(g["parametros"]),
                            QStringLiteral("«%1» no es un parámetro del reporte").arg(p)};
        const int cuantas = f_columnas_del_gancho_con_valores(d_.gancho);
        if (cuantas >= 0 && cuantas != d_.columnas_gancho.size())
            throw Falla{
                lineaDe(g),
                QStringLiteral("el gancho «%1» toma %2 columnas").arg(d_.gancho).arg(cuantas)};
        const int valores = f_valores_del_gancho(d_.gancho);
        // As with the columns, a negative count leaves the number open; 0 or more must match
        // exactly.
        if (valores >= 0 && valores != d_.parametros_gancho.size())
            throw Falla{
                lineaDe(g),
                QStringLiteral("el gancho «%1» toma %2")
                    .arg(d_.gancho,
                         valores == 1 ? QStringLiteral("1 parámetro")
                                      : QStringLiteral("%1 parámetros").arg(valores))};
        columnas(d_.columnas_gancho, g);
        return true;
    }

    // Names the columns and the range of parameters used for running balances. All but "filas" are
    // required, through the checks below.
    void leerSaldos(const YAML::Node& s) {
        if (!s)
            return;
        revisarClaves(s,
                      {"cuenta", "anterior", "debe", "haber", "saldo", "filas", "desde", "hasta"},
                      "los saldos");
        DefinicionDeReporte::Saldos& x = d_.saldos;
        x.cuenta = opcional(s, "cuenta").toLower();
        x.anterior = opcional(s, "anterior").toLower();
        x.debe = opcional(s, "debe").toLower();
        x.haber = opcional(s, "haber").toLower();
        x.saldo = opcional(s, "saldo").toLower();
        x.filas = opcional(s, "filas");
        x.desde = opcional(s, "desde").toLower();
        x.hasta = opcional(s, "hasta").toLower();
        // An omitted key is an empty name here, which columnas refuses, so the five columns must
        // be given.
        columnas({x.cuenta, x.anterior, x.debe, x.haber, x.saldo}, s);
        for (const QString& p : {x.desde, x.hasta})
            if (!d_.parametro(p))
                throw Falla{
                    lineaDe(s),
                    QStringLiteral("los saldos nombran el parámetro desconocido «%1»").arg(p)};
        // Set last, after the checks, to tell a definition with this block from one whose fields
        // are merely empty.
        d_.con_saldos = true;
    }

    // The definition being filled; it belongs to the caller.
    DefinicionDeReporte& d_;
    // Names of the columns read so far, in lower case. Before leerColumnas it is empty, and a
    // check by columnas would then refuse any name.
    QStringList nombres_;
    // Copies of the texts that may differ by kind, with the line of each, waiting for the check at
    // the end of leer.
    std::vector<std::pair<DefinicionDeReporte::Texto, int>> textos_;
    // Line of each parameter, parallel to d_.parametros.
    std::vector<int> lineasArrastra_;
};

} // namespace

// Returns the checked definition, or null with the reason in *error when the caller passed one. On
// success *error is left as it was.
std::shared_ptr<DefinicionDeReporte>
f_leer_definicion_de_reporte(const QByteArray& yaml, const QString& archivo, QString* error) {
    auto d = std::make_shared<DefinicionDeReporte>();
    d->archivo = archivo;
    try {
        // A syntax error or a value of the wrong type throws from yaml-cpp, a broken rule of the
        // format throws a Falla; the two handlers turn them into the same form, such as "w_x.yaml,
        // línea 12: ...".
        Lector(*d).leer(YAML::Load(yaml.toStdString()));
    } catch (const Falla& f) {
        if (error)
            *error = QStringLiteral("%1, línea %2: %3").arg(archivo).arg(f.linea).arg(f.texto);
        return nullptr;
    } catch (const YAML::Exception& e) {
        if (error)
            *error = QStringLiteral("%1, línea %2: %3")
                         .arg(archivo)
                         .arg(e.mark.line + 1)
                         .arg(QString::fromStdString(e.msg));
        return nullptr;
    }
    return d;
}

namespace {

// Layout of the generated report, in layout units.
constexpr int kMargen = 20;  // left edge of the first column
// With a first column 300 wide the second starts at 20 + 300 + 16 = 336.
constexpr int kEspacio = 16; // between two columns

// Gives the code written in the data object: "0" left, "1" right, "2" centre. A written alignment
// wins over the type.
QString alineacion(const DefinicionDeReporte::Columna& c) {
    if (c.alineacion == QLatin1String("derecha"))
        return QStringLiteral("1");
    if (c.alineacion == QLatin1String("centro"))
        return QStringLiteral("2");
    // Amounts go to the right by default, whatever their decimals: "decimal(2)" matches as well. A
    // decimal column marked "izquierda" has an alignment of its own and falls through to "0".
    if (c.alineacion.isEmpty() && c.tipo.startsWith(QLatin1String("decimal")))
        return QStringLiteral("1");
    return QStringLiteral("0");
}

// Writes the objects of the generated data object; every drawn object takes the definition's
// font size.
class Objetos {
public:
    // Writes straight into the caller's emitter, so it may be used only while the "objects" list
    // is open. A letra of 0 means no font size; alto is the height given to each text and field.
    Objetos(YAML::Emitter& y, int letra, int alto) : y_(y), letra_(letra), alto_(alto) {}

    // A fixed text. It is quoted so that colons, quotes or an empty caption stay a plain string in
    // the YAML. An empty visible leaves the property out.
    void texto(const QString& nombre, const QString& banda, const QString& t, int x, int yy,
               int ancho, const QString& alin = QStringLiteral("0"), bool negrita = false,
               const QString& visible = {}, const QString& yExpr = {}) {
        inicio(QStringLiteral("text"), nombre, banda);
        y_ << YAML::Key << "text" << YAML::Value << YAML::DoubleQuoted << t.toStdString();
        caja(x, yy, ancho, alin, yExpr);
        letra(negrita ? QStringLiteral("700") : QString());
        if (!visible.isEmpty())
            y_ << YAML::Key << "visible" << YAML::Value << YAML::DoubleQuoted
               << visible.toStdString();
        y_ << YAML::EndMap;
    }

    // A field with an expression, which also needs a type and may carry a format. Weight and
    // visibility may be plain values or a value with an expression after a tab, and the quoting
    // keeps that tab.
    void calculo(const QString& nombre, const QString& banda, const QString& expr,
                 const QString& tipo, int x, int yy, int ancho, const QString& formato,
                 const QString& alin, const QString& visible = {}, const QString& yExpr = {},
                 const QString& peso = {}) {
        inicio(QStringLiteral("compute"), nombre, banda);
        y_ << YAML::Key << "expression" << YAML::Value << YAML::DoubleQuoted << expr.toStdString();
        y_ << YAML::Key << "coltype" << YAML::Value << tipo.toStdString();
        caja(x, yy, ancho, alin, yExpr);
        letra(peso);
        if (!formato.isEmpty())
            y_ << YAML::Key << "format" << YAML::Value << YAML::DoubleQuoted
               << formato.toStdString();
        if (!visible.isEmpty())
            y_ << YAML::Key << "visible" << YAML::Value << YAML::DoubleQuoted
               << visible.toStdString();
        y_ << YAML::EndMap;
    }

    // A horizontal rule: both ends take the same height. It has no font or box, so it does not go
    // through inicio and closes its own map.
    void linea(const QString& nombre, const QString& banda, int x1, int yy, int x2) {
        y_ << YAML::BeginMap << YAML::Key << "type" << YAML::Value << "line" << YAML::Key << "name"
           << YAML::Value << nombre.toStdString() << YAML::Key << "band" << YAML::Value
           << banda.toStdString() << YAML::Key << "x1" << YAML::Value << x1 << YAML::Key << "y1"
           << YAML::Value << yy << YAML::Key << "x2" << YAML::Value << x2 << YAML::Key << "y2"
           << YAML::Value << yy << YAML::EndMap;
    }

    // Font size and weight of a column object (its entry in "columns").
    void letraDeColumna(const QString& peso) { letra(peso); }

private:
    // Opens the map of an object and leaves it open; texto and calculo add their keys and must
    // close it.
    void inicio(const QString& tipo, const QString& nombre, const QString& banda) {
        y_ << YAML::BeginMap << YAML::Key << "type" << YAML::Value << tipo.toStdString();
        y_ << YAML::Key << "name" << YAML::Value << nombre.toStdString();
        y_ << YAML::Key << "band" << YAML::Value << banda.toStdString();
    }
    // Writes position, size and alignment. Each object is one line high, alto_.
    void caja(int x, int yy, int ancho, const QString& alin, const QString& yExpr) {
        y_ << YAML::Key << "x" << YAML::Value << x << YAML::Key << "y" << YAML::Value;
        // Without an expression the height is a plain number. With one it becomes "value, tab,
        // expression", as in 76 followed by "12 + 64 * (1)", so that it can be worked out again
        // while the report is drawn.
        if (yExpr.isEmpty())
            y_ << yy;
        else
            y_ << YAML::DoubleQuoted << QStringLiteral("%1\t%2").arg(yy).arg(yExpr).toStdString();
        y_ << YAML::Key << "width" << YAML::Value << ancho << YAML::Key << "height" << YAML::Value
           << alto_;
        y_ << YAML::Key << "alignment" << YAML::Value << alin.toStdString();
    }
    // Writes no font map at all when there is neither a size nor a weight. A size is written
    // negative, 10 as "-10".
    void letra(const QString& peso) {
        if (!letra_ && peso.isEmpty())
            return;
        y_ << YAML::Key << "font" << YAML::Value << YAML::BeginMap;
        if (letra_)
            y_ << YAML::Key << "height" << YAML::Value << QString::number(-letra_).toStdString();
        if (!peso.isEmpty())
            y_ << YAML::Key << "weight" << YAML::Value << YAML::DoubleQuoted << peso.toStdString();
        y_ << YAML::EndMap;
    }

    YAML::Emitter& y_;
    int letra_;
    int alto_;
};

// "if(<a>, 1, 0)" in a property expression.
QString siEntonces(const QString& condicion) {
    // Turns a condition into a number, which serves both as a visibility and as a term that counts
    // the lines shown above another.
    return QStringLiteral("if(%1, 1, 0)").arg(condicion);
}

} // namespace

// Works out the measures first and then writes everything in one pass, since an emitter cannot go
// back: properties, bands, columns, groups and at last the drawn objects. It expects a definition
// accepted by Lector, because columns are looked up by name and used without a test for null. The
// definition is not changed, so it can be written again for another heading.
QByteArray DefinicionDeReporte::dataObjectYaml(const Encabezado& encabezado) const {
    // One line of text: the program's 64 layout units, or what the definition's letter takes.
    const int kAlto = letra ? std::max(36, 64 * letra / 8) : 64;
    // These two styles do not draw the columns one beside the other, so they get neither the
    // visible headings nor a growing detail band.
    const bool cruzadoOGrafica = estilo != QLatin1String("tabular");
    // One entry per column, hidden ones included, so that xs[i] belongs to columnas[i]. A hidden
    // column takes no room: widths 300, 500 hidden and 200 give 20, 336 and 336, and x ends at
    // 552.
    std::vector<int> xs;
    int x = kMargen;
    for (const Columna& c : columnas) {
        xs.push_back(x);
        if (c.en_detalle)
            x += c.ancho + kEspacio;
    }
    // At least a portrait page's printed width: the company's legal name and the page number
    // share the first line of the page header.
    const int anchoTotal = std::max(x, 3400);
    // Leaves the right end of the first line for the page number. At 3400 the name is 2420 wide
    // and ends at 2440, before the number's box, which starts at 2500.
    const int anchoEmpresa = anchoTotal - kMargen - 960;
    // The company's name takes a line of its own above the long name.
    const int conNombre = con_nombre_de_la_empresa ? 1 : 0;
    const int lineasEncabezado = 4 + conNombre;
    // The lines for company, NIT, title and parameters, plus one for the column headings and some
    // air: 5 * 64 + 24 = 344, or 408 with the line for the name.
    const int altoEncabezado = (lineasEncabezado + 1) * kAlto + 24;
    const bool creceDetalle = std::any_of(columnas.begin(), columnas.end(),
                                          [](const Columna& c) { return c.crece && c.en_detalle; });

    // The display format of a column, and of every compute that shows it.
    auto formato = [&](const Columna& c) {
        // A format of the column's own wins. The mask for accounts is known only at the run, so it
        // comes with the heading and may be empty.
        return c.formato.isEmpty() && c.mascara_cuenta ? encabezado.formato_cuenta : c.formato;
    };
    // Finds a column by name in either case and gives its left edge when asked for. If nothing is
    // found *xOut stays untouched.
    auto columna = [&](const QString& nombre, int* xOut) -> const Columna* {
        for (size_t i = 0; i < columnas.size(); ++i)
            if (columnas[i].nombre == nombre.toLower()) {
                if (xOut)
                    *xOut = xs[i];
                return &columnas[i];
            }
        return nullptr;
    };
    // Computed lines per band, in order: their y follows the lines shown above them.
    auto lineasDe = [&](int grupo) {
        std::vector<const Linea*> out;
        for (const Linea& l : lineas)
            if (l.grupo == grupo)
                out.push_back(&l);
        return out;
    };
    // Builds the condition under which a line is shown, empty when it has none. With cuando "a >
    // 0", si_no_es_cero and the values x and y it gives "(a > 0) and ((x) <> 0 or (y) <> 0)". The
    // parentheses keep an "or" inside an expression from mixing with the rest.
    auto condicionDe = [](const Linea& l) {
        QStringList partes;
        if (!l.cuando.trimmed().isEmpty())
            partes << QStringLiteral("(%1)").arg(l.cuando);
        if (l.si_no_es_cero) {
            QStringList distintos;
            for (const auto& [c, e] : l.valores)
                distintos << QStringLiteral("(%1) <> 0").arg(e);
            partes << QStringLiteral("(%1)").arg(distintos.join(QStringLiteral(" or ")));
        }
        return partes.join(QStringLiteral(" and "));
    };

    YAML::Emitter y;
    y << YAML::BeginMap;
    // Groups turn just the tabular style into "group"; a crosstab or a graph keeps its style with
    // or without them.
    const char* estiloDw = estilo == QLatin1String("cruzado")   ? "crosstab"
                           : estilo == QLatin1String("grafica") ? "graph"
                           : grupos.empty()                     ? "tabular"
                                                                : "group";
    y << YAML::Key << "style" << YAML::Value << estiloDw;
    // Written as a literal block, so the line breaks of the query are kept.
    y << YAML::Key << "sql" << YAML::Value << YAML::Literal << sql.toStdString();
    if (!paralelo_orden.isEmpty())
        y << YAML::Key << "parallel" << YAML::Value << YAML::Flow << YAML::BeginMap
          << YAML::Key << "order" << YAML::Value << paralelo_orden.toStdString() << YAML::EndMap;
    if (!busquedas.empty()) {
        y << YAML::Key << "lookups" << YAML::Value << YAML::BeginSeq;
        for (const Busqueda& b : busquedas) {
            y << YAML::BeginMap << YAML::Key << "key" << YAML::Value << b.llave.toStdString()
              << YAML::Key << "sql" << YAML::Value << b.sql.toStdString() << YAML::Key
              << "columns" << YAML::Value << YAML::Flow << YAML::BeginSeq;
            for (const QString& c : b.columnas)
                y << c.toStdString();
            y << YAML::EndSeq << YAML::EndMap;
        }
        y << YAML::EndSeq;
    }
    // The list is written even when it is empty, unlike the lookups, which are left out.
    y << YAML::Key << "arguments" << YAML::Value << YAML::BeginSeq;
    for (const Argumento& a : argumentos)
        y << YAML::Flow << YAML::BeginMap << YAML::Key << "name" << YAML::Value
          << a.nombre.toStdString() << YAML::Key << "type" << YAML::Value << a.tipo.toStdString()
          << YAML::EndMap;
    y << YAML::EndSeq;
    // "{mes_01}" and the like: the texts of the run.
    auto delaCorrida = [&](QString t) {
        // Works on its own copy of the text. A mark without a value for this run stays as it was
        // written.
        for (auto it = encabezado.textos.begin(); it != encabezado.textos.end(); ++it)
            t.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        return t;
    };
    // The kind is chosen first and the marks are filled afterwards, so the texts by kind may carry
    // marks too. The result names the printed document and heads the page.
    const QString tituloDeLaCorrida = delaCorrida(titulo.para(encabezado.tipo));
    y << YAML::Key << "datawindow" << YAML::Value << YAML::BeginMap;
    y << YAML::Key << "print" << YAML::Value << YAML::BeginMap;
    y << YAML::Key << "documentname" << YAML::Value << YAML::DoubleQuoted
      << tituloDeLaCorrida.toStdString();
    y << YAML::Key << "orientation" << YAML::Value << (horizontal ? "1" : "2");
    y << YAML::Key << "paper" << YAML::Value << YAML::BeginMap << YAML::Key << "size" << YAML::Value
      << (papel == QLatin1String("oficio") ? "5" : "1") << YAML::EndMap;
    y << YAML::EndMap;
    // The keys travel as one text with commas between them, and the value as it was written in the
    // definition.
    if (estilo == QLatin1String("cruzado"))
        y << YAML::Key << "crosstab" << YAML::Value << YAML::BeginMap << YAML::Key << "rows"
          << YAML::Value << YAML::DoubleQuoted
          << cruzado.filas.join(QStringLiteral(", ")).toStdString() << YAML::Key << "columns"
          << YAML::Value << YAML::DoubleQuoted
          << cruzado.columnas.join(QStringLiteral(", ")).toStdString() << YAML::Key << "values"
          << YAML::Value << YAML::DoubleQuoted << cruzado.valor.toStdString() << YAML::EndMap;
    // Bands that hold growing text or lines shown only for some rows size themselves per row.
    auto autoTamano = [&](const char* banda) {
        // Writes into the "datawindow" map, so it has to be called before that map is closed
        // below.
        y << YAML::Key << banda << YAML::Value << YAML::BeginMap << YAML::Key << "height"
          << YAML::Value << YAML::BeginMap << YAML::Key << "autosize" << YAML::Value << "yes"
          << YAML::EndMap << YAML::EndMap;
    };
    if (creceDetalle && !cruzadoOGrafica)
        autoTamano("detail");
    if (!lineasDe(0).empty())
        autoTamano("summary");
    // Bands count their groups from 1. The temporary text behind c_str() lives until the call
    // returns, and the emitter has copied it by then.
    for (size_t gi = 0; gi < grupos.size(); ++gi)
        if (!lineasDe(int(gi) + 1).empty())
            autoTamano(QStringLiteral("trailer.%1").arg(gi + 1).toStdString().c_str());
    y << YAML::EndMap;

    const int altoTotales = totales.isEmpty() ? 0 : kAlto + 24;
    // Room to sign above each line, then its caption.
    const int altoFirmas = firmas.isEmpty() ? 0 : 5 * kAlto;
    // Totals, computed lines and signatures one under another. With 64-unit lines, totals and two
    // computed lines take 88 + 128 + 12 = 228; the lines start at 100 and end at 228. Signatures
    // add 320.
    const int altoResumen = altoTotales + int(lineasDe(0).size()) * kAlto +
                            (lineasDe(0).empty() ? 0 : 12) + altoFirmas;
    y << YAML::Key << "bands" << YAML::Value << YAML::Flow << YAML::BeginMap;
    y << YAML::Key << "header" << YAML::Value << altoEncabezado;
    // The fields stand at 4, so the 8 extra units leave 4 above and 4 below.
    y << YAML::Key << "detail" << YAML::Value << kAlto + 8;
    y << YAML::Key << "summary" << YAML::Value << altoResumen;
    y << YAML::Key << "footer" << YAML::Value << 16 << YAML::EndMap;
    if (!orden.isEmpty())
        y << YAML::Key << "sort" << YAML::Value << orden.toStdString();

    // Row styles: bold rows, indented columns, negatives in red.
    const QString pesoFila = fila_negrita.isEmpty()
                                 ? QString()
                                 : QStringLiteral("400\tif(%1, 700, 400)").arg(fila_negrita);
    // Hidden columns are listed too, because the retrieved rows still bring them. The entries need
    // the left edges in xs, so the index runs over both.
    y << YAML::Key << "columns" << YAML::Value << YAML::BeginSeq;
    for (size_t i = 0; i < columnas.size(); ++i) {
        const Columna& c = columnas[i];
        if (!c.expresion.isEmpty())
            continue; // a computed field, among the objects below
        y << YAML::BeginMap << YAML::Key << "name" << YAML::Value << c.nombre.toStdString();
        y << YAML::Key << "type" << YAML::Value << c.tipo.toStdString();
        y << YAML::Key << "x" << YAML::Value;
        // The indent is worked out per row: the plain position, a tab, then the position plus the
        // expression.
        if (c.sangria && !fila_sangria.isEmpty())
            y << YAML::DoubleQuoted
              << QStringLiteral("%1\t%1 + (%2)").arg(xs[i]).arg(fila_sangria).toStdString();
        else
            y << xs[i];
        y << YAML::Key << "y" << YAML::Value << 4;
        y << YAML::Key << "width" << YAML::Value;
        // The width loses what the position gained, so the right edge stays put: at 20 with 300
        // wide, an indent of 40 gives 60 and 260, and both end at 320.
        if (c.sangria && !fila_sangria.isEmpty())
            y << YAML::DoubleQuoted
              << QStringLiteral("%1\t%1 - (%2)").arg(c.ancho).arg(fila_sangria).toStdString();
        else
            y << c.ancho;
        y << YAML::Key << "height" << YAML::Value << kAlto;
        y << YAML::Key << "alignment" << YAML::Value << alineacion(c).toStdString();
        // Hidden by a property instead of being left out, so groups and expressions can go on
        // using its value.
        if (!c.en_detalle)
            y << YAML::Key << "visible" << YAML::Value << "0";
        if (c.crece)
            y << YAML::Key << "height.autosize" << YAML::Value << "yes";
        if (c.negativos_en_rojo)
            y << YAML::Key << "color" << YAML::Value << YAML::DoubleQuoted
              << QStringLiteral("0\tif(%1 < 0, 255, 0)").arg(c.nombre).toStdString();
        if (!formato(c).isEmpty())
            y << YAML::Key << "format" << YAML::Value << YAML::DoubleQuoted
              << formato(c).toStdString();
        // The same rule as Objetos::letra, here with the weight that may change from row to row.
        // Without size or bold rows the font is left to the runtime.
        if (letra || !pesoFila.isEmpty()) {
            y << YAML::Key << "font" << YAML::Value << YAML::BeginMap;
            if (letra)
                y << YAML::Key << "height" << YAML::Value << QString::number(-letra).toStdString();
            if (!pesoFila.isEmpty())
                y << YAML::Key << "weight" << YAML::Value << YAML::DoubleQuoted
                  << pesoFila.toStdString();
            y << YAML::EndMap;
        }
        y << YAML::EndMap;
    }
    y << YAML::EndSeq;

    // Must follow the definition's order, since the number of a group is its place in this list.
    y << YAML::Key << "groups" << YAML::Value << YAML::BeginSeq;
    for (size_t gi = 0; gi < grupos.size(); ++gi) {
        const Grupo& g = grupos[gi];
        y << YAML::Flow << YAML::BeginMap << YAML::Key << "by" << YAML::Value << YAML::BeginSeq;
        for (const QString& c : g.por)
            y << c.toStdString();
        y << YAML::EndSeq;
        y << YAML::Key << "header" << YAML::Value << (g.encabezado.isEmpty() ? 0 : kAlto + 16);
        const bool sumas = !g.subtotales.isEmpty() || !g.cierre.isEmpty();
        const int calculadas = int(lineasDe(int(gi) + 1).size());
        // Room for one line of sums and for the computed lines. A subtotal and two lines take 80 +
        // 136 = 216: the lines start at 80 and end at 208. If there is nothing to show the height
        // is 0.
        y << YAML::Key << "trailer" << YAML::Value
          << ((sumas ? kAlto + 16 : 0) + (calculadas ? calculadas * kAlto + 8 : 0));
        y << YAML::Key << "newpage" << YAML::Value << (g.nueva_pagina ? "yes" : "no");
        y << YAML::EndMap;
    }
    y << YAML::EndSeq;

    y << YAML::Key << "objects" << YAML::Value << YAML::BeginSeq;
    // Shares the emitter with this function: the graph below is written directly into the same
    // list, between objects written through this helper.
    Objetos o(y, letra, kAlto);
    for (size_t i = 0; i < columnas.size(); ++i) {
        const Columna& c = columnas[i];
        if (c.expresion.isEmpty())
            continue;
        // Computed columns come as objects because the query does not bring them. They keep the
        // edge, width, format and row weight that a data column would have; a hidden one gets
        // visibility "0".
        o.calculo(c.nombre, QStringLiteral("detail"), c.expresion, c.tipo, xs[i], 4, c.ancho,
                  formato(c), alineacion(c), c.en_detalle ? QString() : QStringLiteral("0"),
                  QString(), pesoFila);
    }
    // Page header: company, NIT, title, parameters, page; then the headings.
    const int anchoDeLaEmpresa = encabezado.folio > 0 ? anchoEmpresa - 400 : anchoEmpresa;
    // The name is either fixed for the run or worked out from the row, for reports that cover
    // several companies.
    if (empresa_de_la_fila.isEmpty())
        o.texto(QStringLiteral("t_empresa"), QStringLiteral("header"),
                conNombre ? encabezado.nombre : encabezado.empresa, kMargen, 4, anchoDeLaEmpresa,
                QStringLiteral("0"), true);
    else
        o.calculo(QStringLiteral("t_empresa"), QStringLiteral("header"), empresa_de_la_fila,
                  QStringLiteral("char(255)"), kMargen, 4, anchoDeLaEmpresa, QString(),
                  QStringLiteral("0"), QString(), QString(), QStringLiteral("700"));
    // The legal books number their pages from the folio the user gives.
    if (encabezado.folio > 0) {
        o.texto(QStringLiteral("t_palabra_folio"), QStringLiteral("header"),
                encabezado.palabra_folio, anchoTotal - 1300, 4, 500, QStringLiteral("1"));
        // The first page shows the folio itself: with folio 25, page 1 prints 25 and page 3 prints
        // 27. The word ends at 2600 and the number starts at 2620 when the width is 3400.
        o.calculo(QStringLiteral("c_pagina"), QStringLiteral("header"),
                  QStringLiteral("string(page() + %1)").arg(encabezado.folio - 1),
                  QStringLiteral("char(40)"), anchoTotal - 780, 4, 760, QString(),
                  QStringLiteral("1"));
    } else {
        o.calculo(QStringLiteral("c_pagina"), QStringLiteral("header"),
                  QStringLiteral("'Página ' + string(page()) + ' de ' + string(pagecount())"),
                  QStringLiteral("char(40)"), anchoTotal - 900, 4, 880, QString(),
                  QStringLiteral("1"));
    }
    if (conNombre)
        o.texto(QStringLiteral("t_nombre_largo"), QStringLiteral("header"), encabezado.empresa,
                kMargen, 4 + kAlto, anchoEmpresa);
    // The extra line for the name pushes this and the following lines down by one: the NIT stands
    // at 68, or at 132 with that line. An empty NIT leaves an empty text without its label.
    o.texto(QStringLiteral("t_nit"), QStringLiteral("header"),
            encabezado.nit.isEmpty() ? QString() : QStringLiteral("NIT: ") + encabezado.nit,
            kMargen, 4 + (1 + conNombre) * kAlto, anchoEmpresa);
    o.texto(QStringLiteral("t_titulo"), QStringLiteral("header"), tituloDeLaCorrida, kMargen,
            4 + (2 + conNombre) * kAlto, anchoTotal - 2 * kMargen, QStringLiteral("2"), true);
    o.texto(QStringLiteral("t_parametros"), QStringLiteral("header"), encabezado.parametros,
            kMargen, 4 + (3 + conNombre) * kAlto, anchoTotal - 2 * kMargen, QStringLiteral("2"));
    // A crosstab draws its own heading line; a graph has none.
    if (!cruzadoOGrafica)
        for (size_t i = 0; i < columnas.size(); ++i)
            if (columnas[i].en_detalle)
                o.texto(columnas[i].nombre + QStringLiteral("_t"), QStringLiteral("header"),
                        delaCorrida(columnas[i].titulo.para(encabezado.tipo)), xs[i],
                        4 + lineasEncabezado * kAlto + 8, columnas[i].ancho,
                        alineacion(columnas[i]), true);
    // The crosstab heads its row keys with their columns' titles (texts it reads, never drawn).
    if (estilo == QLatin1String("cruzado"))
        for (const QString& n : cruzado.filas)
            for (const DefinicionDeReporte::Columna& c : columnas)
                if (c.nombre == n)
                    o.texto(n + QStringLiteral("_t"), QStringLiteral("header"),
                            c.titulo.para(encabezado.tipo), kMargen,
                            4 + lineasEncabezado * kAlto + 8, c.ancho, QStringLiteral("0"), true,
                            QStringLiteral("0"));
    // Closes the page header just above its lower edge. With 64-unit lines and no extra line the
    // headings run from 268 to 332 and the rule is at 340.
    o.linea(QStringLiteral("l_encabezado"), QStringLiteral("header"), 0, altoEncabezado - 4,
            anchoTotal);

    if (estilo == QLatin1String("grafica")) {
        // Must have an entry for each name in kGraficas, since value() gives 0 for one it does not
        // know.
        static const QMap<QString, int> tipos = {{QStringLiteral("barras"), 7},
                                                 {QStringLiteral("pastel"), 13},
                                                 {QStringLiteral("lineas"), 12}};
        y << YAML::BeginMap << YAML::Key << "type" << YAML::Value << "graph";
        y << YAML::Key << "name" << YAML::Value << "gr_1";
        // The summary band comes once, after the rows, so the graph is drawn once.
        y << YAML::Key << "band" << YAML::Value << "summary";
        y << YAML::Key << "graphtype" << YAML::Value << tipos.value(grafica.tipo);
        y << YAML::Key << "category" << YAML::Value << grafica.categoria.toStdString();
        y << YAML::Key << "values" << YAML::Value << YAML::DoubleQuoted
          << grafica.valor.toStdString();
        if (!grafica.serie.isEmpty())
            y << YAML::Key << "series" << YAML::Value << grafica.serie.toStdString();
        y << YAML::Key << "title" << YAML::Value << YAML::DoubleQuoted
          << grafica.titulo.para(encabezado.tipo).toStdString();
        y << YAML::Key << "legend" << YAML::Value << (grafica.leyenda ? 1 : 0);
        y << YAML::Key << "x" << YAML::Value << kMargen << YAML::Key << "y" << YAML::Value << 0;
        y << YAML::Key << "width" << YAML::Value << anchoTotal - 2 * kMargen << YAML::Key
          << "height" << YAML::Value << 2000 << YAML::EndMap;
    }

    // The label of a computed or total line takes the room left of the first figure.
    const int anchoRotulo = std::max(600, xs.size() > 1 ? xs[1] - kMargen : 600);
    // The computed lines of a band from `base` down, each below the ones shown above it.
    auto escribirLineas = [&](int grupo, const QString& banda, int base) {
        // Every line is written, shown or not, and its height is an expression that counts the
        // lines shown above it, so hidden ones leave no gap.
        const auto ls = lineasDe(grupo);
        QStringList anteriores;
        for (size_t k = 0; k < ls.size(); ++k) {
            const Linea& l = *ls[k];
            const QString cond = condicionDe(l);
            const QString visible =
                cond.isEmpty() ? QString() : QStringLiteral("1\t%1").arg(siEntonces(cond));
            // Lines hidden above move this one up.
            QString yExpr;
            // The first line of a band has a fixed height. For a second one with base 100 and a
            // first line under condition c it is "100 + 64 * (if(c, 1, 0))": 164 when that line is
            // shown, 100 when it is hidden.
            if (!anteriores.isEmpty())
                yExpr = QStringLiteral("%1 + %2 * (%3)")
                            .arg(base)
                            .arg(kAlto)
                            .arg(anteriores.join(QStringLiteral(" + ")));
            // Group and position make the name unique, as in "lc0_1" for the first summary line;
            // the label and the figures add their endings to it.
            const QString nombre = QStringLiteral("lc%1_%2").arg(grupo).arg(k + 1);
            // A line's label may run up to its own first figure.
            int primera = INT_MAX;
            // Looks for the leftmost figure of this line; the values may be written in any order.
            for (const auto& v : l.valores) {
                int cx = 0;
                if (columna(v.first, &cx))
                    primera = std::min(primera, cx);
            }
            // With the first figure at 1304 the label may be 1304 - 20 - 16 = 1268 wide. It does
            // not go below the common width.
            const int anchoDeEsta = primera == INT_MAX
                                        ? anchoRotulo
                                        : std::max(anchoRotulo, primera - kMargen - kEspacio);
            o.texto(nombre + QStringLiteral("_rotulo"), banda,
                    delaCorrida(l.rotulo.para(encabezado.tipo)), kMargen, base + int(k) * kAlto,
                    anchoDeEsta, QStringLiteral("0"), true, visible,
                    yExpr.isEmpty() ? QString() : yExpr);
            for (const auto& [c, e] : l.valores) {
                int cx = 0;
                const Columna* col = columna(c, &cx);
                o.calculo(nombre + QStringLiteral("_") + c, banda, e, col->tipo, cx,
                          base + int(k) * kAlto, col->ancho, formato(*col), alineacion(*col),
                          visible, yExpr, QStringLiteral("700"));
            }
            // Added after the line is written, so a line counts those above it and not itself. One
            // without a condition counts as a fixed 1.
            anteriores << (cond.isEmpty() ? QStringLiteral("1") : siEntonces(cond));
        }
    };

    for (size_t gi = 0; gi < grupos.size(); ++gi) {
        const Grupo& g = grupos[gi];
        const int n = int(gi) + 1;
        const QString cabeza = QStringLiteral("header.%1").arg(n);
        const QString cola = QStringLiteral("trailer.%1").arg(n);
        // The header's fields stand side by side, each as wide as its column.
        int hx = kMargen;
        // Each field shows the column's value through an expression that is just its name. Names
        // repeat between groups, so the group's number goes into the object's name.
        for (const QString& c : g.encabezado) {
            const Columna* col = columna(c, nullptr);
            o.calculo(QStringLiteral("g%1_%2").arg(n).arg(c), cabeza, c, col->tipo, hx, 8,
                      col->ancho, formato(*col), alineacion(*col));
            hx += col->ancho + kEspacio;
        }
        if (!g.rotulo_subtotal.isEmpty())
            o.texto(QStringLiteral("g%1_rotulo").arg(n), cola, g.rotulo_subtotal, kMargen, 8,
                    anchoRotulo, QStringLiteral("0"), true);
        for (const QString& c : g.subtotales) {
            int cx = 0;
            const Columna* col = columna(c, &cx);
            // The sum runs within its own group, as in "sum(debe for group 1)", and stands under
            // its column with the column's format.
            o.calculo(QStringLiteral("g%1_suma_%2").arg(n).arg(c), cola,
                      QStringLiteral("sum(%1 for group %2)").arg(c).arg(n), col->tipo, cx, 8,
                      col->ancho, formato(*col), alineacion(*col));
        }
        for (const QString& c : g.cierre) {
            const QString nombre = c.section(QLatin1Char('='), 0, 0).trimmed();
            // Takes everything after the first "=", so the expression may contain further ones:
            // "saldo = if(a = 0, b, c)" gives "if(a = 0, b, c)".
            const QString expr = c.section(QLatin1Char('='), 1).trimmed();
            int cx = 0;
            const Columna* col = columna(nombre, &cx);
            o.calculo(QStringLiteral("g%1_cierre_%2").arg(n).arg(nombre), cola, expr, col->tipo, cx,
                      8, col->ancho, formato(*col), alineacion(*col));
        }
        const bool sumas = !g.subtotales.isEmpty() || !g.cierre.isEmpty();
        // Starts below the line of sums when there is one. The trailer's height above was worked
        // out with the same test, so the two must change together.
        escribirLineas(n, cola, sumas ? kAlto + 16 : 8);
    }
    if (!totales.isEmpty()) {
        o.texto(QStringLiteral("t_totales"), QStringLiteral("summary"), rotulo_totales, kMargen, 12,
                anchoRotulo, QStringLiteral("0"), true);
        for (const QString& c : totales) {
            int cx = 0;
            const Columna* col = columna(c, &cx);
            // With a condition the rows that do not meet it add 0: "sum(if(nivel = 1, debe, 0) for
            // all)". This keeps rows that already hold sums from being counted twice.
            const QString valor = condicion_totales.isEmpty()
                                      ? c
                                      : QStringLiteral("if(%1, %2, 0)").arg(condicion_totales, c);
            o.calculo(QStringLiteral("total_%1").arg(c), QStringLiteral("summary"),
                      QStringLiteral("sum(%1 for all)").arg(valor), col->tipo, cx, 12, col->ancho,
                      formato(*col), alineacion(*col));
        }
    }
    // Without totals the lines start at 12; with them, and 64-unit lines, at 88 + 12 = 100. The
    // band's height above assumes this start.
    escribirLineas(0, QStringLiteral("summary"), altoTotales + 12);
    if (!firmas.isEmpty()) {
        // Side by side across the printed width, each line centred in its share.
        const int arriba = altoResumen - altoFirmas + 3 * kAlto;
        // Two signatures at width 3400 get 1680 each and a line of 1100, starting at 310 and 1990.
        // Four get 840 each and a line of 640.
        const int parte = (anchoTotal - 2 * kMargen) / int(firmas.size());
        const int largo = std::min(1100, parte - 200);
        for (int i = 0; i < int(firmas.size()); ++i) {
            const int x = kMargen + i * parte + (parte - largo) / 2;
            o.linea(QStringLiteral("l_firma_%1").arg(i + 1), QStringLiteral("summary"), x, arriba,
                    x + largo);
            o.texto(QStringLiteral("t_firma_%1").arg(i + 1), QStringLiteral("summary"), firmas[i],
                    x, arriba + 8, largo, QStringLiteral("2"));
        }
    }
    // Across the printed width: the marker and the reading lines take their extent from it.
    o.linea(QStringLiteral("l_inferior"), QStringLiteral("footer"), 0, 4, anchoTotal);
    y << YAML::EndSeq;
    y << YAML::EndMap;
    // Copies the text, since the emitter's buffer goes away on return.
    return QByteArray(y.c_str());
}

// Tells whether rows can be shown before the last one has arrived. A ready object, a hook, the
// account steps, hidden rows, a sort order or a title taken from a row each rule it out; groups
// and totals do not.
bool DefinicionDeReporte::muestraMientrasLlegan() const {
    return objeto.isEmpty() && estilo == QLatin1String("tabular") && gancho.isEmpty() &&
           !conPasosDeCuentas() && fila_oculta.isEmpty() && orden.isEmpty() &&
           titulo_de_la_fila.isEmpty();
}

namespace {

// The line of the definition's "clase:" key (1 when it has none).
int lineaDeClase(const QByteArray& yaml) {
    // Searches the raw text because the definition keeps no line numbers. The key counts only at
    // the very start of a line, so an indented one inside another block is passed over.
    const QList<QByteArray> lineas = yaml.split('\n');
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas[i].startsWith("clase:"))
            return i + 1;
    return 1;
}

} // namespace

std::vector<std::shared_ptr<DefinicionDeReporte>>
f_leer_definiciones_de_reportes(const QString& carpeta, QStringList* errores) {
    // A file with a problem adds a message and is skipped, so one bad definition does not stop the
    // others. The result follows the order of the sorted paths.
    std::vector<std::shared_ptr<DefinicionDeReporte>> out;
    QStringList fallas;
    // Definitions sit in a folder per menu; a message names the file by its path below the root.
    const QDir dir(carpeta);
    QStringList nombres;
    // Name filters would also keep the iterator out of the folders.
    QDirIterator it(carpeta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        // The filter by ending is made here, in the loop, and distinguishes case: a name ending in
        // ".YAML" is passed over.
        if (archivo.endsWith(QLatin1String(".yaml")))
            nombres << dir.relativeFilePath(archivo);
    }
    // The iterator promises no order. Sorting makes the result repeatable, and also which of two
    // files with the same class is kept: the first by path.
    std::sort(nombres.begin(), nombres.end());
    std::set<QString> clases;
    for (const QString& nombre : nombres) {
        QFile f(dir.filePath(nombre));
        if (!f.open(QIODevice::ReadOnly)) {
            fallas << QStringLiteral("%1: no se puede leer").arg(nombre);
            continue;
        }
        const QByteArray yaml = f.readAll();
        QString e;
        // Given the relative name, so the messages show the menu folder and not the root.
        auto d = f_leer_definicion_de_reporte(yaml, nombre, &e);
        if (!d) {
            fallas << e;
            continue;
        }
        // Each file is named after its class, so the menus' class names find their file.
        if (QFileInfo(nombre).completeBaseName() != d->clase) {
            // Checked before the class is registered below, so a misnamed file does not take the
            // class from the file that rightly has it.
            fallas << QStringLiteral("%1, línea %2: el archivo debe llamarse como su clase, "
                                     "«%3.yaml»")
                          .arg(nombre)
                          .arg(lineaDeClase(yaml))
                          .arg(d->clase);
            continue;
        }
        // insert reports false when the class is already there; the earlier file stays and this
        // one is left out.
        if (!clases.insert(d->clase).second) {
            fallas << QStringLiteral("%1, línea %2: la clase «%3» ya está definida en otro archivo")
                          .arg(nombre)
                          .arg(lineaDeClase(yaml))
                          .arg(d->clase);
            continue;
        }
        out.push_back(d);
    }
    // A broken definition leaves its report out of the menus: whoever runs the program sees why.
    for (const QString& falla : fallas)
        qWarning().noquote() << QStringLiteral("Reporte definido omitido: ") + falla;
    // Replaces what the caller's list held; the messages have gone to the log whether or not a
    // list was passed.
    if (errores)
        *errores = fallas;
    return out;
}

const std::vector<std::shared_ptr<DefinicionDeReporte>>&
f_definiciones_de_reportes(QStringList* errores) {
    // Declared before the definitions because their initialisation writes into it. Both are filled
    // on the first call and kept, so later calls read nothing again and get the same messages.
    static QStringList fallas;
    static const std::vector<std::shared_ptr<DefinicionDeReporte>> definiciones =
        f_leer_definiciones_de_reportes(QStringLiteral(":/reportes"), &fallas);
    if (errores)
        *errores = fallas;
    // The reference stays valid until the program ends. The vector is const but the definitions
    // behind its pointers are not, so a change made through one is seen by all who use it.
    return definiciones;
}
