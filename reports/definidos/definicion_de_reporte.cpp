#include "companion/ui/definicion_de_reporte.h"

#include <set>

#include <QDebug>
#include <QDir>
#include <QFile>

#include <yaml-cpp/yaml.h>

#include "runtime/dw/dataobject.h"

namespace {

struct Falla {
    int linea;
    QString texto;
};

QString texto(const YAML::Node& n) {
    return QString::fromStdString(n.as<std::string>());
}

// Only the keys the format knows: a typo must not drop a setting in silence.
void revisarClaves(const YAML::Node& n, const std::set<std::string>& claves, const char* donde) {
    if (!n.IsMap())
        throw Falla{n.Mark().line + 1, QStringLiteral("%1 debe ser un mapa").arg(QString::fromUtf8(donde))};
    for (auto it = n.begin(); it != n.end(); ++it) {
        const std::string k = it->first.as<std::string>();
        if (!claves.count(k))
            throw Falla{it->first.Mark().line + 1,
                        QStringLiteral("clave desconocida «%1» en %2")
                            .arg(QString::fromStdString(k), QString::fromUtf8(donde))};
    }
}

QString opcional(const YAML::Node& n, const char* clave, const QString& porDefecto = {}) {
    const YAML::Node v = n[clave];
    return v ? texto(v) : porDefecto;
}

QStringList lista(const YAML::Node& n, const char* clave) {
    QStringList out;
    const YAML::Node v = n[clave];
    if (!v)
        return out;
    if (!v.IsSequence())
        throw Falla{v.Mark().line + 1, QStringLiteral("«%1» debe ser una lista").arg(QLatin1String(clave))};
    for (const YAML::Node& e : v)
        out << texto(e);
    return out;
}

bool booleano(const YAML::Node& n, const char* clave) {
    const YAML::Node v = n[clave];
    return v && v.as<bool>();
}

// The plain identifiers a definition may use as names (they end up inside expressions).
bool esNombre(const QString& s) {
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == QLatin1Char('_')))
        return false;
    for (const QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

const QStringList& columnasDelFormulario() {
    static const QStringList columnas = [] {
        QStringList out;
        if (auto d = rt::DataObjectLibrary::load(QStringLiteral("d_wp_basica")))
            for (const rt::DwColumn& c : d->columns)
                out << c.name.toLower();
        return out;
    }();
    return columnas;
}

const QStringList kValores = {QStringLiteral("gs_id_empresa"), QStringLiteral("gs_mascara_cuenta"),
                              QStringLiteral("gi_niveles_cuenta"), QStringLiteral("apertura")};
const QStringList kTipos = {QStringLiteral("string"), QStringLiteral("number"),
                            QStringLiteral("decimal"), QStringLiteral("date"),
                            QStringLiteral("long"), QStringLiteral("integer")};

} // namespace

std::shared_ptr<DefinicionDeReporte> f_leer_definicion_de_reporte(const QByteArray& yaml,
                                                                  const QString& archivo,
                                                                  QString* error) {
    auto d = std::make_shared<DefinicionDeReporte>();
    d->archivo = archivo;
    try {
        const YAML::Node raiz = YAML::Load(yaml.toStdString());
        revisarClaves(raiz,
                      {"clase", "titulo", "orientacion", "papel", "objeto", "parametros",
                       "argumentos", "sql", "columnas", "grupos", "totales", "folio", "drilldown",
                       "orden", "retrieve_con_apertura"},
                      "la definición");
        if (!raiz["clase"] || !raiz["titulo"])
            throw Falla{1, QStringLiteral("faltan «clase» o «titulo»")};
        d->clase = texto(raiz["clase"]).toLower();
        if (!esNombre(d->clase))
            throw Falla{raiz["clase"].Mark().line + 1, QStringLiteral("clase no válida")};
        d->titulo = texto(raiz["titulo"]);
        const QString orientacion = opcional(raiz, "orientacion", QStringLiteral("vertical"));
        if (orientacion != QLatin1String("vertical") && orientacion != QLatin1String("horizontal"))
            throw Falla{raiz["orientacion"].Mark().line + 1,
                        QStringLiteral("orientación «%1» desconocida").arg(orientacion)};
        d->horizontal = orientacion == QLatin1String("horizontal");
        d->papel = opcional(raiz, "papel", QStringLiteral("carta"));
        if (d->papel != QLatin1String("carta") && d->papel != QLatin1String("oficio"))
            throw Falla{raiz["papel"].Mark().line + 1,
                        QStringLiteral("papel «%1» desconocido").arg(d->papel)};
        d->objeto = opcional(raiz, "objeto");
        d->sql = opcional(raiz, "sql");
        d->drilldown = opcional(raiz, "drilldown").toLower();
        d->orden = opcional(raiz, "orden");
        d->retrieve_con_apertura = booleano(raiz, "retrieve_con_apertura");
        if (d->objeto.isEmpty() && d->sql.trimmed().isEmpty())
            throw Falla{1, QStringLiteral("falta «sql» (o «objeto»)")};

        QStringList nombresParametros;
        for (const YAML::Node& p : raiz["parametros"]) {
            revisarClaves(p, {"columna", "inicial", "titulo", "valores", "descripcion_sql", "rotulo"},
                          "un parámetro");
            DefinicionDeReporte::Parametro par;
            par.columna = opcional(p, "columna").toLower();
            if (!columnasDelFormulario().contains(par.columna))
                throw Falla{p.Mark().line + 1,
                            QStringLiteral("«%1» no es una columna del formulario de parámetros")
                                .arg(par.columna)};
            par.inicial = opcional(p, "inicial", QStringLiteral(""));
            par.titulo = p["titulo"] ? texto(p["titulo"]) : QString();
            par.valores = opcional(p, "valores", QStringLiteral(""));
            par.descripcion_sql = opcional(p, "descripcion_sql");
            par.rotulo = opcional(p, "rotulo");
            nombresParametros << par.columna;
            d->parametros.push_back(par);
        }
        for (const YAML::Node& a : raiz["argumentos"]) {
            revisarClaves(a, {"nombre", "tipo", "parametro", "valor"}, "un argumento");
            DefinicionDeReporte::Argumento arg;
            arg.nombre = opcional(a, "nombre");
            arg.tipo = opcional(a, "tipo", QStringLiteral("string"));
            arg.parametro = opcional(a, "parametro").toLower();
            arg.valor = opcional(a, "valor").toLower();
            const int linea = a.Mark().line + 1;
            if (!esNombre(arg.nombre))
                throw Falla{linea, QStringLiteral("argumento sin nombre válido")};
            if (!kTipos.contains(arg.tipo))
                throw Falla{linea, QStringLiteral("tipo «%1» desconocido").arg(arg.tipo)};
            if (arg.parametro.isEmpty() == arg.valor.isEmpty())
                throw Falla{linea, QStringLiteral("el argumento «%1» toma un «parametro» o un "
                                                  "«valor»")
                                       .arg(arg.nombre)};
            if (!arg.parametro.isEmpty() && !nombresParametros.contains(arg.parametro))
                throw Falla{linea, QStringLiteral("el argumento «%1» nombra el parámetro "
                                                  "desconocido «%2»")
                                       .arg(arg.nombre, arg.parametro)};
            if (!arg.valor.isEmpty() && !kValores.contains(arg.valor))
                throw Falla{linea, QStringLiteral("valor «%1» desconocido").arg(arg.valor)};
            d->argumentos.push_back(arg);
        }
        QStringList nombresColumnas;
        for (const YAML::Node& c : raiz["columnas"]) {
            revisarClaves(c, {"nombre", "tipo", "titulo", "ancho", "formato", "alineacion",
                              "mascara_cuenta", "en_detalle"},
                          "una columna");
            DefinicionDeReporte::Columna col;
            col.nombre = opcional(c, "nombre").toLower();
            col.tipo = opcional(c, "tipo", QStringLiteral("char(60)"));
            col.titulo = opcional(c, "titulo", QStringLiteral(""));
            col.ancho = c["ancho"] ? c["ancho"].as<int>() : 300;
            col.formato = opcional(c, "formato");
            col.alineacion = opcional(c, "alineacion");
            col.mascara_cuenta = booleano(c, "mascara_cuenta");
            col.en_detalle = !c["en_detalle"] || c["en_detalle"].as<bool>();
            if (!esNombre(col.nombre) || !rt::ColumnType::parse(col.tipo))
                throw Falla{c.Mark().line + 1,
                            QStringLiteral("columna «%1» de tipo «%2» no válida")
                                .arg(col.nombre, col.tipo)};
            nombresColumnas << col.nombre;
            d->columnas.push_back(col);
        }
        auto revisarColumnas = [&](const QStringList& l, const YAML::Node& n) {
            for (const QString& c : l)
                if (!nombresColumnas.contains(c.toLower()))
                    throw Falla{n.Mark().line + 1, QStringLiteral("columna desconocida «%1»").arg(c)};
        };
        if (d->objeto.isEmpty() && d->columnas.empty())
            throw Falla{1, QStringLiteral("faltan «columnas»")};
        for (const YAML::Node& g : raiz["grupos"]) {
            revisarClaves(g, {"por", "encabezado", "subtotales", "rotulo_subtotal", "cierre",
                              "nueva_pagina"},
                          "un grupo");
            DefinicionDeReporte::Grupo gr;
            gr.por = lista(g, "por");
            gr.encabezado = lista(g, "encabezado");
            gr.subtotales = lista(g, "subtotales");
            gr.rotulo_subtotal = opcional(g, "rotulo_subtotal", QStringLiteral(""));
            gr.cierre = lista(g, "cierre");
            gr.nueva_pagina = booleano(g, "nueva_pagina");
            revisarColumnas(gr.por, g);
            revisarColumnas(gr.encabezado, g);
            revisarColumnas(gr.subtotales, g);
            for (const QString& c : gr.cierre)
                revisarColumnas({c.section(QLatin1Char('='), 0, 0).trimmed()}, g);
            d->grupos.push_back(gr);
        }
        if (const YAML::Node t = raiz["totales"]) {
            revisarClaves(t, {"columnas", "condicion", "rotulo"}, "los totales");
            d->totales = lista(t, "columnas");
            d->condicion_totales = opcional(t, "condicion");
            d->rotulo_totales = opcional(t, "rotulo", d->rotulo_totales);
            revisarColumnas(d->totales, t);
        }
        if (const YAML::Node f = raiz["folio"]) {
            revisarClaves(f, {"parametro", "palabra"}, "el folio");
            d->folio_parametro = opcional(f, "parametro").toLower();
            d->palabra_folio_parametro = opcional(f, "palabra").toLower();
            for (const QString& p : {d->folio_parametro, d->palabra_folio_parametro})
                if (!p.isEmpty() && !nombresParametros.contains(p))
                    throw Falla{f.Mark().line + 1,
                                QStringLiteral("el folio nombra el parámetro desconocido «%1»").arg(p)};
        }
        if (!d->drilldown.isEmpty() && d->objeto.isEmpty())
            revisarColumnas({d->drilldown}, raiz["drilldown"]);
        // The generated data object must load: its SQL arguments, expressions and names.
        if (d->objeto.isEmpty()) {
            QString e;
            if (!rt::DataObject::fromYaml(d->dataObjectYaml({}), d->clase, &e))
                throw Falla{1, QStringLiteral("el objeto de datos que resulta no es válido: ") + e};
        }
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
constexpr int kAlto = 64;    // one line of text
constexpr int kMargen = 20;  // left edge of the first column
constexpr int kEspacio = 16; // between two columns

QString alineacion(const DefinicionDeReporte::Columna& c) {
    if (c.alineacion == QLatin1String("derecha"))
        return QStringLiteral("1");
    if (c.alineacion == QLatin1String("centro"))
        return QStringLiteral("2");
    if (c.alineacion.isEmpty() && c.tipo.startsWith(QLatin1String("decimal")))
        return QStringLiteral("1");
    return QStringLiteral("0");
}

void texto(YAML::Emitter& y, const QString& nombre, const QString& banda, const QString& t,
           int x, int yy, int ancho, const QString& alin = QStringLiteral("0"), bool negrita = false) {
    y << YAML::BeginMap << YAML::Key << "type" << YAML::Value << "text";
    y << YAML::Key << "name" << YAML::Value << nombre.toStdString();
    y << YAML::Key << "band" << YAML::Value << banda.toStdString();
    y << YAML::Key << "text" << YAML::Value << YAML::DoubleQuoted << t.toStdString();
    y << YAML::Key << "x" << YAML::Value << x << YAML::Key << "y" << YAML::Value << yy;
    y << YAML::Key << "width" << YAML::Value << ancho << YAML::Key << "height" << YAML::Value
      << kAlto;
    y << YAML::Key << "alignment" << YAML::Value << alin.toStdString();
    if (negrita)
        y << YAML::Key << "font" << YAML::Value << YAML::BeginMap << YAML::Key << "weight"
          << YAML::Value << "700" << YAML::EndMap;
    y << YAML::EndMap;
}

void calculo(YAML::Emitter& y, const QString& nombre, const QString& banda, const QString& expr,
             const QString& tipo, int x, int yy, int ancho, const QString& formato,
             const QString& alin) {
    y << YAML::BeginMap << YAML::Key << "type" << YAML::Value << "compute";
    y << YAML::Key << "name" << YAML::Value << nombre.toStdString();
    y << YAML::Key << "band" << YAML::Value << banda.toStdString();
    y << YAML::Key << "expression" << YAML::Value << YAML::DoubleQuoted << expr.toStdString();
    y << YAML::Key << "coltype" << YAML::Value << tipo.toStdString();
    y << YAML::Key << "x" << YAML::Value << x << YAML::Key << "y" << YAML::Value << yy;
    y << YAML::Key << "width" << YAML::Value << ancho << YAML::Key << "height" << YAML::Value
      << kAlto;
    y << YAML::Key << "alignment" << YAML::Value << alin.toStdString();
    if (!formato.isEmpty())
        y << YAML::Key << "format" << YAML::Value << YAML::DoubleQuoted << formato.toStdString();
    y << YAML::EndMap;
}

} // namespace

QByteArray DefinicionDeReporte::dataObjectYaml(const Encabezado& encabezado) const {
    std::vector<int> xs;
    int x = kMargen;
    for (const Columna& c : columnas) {
        xs.push_back(x);
        if (c.en_detalle)
            x += c.ancho + kEspacio;
    }
    const int anchoTotal = std::max(x, 2000);
    const int lineasEncabezado = 4;
    const int altoEncabezado = (lineasEncabezado + 1) * kAlto + 24;

    // The display format of a column, and of every compute that shows it.
    auto formato = [&](const Columna& c) {
        return c.formato.isEmpty() && c.mascara_cuenta ? encabezado.formato_cuenta : c.formato;
    };

    YAML::Emitter y;
    y << YAML::BeginMap;
    y << YAML::Key << "style" << YAML::Value << (grupos.empty() ? "tabular" : "group");
    y << YAML::Key << "sql" << YAML::Value << YAML::Literal << sql.toStdString();
    y << YAML::Key << "arguments" << YAML::Value << YAML::BeginSeq;
    for (const Argumento& a : argumentos)
        y << YAML::Flow << YAML::BeginMap << YAML::Key << "name" << YAML::Value
          << a.nombre.toStdString() << YAML::Key << "type" << YAML::Value << a.tipo.toStdString()
          << YAML::EndMap;
    y << YAML::EndSeq;
    y << YAML::Key << "datawindow" << YAML::Value << YAML::BeginMap;
    y << YAML::Key << "print" << YAML::Value << YAML::BeginMap;
    y << YAML::Key << "documentname" << YAML::Value << YAML::DoubleQuoted << titulo.toStdString();
    y << YAML::Key << "orientation" << YAML::Value << (horizontal ? "1" : "2");
    y << YAML::Key << "paper" << YAML::Value << YAML::BeginMap << YAML::Key << "size"
      << YAML::Value << (papel == QLatin1String("oficio") ? "4" : "1") << YAML::EndMap;
    y << YAML::EndMap << YAML::EndMap;
    y << YAML::Key << "bands" << YAML::Value << YAML::Flow << YAML::BeginMap;
    y << YAML::Key << "header" << YAML::Value << altoEncabezado;
    y << YAML::Key << "detail" << YAML::Value << kAlto + 8;
    y << YAML::Key << "summary" << YAML::Value << (totales.isEmpty() ? 0 : kAlto + 24);
    y << YAML::Key << "footer" << YAML::Value << 16 << YAML::EndMap;
    if (!orden.isEmpty())
        y << YAML::Key << "sort" << YAML::Value << orden.toStdString();

    y << YAML::Key << "columns" << YAML::Value << YAML::BeginSeq;
    for (size_t i = 0; i < columnas.size(); ++i) {
        const Columna& c = columnas[i];
        y << YAML::BeginMap << YAML::Key << "name" << YAML::Value << c.nombre.toStdString();
        y << YAML::Key << "type" << YAML::Value << c.tipo.toStdString();
        y << YAML::Key << "x" << YAML::Value << xs[i] << YAML::Key << "y" << YAML::Value << 4;
        y << YAML::Key << "width" << YAML::Value << c.ancho << YAML::Key << "height"
          << YAML::Value << kAlto;
        y << YAML::Key << "alignment" << YAML::Value << alineacion(c).toStdString();
        if (!c.en_detalle)
            y << YAML::Key << "visible" << YAML::Value << "0";
        if (!formato(c).isEmpty())
            y << YAML::Key << "format" << YAML::Value << YAML::DoubleQuoted
              << formato(c).toStdString();
        y << YAML::EndMap;
    }
    y << YAML::EndSeq;

    y << YAML::Key << "groups" << YAML::Value << YAML::BeginSeq;
    for (const Grupo& g : grupos) {
        y << YAML::Flow << YAML::BeginMap << YAML::Key << "by" << YAML::Value << YAML::BeginSeq;
        for (const QString& c : g.por)
            y << c.toStdString();
        y << YAML::EndSeq;
        y << YAML::Key << "header" << YAML::Value << (g.encabezado.isEmpty() ? 0 : kAlto + 16);
        const bool trailer = !g.subtotales.isEmpty() || !g.cierre.isEmpty();
        y << YAML::Key << "trailer" << YAML::Value << (trailer ? kAlto + 16 : 0);
        y << YAML::Key << "newpage" << YAML::Value << (g.nueva_pagina ? "yes" : "no");
        y << YAML::EndMap;
    }
    y << YAML::EndSeq;

    y << YAML::Key << "objects" << YAML::Value << YAML::BeginSeq;
    // Page header: company, NIT, title, parameters, page; then the headings.
    texto(y, QStringLiteral("t_empresa"), QStringLiteral("header"), encabezado.empresa, kMargen, 4,
          anchoTotal / 2, QStringLiteral("0"), true);
    // The legal books number their pages from the folio the user gives.
    if (encabezado.folio > 0) {
        texto(y, QStringLiteral("t_palabra_folio"), QStringLiteral("header"),
              encabezado.palabra_folio, anchoTotal - 1300, 4, 500, QStringLiteral("1"));
        calculo(y, QStringLiteral("c_pagina"), QStringLiteral("header"),
                QStringLiteral("string(page() + %1)").arg(encabezado.folio - 1),
                QStringLiteral("char(40)"), anchoTotal - 780, 4, 760, QString(),
                QStringLiteral("1"));
    } else {
        calculo(y, QStringLiteral("c_pagina"), QStringLiteral("header"),
                QStringLiteral("'Página ' + string(page()) + ' de ' + string(pagecount())"),
                QStringLiteral("char(40)"), anchoTotal - 900, 4, 880, QString(),
                QStringLiteral("1"));
    }
    texto(y, QStringLiteral("t_nit"), QStringLiteral("header"),
          encabezado.nit.isEmpty() ? QString() : QStringLiteral("NIT: ") + encabezado.nit,
          kMargen, 4 + kAlto, anchoTotal / 2);
    texto(y, QStringLiteral("t_titulo"), QStringLiteral("header"), titulo, kMargen, 4 + 2 * kAlto,
          anchoTotal - 2 * kMargen, QStringLiteral("2"), true);
    texto(y, QStringLiteral("t_parametros"), QStringLiteral("header"), encabezado.parametros,
          kMargen, 4 + 3 * kAlto, anchoTotal - 2 * kMargen, QStringLiteral("2"));
    for (size_t i = 0; i < columnas.size(); ++i)
        if (columnas[i].en_detalle)
        texto(y, columnas[i].nombre + QStringLiteral("_t"), QStringLiteral("header"),
              columnas[i].titulo, xs[i], 4 + lineasEncabezado * kAlto + 8, columnas[i].ancho,
              alineacion(columnas[i]), true);
    y << YAML::BeginMap << YAML::Key << "type" << YAML::Value << "line" << YAML::Key << "name"
      << YAML::Value << "l_encabezado" << YAML::Key << "band" << YAML::Value << "header"
      << YAML::Key << "x1" << YAML::Value << 0 << YAML::Key << "y1" << YAML::Value
      << altoEncabezado - 4 << YAML::Key << "x2" << YAML::Value << anchoTotal << YAML::Key
      << "y2" << YAML::Value << altoEncabezado - 4 << YAML::EndMap;

    auto columnaX = [&](const QString& nombre, int* xOut, int* anchoOut,
                        const Columna** colOut) {
        for (size_t i = 0; i < columnas.size(); ++i)
            if (columnas[i].nombre == nombre.toLower()) {
                *xOut = xs[i];
                *anchoOut = columnas[i].ancho;
                *colOut = &columnas[i];
                return;
            }
    };
    for (size_t gi = 0; gi < grupos.size(); ++gi) {
        const Grupo& g = grupos[gi];
        const int n = int(gi) + 1;
        const QString cabeza = QStringLiteral("header.%1").arg(n);
        const QString cola = QStringLiteral("trailer.%1").arg(n);
        // The header's fields stand side by side, each as wide as its column.
        int hx = kMargen;
        for (const QString& c : g.encabezado) {
            int cx = 0, ca = 0;
            const Columna* col = nullptr;
            columnaX(c, &cx, &ca, &col);
            calculo(y, QStringLiteral("g%1_%2").arg(n).arg(c), cabeza, c, col->tipo, hx, 8, ca,
                    formato(*col), alineacion(*col));
            hx += ca + kEspacio;
        }
        if (!g.rotulo_subtotal.isEmpty())
            texto(y, QStringLiteral("g%1_rotulo").arg(n), cola, g.rotulo_subtotal, kMargen, 8,
                  std::max(600, xs.size() > 1 ? xs[1] - kMargen : 600), QStringLiteral("0"), true);
        for (const QString& c : g.subtotales) {
            int cx = 0, ca = 0;
            const Columna* col = nullptr;
            columnaX(c, &cx, &ca, &col);
            calculo(y, QStringLiteral("g%1_suma_%2").arg(n).arg(c), cola,
                    QStringLiteral("sum(%1 for group %2)").arg(c).arg(n), col->tipo, cx, 8, ca,
                    formato(*col), alineacion(*col));
        }
        for (const QString& c : g.cierre) {
            const QString nombre = c.section(QLatin1Char('='), 0, 0).trimmed();
            const QString expr = c.section(QLatin1Char('='), 1).trimmed();
            int cx = 0, ca = 0;
            const Columna* col = nullptr;
            columnaX(nombre, &cx, &ca, &col);
            calculo(y, QStringLiteral("g%1_cierre_%2").arg(n).arg(nombre), cola, expr, col->tipo,
                    cx, 8, ca, formato(*col), alineacion(*col));
        }
    }
    if (!totales.isEmpty()) {
        texto(y, QStringLiteral("t_totales"), QStringLiteral("summary"), rotulo_totales, kMargen,
              12, std::max(600, xs.size() > 1 ? xs[1] - kMargen : 600), QStringLiteral("0"), true);
        for (const QString& c : totales) {
            int cx = 0, ca = 0;
            const Columna* col = nullptr;
            columnaX(c, &cx, &ca, &col);
            const QString valor = condicion_totales.isEmpty()
                                      ? c
                                      : QStringLiteral("if(%1, %2, 0)").arg(condicion_totales, c);
            calculo(y, QStringLiteral("total_%1").arg(c), QStringLiteral("summary"),
                    QStringLiteral("sum(%1 for all)").arg(valor), col->tipo, cx, 12, ca,
                    formato(*col), alineacion(*col));
        }
    }
    // Across the printed width: the marker and the reading lines take their extent from it.
    y << YAML::BeginMap << YAML::Key << "type" << YAML::Value << "line" << YAML::Key << "name"
      << YAML::Value << "l_inferior" << YAML::Key << "band" << YAML::Value << "footer"
      << YAML::Key << "x1" << YAML::Value << 0 << YAML::Key << "y1" << YAML::Value << 4
      << YAML::Key << "x2" << YAML::Value << anchoTotal << YAML::Key << "y2" << YAML::Value << 4
      << YAML::EndMap;
    y << YAML::EndSeq;
    y << YAML::EndMap;
    return QByteArray(y.c_str());
}

std::vector<std::shared_ptr<DefinicionDeReporte>>
f_leer_definiciones_de_reportes(const QString& carpeta, QStringList* errores) {
    std::vector<std::shared_ptr<DefinicionDeReporte>> out;
    QStringList fallas;
    QDir dir(carpeta);
    for (const QString& nombre :
         dir.entryList({QStringLiteral("*.yaml")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(nombre));
        if (!f.open(QIODevice::ReadOnly)) {
            fallas << QStringLiteral("%1: no se puede leer").arg(nombre);
            continue;
        }
        QString e;
        if (auto d = f_leer_definicion_de_reporte(f.readAll(), nombre, &e))
            out.push_back(d);
        else
            fallas << e;
    }
    // A broken definition leaves its report out of the menus: whoever runs the program sees why.
    for (const QString& falla : fallas)
        qWarning().noquote() << QStringLiteral("Reporte definido omitido: ") + falla;
    if (errores)
        *errores = fallas;
    return out;
}

const std::vector<std::shared_ptr<DefinicionDeReporte>>&
f_definiciones_de_reportes(QStringList* errores) {
    static QStringList fallas;
    static const std::vector<std::shared_ptr<DefinicionDeReporte>> definiciones =
        f_leer_definiciones_de_reportes(QStringLiteral(":/reportes"), &fallas);
    if (errores)
        *errores = fallas;
    return definiciones;
}
