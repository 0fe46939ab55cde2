// Describe and Modify: the property paths of a data store's definition, read and changed as text.

#include <QRegularExpression>

#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/core/expression.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datastore_p.h"
#include "runtime/dw/dwcell.h"
#include "runtime/dw/dwproperties.h"
#include "runtime/dw/render.h"

namespace rt {

namespace {

// The answer for an object or property that cannot be read. describe and objectProperty give it in
// place of a value, and itemText compares with the same text.
const QString kBang = QStringLiteral("!");

// The text describe gives for "datawindow.processing". A style that is not tested here answers
// "0".
QString styleNumber(const QString& style) {
    if (style == QLatin1String("grid"))
        return QStringLiteral("1");
    if (style == QLatin1String("label"))
        return QStringLiteral("2");
    if (style == QLatin1String("graph"))
        return QStringLiteral("3");
    if (style == QLatin1String("crosstab"))
        return QStringLiteral("4");
    return QStringLiteral("0");
}

// Properties that Modify refuses although they are known. The list is the same for every object
// type, and the comparison is case-sensitive, so prop has to arrive in lower case, as setProperty
// passes it.
bool isReadOnly(const QString& type, const QString& prop) {
    static const QStringList ro = {"type", "name", "id", "coltype", "dbname", "key", "update"};
    Q_UNUSED(type);
    return ro.contains(prop);
}

// A value text with its quotes and tilde escapes taken away.
QString unescape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // A tilde is consumed together with the character after it. Apart from t, n and r that
        // character stands for itself, so ~' gives ' and ~~ gives ~. A tilde at the very end has
        // nothing to escape and is kept.
        if (s[i] == QLatin1Char('~') && i + 1 < s.size()) {
            const QChar n = s[++i];
            switch (n.unicode()) {
            case 't':
                out += QLatin1Char('\t');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            default:
                out += n;
                break;
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

// Reads Modify and Describe text statement by statement.
class Scanner {
public:
    // Keeps a reference to the text, not a copy, so the string has to outlive the scanner.
    explicit Scanner(const QString& t) : t_(t) {}
    // Moves past blanks before testing, so trailing spaces or line ends are not taken for the
    // start of one more statement.
    bool atEnd() {
        skipBlanks();
        return i_ >= t_.size();
    }
    // Counts from 1, the way error messages give the column, while i_ counts from 0.
    int pos() const { return i_ + 1; }
    void skipBlanks() {
        while (i_ < t_.size() && t_[i_].isSpace())
            ++i_;
    }
    // Gives a null character at the end of the text instead of reading past it. create relies on
    // this to notice a missing ")".
    QChar peek() const { return i_ < t_.size() ? t_[i_] : QChar(); }
    void next() { ++i_; }
    // A name: letters, digits, '_', '.', '#', '$'.
    QString word() {
        skipBlanks();
        // When the next character cannot be part of a name the result is empty and the position
        // stays on that character. A caller that loops has to treat this as an error, or it would
        // not advance.
        const int start = i_;
        while (i_ < t_.size() && (t_[i_].isLetterOrNumber() || t_[i_] == QLatin1Char('_') ||
                                  t_[i_] == QLatin1Char('.') || t_[i_] == QLatin1Char('#') ||
                                  t_[i_] == QLatin1Char('$')))
            ++i_;
        return t_.mid(start, i_ - start);
    }
    // A value: quoted ('…' or "…", with ~ escapes) or a run of non-blank characters, stopping
    // at `stop` too. nullopt for an unclosed quote.
    std::optional<QString> value(QChar stop = QChar(), bool* quoted = nullptr) {
        skipBlanks();
        if (quoted)
            *quoted = false;
        if (i_ < t_.size() && (t_[i_] == QLatin1Char('\'') || t_[i_] == QLatin1Char('"'))) {
            const QChar q = t_[i_++];
            const int start = i_;
            while (i_ < t_.size() && t_[i_] != q) {
                // Steps over the escaped character too, so ~' inside a '…' value does not close
                // it. A tilde as the last character pushes i_ beyond the size, which is why the
                // test after the loop is >= and not ==.
                if (t_[i_] == QLatin1Char('~'))
                    ++i_;
                ++i_;
            }
            if (i_ >= t_.size())
                return std::nullopt;
            const QString raw = t_.mid(start, i_ - start);
            ++i_;
            if (quoted)
                *quoted = true;
            return unescape(raw);
        }
        // An unquoted value is taken as written, with no escapes replaced. In "x=10)" with ")" as
        // stop the value is "10" and the parenthesis stays for the caller to read.
        const int start = i_;
        while (i_ < t_.size() && !t_[i_].isSpace() && (stop.isNull() || t_[i_] != stop))
            ++i_;
        return t_.mid(start, i_ - start);
    }

private:
    const QString& t_;
    int i_ = 0;
};

// Thrown by the parsing loop of modify and by DwModifier, and caught in modify, which turns it
// into the returned message. pos is the 1-based column in the Modify text.
struct ModifyError {
    int pos;
    QString text;
};

} // namespace

// Applies Modify statements to a working copy of a definition.
class DwModifier {
public:
    // Both references have to outlive the modifier. A statement that throws can leave d partly
    // changed, so the caller must pass a definition it can throw away.
    DwModifier(DataStore& ds, DataObject& d) : ds_(ds), d_(d) {}

    // An expression a statement set, bound once the whole Modify is in place (a computed field
    // may name one created further on).
    struct Check {
        int pos;
        QString path;
        QString text;
        bool sort = false; // sort criteria rather than one expression
    };
    const std::vector<Check>& checks() const { return checks_; }
    // nullopt means that no statement touched the filter, while an empty string means that it is
    // to be cleared. sort() makes the same distinction.
    const std::optional<QString>& filter() const { return filter_; }
    const std::optional<QString>& sort() const { return sort_; }
    // Only initial values changed: nothing drawn or bound depends on them.
    bool onlyInitial() const { return onlyInitial_; }

    // The expressions a property value holds: a computed field's or a validation rule whole,
    // any other the part after the TAB of "default<TAB>expression" (as objectProperty reads it).
    void checkValue(const DwObject& o, const QString& prop, const QString& value, int pos) {
        // Nothing is bound here. The expression is noted with its position and path, so that
        // modify can name the statement if binding fails later.
        const QString path = o.name + QLatin1Char('.') + prop;
        if (prop == QLatin1String("expression") && o.type == QLatin1String("compute")) {
            checks_.push_back({pos, path, value});
            return;
        }
        // An empty rule or "?" holds no expression, so there is nothing to bind.
        if (prop == QLatin1String("validation")) {
            if (!value.trimmed().isEmpty() && value.trimmed() != QLatin1String("?"))
                checks_.push_back({pos, path, value});
            return;
        }
        // For "0<TAB>if(qty > 5, 255, 0)" the part noted is "if(qty > 5, 255, 0)". A value without
        // a TAB is a constant. "values" is left out because its TABs separate display texts from
        // data.
        const int tab = value.indexOf(QLatin1Char('\t'));
        if (tab >= 0 && prop != QLatin1String("values"))
            checks_.push_back({pos, path, value.mid(tab + 1).trimmed()});
    }

    void setProperty(const QString& path, const QString& value, bool quoted, int pos) {
        // The path is split at its first dot, so "Salary.Edit.Required" gives the object "salary"
        // and the property "edit.required". The path as typed is kept for the messages.
        const QString lower = path.toLower();
        const int dot = lower.indexOf(QLatin1Char('.'));
        // Catches both a path without a dot (-1) and one that starts with a dot (0), where the
        // object name would be empty.
        if (dot <= 0)
            throw ModifyError{pos,
                              QStringLiteral("falta el nombre de la propiedad en «%1»").arg(path)};
        const QString obj = lower.left(dot);
        const QString prop = dwprops::canonical(lower.mid(dot + 1));
        // One change to anything but an object's initial value is enough to send the whole Modify
        // through the full path, with its binding and its signal.
        if (prop != QLatin1String("initial") || obj == QLatin1String("datawindow"))
            onlyInitial_ = false;
        if (obj == QLatin1String("datawindow")) {
            setDataWindow(prop, value, pos);
            return;
        }
        const int oi = d_.objectIndex(obj);
        if (oi < 0)
            throw ModifyError{pos, QStringLiteral("objeto desconocido «%1»").arg(path.left(dot))};
        DwObject& o = d_.objects[size_t(oi)];
        // Known comes before read-only, so a misspelt property is reported as unknown and not as
        // one that cannot be changed.
        if (!dwprops::isKnown(o.type, prop))
            throw ModifyError{pos, QStringLiteral("propiedad desconocida «%1»").arg(path)};
        if (isReadOnly(o.type, prop))
            throw ModifyError{pos,
                              QStringLiteral("la propiedad «%1» no se puede cambiar").arg(path)};
        if (prop == QLatin1String("initial")) {
            // Without quotes, EMPTY removes the initial value. In quotes it is an ordinary text
            // that goes through the check below, which is why the scanner reports whether the
            // value was quoted.
            if (!quoted && value.compare(QLatin1String("EMPTY"), Qt::CaseInsensitive) == 0) {
                o.props.remove(prop);
                return;
            }
            QString err;
            // The value has to convert to the column's type. o.column counts from 1 and the
            // columns vector from 0. A valid value goes on to be stored as text at the end of the
            // method.
            if (!dwcell::initialValue(d_.columns[size_t(o.column - 1)].type, value, &err))
                throw ModifyError{
                    pos, QStringLiteral("valor inicial no válido para «%1»: %2").arg(o.name, err)};
        }
        // The band lives in a field of the object and not in props, and describe reads it from
        // there. "Header.2" is accepted and stored as "header.2", while "header.x" is refused.
        if (prop == QLatin1String("band")) {
            static const QRegularExpression band(
                QStringLiteral("^(detail|header|footer|summary|foreground|background|"
                               "header\\.\\d+|trailer\\.\\d+)$"));
            if (!band.match(value.toLower()).hasMatch())
                throw ModifyError{pos, QStringLiteral("banda desconocida «%1»").arg(value)};
            o.band = value.toLower();
            return;
        }
        // The prefix "edit" covers "editmask" as well. All four spellings are written together so
        // that describe gives the same answer whichever one is asked for.
        if (prop.endsWith(QLatin1String(".required")) &&
            (prop.startsWith(QLatin1String("edit")) || prop.startsWith(QLatin1String("ddlb")) ||
             prop.startsWith(QLatin1String("dddw")))) {
            // Every spelling sets the one required flag of the column, whatever its edit style.
            for (const char* p :
                 {"edit.required", "editmask.required", "ddlb.required", "dddw.required"})
                o.props.insert(QString::fromLatin1(p), value);
            return;
        }
        // A computed field's expression is held twice, in its DwCompute and in the object's props,
        // where describe reads it. Both have to change together.
        if (prop == QLatin1String("expression") && o.type == QLatin1String("compute")) {
            const int k = d_.computeIndex(o.name);
            if (k >= 0)
                d_.computes[size_t(k)].expression = value;
        }
        checkValue(o, prop, value, pos);
        o.props.insert(prop, value);
    }

    // Handles the paths whose object part is "datawindow", with that part already removed. Values
    // that have a field of their own go there, and the rest go to the definition's props.
    void setDataWindow(const QString& prop, const QString& value, int pos) {
        // describe works these four out from the columns, the objects and the rows, so there is no
        // stored value to change.
        if (prop == QLatin1String("column.count") || prop == QLatin1String("objects") ||
            prop == QLatin1String("firstrowonpage") || prop == QLatin1String("lastrowonpage"))
            throw ModifyError{
                pos, QStringLiteral("la propiedad «datawindow.%1» no se puede cambiar").arg(prop)};
        if (!dwprops::isKnownDataWindowProperty(prop))
            throw ModifyError{pos,
                              QStringLiteral("propiedad desconocida «datawindow.%1»").arg(prop)};
        static const QRegularExpression bandHeight(QStringLiteral(
            "^(header|detail|summary|footer|header\\.\\d+|trailer\\.\\d+)\\.height$"));
        // The key is the name without ".height", so "header.1.height" set to 80 stores 80 under
        // "header.1". describe cuts the same seven characters off to find it again.
        auto m = bandHeight.match(prop);
        if (m.hasMatch()) {
            bool ok = false;
            const int h = value.trimmed().toInt(&ok);
            if (!ok)
                throw ModifyError{pos, QStringLiteral("altura no válida «%1»").arg(value)};
            d_.bandHeights.insert(m.captured(1), h);
            return;
        }
        // The statement is kept in sql and not in props, and describe answers from that field.
        if (prop == QLatin1String("table.select")) {
            d_.sql = value;
            return;
        }
        // Filter and sort criteria are the store's own, as setFilter and setSort set them.
        if (prop == QLatin1String("table.filter")) {
            if (!value.trimmed().isEmpty())
                checks_.push_back(
                    {pos, QStringLiteral("datawindow.table.filter"), value.trimmed()});
            // Set even when the text is empty: there is nothing to bind then, but modify still has
            // to clear the filter.
            filter_ = value.trimmed();
            return;
        }
        if (prop == QLatin1String("table.sort")) {
            // The flag sends this text to sortValid and not to bind, since it lists columns and
            // directions. Unlike the filter, an empty sort is checked too.
            checks_.push_back({pos, QStringLiteral("datawindow.table.sort"), value, true});
            sort_ = value.trimmed();
            return;
        }
        d_.props.insert(prop, value);
    }

    // Reads the rest of a statement such as create text(name=t1 band=header x="10"), with the word
    // create already consumed. pos is the column where the statement began. The object joins the
    // definition only after the whole list has been read and checked.
    void create(Scanner& sc, int pos) {
        onlyInitial_ = false;
        const QString kind = sc.word().toLower();
        // Columns cannot be created this way, just as destroy does not remove them.
        if (!dwprops::isObjectType(kind) || kind == QLatin1String("column"))
            throw ModifyError{pos, QStringLiteral("tipo de objeto desconocido «%1»").arg(kind)};
        sc.skipBlanks();
        if (sc.peek() != QLatin1Char('('))
            throw ModifyError{sc.pos(), QStringLiteral("se esperaba «(» tras CREATE %1").arg(kind)};
        sc.next();
        DwObject o;
        o.type = kind;
        // An object whose attributes name no band goes into the detail band.
        o.band = QStringLiteral("detail");
        for (;;) {
            sc.skipBlanks();
            if (sc.peek() == QLatin1Char(')')) {
                sc.next();
                break;
            }
            // The end of the text before ")" would otherwise look like an attribute without a
            // name, so it gets a message of its own.
            if (sc.peek().isNull())
                throw ModifyError{sc.pos(), QStringLiteral("falta «)» en CREATE %1").arg(kind)};
            // Errors in an attribute point at that attribute, not at the start of the CREATE.
            const int at = sc.pos();
            const QString attr = sc.word().toLower();
            sc.skipBlanks();
            if (attr.isEmpty() || sc.peek() != QLatin1Char('='))
                throw ModifyError{at, QStringLiteral("sintaxis incorrecta en CREATE %1").arg(kind)};
            sc.next();
            // The ")" stop lets the last unquoted value touch the closing parenthesis. A ")"
            // inside a quoted value is part of the value.
            auto v = sc.value(QLatin1Char(')'));
            if (!v)
                throw ModifyError{at, QStringLiteral("comilla sin cerrar en CREATE %1").arg(kind)};
            if (attr == QLatin1String("name"))
                o.name = *v;
            else if (attr == QLatin1String("band"))
                o.band = v->toLower();
            else if (!dwprops::isKnown(kind, dwprops::canonical(attr)))
                throw ModifyError{
                    at, QStringLiteral("propiedad desconocida «%1» en CREATE %2").arg(attr, kind)};
            else
                o.props.insert(dwprops::canonical(attr), *v);
        }
        if (o.name.isEmpty())
            throw ModifyError{pos, QStringLiteral("CREATE %1 sin name").arg(kind)};
        // Runs after the list is complete because the noted paths contain the name, and the name
        // may come after the other attributes.
        for (auto it = o.props.cbegin(); it != o.props.cend(); ++it)
            checkValue(o, it.key(), it.value(), pos);
        if (d_.objectIndex(o.name) >= 0)
            throw ModifyError{pos, QStringLiteral("ya existe un objeto «%1»").arg(o.name)};
        if (kind == QLatin1String("compute")) {
            DwCompute k;
            k.name = o.name;
            k.expression = o.props.value(QStringLiteral("expression"));
            // A missing or unreadable coltype counts as a number. The parsed type is written back
            // to props, so describe reports the type really in use.
            k.type = ColumnType::parse(o.props.value(QStringLiteral("coltype"), "number"))
                         .value_or(ColumnType{ColumnKind::Number, 0});
            o.props.insert(QStringLiteral("coltype"), k.type.text());
            // The object is appended further down, so the current size is the index it will get:
            // with 5 objects (0 to 4) the new one is number 5. Adding anything to objects before
            // that push would break the link.
            k.object = int(d_.objects.size());
            d_.computes.push_back(k);
        }
        d_.objects.push_back(o);
    }

    void destroy(const QString& name) {
        onlyInitial_ = false;
        const int oi = d_.objectIndex(name);
        if (oi < 0 || d_.objects[size_t(oi)].type == QLatin1String("column"))
            return; // nothing to remove; columns stay (their data is the rows')
        // Erasing moves every later object down by one. Each computed field keeps the index of its
        // object, so all of them are looked up again once the destroyed field's own entry is gone.
        d_.objects.erase(d_.objects.begin() + oi);
        const int k = d_.computeIndex(name);
        if (k >= 0)
            d_.computes.erase(d_.computes.begin() + k);
        for (DwCompute& c : d_.computes)
            c.object = d_.objectIndex(c.name);
    }

private:
    DataStore& ds_;
    DataObject& d_;
    std::vector<Check> checks_;
    std::optional<QString> filter_;
    std::optional<QString> sort_;
    // Stays true until a statement changes something else, so a text without statements also
    // counts as changing nothing beyond initial values.
    bool onlyInitial_ = true;
};

// Returns an empty string on success and a message otherwise. The statements take effect together
// or not at all: they are applied to a copy, which replaces the definition once the text is parsed
// and is withdrawn if an expression does not bind.
QString DataStore::modify(const QString& text) {
    if (!def_)
        return QStringLiteral("No hay objeto de datos");
    // def_ is shared, so the changes go to a copy. A syntax error can then return at once with the
    // current definition untouched.
    DataObject work = *def_;
    DwModifier m(*this, work);
    Scanner sc(text);
    try {
        while (!sc.atEnd()) {
            const int pos = sc.pos();
            const QString w = sc.word();
            if (w.isEmpty())
                throw ModifyError{pos, QStringLiteral("sintaxis incorrecta")};
            if (w.compare(QLatin1String("create"), Qt::CaseInsensitive) == 0) {
                m.create(sc, pos);
                continue;
            }
            if (w.compare(QLatin1String("destroy"), Qt::CaseInsensitive) == 0) {
                QString name = sc.word();
                // The word column is optional, so "destroy column total" and "destroy total" name
                // the same object.
                if (name.compare(QLatin1String("column"), Qt::CaseInsensitive) == 0)
                    name = sc.word();
                if (name.isEmpty())
                    throw ModifyError{pos, QStringLiteral("destroy sin nombre")};
                m.destroy(name);
                continue;
            }
            sc.skipBlanks();
            if (sc.peek() != QLatin1Char('='))
                throw ModifyError{sc.pos(), QStringLiteral("se esperaba «=» tras «%1»").arg(w)};
            sc.next();
            bool quoted = false;
            // There is no stop character here, so an unquoted value runs to the next blank:
            // "a.x=10 b.x=20" is read as two statements.
            auto v = sc.value(QChar(), &quoted);
            if (!v)
                throw ModifyError{pos, QStringLiteral("comilla sin cerrar en «%1»").arg(w)};
            // A quote right after a closing quote ("'a'b'") is a value that never closed.
            if (quoted && !sc.atEnd() &&
                (sc.peek() == QLatin1Char('\'') || sc.peek() == QLatin1Char('"')))
                throw ModifyError{sc.pos(), QStringLiteral("sintaxis incorrecta")};
            m.setProperty(w, *v, quoted, pos);
        }
    } catch (const ModifyError& e) {
        return QStringLiteral("Línea 1, columna %1: %2.").arg(e.pos).arg(e.text);
    }
    // The expressions set are bound against the changed definition; one that does not bind
    // puts the definition back as it was.
    if (m.onlyInitial() && m.checks().empty()) {
        // A new row's defaults: the view, its editor and the bound expressions stay as they are.
        def_ = std::make_shared<DataObject>(std::move(work));
        ownsCopy_ = true;
        return QString();
    }
    // These three belong together: the definition, whether it is this store's own copy, and the
    // expressions bound against it. A failed check restores all of them.
    const auto before = def_;
    const bool ownedBefore = ownsCopy_;
    const auto cacheBefore = exprCache_;
    def_ = std::make_shared<DataObject>(std::move(work));
    ownsCopy_ = true;
    // Cached expressions were bound against the previous definition, so they must not answer for
    // the new one.
    exprCache_.clear();
    for (const DwModifier::Check& c : m.checks()) {
        QString err;
        if (c.sort) {
            // sortValid is judged by its error text alone. bind can fail without giving one, so a
            // general text is filled in there, as the test below looks at err and nothing else.
            sortValid(c.text, &err);
        } else if (!bind(c.text, &err) && err.isEmpty()) {
            err = QStringLiteral("expresión no válida");
        }
        if (!err.isEmpty()) {
            def_ = before;
            ownsCopy_ = ownedBefore;
            exprCache_ = cacheBefore;
            lastError_ = QStringLiteral("Línea 1, columna %1: expresión no válida en «%2»: %3.")
                             .arg(c.pos)
                             .arg(c.path, err);
            return lastError_;
        }
    }
    // A filter or sort set here applies to the whole result.
    if (m.filter() || m.sort())
        settle();
    if (m.filter())
        filter_ = *m.filter();
    if (m.sort()) {
        sort_ = *m.sort();
        // Makes describe answer with sort_ from now on, even when it is empty, instead of the
        // definition's own sort.
        sortSet_ = true;
    }
    // Raised before the signal, so a slot that runs directly already finds the new version.
    ++localVersion_;
    emit propertiesChanged();
    return QString();
}

// Gives one answer per request, in the order asked and separated by line feeds. A request that
// cannot be answered gives "!" and does not stop those after it, so callers can match answers by
// position.
QString DataStore::describe(const QString& request) {
    QStringList answers;
    const QString req = request.trimmed();
    // Several requests separated by blanks; Evaluate('…', n) keeps its blanks.
    QStringList parts;
    {
        // Blanks separate requests only outside quotes and parentheses: "a.x evaluate('1 + 2', 0)"
        // gives two parts. A null quote means that the scan is outside a quoted text.
        int depth = 0;
        QChar quote;
        QString cur;
        for (int i = 0; i < req.size(); ++i) {
            const QChar c = req[i];
            if (!quote.isNull()) {
                cur += c;
                // A tilde and the character after it are copied as a pair, so an escaped quote
                // does not end the quoted text. The escapes are replaced later, by unescape.
                if (c == QLatin1Char('~') && i + 1 < req.size())
                    cur += req[++i];
                else if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            if (c == QLatin1Char('('))
                ++depth;
            if (c == QLatin1Char(')'))
                --depth;
            if (c.isSpace() && depth == 0) {
                if (!cur.isEmpty())
                    parts << cur;
                cur.clear();
                continue;
            }
            cur += c;
        }
        if (!cur.isEmpty())
            parts << cur;
    }
    for (const QString& part : parts) {
        const QString lower = part.toLower();
        if (lower.startsWith(QLatin1String("evaluate("))) {
            // The closing quote has to be of the same kind as the opening one and be followed by
            // the comma and the row. The greedy middle part takes in any earlier quotes. It is
            // matched against part and not lower, so the expression keeps its capitals.
            static const QRegularExpression ev(
                QStringLiteral("^evaluate\\(\\s*(['\"])(.*)\\1\\s*,\\s*(-?\\d+)\\s*\\)$"),
                QRegularExpression::CaseInsensitiveOption |
                    QRegularExpression::DotMatchesEverythingOption);
            auto m = ev.match(part);
            if (!m.hasMatch()) {
                answers << kBang;
                continue;
            }
            // A failed evaluation gives "!", while a null result gives an empty answer, so the two
            // can be told apart.
            auto v = evaluate(unescape(m.captured(2)), m.captured(3).toLong());
            if (!v)
                answers << kBang;
            else if (v->isNull())
                answers << QString();
            else if (v->type() == Value::Type::Double)
                answers << numberToString(v->toDouble());
            else
                answers << v->toString();
            continue;
        }
        if (!def_) {
            answers << kBang;
            continue;
        }
        const int dot = lower.indexOf(QLatin1Char('.'));
        if (dot <= 0) {
            answers << kBang;
            continue;
        }
        const QString obj = lower.left(dot);
        const QString prop = dwprops::canonical(lower.mid(dot + 1));
        // Values worked out on the spot and those with their own field are tried first, then the
        // stored props, then the default of a known property. A page row of 0 counts as not set:
        // the first row then falls back to 1, or 0 without rows, and the last to the row count.
        if (obj == QLatin1String("datawindow")) {
            if (prop == QLatin1String("column.count"))
                answers << QString::number(columnCount());
            else if (prop == QLatin1String("objects")) {
                QStringList names;
                for (const DwObject& o : def_->objects)
                    names << o.name;
                answers << names.join(QLatin1Char('\t'));
            } else if (prop == QLatin1String("firstrowonpage"))
                answers << QString::number(firstRowOnPage_ ? firstRowOnPage_
                                                           : (rowCount() ? 1 : 0));
            else if (prop == QLatin1String("lastrowonpage"))
                answers << QString::number(lastRowOnPage_ ? lastRowOnPage_ : rowCount());
            else if (prop == QLatin1String("table.select"))
                answers << def_->sql;
            else if (prop == QLatin1String("table.update"))
                answers << def_->updateTable;
            else if (prop == QLatin1String("table.sort"))
                answers << (sortSet_ ? sort_ : def_->sort);
            else if (prop == QLatin1String("table.filter"))
                answers << filter_;
            else if (prop == QLatin1String("name"))
                answers << dataObjectName_;
            else if (prop == QLatin1String("processing"))
                answers << styleNumber(def_->style);
            else if (prop.endsWith(QLatin1String(".height")) &&
                     def_->bandHeights.contains(prop.left(prop.size() - 7)))
                answers << QString::number(def_->bandHeights.value(prop.left(prop.size() - 7)));
            else if (def_->props.contains(prop))
                answers << def_->props.value(prop);
            else if (dwprops::isKnownDataWindowProperty(prop))
                answers << dwprops::defaultDataWindowValue(prop);
            else
                answers << kBang;
            continue;
        }
        const int oi = def_->objectIndex(obj);
        if (oi < 0) {
            answers << kBang;
            continue;
        }
        const DwObject& o = def_->objects[size_t(oi)];
        // Name, type and band are fields of the object, so they are answered before the
        // known-property test. A column's type, id, database name, key and update flags come from
        // its entry in columns, which o.column numbers from 1.
        if (prop == QLatin1String("name"))
            answers << o.name;
        else if (prop == QLatin1String("type"))
            answers << o.type;
        else if (prop == QLatin1String("band"))
            answers << o.band;
        else if (!dwprops::isKnown(o.type, prop))
            answers << kBang;
        else if (o.type == QLatin1String("column") && prop == QLatin1String("coltype"))
            answers << def_->columns[size_t(o.column - 1)].type.text();
        else if (o.type == QLatin1String("column") && prop == QLatin1String("id"))
            answers << QString::number(o.column);
        else if (o.type == QLatin1String("column") && prop == QLatin1String("dbname"))
            answers << def_->columns[size_t(o.column - 1)].dbName;
        else if (o.type == QLatin1String("column") && prop == QLatin1String("key"))
            answers << (def_->columns[size_t(o.column - 1)].key ? "yes" : "no");
        else if (o.type == QLatin1String("column") && prop == QLatin1String("update"))
            answers << (def_->columns[size_t(o.column - 1)].updatable ? "yes" : "no");
        else if (o.props.contains(prop))
            answers << o.props.value(prop);
        else
            answers << dwprops::defaultValue(o.type, prop);
    }
    return answers.join(QLatin1Char('\n'));
}

// The value of a property for one row. A plain value is returned as stored, while for
// "default<TAB>expression" the expression is evaluated and the default stands in when that gives
// nothing usable.
QString DataStore::objectProperty(int oi, const QString& prop, long row) {
    settle();
    if (!def_ || oi < 0 || oi >= int(def_->objects.size()))
        return kBang;
    const DwObject& o = def_->objects[size_t(oi)];
    const QString p = dwprops::canonical(prop.toLower());
    if (!dwprops::isKnown(o.type, p))
        return kBang;
    // A property that was not set takes the default for its object type, and that default goes
    // through the same TAB handling.
    const QString raw = o.props.contains(p) ? o.props.value(p) : dwprops::defaultValue(o.type, p);
    const int tab = raw.indexOf(QLatin1Char('\t'));
    if (tab < 0 || p == QLatin1String("values")) // a value list uses TABs of its own
        return raw;
    // The default loses its enclosing quotes, so '0' becomes 0. If just the opening quote is
    // there, because the quotes enclose the whole value, that one alone is removed.
    QString def = raw.left(tab).trimmed();
    if (def.size() >= 2 && (def.front() == QLatin1Char('\'') || def.front() == QLatin1Char('"')) &&
        def.back() == def.front())
        def = def.mid(1, def.size() - 2);
    else if (!def.isEmpty() &&
             (def.front() == QLatin1Char('\'') || def.front() == QLatin1Char('"')))
        def = def.mid(1);
    QString err;
    auto e = bind(raw.mid(tab + 1).trimmed(), &err);
    // An expression that does not bind, fails for this row or gives null falls back to the
    // default, so one bad row does not leave the property without a value.
    if (!e)
        return def;
    err.clear();
    const Value v = e->evaluate(*ctx_, row, &err);
    if (!err.isEmpty() || v.isNull())
        return def;
    if (v.type() == Value::Type::Double)
        return numberToString(v.toDouble());
    // A condition gives "1" or "0", so a Boolean result reads like a numeric flag.
    if (v.type() == Value::Type::Boolean)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

QString DataStore::objectProperty(const QString& object, const QString& prop, long row) {
    // Without a definition the index is -1, which the other overload answers with "!".
    return objectProperty(def_ ? def_->objectIndex(object) : -1, prop, row);
}

QString DataStore::itemText(long row, int col) {
    const Value v = getItem(row, col);
    if (v.isNull())
        return QString();
    const int oi = def_->objectIndex(columnName(col));
    // The row is passed because the format may itself be an expression, so two rows of one column
    // can be formatted differently.
    QString fmt = oi >= 0 ? objectProperty(oi, QStringLiteral("format"), row) : QString();
    // "[general]" and the "!" of an unreadable property both mean that no particular format
    // applies, and neither may reach formatValue as if it were a pattern.
    if (fmt == QLatin1String("[general]") || fmt == QLatin1String("!"))
        fmt.clear();
    return formatValue(v, fmt);
}

} // namespace rt

namespace rt {

// The text a user sees for an item. For dropdown and radio button styles the stored code is
// exchanged for its display text, and whatever finds no match ends in itemText.
QString DataStore::displayText(long row, int col) {
    const Value v = getItem(row, col);
    const int oi = def_ ? def_->objectIndex(columnName(col)) : -1;
    if (oi < 0 || v.isNull())
        return itemText(row, col);
    const DwObject& o = def_->objects[size_t(oi)];
    const QString style = o.props.value(QStringLiteral("edit.style"));
    if (style == QLatin1String("dddw")) {
        DataStore* child = getChild(columnName(col));
        if (child) {
            const int data = child->columnNumber(o.props.value(QStringLiteral("dddw.datacolumn")));
            const int disp =
                child->columnNumber(o.props.value(QStringLiteral("dddw.displaycolumn")));
            // Both column numbers have to be nonzero. Rows count from 1, the first row whose data
            // equals the value wins, and the scan is repeated on each call, so its cost grows with
            // the child's rows.
            if (data && disp)
                for (long r = 1; r <= child->rowCount(); ++r)
                    if (compareValues(child->getItem(r, data), v) == 0)
                        return child->getItem(r, disp).toString();
        }
    } else if (style == QLatin1String("ddlb") || style == QLatin1String("radiobuttons")) {
        const QString text = v.toString();
        for (const QString& entry : splitValueList(o.props.value(QStringLiteral("values")))) {
            // Each entry is "display<TAB>data": with "Activo<TAB>A" the value "A" shows as
            // "Activo". The data is compared as exact text, and an entry without a TAB is passed
            // over.
            const int tab = entry.indexOf(QLatin1Char('\t'));
            if (tab >= 0 && entry.mid(tab + 1) == text)
                return entry.left(tab);
        }
    }
    // A value that is missing from the list or the child is shown formatted as it stands, so an
    // unexpected code remains visible.
    return itemText(row, col);
}

} // namespace rt
