/*
 * Brings a database up to the scripts of a folder. The files are listed and sorted by number,
 * those without a row for the track in tv_schema_version are cut into statements and run, and each
 * script is committed together with its row. applyMigrations drives this in a fixed order: commit
 * pending work, make sure the version table exists, read the recorded versions, then run what is
 * left. The database steps share the caller's transaction, whose status supplies the error text.
 */
#include "runtime/db/migrations.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace rt {

namespace {

// Upper case because Firebird stores unquoted identifiers that way, so this is how RDB$RELATIONS
// lists the table created below.
const char* const kVersionTable = "TV_SCHEMA_VERSION";

// Matches whole words at the start, ignoring case: COMMIT matches "commit work" but not
// "COMMITTED", as the next character must be blank or absent. A two-part word needs exactly one
// blank inside, which holds for text that went through stripComments.
bool startsWithWord(const QString& text, const QString& word, int* after = nullptr) {
    if (!text.startsWith(word, Qt::CaseInsensitive))
        return false;
    if (text.size() > word.size() && !text.at(word.size()).isSpace())
        return false;
    if (after)
        *after = int(word.size());
    return true;
}

// The statement without comments and surrounding blanks, to classify it.
QString stripComments(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == '-' && i + 1 < s.size() && s.at(i + 1) == '-') {
            while (i < s.size() && s.at(i) != '\n')
                ++i;
            out += ' ';
        } else if (c == '/' && i + 1 < s.size() && s.at(i + 1) == '*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? s.size() : end + 1;
            out += ' ';
        } else if (c == '\'' || c == '"') {
            const qsizetype end = s.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? s.size() - 1 : end;
            out += s.mid(i, stop - i + 1);
            i = stop;
        } else {
            out += c;
        }
    }
    // simplified() also squeezes blanks inside literals, so the result serves only for
    // classifying; what runs is the original text.
    return out.simplified();
}

bool ensureVersionTable(Transaction& t, QString* error) {
    Value count((long long)0);
    if (t.selectInto(
            QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
            {Value(QString::fromLatin1(kVersionTable))}, {&count}) != 0) {
        *error = t.sqlErrText();
        return false;
    }
    if (count.toLongLong() > 0)
        return true;
    // Its own transaction: the table must be committed before a script's row can go in.
    if (t.execute(QStringLiteral("CREATE TABLE tv_schema_version ("
                                 " track VARCHAR(40) NOT NULL,"
                                 " version INTEGER NOT NULL,"
                                 " name VARCHAR(200) NOT NULL,"
                                 " applied_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,"
                                 " PRIMARY KEY (track, version))")) != 0 ||
        !t.commit()) {
        *error = t.sqlErrText();
        t.rollback();
        return false;
    }
    return true;
}

} // namespace

// Fills `out` only on success. One bad name or repeated number refuses the whole folder, since the
// right order of the scripts is then unknown.
bool listMigrations(const QString& folder, QList<MigrationScript>* out, QString* error) {
    QDir dir(folder);
    if (!dir.exists()) {
        if (error)
            *error = QStringLiteral("No existe la carpeta de migraciones %1").arg(folder);
        return false;
    }
    static const QRegularExpression re(QStringLiteral("^(\\d+)_.*\\.sql$"),
                                       QRegularExpression::CaseInsensitiveOption);
    QList<MigrationScript> list;
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        const auto m = re.match(f);
        if (!m.hasMatch()) {
            if (error)
                *error = QStringLiteral("Nombre de migración sin número: %1").arg(f);
            return false;
        }
        MigrationScript s;
        s.version = m.captured(1).toInt();
        s.name = f;
        s.path = dir.filePath(f);
        list.append(s);
    }
    std::sort(list.begin(), list.end(), [](const MigrationScript& a, const MigrationScript& b) {
        return a.version < b.version;
    });
    // After sorting, equal numbers are neighbours, so comparing each with the one before finds
    // every duplicate. Numbers are compared, not text: "2_a.sql" and "0002_b.sql" clash.
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list[i].version == list[i - 1].version) {
            if (error)
                *error = QStringLiteral("Dos migraciones con el número %1: %2 y %3")
                             .arg(list[i].version)
                             .arg(list[i - 1].name, list[i].name);
            return false;
        }
    }
    if (out)
        *out = list;
    return true;
}

// Scans the text once, copying into `cur` until a terminator is met, then flush() decides what the
// piece is. Comments are tested first, then quotes, then the terminator; that order keeps a ";"
// inside a comment or literal from ending the statement.
bool splitSqlScript(const QString& text, QList<ScriptStatement>* out, QString* error) {
    QList<ScriptStatement> result;
    QString term = QStringLiteral(";");
    QString cur;
    int line = 1;
    int startLine = 1;
    bool started = false; // the current statement has text beyond blanks and comments
    // Ends the current piece. With ";" in force, "SET TERM ^ ;" arrives as "SET TERM ^": it
    // changes `term` to "^" and yields no statement. A piece of only blanks and comments is
    // dropped, so an extra terminator does no harm.
    auto flush = [&]() -> bool {
        const QString clean = stripComments(cur);
        if (!clean.isEmpty()) {
            int after = 0;
            if (startsWithWord(clean, QStringLiteral("SET TERM"), &after)) {
                // "SET TERM ^" (the old terminator already removed).
                const QString t = clean.mid(after).trimmed();
                if (t.isEmpty() || t.contains(' ')) {
                    if (error)
                        *error =
                            QStringLiteral("SET TERM mal formado en la línea %1").arg(startLine);
                    return false;
                }
                term = t;
            } else if (startsWithWord(clean, QStringLiteral("SET AUTODDL")) ||
                       startsWithWord(clean, QStringLiteral("SET SQL DIALECT")) ||
                       startsWithWord(clean, QStringLiteral("SET NAMES"))) {
                // isql settings: the runner's own behaviour already covers them.
            } else {
                result.append({cur.trimmed(), startLine});
            }
        }
        cur.clear();
        started = false;
        return true;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c == '-' && i + 1 < n && text.at(i + 1) == '-') {
            // The newline is left for the next round, which counts and copies it, so the comment
            // still ends there in the text sent to the database.
            const qsizetype end = text.indexOf('\n', i);
            const qsizetype stop = end < 0 ? n : end;
            cur += text.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == '/' && i + 1 < n && text.at(i + 1) == '*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                if (error)
                    *error = QStringLiteral("Comentario sin cerrar desde la línea %1").arg(line);
                return false;
            }
            const QString part = text.mid(i, end + 2 - i);
            line += int(part.count('\n'));
            cur += part;
            i = end + 2;
            continue;
        }
        // Comments were consumed above, so startLine is the line of the statement's first real
        // character, not that of a comment before it.
        if (!started && !c.isSpace()) {
            started = true;
            startLine = line;
        }
        if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            for (;;) {
                j = text.indexOf(c, j);
                if (j < 0)
                    break;
                if (j + 1 < n && text.at(j + 1) == c) { // doubled quote inside
                    j += 2;
                    continue;
                }
                break;
            }
            if (j < 0) {
                if (error)
                    *error = QStringLiteral("Texto sin cerrar desde la línea %1").arg(line);
                return false;
            }
            const QString part = text.mid(i, j + 1 - i);
            line += int(part.count('\n'));
            cur += part;
            i = j + 1;
            continue;
        }
        if (QStringView(text).mid(i, term.size()) == term) {
            if (!flush())
                return false;
            i += term.size();
            continue;
        }
        if (c == '\n')
            ++line;
        cur += c;
        ++i;
    }
    if (!stripComments(cur).isEmpty()) {
        if (error)
            *error = QStringLiteral("Falta el terminador \"%1\" de la sentencia de la línea %2")
                         .arg(term)
                         .arg(startLine);
        return false;
    }
    if (out)
        *out = result;
    return true;
}

QList<int> appliedMigrations(Transaction& t, const QString& track) {
    QList<int> versions;
    Statement s(t);
    if (!s.prepare(QStringLiteral(
            "SELECT version FROM tv_schema_version WHERE track = ? ORDER BY version")))
        return versions;
    if (s.open({Value(track)}) != 0)
        return versions;
    std::vector<Value> row;
    while (s.fetch(row) == 0)
        versions.append(row[0].toInt());
    s.close();
    return versions;
}

MigrationResult applyMigrations(Transaction& t, const QString& folder, const QString& track) {
    MigrationResult r;
    auto fail = [&](const QString& script, const QString& error) {
        r.ok = false;
        r.failedScript = script;
        r.error = error;
        return r;
    };
    QList<MigrationScript> scripts;
    QString error;
    if (!listMigrations(folder, &scripts, &error))
        return fail({}, error);
    // Earlier work is committed here so that rolling back a failing script can't take it along.
    if (t.inTransaction() && !t.commit())
        return fail({}, t.sqlErrText());
    if (!ensureVersionTable(t, &error))
        return fail({}, error);
    QList<int> done = appliedMigrations(t, track);
    // A failed prepare or open also gives an empty list; going on with it would run every script
    // again.
    if (t.sqlCode() < 0)
        return fail({}, t.sqlErrText());
    for (const MigrationScript& m : scripts) {
        // Membership decides, not the highest number: with 1 and 3 recorded, a script 2 added
        // later still runs.
        if (done.contains(m.version))
            continue;
        QFile f(m.path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(m.name,
                        QStringLiteral("No se puede leer %1: %2").arg(m.path, f.errorString()));
        QList<ScriptStatement> statements;
        // The whole script is split before its first statement runs, so an unclosed comment or
        // literal leaves nothing to undo.
        if (!splitSqlScript(QString::fromUtf8(f.readAll()), &statements, &error))
            return fail(m.name, error);
        for (const ScriptStatement& s : statements) {
            const QString clean = stripComments(s.text);
            for (const char* word :
                 {"COMMIT", "ROLLBACK", "SET TRANSACTION", "CONNECT", "CREATE DATABASE"}) {
                // These words would end or leave the transaction that ties the script to its
                // version row, so the statements already run are undone too.
                if (startsWithWord(clean, QString::fromLatin1(word))) {
                    t.rollback();
                    return fail(m.name, QStringLiteral("Línea %1: %2 no se admite en una "
                                                       "migración")
                                            .arg(s.line)
                                            .arg(QString::fromLatin1(word)));
                }
            }
            if (t.execute(s.text) != 0) {
                const QString text = t.sqlErrText();
                t.rollback();
                return fail(m.name, QStringLiteral("Línea %1: %2").arg(s.line).arg(text));
            }
        }
        // The row goes into the script's own transaction, so both are committed or neither: a
        // script can't be recorded without its effects, nor take effect unrecorded.
        if (t.execute(QStringLiteral(
                          "INSERT INTO tv_schema_version (track, version, name) VALUES (?, ?, ?)"),
                      {Value(track), Value(m.version), Value(m.name)}) != 0 ||
            !t.commit()) {
            const QString text = t.sqlErrText();
            t.rollback();
            return fail(m.name, text);
        }
        ++r.applied;
        done.append(m.version);
    }
    // Counts versions recorded by earlier runs too, even if their files are no longer in the
    // folder; 0 means the track has none.
    r.version = done.isEmpty() ? 0 : *std::max_element(done.begin(), done.end());
    return r;
}

} // namespace rt
