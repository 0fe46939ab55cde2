/*
 * Keeps an ordered list of report parameters and moves them into and out of an entry form. The
 * parameters are added first, then the form's columns are formatted from them, and after the
 * user's input row 1 is read back into a list of typed values. Positions are counted from 1 for
 * callers and from 0 in the vectors. A value can also be set directly, which skips the form but
 * still needs the parameter to have been added.
 */
#include "reports/framework/n_parametros_de_reportes.h"

#include "runtime/core/expression.h"
#include "runtime/dw/datawindow.h"

n_parametros_de_reportes::n_parametros_de_reportes() {
    setClassName(QStringLiteral("n_parametros_de_reportes"));
}

// The four lists grow together, so index j means the same parameter in each of them and
// ii_parametros equals their length. Code that adds to one list must add to the others. ia_valor
// is apart: it grows when values are read or set.
int n_parametros_de_reportes::agregar(const QString& columna, const QString& valor_inicial,
                                      const QString& titulo, const QString& lista_valores) {
    is_columna.push_back(columna);
    is_valor_inicial.push_back(valor_inicial);
    is_titulo_columna.push_back(titulo);
    is_lista_valores.push_back(lista_valores);
    ++ii_parametros;
    return 1;
}

// The caption is passed as a null string, not an empty one: null tells the formatting step to
// leave the label's text alone.
int n_parametros_de_reportes::of_agregar_parametro(const QString& columna,
                                                   const QString& valor_inicial) {
    return agregar(columna, valor_inicial, QString(), QString());
}

int n_parametros_de_reportes::of_agregar_parametro_con_titulo(const QString& columna,
                                                              const QString& valor_inicial,
                                                              const QString& titulo) {
    return agregar(columna, valor_inicial, titulo, QString());
}

int n_parametros_de_reportes::of_agregar_parametro_con_valores(const QString& columna,
                                                               const QString& valor_inicial,
                                                               const QString& titulo,
                                                               const QString& lista_valores) {
    return agregar(columna, valor_inicial, titulo, lista_valores);
}

// The file filter belongs to the whole object and not to the parameter, so a later call replaces
// the filter of an earlier one.
int n_parametros_de_reportes::of_agregar_parametro_archivo(const QString& columna,
                                                           const QString& valor_inicial,
                                                           const QString& titulo,
                                                           const QString& filtro) {
    is_filtro_archivo = filtro;
    return agregar(columna, valor_inicial, titulo, QString());
}

int n_parametros_de_reportes::of_set_titulo(const QString& titulo) {
    is_titulo = titulo;
    return 1;
}

// Position 1 is index 0; a position outside 1 to ii_parametros gives a null string.
QString n_parametros_de_reportes::of_columna(int i) const {
    return i >= 1 && i <= ii_parametros ? is_columna[size_t(i - 1)] : QString();
}

int n_parametros_de_reportes::of_formatear_formulario(rt::DataWindow* dw) {
    if (!dw)
        return 1;
    const int columnas = dw->describe(QStringLiteral("datawindow.column.count")).toInt();
    // Columns are addressed by number here, so those the report did not list are locked too. The
    // listed ones are reopened afterwards; the reverse order would lock them again.
    for (int n = 1; n <= columnas; ++n) {
        dw->modify(QStringLiteral("#%1.protect=1").arg(n));
        dw->modify(QStringLiteral("#%1.background.mode='1'").arg(n));
    }
    // Captions, initial values and value lists are pasted between quotes: escaped, so a quote
    // inside a report's text cannot end the value early.
    for (int j = 0; j < ii_parametros; ++j) {
        const QString& x = is_columna[size_t(j)];
        dw->modify(x + QStringLiteral(".protect=0"));
        dw->modify(x + QStringLiteral(".background.mode='0'"));
        // The label of a column is expected under the column's name with t_ in front: for `fecha`
        // it is t_fecha.
        dw->modify(QStringLiteral("t_") + x + QStringLiteral(".font.Weight='700'"));
        dw->modify(QStringLiteral("t_") + x + QStringLiteral(".color='0'"));
        // Tests for null and not for empty, so a caption given as empty text still replaces the
        // label's own.
        if (!is_titulo_columna[size_t(j)].isNull())
            dw->modify(QStringLiteral("t_") + x + QStringLiteral(".text='") +
                       rt::escapeForExpression(is_titulo_columna[size_t(j)]) + QStringLiteral("'"));
    }
    for (int j = 0; j < ii_parametros; ++j) {
        const QString& v = is_valor_inicial[size_t(j)];
        // An empty initial value is not sent, and the column keeps the one in its definition.
        if (!v.isEmpty())
            dw->modify(is_columna[size_t(j)] + QStringLiteral(".initial='") +
                       rt::escapeForExpression(v) + QStringLiteral("'"));
    }
    for (int j = 0; j < ii_parametros; ++j) {
        const QString& l = is_lista_valores[size_t(j)];
        if (!l.isEmpty())
            dw->modify(is_columna[size_t(j)] + QStringLiteral(".values='") +
                       rt::escapeForExpression(l) + QStringLiteral("'"));
    }
    return 1;
}

int n_parametros_de_reportes::of_leer_formulario(rt::DataWindow* dw) {
    if (!dw)
        return 1;
    rt::DataStore& ds = dw->store();
    for (int j = 0; j < ii_parametros; ++j) {
        const QString& x = is_columna[size_t(j)];
        // Four letters are enough to tell the types apart and drop the length or scale: char(10)
        // gives "char" and decimal(2) gives "deci".
        const QString tipo = dw->describe(x + QStringLiteral(".ColType")).left(4).toLower();
        rt::Value v;
        bool guardar = true;
        if (tipo == QLatin1String("char")) {
            v = ds.getItemString(1, x);
            // An empty field is stored as a null that carries the column's type, so the type is
            // still known when the value is passed on. The other branches do the same.
            if (v.isNull())
                v = rt::Value::null(rt::Value::Type::String);
        } else if (tipo == QLatin1String("date")) {
            v = ds.getItemDate(1, x);
            if (v.isNull())
                v = rt::Value::null(rt::Value::Type::Date);
        } else if (tipo == QLatin1String("deci") || tipo == QLatin1String("numb") ||
                   tipo == QLatin1String("real")) {
            // Read exactly: a decimal parameter keeps every digit the user typed.
            const rt::Value d = ds.getItemDecimal(1, x);
            v = d.isNull() ? rt::Value::null(rt::Value::Type::Decimal) : rt::Value(d.toDecimal());
        } else if (tipo == QLatin1String("int")) {
            const rt::Value d = ds.getItemDecimal(1, x);
            v = d.isNull() ? rt::Value::null(rt::Value::Type::Int16)
                           : rt::Value::fromInt16(int16_t(d.toLongLong()));
        } else if (tipo == QLatin1String("long")) {
            const rt::Value d = ds.getItemDecimal(1, x);
            v = d.isNull() ? rt::Value::null(rt::Value::Type::Int32)
                           : rt::Value(int(d.toLongLong()));
        } else {
            // A column of another type, or a name the form does not have, is passed over and its
            // position keeps what it held.
            guardar = false;
        }
        if (!guardar)
            continue;
        // Grows only as far as the position being written; positions skipped before it hold
        // default values.
        if (ia_valor.size() < size_t(j + 1))
            ia_valor.resize(size_t(j + 1));
        ia_valor[size_t(j)] = v;
    }
    return 1;
}

// The limit is the number of stored values, not of parameters, so asking before the form was read
// gives a default Value.
rt::Value n_parametros_de_reportes::of_valor(int i) const {
    if (i < 1 || size_t(i) > ia_valor.size())
        return rt::Value();
    return ia_valor[size_t(i - 1)];
}

// Without a registered check there is nothing to object to, and the answer is a null string.
QString n_parametros_de_reportes::of_revisar(QString* columna) const {
    return inv_revision ? inv_revision(*this, columna) : QString();
}

// A position for which no parameter was added is ignored without notice, so the parameters must be
// added first.
void n_parametros_de_reportes::of_set_valor(int i, const rt::Value& valor) {
    if (i < 1 || i > ii_parametros)
        return;
    if (ia_valor.size() < size_t(i))
        ia_valor.resize(size_t(i));
    ia_valor[size_t(i - 1)] = valor;
}
