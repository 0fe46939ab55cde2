/*
 * Turns the text of a data-window expression into a tree of nodes by recursive descent with one
 * token of lookahead, and supplies quote escaping and the default answers of an evaluation
 * context. The static parse functions make a parser for one text; its lexer fills the current
 * token and the grammar functions consume it, from "or" down to single operands, noting names,
 * totals and volatile calls in the Expression being built. The first error recorded ends the parse
 * with a null result. Binding names to ids is a second pass, run only on a tree already accepted.
 */
#include <cmath>
#include <cstring>

#include "runtime/core/datetime.h"
#include "runtime/core/expression.h"
#include "runtime/core/expression_p.h"

namespace rt {

using expr::CaseArm;
using expr::CaseTest;
using expr::Fn;
using expr::Node;
using expr::Op;
using NodePtr = std::unique_ptr<Node>;

namespace {

// Bad marks text that no token rule accepts. Some lexers record a specific message with it, others
// leave the reporting to the grammar.
enum class Tok {
    End,
    Number,
    String,
    Date, // date, datetime or time literal
    Ident,
    ColNum,
    LParen,
    RParen,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Caret,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Bad,
};

// The current token. Literals fill value, identifiers fill text and #n fills number; the other
// fields keep their defaults because next() starts from a fresh Token. pos and end delimit the
// source text quoted in messages.
struct Token {
    Tok kind = Tok::End;
    int pos = 0; // 0-based start
    int end = 0;
    QString text; // identifiers lower case
    Value value;
    int number = 0; // #n
};

// Argument counts are inclusive bounds, compared once the whole argument list has been read.
struct FnInfo {
    const char* name;
    Fn fn;
    int minArgs;
    int maxArgs;
};

// Looked up with an identifier already in lower case, so entries must be lower case too. "case" is
// absent because its when/then arms have their own grammar. "date" allows 1 to 3 here, and
// parseCall refuses two arguments separately.
constexpr FnInfo kFunctions[] = {
    {"if", Fn::If, 3, 3},
    {"isnull", Fn::IsNull, 1, 1},
    {"isrownew", Fn::IsRowNew, 0, 0},
    {"isselected", Fn::IsSelected, 0, 0},
    {"getrow", Fn::GetRow, 0, 0},
    {"currentrow", Fn::CurrentRow, 0, 0},
    {"rowcount", Fn::RowCount, 0, 0},
    {"mod", Fn::Mod, 2, 2},
    {"abs", Fn::Abs, 1, 1},
    {"round", Fn::Round, 2, 2},
    {"truncate", Fn::Truncate, 2, 2},
    {"rgb", Fn::Rgb, 3, 3},
    {"page", Fn::Page, 0, 0},
    {"pagecount", Fn::PageCount, 0, 0},
    {"trim", Fn::Trim, 1, 1},
    {"lefttrim", Fn::LeftTrim, 1, 1},
    {"righttrim", Fn::RightTrim, 1, 1},
    {"len", Fn::Len, 1, 1},
    {"left", Fn::Left, 2, 2},
    {"right", Fn::Right, 2, 2},
    {"mid", Fn::Mid, 2, 3},
    {"pos", Fn::Pos, 2, 3},
    {"upper", Fn::Upper, 1, 1},
    {"lower", Fn::Lower, 1, 1},
    {"string", Fn::String, 1, 2},
    {"number", Fn::Number, 1, 1},
    {"dec", Fn::Dec, 1, 1},
    {"long", Fn::Long, 1, 1},
    {"integer", Fn::Integer, 1, 1},
    {"real", Fn::Real, 1, 1},
    {"double", Fn::Real, 1, 1},
    {"date", Fn::Date, 1, 3},
    {"year", Fn::Year, 1, 1},
    {"month", Fn::Month, 1, 1},
    {"day", Fn::Day, 1, 1},
    {"today", Fn::Today, 0, 0},
    {"isnumber", Fn::IsNumber, 1, 1},
    {"isdate", Fn::IsDate, 1, 1},
    {"fill", Fn::Fill, 2, 2},
    {"replace", Fn::Replace, 4, 4},
    {"sum", Fn::Sum, 1, 1},
    {"max", Fn::Max, 1, 1},
    {"min", Fn::Min, 1, 1},
    {"count", Fn::Count, 1, 1},
    {"avg", Fn::Avg, 1, 1},
};

// A new total has to be listed here, or parseCall would build it as a plain Call with no "for"
// clause, scope or cache.
bool isAggregateFn(Fn f) {
    return f == Fn::Sum || f == Fn::Max || f == Fn::Min || f == Fn::Count || f == Fn::Avg;
}

// Words that end an operand; they cannot be names.
bool isReserved(const QString& w) {
    // Function names are not listed, so a column may be called "date" or "page": parsePrimary
    // reads such a word as a call only when "(" follows.
    static const char* const words[] = {"and",     "or",   "not",  "like", "in",
                                        "between", "when", "then", "else", "for"};
    for (const char* r : words)
        if (w == QLatin1String(r))
            return true;
    return false;
}

// Letters are those of Unicode, so accented names work. Digits and "$" are accepted only after the
// first character.
bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

// Serves one text: the cursor, the error and the aggregate state are not reset between runs.
// Grammar functions return a non-null node even after an error, a Literal placeholder if need be,
// so callers can link results without checking them; run() then drops the whole tree.
class ExpressionParser {
public:
    explicit ExpressionParser(const QString& text) : s_(text) {}

    std::shared_ptr<const Expression> run(QString* error) {
        // The constructor is private and open to this class as a friend, so make_shared could not
        // call it.
        std::shared_ptr<Expression> e(new Expression());
        // addName and parseCall store names, flags and scopes through this pointer while the tree
        // is being built.
        e_ = e.get();
        e->text_ = s_;
        next();
        if (tok_.kind == Tok::End) {
            fail(tok_.pos, QStringLiteral("la expresión está vacía"));
        } else {
            e->root_ = parseOr();
            // The grammar stops at the first token it cannot use. Without this test "a = 1 b"
            // would be accepted as "a = 1".
            if (ok() && tok_.kind != Tok::End)
                fail(tok_.pos, QStringLiteral("sobra «%1»").arg(tokenText()));
            if (ok())
                checkHeight(*e->root_);
        }
        if (!ok()) {
            if (error)
                *error = error_;
            return nullptr;
        }
        return e;
    }

    // Replaces names by the context's ids; false (with the message) on an unknown name.
    static bool bind(Node& n, const ExpressionContext& ctx, QString* error) {
        // For #n the id field holds the column number until the context's answer replaces it. A
        // failure can leave some nodes bound and others not, so the tree must then be dropped, as
        // parse() does.
        if (n.op == Op::Name) {
            const int id = ctx.resolveName(n.name);
            if (id <= 0) {
                if (error)
                    *error = QStringLiteral("Columna desconocida «%1» en la posición %2")
                                 .arg(n.name)
                                 .arg(n.pos);
                return false;
            }
            n.op = Op::Item;
            n.id = id;
        } else if (n.op == Op::ColumnNumber) {
            const int id = ctx.resolveColumnNumber(n.id);
            if (id <= 0) {
                if (error)
                    *error = QStringLiteral("No existe la columna #%1 (posición %2)")
                                 .arg(n.id)
                                 .arg(n.pos);
                return false;
            }
            n.op = Op::Item;
            n.id = id;
        }
        // The first unknown name is the one reported: the rest of the tree is left alone.
        bool ok = true;
        // The test of ok comes first so that bind is not called again after a failure. The
        // recursion stays within kMaxNesting because run() has already checked the height.
        n.forEachChild([&](NodePtr& k) { ok = ok && bind(*k, ctx, error); });
        return ok;
    }

    // Gives a mutable node out of a const Expression, which lets parse() bind the tree before
    // handing it to the caller.
    static Node* root(const Expression& e) { return e.root_.get(); }

private:
    // The message itself is the error state, so an empty message would count as success.
    bool ok() const { return error_.isEmpty(); }

    // Chains of comparisons or arithmetic ("a + b + c …") grow the tree one level per term
    // without nesting the grammar; the evaluator walks the tree recursively, so its height is
    // held to the same limit.
    void checkHeight(Node& root) {
        // Uses an explicit stack because the tree being measured may be too tall to recurse into.
        // The root counts as 1: "a + b + c" is Add(Add(a, b), c), height 3, so a sum of 128 plain
        // terms passes and one of 129 fails.
        std::vector<std::pair<Node*, int>> stack{{&root, 1}};
        while (!stack.empty()) {
            auto [n, h] = stack.back();
            stack.pop_back();
            if (h > Expression::kMaxNesting) {
                // Node positions count from 1 and fail() expects one counted from 0.
                failTooDeep(n->pos - 1);
                return;
            }
            n->forEachChild([&](NodePtr& k) { stack.emplace_back(k.get(), h + 1); });
        }
    }

    // Keeps the first error, since grammar functions may go on for a few steps after a failure and
    // report mere consequences. The message text is inserted last, so a "%1" within quoted source
    // text stays as it is.
    void fail(int pos0, const QString& what) {
        if (ok())
            error_ =
                QStringLiteral("Error de sintaxis en la posición %1: %2").arg(pos0 + 1).arg(what);
    }

    QString tokenText() const {
        if (tok_.kind == Tok::End)
            return QStringLiteral("fin de la expresión");
        return s_.mid(tok_.pos, std::max(1, tok_.end - tok_.pos));
    }

    void failExpected(const QString& what) {
        if (tok_.kind == Tok::End)
            fail(tok_.pos, QStringLiteral("se esperaba %1 y terminó la expresión").arg(what));
        else
            fail(tok_.pos,
                 QStringLiteral("se esperaba %1 en lugar de «%2»").arg(what, tokenText()));
    }

    // Tokens count positions from 0 and nodes from 1; the shift is made here.
    NodePtr make(Op op, int pos0) {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->pos = pos0 + 1;
        return n;
    }

    NodePtr binary(Op op, NodePtr l, NodePtr r, int pos0) {
        auto n = make(op, pos0);
        n->kids.push_back(std::move(l));
        n->kids.push_back(std::move(r));
        return n;
    }

    bool isWord(const char* w) const {
        return tok_.kind == Tok::Ident && tok_.text == QLatin1String(w);
    }

    // Lexes one token ahead, then puts the cursor and the current token back, so the caller can
    // decide before consuming anything.
    bool peekIsWord(const char* w) {
        const int save = i_;
        Token saved = tok_;
        next();
        const bool r = isWord(w);
        i_ = save;
        tok_ = saved;
        return r;
    }

    // ---- lexer ----

    void next() {
        // Only these four characters separate tokens; a no-break space, for one, ends up as Bad in
        // the default case below.
        const int n = s_.size();
        while (i_ < n && (s_[i_] == u' ' || s_[i_] == u'\t' || s_[i_] == u'\r' || s_[i_] == u'\n'))
            ++i_;
        tok_ = Token();
        tok_.pos = i_;
        if (i_ >= n) {
            tok_.kind = Tok::End;
            tok_.end = i_;
            return;
        }
        const QChar c = s_[i_];
        // A leading dot starts a number only before a digit: ".5" is a number, "." alone is Bad.
        if (c.isDigit() || (c == u'.' && i_ + 1 < n && s_[i_ + 1].isDigit())) {
            lexNumber();
        } else if (c == u'\'' || c == u'"') {
            lexString(c);
        } else if (isIdentStart(c)) {
            int j = i_;
            while (j < n && isIdentChar(s_[j]))
                ++j;
            // Lowering the text here makes keywords, functions and column names case-insensitive
            // in one place. String literals take another path and keep their case.
            tok_.kind = Tok::Ident;
            tok_.text = s_.mid(i_, j - i_).toLower();
            i_ = j;
        } else if (c == u'#') {
            int j = i_ + 1;
            long long v = 0;
            // The bound ends the loop long before v could overflow; v is at most 999999. In
            // "#1234567" the token is #123456 and the 7 becomes a number of its own, which the
            // grammar then rejects.
            while (j < n && s_[j].isDigit() && v < 100000)
                v = v * 10 + s_[j++].digitValue();
            if (j == i_ + 1) {
                tok_.kind = Tok::Bad;
                ++i_;
            } else {
                tok_.kind = Tok::ColNum;
                tok_.number = int(v);
                i_ = j;
            }
        } else {
            ++i_;
            // c is already consumed and d is the character after it, or a null character at the
            // end of the text, so a final "<" still reads as Lt.
            const QChar d = i_ < n ? s_[i_] : QChar();
            switch (c.unicode()) {
            case '(':
                tok_.kind = Tok::LParen;
                break;
            case ')':
                tok_.kind = Tok::RParen;
                break;
            case ',':
                tok_.kind = Tok::Comma;
                break;
            case '+':
                tok_.kind = Tok::Plus;
                break;
            case '-':
                tok_.kind = Tok::Minus;
                break;
            case '*':
                tok_.kind = Tok::Star;
                break;
            case '/':
                tok_.kind = Tok::Slash;
                break;
            case '^':
                tok_.kind = Tok::Caret;
                break;
            case '=':
                tok_.kind = Tok::Eq;
                break;
            case '<':
                if (d == u'>') {
                    tok_.kind = Tok::Ne;
                    ++i_;
                } else if (d == u'=') {
                    tok_.kind = Tok::Le;
                    ++i_;
                } else {
                    tok_.kind = Tok::Lt;
                }
                break;
            case '>':
                if (d == u'=') {
                    tok_.kind = Tok::Ge;
                    ++i_;
                } else {
                    tok_.kind = Tok::Gt;
                }
                break;
            // "!=" is a second spelling of "<>"; "!" alone has no meaning.
            case '!':
                if (d == u'=') {
                    tok_.kind = Tok::Ne;
                    ++i_;
                } else {
                    tok_.kind = Tok::Bad;
                }
                break;
            default:
                tok_.kind = Tok::Bad;
                break;
            }
        }
        tok_.end = i_;
    }

    // Length of the run of digits from j, 0 when there is none. Callers compare it with an exact
    // count, so "2024-1-5" does not have the shape of a date.
    int digitsAt(int j) const {
        int k = j;
        while (k < s_.size() && s_[k].isDigit())
            ++k;
        return k - j;
    }

    // yyyy-mm-dd [hh:mm[:ss[.ffffff]]] or hh:mm:ss, written unquoted.
    bool lexDateOrTime() {
        // True means a token was set, which includes the Bad one for a date that does not exist.
        // False leaves i_ in place, so lexNumber can read a plain number from the same spot.
        // "2024-01-15" is a date, while "2024 - 01 - 15" with spaces is arithmetic.
        const int n = s_.size();
        // Refuses a match that runs on into a name, so "2024-01-15x" is not taken as a date
        // followed by x.
        auto boundary = [&](int j) {
            return j >= n || !(s_[j].isLetterOrNumber() || s_[j] == u'_');
        };
        // Accepts hh:mm with optional seconds and fraction and gives the index just past it. For
        // "10:30:45.123" from j = 0, k is 5 after the minutes, 8 after the seconds and 8 + 1 + 3 =
        // 12 after the fraction.
        auto timeAt = [&](int j, int* end) -> bool {
            if (digitsAt(j) != 2 || j + 2 >= n || s_[j + 2] != u':' || digitsAt(j + 3) != 2)
                return false;
            int k = j + 5;
            if (k < n && s_[k] == u':' && digitsAt(k + 1) == 2) {
                k += 3;
                if (k < n && s_[k] == u'.' && digitsAt(k + 1) > 0)
                    k += 1 + digitsAt(k + 1);
            }
            if (!boundary(k))
                return false;
            *end = k;
            return true;
        };
        int j = i_;
        if (digitsAt(j) == 4 && j + 4 < n && s_[j + 4] == u'-' && digitsAt(j + 5) == 2 &&
            j + 7 < n && s_[j + 7] == u'-' && digitsAt(j + 8) == 2 && boundary(j + 10)) {
            // The digit counts have checked the shape; this checks the calendar, so 2024-02-29
            // passes and 2024-02-30 does not.
            const QDate d = QDate::fromString(s_.mid(j, 10), QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) {
                // Shaped as a date: never read as a subtraction.
                fail(i_, QStringLiteral("la fecha «%1» no existe").arg(s_.mid(j, 10)));
                tok_.kind = Tok::Bad;
                i_ = j + 10;
                return true;
            }
            int end = j + 10;
            int tEnd = 0;
            // Exactly one space joins a time to its date, and seconds may be missing: "2024-01-15
            // 10:30" is a single datetime token.
            if (end + 1 < n && s_[end] == u' ' && timeAt(end + 1, &tEnd)) {
                const auto t = parseTime(s_.mid(end + 1, tEnd - end - 1));
                if (!t)
                    return false;
                tok_.value = Value(QDateTime(d, *t));
                end = tEnd;
            } else {
                tok_.value = Value(d);
            }
            tok_.kind = Tok::Date;
            i_ = end;
            return true;
        }
        int tEnd = 0;
        // A time on its own needs seconds: "10:30:00" has 8 characters and passes, "10:30" has 5
        // and does not.
        if (timeAt(j, &tEnd) && tEnd - j >= 8) {
            const auto t = parseTime(s_.mid(j, tEnd - j));
            if (!t)
                return false;
            tok_.kind = Tok::Date;
            tok_.value = Value(*t);
            i_ = tEnd;
            return true;
        }
        return false;
    }

    void lexNumber() {
        // Dates and times go first, or "2024-01-15" would be read as the number 2024 followed by a
        // minus.
        if (lexDateOrTime())
            return;
        const int n = s_.size();
        int j = i_;
        while (j < n && s_[j].isDigit())
            ++j;
        bool fraction = false;
        if (j < n && s_[j] == u'.') {
            fraction = true;
            ++j;
            while (j < n && s_[j].isDigit())
                ++j;
        }
        bool exponent = false;
        if (j < n && (s_[j] == u'e' || s_[j] == u'E')) {
            // An exponent counts only with a digit after it. "2e5" becomes a double; in "2e" j
            // stays on the "e", and the identifier test below turns the token into Bad instead of
            // splitting it into 2 and a name.
            int k = j + 1;
            if (k < n && (s_[k] == u'+' || s_[k] == u'-'))
                ++k;
            if (k < n && s_[k].isDigit()) {
                exponent = true;
                j = k;
                while (j < n && s_[j].isDigit())
                    ++j;
            }
        }
        const QString text = s_.mid(i_, j - i_);
        if (j < n && isIdentStart(s_[j])) {
            tok_.kind = Tok::Bad;
            i_ = j;
            return;
        }
        tok_.kind = Tok::Number;
        // Exact types are preferred: long long for integers, Decimal for those that do not fit and
        // for numbers with a point, and double only for an exponent or when Decimal::parse does
        // not take the text. 9223372036854775808, one above the largest long long, is therefore
        // tried as a Decimal.
        if (exponent) {
            tok_.value = Value(text.toDouble());
        } else if (!fraction) {
            bool fits = false;
            const long long v = text.toLongLong(&fits);
            if (fits)
                tok_.value = Value(v);
            else if (auto d = Decimal::parse(text))
                tok_.value = Value(*d);
            else
                tok_.value = Value(text.toDouble());
        } else if (auto d = Decimal::parse(text)) {
            tok_.value = Value(*d);
        } else {
            tok_.value = Value(text.toDouble());
        }
        // Beyond the range of a double the literal would read as infinity.
        if (tok_.value.type() == Value::Type::Double && !std::isfinite(tok_.value.toDouble())) {
            fail(i_, QStringLiteral("el número «%1» es demasiado grande").arg(text));
            tok_.kind = Tok::Bad;
        }
        i_ = j;
    }

    // Builds the value with its escapes undone: 'it~'s' gives it's. The other kind of quote needs
    // no escape. In 'abc~' the tilde takes the last quote as text, so the literal counts as
    // unclosed.
    void lexString(QChar quote) {
        const int n = s_.size();
        QString out;
        int j = i_ + 1;
        while (j < n && s_[j] != quote) {
            QChar c = s_[j];
            if (c == u'~' && j + 1 < n) {
                const QChar e = s_[j + 1];
                switch (e.unicode()) {
                case 't':
                    c = u'\t';
                    break;
                case 'r':
                    c = u'\r';
                    break;
                case 'n':
                    c = u'\n';
                    break;
                default:
                    c = e;
                    break; // ~' ~" ~~ and any other character taken as it is
                }
                j += 2;
            } else {
                ++j;
            }
            out.append(c);
        }
        if (j >= n) {
            // Reported at the opening quote, as the place where the closing one belongs is
            // unknown. The cursor then jumps to the end, because the rest has already been read as
            // part of the literal.
            fail(i_, QStringLiteral("el texto que empieza aquí no se cierra con %1").arg(quote));
            tok_.kind = Tok::Bad;
            i_ = n;
            return;
        }
        tok_.kind = Tok::String;
        tok_.value = Value(out);
        i_ = j + 1;
    }

    // ---- grammar ----

    // One level deeper in the grammar's recursion; false (with the message) beyond the limit, so
    // a text of thousands of nested parentheses is an error and never exhausts the stack.
    class Nest {
    public:
        // Counts before testing, and the destructor takes the level back in either case, so depth_
        // stays balanced on error paths. The outermost parseOr uses level 1, which leaves room for
        // 127 parentheses around a plain operand.
        explicit Nest(ExpressionParser& p) : p_(p) {
            if (++p_.depth_ > Expression::kMaxNesting)
                p_.failTooDeep(p_.tok_.pos);
        }
        ~Nest() { --p_.depth_; }
        // Tests for an error of whatever kind, not just depth: a guarded function entered after an
        // earlier failure returns at once without consuming text.
        explicit operator bool() const { return p_.ok(); }

    private:
        ExpressionParser& p_;
    };

    void failTooDeep(int pos0) {
        fail(pos0,
             QStringLiteral("la expresión anida más de %1 niveles").arg(Expression::kMaxNesting));
    }

    // "a or b or c": one node with every term, so a chain of thousands of terms is as deep as
    // one of two.
    NodePtr parseOr() {
        // Parentheses, call arguments, "in" lists and case results come back through this
        // function, so the level counted here bounds their nesting.
        const Nest nest(*this);
        if (!nest)
            return make(Op::Literal, tok_.pos);
        NodePtr l = parseAnd();
        if (!ok() || !isWord("or"))
            return l;
        auto n = make(Op::Or, tok_.pos);
        n->kids.push_back(std::move(l));
        while (ok() && isWord("or")) {
            next();
            n->kids.push_back(parseAnd());
        }
        return n;
    }

    // Binds tighter than "or": "a or b and c" gives Or(a, And(b, c)). It counts no level itself,
    // because recursion back to it passes through parseOr, which does.
    NodePtr parseAnd() {
        NodePtr l = parseNot();
        if (!ok() || !isWord("and"))
            return l;
        auto n = make(Op::And, tok_.pos);
        n->kids.push_back(std::move(l));
        while (ok() && isWord("and")) {
            next();
            n->kids.push_back(parseNot());
        }
        return n;
    }

    // Sits between "and" and the comparisons: "not a = b and c" is And(Not(a = b), c). Repeated
    // "not" recurses here and takes one level per word.
    NodePtr parseNot() {
        if (isWord("not")) {
            const Nest nest(*this);
            if (!nest)
                return make(Op::Literal, tok_.pos);
            const int p = tok_.pos;
            next();
            auto n = make(Op::Not, p);
            n->kids.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }

    // Tests chain to the left: "a = b = c" compares the result of "a = b" with c.
    NodePtr parseComparison() {
        NodePtr l = parseAdditive();
        while (ok()) {
            const int p = tok_.pos;
            Op op;
            switch (tok_.kind) {
            case Tok::Eq:
                op = Op::Eq;
                break;
            case Tok::Ne:
                op = Op::Ne;
                break;
            case Tok::Lt:
                op = Op::Lt;
                break;
            case Tok::Le:
                op = Op::Le;
                break;
            case Tok::Gt:
                op = Op::Gt;
                break;
            case Tok::Ge:
                op = Op::Ge;
                break;
            default:
                // Literal is not an operator, so it serves as the sign that no comparison symbol
                // was found and the word operators are tried next.
                op = Op::Literal;
                break;
            }
            if (op != Op::Literal) {
                next();
                l = binary(op, std::move(l), parseAdditive(), p);
                continue;
            }
            bool negated = false;
            // The word after "not" is checked before "not" is consumed. In "a not b" the loop ends
            // with "not" still current, and the caller reports it as unexpected.
            if (isWord("not") &&
                (peekIsWord("like") || peekIsWord("in") || peekIsWord("between"))) {
                negated = true;
                next();
            }
            if (isWord("like")) {
                next();
                l = binary(Op::Like, std::move(l), parseAdditive(), p);
            } else if (isWord("in")) {
                next();
                auto n = make(Op::In, p);
                n->kids.push_back(std::move(l));
                if (tok_.kind != Tok::LParen) {
                    failExpected(QStringLiteral("«(» después de «in»"));
                    return n;
                }
                next();
                // Elements are full expressions and at least one is required: "in ()" fails when
                // parseOr meets ")" instead of a value.
                for (;;) {
                    n->kids.push_back(parseOr());
                    if (!ok())
                        return n;
                    if (tok_.kind == Tok::Comma) {
                        next();
                        continue;
                    }
                    if (tok_.kind == Tok::RParen) {
                        next();
                        break;
                    }
                    failExpected(QStringLiteral("«,» o «)» en la lista de «in»"));
                    return n;
                }
                l = std::move(n);
            } else if (isWord("between")) {
                // The bounds are read with parseAdditive, which stops at "and". In "x between 1
                // and 5 and y = 2" the first "and" joins the bounds and the second is left for
                // parseAnd.
                next();
                auto n = make(Op::Between, p);
                n->kids.push_back(std::move(l));
                n->kids.push_back(parseAdditive());
                if (ok() && !isWord("and")) {
                    failExpected(QStringLiteral("«and» en «between»"));
                    return n;
                }
                next();
                n->kids.push_back(parseAdditive());
                l = std::move(n);
            } else {
                break;
            }
            // l is the Like, In or Between node just built; symbol comparisons left through the
            // continue above and keep negated false.
            l->negated = negated;
        }
        return l;
    }

    // Groups to the left: "10 - 3 - 2" becomes Sub(Sub(10, 3), 2), which is 5. Each turn puts the
    // tree so far under a new node, which is why long sums need checkHeight.
    NodePtr parseAdditive() {
        NodePtr l = parseMultiplicative();
        while (ok() && (tok_.kind == Tok::Plus || tok_.kind == Tok::Minus)) {
            const Op op = tok_.kind == Tok::Plus ? Op::Add : Op::Sub;
            const int p = tok_.pos;
            next();
            l = binary(op, std::move(l), parseMultiplicative(), p);
        }
        return l;
    }

    // Groups to the left as well: "8 / 4 / 2" is (8 / 4) / 2 = 1. Operands may carry a sign, so "2
    // * -3" needs no parentheses.
    NodePtr parseMultiplicative() {
        NodePtr l = parseUnary();
        while (ok() && (tok_.kind == Tok::Star || tok_.kind == Tok::Slash)) {
            const Op op = tok_.kind == Tok::Star ? Op::Mul : Op::Div;
            const int p = tok_.pos;
            next();
            l = binary(op, std::move(l), parseUnary(), p);
        }
        return l;
    }

    // A sign covers a whole power: "-2 ^ 2" is Neg(Pow(2, 2)), that is -4. Each sign takes a level
    // because "- - - x" recurses once per sign.
    NodePtr parseUnary() {
        if (tok_.kind == Tok::Minus || tok_.kind == Tok::Plus) {
            const Nest nest(*this);
            if (!nest)
                return make(Op::Literal, tok_.pos);
            return parseSigned();
        }
        return parsePower();
    }

    NodePtr parseSigned() {
        if (tok_.kind == Tok::Minus) {
            const int p = tok_.pos;
            next();
            NodePtr operand = parseUnary();
            // A negative number literal stays a literal.
            if (operand && operand->op == Op::Literal && operand->literal.isNumber() &&
                !operand->literal.isNull()) {
                // Folds the sign into the value, keeping its numeric type. The smallest long long
                // has no positive counterpart of that type, so it goes through Decimal. Strings,
                // nulls, names and powers get a Neg node instead.
                const Value& v = operand->literal;
                if (v.type() == Value::Type::Double)
                    operand->literal = Value(-v.toDouble());
                else if (v.type() == Value::Type::Decimal)
                    operand->literal = Value(-v.toDecimal());
                else if (v.toLongLong() != std::numeric_limits<long long>::min())
                    operand->literal = Value(-v.toLongLong());
                else
                    operand->literal = Value(-v.toDecimal());
                // The literal now starts at its sign, so messages point there.
                operand->pos = p + 1;
                return operand;
            }
            auto n = make(Op::Neg, p);
            n->kids.push_back(std::move(operand));
            return n;
        }
        if (tok_.kind == Tok::Plus) {
            next();
            return parseUnary();
        }
        return parsePower();
    }

    // Groups to the right, because the exponent is read by parseUnary: "2 ^ 3 ^ 2" is 2 ^ (3 ^ 2)
    // = 512, and "2 ^ -1" is accepted.
    NodePtr parsePower() {
        NodePtr base = parsePrimary();
        if (ok() && tok_.kind == Tok::Caret) {
            const Nest nest(*this);
            if (!nest)
                return base;
            const int p = tok_.pos;
            next();
            return binary(Op::Pow, std::move(base), parseUnary(), p);
        }
        return base;
    }

    NodePtr parsePrimary() {
        const int p = tok_.pos;
        switch (tok_.kind) {
        case Tok::Number:
        case Tok::String:
        case Tok::Date: {
            auto n = make(Op::Literal, p);
            // Must be copied before next(), which overwrites tok_.
            n->literal = tok_.value;
            next();
            return n;
        }
        case Tok::ColNum: {
            auto n = make(Op::ColumnNumber, p);
            n->id = tok_.number;
            addName(QStringLiteral("#%1").arg(tok_.number));
            next();
            return n;
        }
        // Parentheses leave no node behind; they shape the tree and use up a nesting level.
        case Tok::LParen: {
            next();
            NodePtr inner = parseOr();
            if (ok() && tok_.kind != Tok::RParen)
                failExpected(QStringLiteral("«)»"));
            next();
            return inner;
        }
        case Tok::Ident: {
            const QString word = tok_.text;
            // Without this test "a + and b" would take "and" as a column name.
            if (isReserved(word)) {
                failExpected(QStringLiteral("un valor"));
                return make(Op::Literal, p);
            }
            next();
            if (tok_.kind == Tok::LParen) {
                next();
                return parseCall(word, p);
            }
            // These words are literals wherever no "(" follows, so a column called "true" can be
            // reached only by its number.
            if (word == QLatin1String("true") || word == QLatin1String("false")) {
                auto n = make(Op::Literal, p);
                n->literal = Value(word == QLatin1String("true"));
                return n;
            }
            auto n = make(Op::Name, p);
            n->name = word;
            addName(word);
            return n;
        }
        // A Bad token may come with its own message, such as the one for an unclosed string; the
        // general one is for the rest.
        case Tok::Bad:
            if (ok())
                fail(p, QStringLiteral("carácter no válido «%1»").arg(tokenText()));
            return make(Op::Literal, p);
        default:
            failExpected(QStringLiteral("un valor"));
            return make(Op::Literal, p);
        }
    }

    // Compares the text, so a column used both by name and as "#3" gives two entries.
    void addName(const QString& name) {
        if (!e_->names_.contains(name))
            e_->names_.append(name);
    }

    // After "name(": arguments up to ")".
    NodePtr parseCall(const QString& name, int p) {
        if (name == QLatin1String("case"))
            return parseCase(p);
        const FnInfo* info = nullptr;
        for (const FnInfo& f : kFunctions)
            if (name == QLatin1String(f.name))
                info = &f;
        if (!info) {
            fail(p, QStringLiteral("función desconocida «%1»").arg(name));
            return make(Op::Literal, p);
        }
        const bool aggregate = isAggregateFn(info->fn);
        auto n = make(aggregate ? Op::Aggregate : Op::Call, p);
        n->fn = info->fn;
        // Remembered so that volatile calls inside this total's argument can be told from those
        // elsewhere in the expression.
        const int volatileBefore = volatileUses_;
        if (aggregate) {
            // The flag stays up while the argument is parsed, so an inner total is caught at
            // whatever depth, as in sum(if(a > 0, max(b), 0)). Totals side by side are allowed,
            // because it is cleared after each one.
            if (inAggregate_) {
                fail(p, QStringLiteral("no se admite «%1» dentro de otro total").arg(name));
                return n;
            }
            inAggregate_ = true;
            e_->aggregate_ = true;
        }
        switch (info->fn) {
        case Fn::IsRowNew:
            e_->rowStatus_ = true;
            ++volatileUses_;
            break;
        case Fn::IsSelected:
            e_->selection_ = true;
            ++volatileUses_;
            break;
        case Fn::CurrentRow:
            e_->currentRow_ = true;
            ++volatileUses_;
            break;
        case Fn::Page:
        case Fn::PageCount:
            e_->page_ = true;
            ++volatileUses_;
            break;
        // Not counted as volatile: the number of rows is part of what the context's data version
        // follows, unlike selection or the current row.
        case Fn::RowCount:
            e_->rowCount_ = true;
            break;
        default:
            break;
        }
        // An empty list has to be skipped, or parseOr would demand a value in "today()".
        if (tok_.kind != Tok::RParen) {
            for (;;) {
                n->kids.push_back(parseOr());
                if (!ok())
                    break;
                if (tok_.kind == Tok::Comma) {
                    next();
                    continue;
                }
                break;
            }
        }
        if (aggregate && ok()) {
            // The clause stands inside the parentheses, after the argument, as in sum(x for group
            // 1). parseOr stops before it because "for" is not an operator.
            n->id = 0; // for all
            if (isWord("for")) {
                next();
                if (isWord("all")) {
                    next();
                } else if (isWord("group")) {
                    next();
                    // Only an integer of 1 or more is taken: 1.5 is refused by its type, and 0 is
                    // the level that stands for "all".
                    if (tok_.kind != Tok::Number || tok_.value.type() == Value::Type::Decimal ||
                        tok_.value.type() == Value::Type::Double || tok_.value.toLongLong() < 1) {
                        failExpected(QStringLiteral("el número del grupo"));
                    } else {
                        // The cap keeps the cast to int in range; group 5000 is stored as 1000.
                        n->id = int(std::min(tok_.value.toLongLong(), 1000LL));
                        next();
                    }
                } else {
                    failExpected(QStringLiteral("«all» o «group n» después de «for»"));
                }
            }
            inAggregate_ = false;
            // Equal counts mean the argument has no volatile call. sum(if(isselected(), x, 0))
            // moves the count from 0 to 1 and is not cacheable; in "isselected() and sum(x) > 5"
            // the count is 1 before and after, so the total is.
            n->cacheable = volatileUses_ == volatileBefore;
            if (!e_->scopes_.contains(n->id))
                e_->scopes_.append(n->id);
        }
        if (ok() && tok_.kind != Tok::RParen)
            failExpected(QStringLiteral("«,» o «)»"));
        if (ok()) {
            const int count = int(n->kids.size());
            if (count < info->minArgs || count > info->maxArgs) {
                QString want =
                    info->minArgs == info->maxArgs
                        ? QString::number(info->minArgs)
                        : QStringLiteral("%1 o %2").arg(info->minArgs).arg(info->maxArgs);
                // The table holds only a lower and an upper bound, so a count with a gap needs its
                // own wording.
                if (info->fn == Fn::Date)
                    want = QStringLiteral("1 o 3");
                fail(p, QStringLiteral("«%1» espera %2 argumento(s) y recibe %3")
                            .arg(name, want)
                            .arg(count));
            } else if (info->fn == Fn::Date && count == 2) {
                fail(p, QStringLiteral("«date» espera 1 o 3 argumentos y recibe 2"));
            }
        }
        next();
        return n;
    }

    // case( x when a [, b] then r  when c to d then r  when is > e then r  [else e] )
    NodePtr parseCase(int p) {
        // In case(x when 1, 2 then 'a' when 5 to 9 then 'b' else 'c') the first arm gets two Equal
        // tests and the second a single Range test.
        auto n = make(Op::Case, p);
        n->kids.push_back(parseOr());
        while (ok() && isWord("when")) {
            next();
            CaseArm arm;
            for (;;) {
                CaseTest t;
                if (isWord("is")) {
                    next();
                    switch (tok_.kind) {
                    case Tok::Eq:
                        t.compareOp = Op::Eq;
                        break;
                    case Tok::Ne:
                        t.compareOp = Op::Ne;
                        break;
                    case Tok::Lt:
                        t.compareOp = Op::Lt;
                        break;
                    case Tok::Le:
                        t.compareOp = Op::Le;
                        break;
                    case Tok::Gt:
                        t.compareOp = Op::Gt;
                        break;
                    case Tok::Ge:
                        t.compareOp = Op::Ge;
                        break;
                    default:
                        failExpected(QStringLiteral("un comparador después de «is»"));
                        return n;
                    }
                    next();
                    t.kind = CaseTest::Compare;
                    t.a = parseAdditive();
                } else {
                    // Test values are read with parseAdditive, which leaves "to", "," and "then"
                    // for this function to handle.
                    t.a = parseAdditive();
                    if (ok() && isWord("to")) {
                        next();
                        t.kind = CaseTest::Range;
                        t.b = parseAdditive();
                    }
                }
                arm.tests.push_back(std::move(t));
                if (!ok())
                    return n;
                if (tok_.kind == Tok::Comma) {
                    next();
                    continue;
                }
                break;
            }
            if (!isWord("then")) {
                failExpected(QStringLiteral("«then»"));
                return n;
            }
            next();
            arm.result = parseOr();
            n->arms.push_back(std::move(arm));
        }
        if (ok() && n->arms.empty()) {
            failExpected(QStringLiteral("«when»"));
            return n;
        }
        if (ok() && isWord("else")) {
            next();
            // Without "else" this pointer stays null, and code that walks the tree has to allow
            // for it.
            n->elseBranch = parseOr();
        }
        if (ok() && tok_.kind != Tok::RParen)
            failExpected(QStringLiteral("«when», «else» o «)»"));
        next();
        return n;
    }

    const QString s_;
    // Index just past tok_ once next() has returned, so the next token is read from here.
    int i_ = 0;
    int depth_ = 0; // grammar levels entered
    Token tok_;
    QString error_;
    Expression* e_ = nullptr;
    bool inAggregate_ = false;
    // Running count over the whole text, not reset between totals; only the difference across an
    // argument has a meaning.
    int volatileUses_ = 0;
};

namespace expr {
// Moving the children out leaves null pointers behind, so the destructor of n finds nothing to
// descend into. The height limit does not make this needless: a sum of 100000 terms is fully built
// before checkHeight refuses it, and it still has to be freed.
Node::~Node() {
    std::vector<NodePtr> pending;
    forEachChild([&](NodePtr& k) { pending.push_back(std::move(k)); });
    while (!pending.empty()) {
        NodePtr n = std::move(pending.back());
        pending.pop_back();
        n->forEachChild([&](NodePtr& k) { pending.push_back(std::move(k)); });
    } // n goes here with no children left
}
} // namespace expr

// Both are defined here, where Node is a complete type; the header only declares it, and the
// unique_ptr member could not delete it there.
Expression::Expression() = default;
Expression::~Expression() = default;

// error is written only on failure, so a string reused by the caller keeps its old text after a
// success.
std::shared_ptr<const Expression> Expression::parse(const QString& text, QString* error) {
    ExpressionParser parser(text);
    return parser.run(error);
}

std::shared_ptr<const Expression>
Expression::parse(const QString& text, const ExpressionContext& names, QString* error) {
    ExpressionParser parser(text);
    auto e = parser.run(error);
    if (!e)
        return nullptr;
    // Names are bound after the syntax has been accepted, so an unknown column is reported only
    // for text that parses.
    if (!ExpressionParser::bind(*ExpressionParser::root(*e), names, error))
        return nullptr;
    return e;
}

// The reverse of what lexString does: o'k~t becomes o~'k~~t and reads back unchanged. The tilde
// has to be escaped as well, or "~t" in a value would come back as a tab. The surrounding quotes
// are left to the caller.
QString escapeForExpression(const QString& value) {
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == u'~' || c == u'\'' || c == u'"')
            out.append(u'~');
        out.append(c);
    }
    return out;
}

// False sends the evaluator to value(), so a context with no text to read in place need not
// override this.
bool ExpressionContext::itemText(int, long, std::string_view*) const {
    return false;
}
bool ExpressionContext::isRowNew(long) const {
    return false;
}
bool ExpressionContext::isSelected(long) const {
    return false;
}
long ExpressionContext::currentRow() const {
    return 0;
}
long ExpressionContext::page(long) const {
    return 1;
}
long ExpressionContext::pageCount() const {
    return 1;
}
// Level 0 covers every row, {1, 5} for five of them. Other levels, and a context without rows,
// give the default {0, -1}, which means empty; a context with groups has to override this.
ExpressionContext::RowRange ExpressionContext::groupRange(int level, long) const {
    if (level != 0 || rowCount() <= 0)
        return {};
    return {1, rowCount()};
}

} // namespace rt
