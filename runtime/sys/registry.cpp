#include "runtime/sys/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "runtime/sys/profile_file.h"

namespace rt {

namespace {

QString& overridePath() {
    static QString p;
    return p;
}

// Key paths are stored as sections; the separators are normalised so "a\\b\" is "a\b".
QString normaliseKey(const QString& key) {
    QStringList parts = QString(key)
                            .replace(QLatin1Char('/'), QLatin1Char('\\'))
                            .split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString& p : parts)
        p = p.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\\'));
}

// Values may hold any text; the store keeps one line per value.
QString escape(const QString& v) {
    QString out;
    for (const QChar c : v) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

QString unescape(const QString& v) {
    QString out;
    for (int i = 0; i < v.size(); ++i) {
        if (v[i] == QLatin1Char('\\') && i + 1 < v.size()) {
            const QChar n = v[++i];
            out += n == QLatin1Char('n')   ? QChar('\n')
                   : n == QLatin1Char('r') ? QChar('\r')
                   : n == QLatin1Char('s') ? QChar(' ')
                                           : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

// The store holds secrets of this user (the key of the tax-form passwords among them): its
// folder 0700 and the file 0600 before anything is written, so the replacement written
// beside it starts with the same permissions and nothing is readable by others meanwhile.
bool makePrivate(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    const auto onlyOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFile::setPermissions(folder, onlyOwner | QFileDevice::ExeOwner))
        return false;
    if (!QFile::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly, onlyOwner))
            return false;
        f.close();
    }
    return QFile::setPermissions(path, onlyOwner);
}

} // namespace

QString Registry::storePath() {
    if (!overridePath().isEmpty())
        return overridePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/torvenpc/registro.ini");
}

void Registry::setStorePath(const QString& path) {
    overridePath() = path;
}

int Registry::get(const QString& key, const QString& name, QString& value) {
    const QString k = normaliseKey(key);
    if (!ProfileFile::validSection(k) || !ProfileFile::validKey(name))
        return -1;
    ProfileFile store;
    if (!store.load(storePath()))
        return -1;
    bool found = false;
    const QString v = store.value(k, name, {}, &found);
    if (!found)
        return -1;
    value = unescape(v);
    return 1;
}

int Registry::set(const QString& key, const QString& name, const QString& value) {
    return setValues(key, {{name, value}});
}

int Registry::setValues(const QString& key, const QList<std::pair<QString, QString>>& values) {
    const QString k = normaliseKey(key);
    ProfileFile store;
    if (!store.load(storePath()))
        return -1;
    bool changed = false;
    for (const auto& [name, value] : values) {
        // The stored value is trimmed by the format, so blanks at the ends are escaped too.
        QString v = escape(value);
        int lead = 0;
        while (lead < v.size() && v[lead] == QLatin1Char(' '))
            ++lead;
        int trail = 0;
        while (trail < v.size() - lead && v[v.size() - 1 - trail] == QLatin1Char(' '))
            ++trail;
        v = QStringLiteral("\\s").repeated(lead) + v.mid(lead, v.size() - lead - trail) +
            QStringLiteral("\\s").repeated(trail);
        bool found = false;
        if (store.value(k, name, {}, &found) == v && found)
            continue;
        if (!store.setValue(k, name, v))
            return -1;
        changed = true;
    }
    // The store is made private whether or not it is written: one left readable by an older
    // version is closed at the first write call.
    if (!makePrivate(storePath()))
        return -1;
    if (!changed)
        return 1;
    return store.save(storePath()) ? 1 : -1;
}

int registryGet(const QString& key, const QString& name, QString& value) {
    return Registry::get(key, name, value);
}

int registrySet(const QString& key, const QString& name, const QString& value) {
    return Registry::set(key, name, value);
}

} // namespace rt
