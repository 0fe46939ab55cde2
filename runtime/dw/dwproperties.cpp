/*
 * Answers which properties a drawn object or the data window itself has, and which text each gives
 * when it was never set. The defaults sit in fixed tables, one per object type and one for the
 * data window, built on first use and not changed afterwards. Object lookups pass the name through
 * canonical() first, so a table needs one spelling per property; data window lookups take the name
 * as given and also accept families recognised by pattern or prefix. Names are compared exactly,
 * in lower case. An unknown object property gives "!", an unlisted data window property "?".
 */
#include "runtime/dw/dwproperties.h"

#include <QHash>

namespace rt::dwprops {

namespace {

using Table = QHash<QString, QString>;

// insert replaces the value of a key that is already there, so a later add overrides an earlier
// one. The type tables rely on this: shared defaults go in first, the type's own rows after them.
void add(Table& t, std::initializer_list<std::pair<const char*, const char*>> rows) {
    for (const auto& [k, v] : rows)
        t.insert(QString::fromLatin1(k), QString::fromUtf8(v));
}

// Font, position and colours every drawn object with a frame has.
void addBox(Table& t) {
    add(t, {{"x", "0"},
            {"y", "0"},
            {"width", "0"},
            {"height", "0"},
            {"height.autosize", "no"},
            {"visible", "1"},
            {"tag", ""},
            {"color", "0"},
            {"background.color", "16777215"},
            {"background.mode", "0"},
            {"border", "0"},
            {"pointer", "Arrow!"},
            {"moveable", "0"},
            {"resizeable", "0"},
            {"slideup", "no"},
            {"slideleft", "0"},
            {"alignment", "0"},
            {"font.face", "Tahoma"},
            {"font.height", "-8"},
            {"font.weight", "400"},
            {"font.italic", "0"},
            {"font.underline", "0"},
            {"font.strikethrough", "0"},
            {"font.charset", "0"},
            {"font.family", "2"},
            {"font.pitch", "2"},
            {"accessiblename", ""},
            {"tooltip.text", ""}});
}

// Defaults shared by the line and the closed shapes. No position is set here, because a line has
// two end points while a shape has a corner and a size; each type adds its own.
void addPen(Table& t) {
    add(t, {{"visible", "1"},
            {"tag", ""},
            {"pen.style", "0"},
            {"pen.width", "1"},
            {"pen.color", "0"},
            {"background.mode", "1"},
            {"background.color", "16777215"},
            {"pointer", "Arrow!"},
            {"moveable", "0"},
            {"resizeable", "0"},
            {"slideup", "no"}});
}

const QHash<QString, Table>& tables() {
    // The lambda runs once, at the first call, and the language makes other threads wait until it
    // has finished. Later calls return the same map, so iterators and references into it stay
    // valid between calls.
    static const QHash<QString, Table> all = [] {
        QHash<QString, Table> m;
        Table text;
        addBox(text);
        // This has to follow addBox, since it changes background.mode from the shared "0" to "1".
        // In the other order addBox would put the "0" back.
        add(text, {{"text", ""}, {"background.mode", "1"}, {"format", "[general]"}});
        m.insert("text", text);

        Table column;
        addBox(column);
        // The keys of the list styles use the short prefixes ddlb. and dddw., which is the form
        // canonical() produces. A row added under a long prefix would not be found by isKnown or
        // defaultValue. background.mode is not repeated here, so a column keeps the "0" from
        // addBox.
        add(column, {{"id", "0"},
                     {"dbname", "?"},
                     {"coltype", "?"},
                     {"initial", "?"},
                     {"values", ""},
                     {"validation", "?"},
                     {"validationmsg", "?"},
                     {"format", "[general]"},
                     {"protect", "0"},
                     {"tabsequence", "0"},
                     {"key", "no"},
                     {"update", "no"},
                     {"criteria.required", "no"},
                     {"edit.style", "edit"},
                     {"edit.limit", "0"},
                     {"edit.case", "any"},
                     {"edit.password", "no"},
                     {"edit.required", "no"},
                     {"edit.autoselect", "yes"},
                     {"edit.displayonly", "no"},
                     {"edit.nilisnull", "no"},
                     {"edit.focusrectangle", "no"},
                     {"edit.codetable", "no"},
                     {"edit.hscrollbar", "no"},
                     {"edit.vscrollbar", "no"},
                     {"edit.autohscroll", "yes"},
                     {"edit.autovscroll", "no"},
                     {"edit.format", ""},
                     {"editmask.mask", "?"},
                     {"editmask.required", "no"},
                     {"editmask.spin", "no"},
                     {"editmask.focusrectangle", "no"},
                     {"dddw.name", "?"},
                     {"dddw.displaycolumn", "?"},
                     {"dddw.datacolumn", "?"},
                     {"dddw.required", "no"},
                     {"dddw.allowedit", "no"},
                     {"dddw.limit", "0"},
                     {"dddw.percentwidth", "100"},
                     {"dddw.lines", "0"},
                     {"dddw.vscrollbar", "yes"},
                     {"dddw.hscrollbar", "no"},
                     {"dddw.case", "any"},
                     {"ddlb.required", "no"},
                     {"ddlb.allowedit", "no"},
                     {"ddlb.limit", "0"},
                     {"ddlb.sorted", "no"},
                     {"ddlb.vscrollbar", "yes"},
                     {"ddlb.case", "any"},
                     {"checkbox.on", "?"},
                     {"checkbox.off", "?"},
                     {"checkbox.text", ""},
                     {"checkbox.3d", "no"},
                     {"checkbox.lefttext", "no"},
                     {"checkbox.scale", "no"},
                     {"radiobuttons.columns", "1"},
                     {"radiobuttons.3d", "no"},
                     {"radiobuttons.lefttext", "no"},
                     {"radiobuttons.scale", "no"}});
        m.insert("column", column);

        Table compute;
        addBox(compute);
        // As for text, background.mode is overridden and ends as "1".
        add(compute, {{"expression", ""},
                      {"format", "[general]"},
                      {"coltype", "?"},
                      {"background.mode", "1"}});
        m.insert("compute", compute);

        Table button;
        addBox(button);
        add(button, {{"text", ""},
                     {"filename", ""},
                     {"action", "0"},
                     {"default", "0"},
                     {"cancel", "0"},
                     {"suppresseventprocessing", "0"},
                     {"vtextalign", "0"},
                     {"htextalign", "0"},
                     {"enabled", "1"}});
        m.insert("button", button);

        Table picture;
        addBox(picture);
        add(picture, {{"filename", ""}, {"invert", "0"}, {"originalsize", "0"}});
        m.insert("picture", picture);

        Table line;
        addPen(line);
        add(line, {{"x1", "0"}, {"y1", "0"}, {"x2", "0"}, {"y2", "0"}});
        m.insert("line", line);

        Table rect;
        addPen(rect);
        // A shape adds its corner, size and brush to the pen defaults. It gets none of the font or
        // border rows of addBox, so isKnown("rectangle", "border") is false.
        add(rect, {{"x", "0"},
                   {"y", "0"},
                   {"width", "0"},
                   {"height", "0"},
                   {"brush.color", "16777215"},
                   {"brush.hatch", "6"}});
        m.insert("rectangle", rect);
        m.insert("ellipse", rect);
        // Working on a copy keeps the two extra sizes out of the other shapes: isKnown("ellipse",
        // "ellipsewidth") stays false.
        Table rrect = rect;
        add(rrect, {{"ellipseheight", "0"}, {"ellipsewidth", "0"}});
        m.insert("roundrectangle", rrect);

        Table graph;
        addBox(graph);
        // "category" and "category.label" are two separate keys. The point means nothing to the
        // lookup, so a longer name needs a row of its own even when its first part is listed.
        add(graph, {{"graphtype", "7"},
                    {"title", ""},
                    {"category", ""},
                    {"values", ""},
                    {"series", ""},
                    {"legend", "0"},
                    {"shadecolor", "8421504"},
                    {"elevation", "20"},
                    {"rotation", "-20"},
                    {"perspective", "2"},
                    {"depth", "100"},
                    {"spacing", "100"},
                    {"overlappercent", "0"},
                    {"category.label", ""},
                    {"values.label", ""},
                    {"series.label", ""}});
        m.insert("graph", graph);
        return m;
    }();
    return all;
}

// Kept apart from tables(), so that isObjectType does not take the data window for an object kind.
// Lookups here do not go through canonical(), so an alias would need its own row.
const Table& dataWindowTable() {
    static const Table t = [] {
        Table d;
        add(d, {{"color", "16777215"},
                {"column.count", "0"},
                {"objects", ""},
                {"firstrowonpage", "0"},
                {"lastrowonpage", "0"},
                {"processing", "1"},
                {"units", "0"},
                {"readonly", "no"},
                {"bands", ""},
                {"name", ""},
                {"syntax", ""},
                {"table.select", ""},
                {"table.update", ""},
                {"table.updatewhere", "0"},
                {"table.sort", ""},
                {"table.filter", ""},
                {"table.arguments", ""},
                {"selected", ""},
                {"selected.data", ""},
                {"grid.lines", "0"},
                {"grid.columnmove", "yes"},
                {"horizontalscrollposition", "0"},
                {"verticalscrollposition", "0"},
                {"horizontalscrollmaximum", "0"},
                {"verticalscrollmaximum", "0"},
                {"nodelimiter", "no"},
                {"retrieve.asneeded", "no"},
                {"rows_per_detail", "1"},
                {"zoom", "100"},
                {"pointer", "Arrow!"},
                {"tag", ""},
                {"brushmode", "0"},
                {"gradient.color", "8421504"},
                {"export.pdf.method", "native"},
                {"export.pdf.distill.custompostscript", "0"},
                {"export.pdf.nativepdf.customsize", "0"},
                {"export.pdf.nativepdf.customorientation", "0"},
                {"export.pdf.nativepdf.usepapersize", "yes"},
                {"export.pdf.nativepdf.imageformat", "0"},
                {"export.pdf.xslfop.print", "no"},
                {"print.documentname", ""},
                {"print.orientation", "0"},
                {"print.paper.size", "0"},
                {"print.paper.source", "0"},
                {"print.margin.top", "96"},
                {"print.margin.bottom", "96"},
                {"print.margin.left", "110"},
                {"print.margin.right", "110"},
                {"print.copies", "1"},
                {"print.collate", "yes"},
                {"print.duplex", "0"},
                {"print.page.range", ""},
                {"print.page.rangeinclude", "0"},
                {"print.prompt", "no"},
                {"print.buttons", "no"},
                {"crosstab.rows", ""},
                {"crosstab.columns", ""},
                {"crosstab.values", ""},
                {"print.preview", "no"},
                {"print.preview.zoom", "100"},
                {"print.preview.rulers", "no"},
                {"print.preview.buttons", "no"},
                {"print.preview.outline", "yes"},
                {"print.filename", ""},
                {"print.scale", "100"},
                {"print.canusedefaultprinter", "yes"},
                {"print.overrideprintjob", "no"},
                {"print.printername", ""},
                {"print.quality", "0"},
                {"print.color", "0"},
                {"header.height", "0"},
                {"detail.height", "0"},
                {"summary.height", "0"},
                {"footer.height", "0"},
                {"header.height.autosize", "no"},
                {"detail.height.autosize", "no"},
                {"summary.height.autosize", "no"},
                {"footer.height.autosize", "no"},
                {"header.color", "536870912"},
                {"detail.color", "536870912"},
                {"summary.color", "536870912"},
                {"footer.color", "536870912"}});
        return d;
    }();
    return t;
}

// Numbered bands are open-ended and cannot be listed as rows. "header.2.height" and
// "trailer.1.height.autosize" match. "header.height" does not, as the bands without a number have
// rows in dataWindowTable, and "header.2.pointer" is refused because the pattern is anchored at
// both ends.
bool isGroupBandProperty(const QString& prop) {
    static const QRegularExpression re(
        QStringLiteral("^(header|trailer)\\.\\d+\\.(height|color|height\\.autosize)$"));
    return re.match(prop).hasMatch();
}

} // namespace

// Expects lower case, since the comparisons are case sensitive. A name without an alias comes back
// unchanged, so applying this twice does no harm.
QString canonical(const QString& prop) {
    // 16 is the length of the prefix with its point, so mid keeps what follows it:
    // "dropdownlistbox.required" gives "ddlb.required". Prefix and number have to change together.
    if (prop.startsWith(QLatin1String("dropdownlistbox.")))
        return QStringLiteral("ddlb.") + prop.mid(16);
    // This prefix with its point has 19 characters: "dropdowndatawindow.name" gives "dddw.name".
    if (prop.startsWith(QLatin1String("dropdowndatawindow.")))
        return QStringLiteral("dddw.") + prop.mid(19);
    if (prop == QLatin1String("background.colour"))
        return QStringLiteral("background.color");
    return prop;
}

bool isKnown(const QString& type, const QString& prop) {
    auto it = tables().constFind(type);
    if (it == tables().constEnd())
        return false;
    // name, type and band are accepted for every type in the map although no type's table lists
    // them. defaultValue answers "!" for these three, so their values have to come from the object
    // itself.
    return it->contains(canonical(prop)) || prop == QLatin1String("name") ||
           prop == QLatin1String("type") || prop == QLatin1String("band");
}

// An unknown type and an unknown property both give "!", which keeps them apart from the "?" that
// a table row uses for a property that exists without a value.
QString defaultValue(const QString& type, const QString& prop) {
    auto it = tables().constFind(type);
    if (it == tables().constEnd())
        return QStringLiteral("!");
    return it->value(canonical(prop), QStringLiteral("!"));
}

// The map of defaults doubles as the list of kinds, so a type inserted in tables() is accepted
// here at once.
bool isObjectType(const QString& type) {
    return tables().contains(type);
}

// A name that begins with print. or export. passes whether it is listed or not: "print.foo" is
// known, and defaultDataWindowValue gives "?" for it.
bool isKnownDataWindowProperty(const QString& prop) {
    return dataWindowTable().contains(prop) || isGroupBandProperty(prop) ||
           prop.startsWith(QLatin1String("print.")) || prop.startsWith(QLatin1String("export."));
}

QString defaultDataWindowValue(const QString& prop) {
    // Asked before the table, which has no rows for numbered bands and would give "?".
    // "header.1.height.autosize" ends in .autosize and gives "no"; once colour and autosize are
    // ruled out, the pattern leaves a height, which is "0".
    if (isGroupBandProperty(prop))
        return prop.endsWith(QLatin1String(".color"))      ? QStringLiteral("536870912")
               : prop.endsWith(QLatin1String(".autosize")) ? QStringLiteral("no")
                                                           : QStringLiteral("0");
    // An unlisted name of an open family and an unknown name both give "?" here.
    // isKnownDataWindowProperty is what tells them apart.
    return dataWindowTable().value(prop, QStringLiteral("?"));
}

} // namespace rt::dwprops
