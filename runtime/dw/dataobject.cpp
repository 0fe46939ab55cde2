/*
 * Turns the YAML text of a data object into a checked DataObject and keeps loaded ones in a cache
 * by name. A load looks in the cache, then tries the search folders in order and hands the first
 * file that opens to the parser. The parser reads the sections into one object and then checks
 * names and expressions against it, so a definition may refer to something written further down.
 * Helpers report a problem by throwing an error with its line, and the YAML entry point turns that
 * into a message and a null result. The folders and the cache are shared by the whole process and
 * guarded by one mutex.
 */
#include "runtime/dw/dataobject.h"

#include <mutex>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <yaml-cpp/yaml.h>

#include "runtime/core/expression.h"
#include "runtime/dw/dwcell.h"
#include "runtime/dw/dwproperties.h"

namespace rt {

// The reverse of parse(): the size is written only for char and decimal, so a Char of size 30
// gives "char(30)". The parser stores the type of a computed field through it. A kind without a
// case gives an empty text.
QString ColumnType::text() const {
    switch (kind) {
    case ColumnKind::Char:
        return QStringLiteral("char(%1)").arg(size);
    case ColumnKind::Decimal:
        return QStringLiteral("decimal(%1)").arg(size);
    case ColumnKind::Date:
        return QStringLiteral("date");
    case ColumnKind::DateTime:
        return QStringLiteral("datetime");
    case ColumnKind::Time:
        return QStringLiteral("time");
    case ColumnKind::Long:
        return QStringLiteral("long");
    case ColumnKind::Int:
        return QStringLiteral("int");
    case ColumnKind::ULong:
        return QStringLiteral("ulong");
    case ColumnKind::Number:
        return QStringLiteral("number");
    case ColumnKind::Real:
        return QStringLiteral("real");
    case ColumnKind::Boolean:
        return QStringLiteral("boolean");
    case ColumnKind::Blob:
        return QStringLiteral("blob");
    }
    return QString();
}

// Several kinds share a value type: Long and Int are both Int32, Number and Real both Double. The
// kind therefore cannot be recovered from a value; keep the ColumnType where the difference
// matters.
Value::Type ColumnType::valueType() const {
    switch (kind) {
    case ColumnKind::Char:
        return Value::Type::String;
    case ColumnKind::Decimal:
        return Value::Type::Decimal;
    case ColumnKind::Date:
        return Value::Type::Date;
    case ColumnKind::DateTime:
        return Value::Type::DateTime;
    case ColumnKind::Time:
        return Value::Type::Time;
    case ColumnKind::Long:
        return Value::Type::Int32;
    case ColumnKind::Int:
        return Value::Type::Int32;
    case ColumnKind::ULong:
        return Value::Type::UInt32;
    case ColumnKind::Number:
        return Value::Type::Double;
    case ColumnKind::Real:
        return Value::Type::Double;
    case ColumnKind::Boolean:
        return Value::Type::Boolean;
    case ColumnKind::Blob:
        return Value::Type::Blob;
    }
    return Value::Type::Null;
}

// Blanks and case do not matter: " Decimal( 12 ) " gives Decimal with size 12. A char or decimal
// without a size matches neither the pattern nor the plain names and gives nullopt, which callers
// report with the line of the definition.
std::optional<ColumnType> ColumnType::parse(const QString& text) {
    const QString t = text.trimmed().toLower();
    static const QRegularExpression sized(
        QStringLiteral("^(char|decimal)\\s*\\(\\s*(\\d+)\\s*\\)$"));
    auto m = sized.match(t);
    if (m.hasMatch()) {
        ColumnType c;
        c.kind = m.captured(1) == QLatin1String("char") ? ColumnKind::Char : ColumnKind::Decimal;
        c.size = m.captured(2).toInt();
        // The limit of 18 holds for decimal only: decimal(18) is accepted and decimal(19) refused,
        // while a char size is not limited here.
        if (c.kind == ColumnKind::Decimal && c.size > 18)
            return std::nullopt;
        return c;
    }
    static const QHash<QString, ColumnKind> plain = {
        {"date", ColumnKind::Date},       {"datetime", ColumnKind::DateTime},
        {"time", ColumnKind::Time},       {"long", ColumnKind::Long},
        {"int", ColumnKind::Int},         {"ulong", ColumnKind::ULong},
        {"number", ColumnKind::Number},   {"real", ColumnKind::Real},
        {"boolean", ColumnKind::Boolean}, {"blob", ColumnKind::Blob}};
    auto it = plain.constFind(t);
    if (it == plain.constEnd())
        return std::nullopt;
    // The plain kinds carry size 0, as text() does not write a size for them.
    return ColumnType{*it, 0};
}

// Column numbers start at 1, so 0 can mean "none" and the result can be tested as a condition.
// Subtract 1 to index `columns`. Case is ignored, which also makes "Monto" and "monto" duplicates
// when columns are read.
int DataObject::columnNumber(const QString& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return 0;
}

// Unlike columnNumber() this is a 0-based index with -1 for "none", so compare it with 0 instead
// of testing it as a condition. "#3" finds the first object bound to column 3, whatever its name;
// a "#" not followed by a number finds nothing.
int DataObject::objectIndex(const QString& name) const {
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (!ok)
            return -1;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].column == n)
                return int(i);
        return -1;
    }
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// 0-based, -1 when there is none. The index is into `computes`, not into `objects`; the computed
// field keeps its object's index separately.
int DataObject::computeIndex(const QString& name) const {
    for (size_t i = 0; i < computes.size(); ++i)
        if (computes[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {

// Names an expression of a definition may use, for checking at load time.
class DefinitionNames : public ExpressionContext {
public:
    // Keeps a reference, so the definition must outlive this context. checkExpression() makes one
    // for a single parse and drops it.
    explicit DefinitionNames(const DataObject& d) : d_(d) {}
    long rowCount() const override { return 0; }
    // Columns take 1..n and computed fields follow: with 5 columns the second computed field (k =
    // 1) gets 5 + 1 + 1 = 7. Columns are looked up first, so a column wins over a computed field
    // of the same name. 0 means the name is unknown.
    int resolveName(const QString& name) const override {
        if (int c = d_.columnNumber(name))
            return c;
        int k = d_.computeIndex(name);
        return k < 0 ? 0 : int(d_.columns.size()) + k + 1;
    }
    // Only real columns can be reached by number; the numbers after them that resolveName() gives
    // to computed fields are refused here.
    int resolveColumnNumber(int n) const override {
        return n >= 1 && n <= int(d_.columns.size()) ? n : 0;
    }
    // There are no rows at load time. Names have to resolve, but values are null and the row count
    // is 0.
    Value value(int, long) const override { return Value(); }

private:
    const DataObject& d_;
};

// Thrown by the reading helpers below and caught in DataObject::fromYaml(), which adds the
// object's name. The line counts from 1; 0 means the position is not known.
struct LoadError {
    int line;
    QString text;
};

int lineOf(const YAML::Node& n) {
    return n.Mark().line >= 0 ? n.Mark().line + 1 : 0;
}

// Maps, lists and a key left without a value (a YAML null) all throw, so a half-written entry is
// reported at its line instead of being read as empty text.
QString scalar(const YAML::Node& n) {
    if (!n.IsScalar())
        throw LoadError{lineOf(n), QStringLiteral("se esperaba un valor simple")};
    return QString::fromStdString(n.Scalar());
}

// The whole text must be a number: " 20 " is accepted, "20px" throws.
int integer(const YAML::Node& n) {
    bool ok = false;
    const int v = scalar(n).trimmed().toInt(&ok);
    if (!ok)
        throw LoadError{lineOf(n), QStringLiteral("se esperaba un número entero")};
    return v;
}

// Accepts both ways of writing a list: the text "cuenta, anio" and the YAML sequence [cuenta,
// anio] give the same two names. An element of a sequence must itself be a simple value.
QStringList scalarList(const YAML::Node& n) {
    QStringList out;
    if (n.IsScalar()) {
        for (const QString& s : scalar(n).split(QLatin1Char(','), Qt::SkipEmptyParts))
            out << s.trimmed();
        return out;
    }
    if (!n.IsSequence())
        throw LoadError{lineOf(n), QStringLiteral("se esperaba una lista")};
    for (const auto& e : n)
        out << scalar(e).trimmed();
    return out;
}

// Nested maps become dotted property names: edit: {limit: 20} -> edit.limit.
void flatten(const YAML::Node& n, const QString& prefix,
             std::vector<std::pair<QString, YAML::Node>>& out) {
    // Keys are lowercased here, so later comparisons use lower case. Only maps are opened: a list
    // is passed on whole under its key and fails later, when scalar() reads it.
    for (const auto& kv : n) {
        const QString key = prefix + QString::fromStdString(kv.first.Scalar()).toLower();
        if (kv.second.IsMap())
            flatten(kv.second, key + QLatin1Char('.'), out);
        else
            out.emplace_back(key, kv.second);
    }
}

// Only the success of the parse matters; the parsed expression is dropped. Names are resolved
// against the definition as it stands at the call, so call this once columns and objects have been
// read, or a computed field declared further down would count as unknown.
void checkExpression(const QString& text, const DataObject& d, int line, const QString& what) {
    QString err;
    DefinitionNames names(d);
    if (!Expression::parse(text, names, &err))
        throw LoadError{line, QStringLiteral("expresión no válida en %1: %2").arg(what, err)};
}

// A property value "default\texpression": the expression part must parse.
void checkPropertyValue(const QString& value, const DataObject& d, int line, const QString& what) {
    // Without a tab the value is a plain constant and is not checked. In "0\tif(monto > 1, 255,
    // 0)" the tab is at position 1 and the text from position 2 on is parsed.
    const int tab = value.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return;
    checkExpression(value.mid(tab + 1).trimmed(), d, line, what);
}

// Expects the band in lower case, as the callers pass it. With 2 groups "header.1" and "trailer.2"
// are valid, while "header.0" and "header.3" are not. "header" also exists without a level, but
// "trailer" does not.
bool validBand(const QString& band, int groups) {
    static const QStringList fixed = {"header", "detail",     "summary",
                                      "footer", "foreground", "background"};
    if (fixed.contains(band))
        return true;
    static const QRegularExpression re(QStringLiteral("^(header|trailer)\\.(\\d+)$"));
    auto m = re.match(band);
    return m.hasMatch() && m.captured(2).toInt() >= 1 && m.captured(2).toInt() <= groups;
}

// Implied edit style when a definition gives the properties of one.
void impliedEditStyle(DwObject& o) {
    // A style given in the definition wins over anything its other properties suggest.
    if (o.props.contains("edit.style"))
        return;
    // The order matters when a column has properties of more than one style: with both ddlb.* and
    // checkbox.* present, ddlb is chosen because it comes first.
    static const char* styles[] = {"editmask", "dddw", "ddlb", "checkbox", "radiobuttons"};
    for (const char* s : styles) {
        // The dot is part of the prefix, so a property whose name merely begins with the same
        // letters does not select the style.
        const QString prefix = QString::fromLatin1(s) + QLatin1Char('.');
        for (auto it = o.props.cbegin(); it != o.props.cend(); ++it)
            if (it.key().startsWith(prefix)) {
                // The insertion changes the container being walked, so the function returns at
                // once and does not touch the iterator again.
                o.props.insert("edit.style", QString::fromLatin1(s));
                return;
            }
    }
}

// Stores the properties of one column or object under their canonical names. `structural` lists
// the keys the caller reads itself; they are compared as written in lower case, before the
// canonical name is taken.
void readObjectProps(DwObject& o, const YAML::Node& node, const QStringList& structural,
                     const QString& objName) {
    std::vector<std::pair<QString, YAML::Node>> flat;
    flatten(node, QString(), flat);
    for (auto& [key, value] : flat) {
        if (structural.contains(key))
            continue;
        const QString prop = dwprops::canonical(key);
        // These would contradict what the definition states elsewhere, so a column may not set
        // them. The restriction is for columns only: a computed field gives its type through
        // coltype.
        static const QStringList derived = {"id", "coltype", "key", "update"};
        if (o.type == QLatin1String("column") && derived.contains(prop))
            throw LoadError{lineOf(value), QStringLiteral("«%1» de %2 se deduce de type y de la "
                                                          "sección update")
                                               .arg(key, objName)};
        // An unknown property stops the load, so a misspelt name is seen at once instead of having
        // no effect.
        if (!dwprops::isKnown(o.type, prop))
            throw LoadError{lineOf(value),
                            QStringLiteral("propiedad desconocida «%1» en %2").arg(key, objName)};
        // Two spellings with the same canonical name end up in one entry, and the later one wins.
        o.props.insert(prop, scalar(value));
    }
}

const QStringList kArgumentTypes = {"string",   "number", "decimal", "date",
                                    "datetime", "time",   "long",    "integer"};

// Builds the object section by section and throws LoadError at the first problem, so a partly read
// definition is not returned. The order of the sections counts: verbatim comes before sql, groups
// before bands, and columns and objects before expressions are checked.
std::shared_ptr<DataObject> parseDefinition(const YAML::Node& root, const QString& name) {
    auto d = std::make_shared<DataObject>();
    d->name = name;
    if (!root.IsMap())
        throw LoadError{lineOf(root), QStringLiteral("la definición debe ser un mapa")};

    static const QStringList topKeys = {"name",    "style",      "sql",   "arguments", "columns",
                                        "objects", "groups",     "sort",  "filter",    "update",
                                        "bands",   "datawindow", "color", "verbatim",  "parallel",
                                        "lookups"};
    for (const auto& kv : root) {
        const QString key = QString::fromStdString(kv.first.Scalar()).toLower();
        if (!topKeys.contains(key))
            throw LoadError{lineOf(kv.first), QStringLiteral("clave desconocida «%1»").arg(key)};
    }
    if (root["style"]) {
        d->style = scalar(root["style"]).trimmed().toLower();
        static const QStringList styles = {"grid",     "tabular", "freeform", "group",
                                           "crosstab", "graph",   "external", "label"};
        if (!styles.contains(d->style))
            throw LoadError{
                lineOf(root["style"]),
                QStringLiteral("estilo de presentación desconocido «%1»").arg(d->style)};
    }
    // Must be known before the SQL is read, because it decides whether the text is trimmed. Only
    // "true", in any case, turns it on. Verbatim SQL keeps its leading and trailing blanks and
    // excludes arguments, parallel and lookups.
    if (root["verbatim"])
        d->verbatim = scalar(root["verbatim"]).trimmed().toLower() == QLatin1String("true");
    if (root["sql"])
        d->sql = d->verbatim ? scalar(root["sql"]) : scalar(root["sql"]).trimmed();
    if (d->verbatim && root["arguments"])
        throw LoadError{lineOf(root["arguments"]),
                        QStringLiteral("un SQL literal (verbatim) no lleva argumentos")};
    // An sql key with blank text passes for an external object, since the trimmed text is empty;
    // only real SQL is refused.
    if (d->style == QLatin1String("external") && !d->sql.isEmpty())
        throw LoadError{lineOf(root["sql"]), QStringLiteral("un objeto externo no lleva SQL")};

    if (const auto args = root["arguments"]) {
        if (!args.IsSequence())
            throw LoadError{lineOf(args), QStringLiteral("arguments debe ser una lista")};
        for (const auto& a : args) {
            RetrieveArgument ra;
            if (!a.IsMap() || !a["name"] || !a["type"])
                throw LoadError{lineOf(a), QStringLiteral("un argumento lleva name y type")};
            ra.name = scalar(a["name"]).trimmed();
            ra.type = scalar(a["type"]).trimmed().toLower();
            if (!kArgumentTypes.contains(ra.type))
                throw LoadError{lineOf(a["type"]),
                                QStringLiteral("tipo de argumento desconocido «%1»").arg(ra.type)};
            d->arguments.push_back(ra);
        }
    }

    if (root["groups"]) {
        // Read first so that bands of group levels can be checked; columns are bound below.
        if (!root["groups"].IsSequence())
            throw LoadError{lineOf(root["groups"]), QStringLiteral("groups debe ser una lista")};
        for (const auto& g : root["groups"]) {
            DwGroup grp;
            if (!g.IsMap() || !g["by"])
                throw LoadError{lineOf(g), QStringLiteral("un grupo lleva by")};
            // Only the names are kept for now; their column numbers are added once the columns
            // have been read.
            grp.by = scalarList(g["by"]);
            if (g["header"])
                grp.headerHeight = integer(g["header"]);
            if (g["trailer"])
                grp.trailerHeight = integer(g["trailer"]);
            // Any value other than "no", "0" or "false" means a new page, so "yes", "1" and "true"
            // all work. Without the key the member keeps its default.
            if (g["newpage"])
                grp.newPage = scalar(g["newpage"]).toLower() != QLatin1String("no") &&
                              scalar(g["newpage"]) != QLatin1String("0") &&
                              scalar(g["newpage"]).toLower() != QLatin1String("false");
            d->groups.push_back(grp);
        }
    }

    // One entry yields two things: a DwColumn with the data side (type, database name) and a
    // DwObject with the drawn side (band, properties). They are tied by the column number.
    if (const auto cols = root["columns"]) {
        if (!cols.IsSequence())
            throw LoadError{lineOf(cols), QStringLiteral("columns debe ser una lista")};
        for (const auto& c : cols) {
            if (!c.IsMap() || !c["name"] || !c["type"])
                throw LoadError{lineOf(c), QStringLiteral("una columna lleva name y type")};
            DwColumn col;
            col.name = scalar(c["name"]).trimmed();
            if (d->columnNumber(col.name))
                throw LoadError{lineOf(c["name"]),
                                QStringLiteral("columna repetida «%1»").arg(col.name)};
            auto type = ColumnType::parse(scalar(c["type"]));
            if (!type)
                throw LoadError{lineOf(c["type"]),
                                QStringLiteral("tipo desconocido «%1» en la columna %2")
                                    .arg(scalar(c["type"]), col.name)};
            col.type = *type;
            // The database name is what the update section checks as an identifier; it equals the
            // column name unless dbname is given.
            col.dbName = c["dbname"] ? scalar(c["dbname"]).trimmed() : col.name;
            d->columns.push_back(col);

            DwObject o;
            o.name = col.name;
            o.type = QStringLiteral("column");
            o.band = QStringLiteral("detail");
            // Taken after the push_back, so the size is the 1-based number of the column just
            // added: 1 for the first. Moving it above the push would bind the object to the
            // previous column.
            o.column = int(d->columns.size());
            o.line = lineOf(c);
            // Not checked yet; the bands of columns and objects are validated together after
            // reading.
            if (c["band"])
                o.band = scalar(c["band"]).trimmed().toLower();
            readObjectProps(o, c, {"name", "type", "dbname", "band"}, col.name);
            impliedEditStyle(o);
            d->objects.push_back(o);
        }
    }

    if (const auto objs = root["objects"]) {
        if (!objs.IsSequence())
            throw LoadError{lineOf(objs), QStringLiteral("objects debe ser una lista")};
        for (const auto& n : objs) {
            if (!n.IsMap() || !n["type"] || !n["name"])
                throw LoadError{lineOf(n), QStringLiteral("un objeto lleva type y name")};
            DwObject o;
            o.type = scalar(n["type"]).trimmed().toLower();
            o.name = scalar(n["name"]).trimmed();
            o.line = lineOf(n);
            // "column" is a known type but is refused here, because the columns section already
            // creates those objects with their column number.
            if (!dwprops::isObjectType(o.type) || o.type == QLatin1String("column"))
                throw LoadError{lineOf(n["type"]),
                                QStringLiteral("tipo de objeto desconocido «%1»").arg(o.type)};
            // Column objects are already in the list, so a text or computed field cannot take the
            // name of a column either.
            if (d->objectIndex(o.name) >= 0)
                throw LoadError{lineOf(n["name"]),
                                QStringLiteral("objeto repetido «%1»").arg(o.name)};
            o.band = n["band"] ? scalar(n["band"]).trimmed().toLower() : QStringLiteral("detail");
            readObjectProps(o, n, {"name", "type", "band"}, o.name);
            // A computed field is kept twice: as a drawn object with its properties and as a
            // DwCompute, which is what names in expressions resolve to.
            if (o.type == QLatin1String("compute")) {
                DwCompute k;
                k.name = o.name;
                k.expression = o.props.value("expression");
                if (k.expression.trimmed().isEmpty())
                    throw LoadError{
                        o.line,
                        QStringLiteral("el campo calculado %1 no tiene expresión").arg(o.name)};
                // Without coltype the result is a number.
                auto t = ColumnType::parse(o.props.value("coltype", "number"));
                if (!t)
                    throw LoadError{o.line, QStringLiteral("tipo desconocido «%1» en %2")
                                                .arg(o.props.value("coltype"), o.name)};
                k.type = *t;
                // Written back in normal form, so readers of the property find it present and
                // uniform: "CHAR( 20 )" becomes "char(20)" and a missing type becomes "number".
                o.props.insert("coltype", t->text());
                // Taken before the object is pushed, so the current size is the index it is about
                // to get: with 4 objects present the new one is at 4. Nothing may be added to
                // `objects` between here and that push.
                k.object = int(d->objects.size());
                d->computes.push_back(k);
            }
            d->objects.push_back(o);
        }
    }

    if (const auto bands = root["bands"]) {
        if (!bands.IsMap())
            throw LoadError{lineOf(bands), QStringLiteral("bands debe ser un mapa")};
        for (const auto& kv : bands) {
            const QString band = QString::fromStdString(kv.first.Scalar()).toLower();
            // Needs the number of groups, which is why groups are read earlier.
            if (!validBand(band, int(d->groups.size())))
                throw LoadError{lineOf(kv.first),
                                QStringLiteral("banda desconocida «%1»").arg(band)};
            d->bandHeights.insert(band, integer(kv.second));
        }
    }
    // Runs after the bands section, so the heights of a group replace any "header.1" or
    // "trailer.1" given there. Group index 0 is level 1.
    for (size_t g = 0; g < d->groups.size(); ++g) {
        d->bandHeights.insert(QStringLiteral("header.%1").arg(g + 1), d->groups[g].headerHeight);
        d->bandHeights.insert(QStringLiteral("trailer.%1").arg(g + 1), d->groups[g].trailerHeight);
    }

    if (root["color"])
        d->props.insert("color", scalar(root["color"]).trimmed());
    if (const auto dw = root["datawindow"]) {
        if (!dw.IsMap())
            throw LoadError{lineOf(dw), QStringLiteral("datawindow debe ser un mapa")};
        std::vector<std::pair<QString, YAML::Node>> flat;
        flatten(dw, QString(), flat);
        for (auto& [key, value] : flat) {
            if (!dwprops::isKnownDataWindowProperty(key))
                throw LoadError{lineOf(value),
                                QStringLiteral("propiedad desconocida «datawindow.%1»").arg(key)};
            d->props.insert(key, scalar(value));
        }
    }

    // Everything is read: now check names and expressions against the whole definition.
    for (auto& g : d->groups)
        for (const QString& by : g.by) {
            // The numbers are added in the order of the names, so `columns` matches `by` position
            // by position.
            const int c = d->columnNumber(by);
            if (!c)
                throw LoadError{lineOf(root["groups"]),
                                QStringLiteral("columna desconocida «%1» en un grupo").arg(by)};
            g.columns.push_back(c);
        }
    for (const DwObject& o : d->objects) {
        if (!validBand(o.band, int(d->groups.size())))
            throw LoadError{o.line,
                            QStringLiteral("banda desconocida «%1» en %2").arg(o.band, o.name)};
        // Three cases: expression and validation are expressions as a whole, values is a list in
        // which a tab has another meaning, and the remaining properties may carry an expression
        // after a tab.
        for (auto it = o.props.cbegin(); it != o.props.cend(); ++it) {
            if (it.key() == QLatin1String("expression"))
                checkExpression(it.value(), *d, o.line, o.name);
            else if (it.key() == QLatin1String("validation"))
                checkExpression(it.value(), *d, o.line, o.name + QStringLiteral(".validation"));
            else if (it.key() != QLatin1String("values")) // "display\tvalue/..." is a list
                checkPropertyValue(it.value(), *d, o.line, o.name + QLatin1Char('.') + it.key());
        }
        if (o.type == QLatin1String("column")) {
            // Column numbers start at 1 and the vector at 0. The number was set when the column
            // was read, so it is within range.
            const DwColumn& col = d->columns[o.column - 1];
            if (o.props.contains("initial")) {
                // Checked here so a bad initial value shows at load, not at the first insert.
                QString err;
                if (!dwcell::initialValue(col.type, o.props.value("initial"), &err))
                    throw LoadError{
                        o.line,
                        QStringLiteral("valor inicial no válido en %1: %2").arg(o.name, err)};
            }
            // The style may have been implied: a column that only gives another dddw.* property is
            // a dddw too, and needs the name of its data object just the same.
            if (o.props.value("edit.style") == QLatin1String("dddw") &&
                !o.props.contains("dddw.name"))
                throw LoadError{o.line,
                                QStringLiteral("la columna %1 necesita dddw.name").arg(o.name)};
        }
    }
    if (root["sort"]) {
        // The full text is kept with its directions; the loop below only checks the expressions in
        // it.
        d->sort = scalar(root["sort"]).trimmed();
        for (QString part : d->sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            part = part.trimmed();
            // The direction letter must follow a blank: "monto D" is checked as "monto", while
            // "cuenta" keeps its final a.
            static const QRegularExpression dir(QStringLiteral("\\s+[aAdD]$"));
            part.remove(dir);
            checkExpression(part, *d, lineOf(root["sort"]), QStringLiteral("sort"));
        }
    }
    if (const auto par = root["parallel"]) {
        // With order present and exactly one key in the map, no other key can be there.
        if (!par.IsMap() || !par["order"] || par.size() != 1)
            throw LoadError{lineOf(par), QStringLiteral("parallel lleva solo order")};
        d->parallelOrder = scalar(par["order"]).trimmed();
        // The word boundary keeps :dw_part from matching inside :dw_parts. Without it, SQL that
        // has only :dw_parts would pass both tests.
        static const QRegularExpression part(QStringLiteral(":dw_part\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression parts(QStringLiteral(":dw_parts\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        if (d->verbatim || d->parallelOrder.isEmpty() || !part.match(d->sql).hasMatch() ||
            !parts.match(d->sql).hasMatch())
            throw LoadError{lineOf(par), QStringLiteral("una lectura en partes necesita una "
                                                        "columna order y :dw_part y :dw_parts "
                                                        "en el SQL")};
    }
    if (const auto lookups = root["lookups"]) {
        if (!lookups.IsSequence() || d->verbatim)
            throw LoadError{lineOf(lookups),
                            QStringLiteral("lookups es una lista y no va con verbatim")};
        for (const auto& l : lookups) {
            // Three required keys and a size of 3 leave no room for an unknown one.
            if (!l.IsMap() || !l["key"] || !l["sql"] || !l["columns"] ||
                !l["columns"].IsSequence() || l.size() != 3)
                throw LoadError{lineOf(l), QStringLiteral("cada lookup lleva key, sql y columns")};
            DataObject::Lookup one;
            one.key = scalar(l["key"]).trimmed();
            one.sql = scalar(l["sql"]).trimmed();
            for (const auto& c : l["columns"]) {
                const QString name = scalar(c).trimmed();
                if (!d->columnNumber(name))
                    throw LoadError{lineOf(c),
                                    QStringLiteral("columna desconocida «%1» en lookups").arg(name)};
                one.columns << name;
            }
            // The keys were present, but their text may be blank or the list empty; that shows
            // only after trimming and reading.
            if (one.key.isEmpty() || one.sql.isEmpty() || one.columns.isEmpty())
                throw LoadError{lineOf(l), QStringLiteral("cada lookup lleva key, sql y columns")};
            d->lookups.push_back(one);
        }
    }
    if (root["filter"]) {
        d->filter = scalar(root["filter"]).trimmed();
        // An empty filter is allowed and means there is nothing to parse.
        if (!d->filter.isEmpty())
            checkExpression(d->filter, *d, lineOf(root["filter"]), QStringLiteral("filter"));
    }

    if (const auto up = root["update"]) {
        if (!up.IsMap() || !up["table"])
            throw LoadError{lineOf(up), QStringLiteral("update lleva table")};
        for (const auto& kv : up) {
            const QString k = QString::fromStdString(kv.first.Scalar()).toLower();
            if (k != "table" && k != "key" && k != "columns" && k != "where")
                throw LoadError{lineOf(kv.first),
                                QStringLiteral("clave desconocida «update.%1»").arg(k)};
        }
        d->updateTable = scalar(up["table"]).trimmed();
        // Table and column names must be plain identifiers: letters, digits, _ and $, not starting
        // with a digit. A name with a dot such as "ventas.factura" is refused.
        static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
        if (!ident.match(d->updateTable).hasMatch())
            throw LoadError{lineOf(up["table"]),
                            QStringLiteral("nombre de tabla no válido «%1»").arg(d->updateTable)};
        // Sets one of two flags on the named columns: key when `key` is true, updatable otherwise.
        // The flags are independent, so a column named in both lists has both.
        auto markColumns = [&](const YAML::Node& n, bool key) {
            for (const QString& name : scalarList(n)) {
                const int c = d->columnNumber(name);
                if (!c)
                    throw LoadError{lineOf(n),
                                    QStringLiteral("columna desconocida «%1» en update").arg(name)};
                (key ? d->columns[c - 1].key : d->columns[c - 1].updatable) = true;
            }
        };
        if (up["key"])
            markColumns(up["key"], true);
        if (up["columns"])
            markColumns(up["columns"], false);
        // Only columns that are in the key or updatable need an identifier as database name. A
        // column that is just read may have any dbname, for instance one with a table prefix.
        for (const DwColumn& c : d->columns)
            if ((c.key || c.updatable) && !ident.match(c.dbName).hasMatch())
                throw LoadError{lineOf(up),
                                QStringLiteral("nombre de columna no válido «%1»").arg(c.dbName)};
        // Without this key whereKind keeps its default; an unknown word is an error, not a
        // fallback.
        if (up["where"]) {
            const QString w = scalar(up["where"]).trimmed().toLower();
            if (w == QLatin1String("key"))
                d->whereKind = WhereKind::Key;
            else if (w == QLatin1String("key_and_updatable"))
                d->whereKind = WhereKind::KeyAndUpdatable;
            else if (w == QLatin1String("key_and_modified"))
                d->whereKind = WhereKind::KeyAndModified;
            else
                throw LoadError{lineOf(up["where"]),
                                QStringLiteral("where desconocido «%1» (key, "
                                               "key_and_updatable, key_and_modified)")
                                    .arg(w)};
        }
    }
    // Checked last, when style and columns are both settled.
    if (!d->isExternal() && d->columns.empty())
        throw LoadError{lineOf(root), QStringLiteral("la definición no tiene columnas")};
    return d;
}

// The mutex guards both members; hold it for any access. Cached definitions are const because
// callers of load() share the same object.
struct Library {
    std::mutex mutex;
    QStringList paths;
    QHash<QString, std::shared_ptr<const DataObject>> cache;
};

// Created at first use, which C++ makes thread-safe, so it does not depend on the order in which
// other statics are initialised.
Library& library() {
    static Library lib;
    return lib;
}

} // namespace

// Returns null on failure and fills `error` if one was passed. The result is not const, so a
// caller may still change its own copy; load() turns it into a const one before sharing it.
std::shared_ptr<DataObject> DataObject::fromYaml(const QByteArray& yaml, const QString& name,
                                                 QString* error) {
    try {
        YAML::Node root = YAML::Load(yaml.toStdString());
        return parseDefinition(root, name);
    } catch (const LoadError& e) {
        if (error)
            *error = QStringLiteral("%1, línea %2: %3").arg(name).arg(e.line).arg(e.text);
    } catch (const YAML::Exception& e) {
        // Syntax errors come from yaml-cpp with lines counted from 0, hence the + 1. LoadError
        // lines already went through lineOf().
        if (error)
            *error = QStringLiteral("%1, línea %2: %3")
                         .arg(name)
                         .arg(e.mark.line + 1)
                         .arg(QString::fromStdString(e.msg));
    }
    return nullptr;
}

// The folder added last is searched first, so its files hide those of the same name in earlier
// folders. Adding a known folder again does not move it. The cache is dropped because a name may
// now lead to another file.
void DataObjectLibrary::addSearchPath(const QString& folder) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    if (!lib.paths.contains(folder))
        lib.paths.prepend(folder);
    lib.cache.clear();
}

// Returns a copy, so callers can walk it without the lock. The definitions built in as resources
// come last and can be replaced by a file in any added folder.
QStringList DataObjectLibrary::searchPaths() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    return lib.paths + QStringList{QStringLiteral(":/dataobjects")};
}

// Names are lowercased, so "Cuentas" and "cuentas" share one cache entry and the file looked for
// is cuentas.yaml. On a file system that distinguishes case, the file name must be in lower case.
std::shared_ptr<const DataObject> DataObjectLibrary::load(const QString& name, QString* error) {
    const QString key = name.trimmed().toLower();
    // Without slashes or dots in it, the name always stands for a file directly inside a search
    // folder.
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9_]+$"));
    if (!valid.match(key).hasMatch()) {
        if (error)
            *error = QStringLiteral("Nombre de objeto de datos no válido: «%1»").arg(name);
        return nullptr;
    }
    {
        // The block ends the lock before searchPaths() is called. That function takes the same
        // mutex, which is not recursive, so holding it would hang the thread.
        Library& lib = library();
        std::lock_guard lock(lib.mutex);
        auto it = lib.cache.constFind(key);
        if (it != lib.cache.constEnd())
            return *it;
    }
    for (const QString& folder : searchPaths()) {
        QFile f(folder + QLatin1Char('/') + key + QStringLiteral(".yaml"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The first file that opens decides: if its definition is wrong the load fails, without
        // trying later folders. Failures are not cached, so a corrected file is picked up at the
        // next call.
        std::shared_ptr<const DataObject> d = DataObject::fromYaml(f.readAll(), key, error);
        if (!d)
            return nullptr;
        // Reading and parsing ran without the lock so that other threads are not held up. Two
        // threads may thus parse the same name; the later insert replaces the earlier entry, and
        // both results stay valid for their holders.
        Library& lib = library();
        std::lock_guard lock(lib.mutex);
        lib.cache.insert(key, d);
        return d;
    }
    if (error)
        *error = QStringLiteral("No existe el objeto de datos «%1»").arg(name);
    return nullptr;
}

// Definitions already handed out live on through their shared pointers; only later loads read the
// files again.
void DataObjectLibrary::clearCache() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.cache.clear();
}

} // namespace rt
