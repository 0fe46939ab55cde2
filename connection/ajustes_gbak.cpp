/*
 * Keeps the station's backup and restore settings, prepares the environment for gbak and words the
 * outcome of a run. Plain settings pass through leer and escribir to the registry store, while the
 * password has its own ini file in the store's folder. entornoGbak hands that password over as an
 * environment variable, so it is not among the program's arguments, and textoComando gives a
 * masked text for display. The support functions are separate: one checks a key combination, the
 * other stamps a date in the database.
 */
#include "connection/ajustes_gbak.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "companion/core/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/key_state.h"
#include "runtime/sys/process.h"
#include "runtime/sys/profile_file.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/keys.h"

namespace ajustes_gbak {

namespace {
const char* const kSeccionClave = "GBAK";
const char* const kLlaveClave = "PasswordSYSDBA";
const char* const kClavePorOmision = "kolbrisun";
} // namespace

// A missing value and one stored as empty look the same here, so callers such as programaPropuesto
// take empty as not set.
QString leer(const QString& valor) {
    QString v;
    rt::Registry::get(gs_registro_estacion, valor, v);
    return v;
}

void escribir(const QString& valor, const QString& contenido) {
    rt::Registry::set(gs_registro_estacion, valor, contenido);
}

QString programaPropuesto() {
    const QString v = leer(gs_valor_programa_backup);
    if (!v.isEmpty())
        return v;
    const QString instalado = QStringLiteral("/usr/bin/gbak");
    return QFileInfo::exists(instalado) ? instalado : QStringLiteral("gbak");
}

QString directorioBackupPorOmision() {
    return QDir::homePath() + QStringLiteral("/Backups");
}

QString directorioRestauracionPorOmision() {
    return QDir::homePath() + QStringLiteral("/Restaurados");
}

QString archivoClave() {
    return QFileInfo(rt::Registry::storePath()).absolutePath() + QStringLiteral("/gbak.ini");
}

// An empty stored value counts as not set and gives the default, just as a missing file does.
QString password() {
    const QString v = rt::profileString(archivoClave(), QString::fromLatin1(kSeccionClave),
                                        QString::fromLatin1(kLlaveClave), QString());
    return v.isEmpty() ? QString::fromLatin1(kClavePorOmision) : v;
}

// Returns false when the file cannot be created or the value cannot be written.
bool setPassword(const QString& password) {
    const QString path = archivoClave();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Made user-only before the secret goes in.
    if (!QFileInfo::exists(path)) {
        // Opening for writing creates an empty file, and the end of this block closes it before
        // setProfileString works on the same path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool ok = rt::setProfileString(path, QString::fromLatin1(kSeccionClave),
                                         QString::fromLatin1(kLlaveClave), password) == 1;
    // Set again in case the write replaced the file, which would then carry default permissions.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ok;
}

QProcessEnvironment entornoGbak() {
    // Starts from the current environment so that gbak keeps variables such as PATH; insert
    // replaces any ISC_USER or ISC_PASSWORD already there.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    e.insert(QStringLiteral("ISC_PASSWORD"), password());
    return e;
}

// The text is for reading, not for running. The number of asterisks is fixed, so it does not give
// away the password's length.
QString textoComando(const QStringList& comando) {
    QStringList partes{QStringLiteral("ISC_USER=SYSDBA"),
                       QStringLiteral("ISC_PASSWORD=") + QString(10, QLatin1Char('*'))};
    for (const QString& a : comando) {
        // An empty argument needs its quotes or it would vanish in the joined text. For example,
        // my copy.fbk becomes "my copy.fbk", and a quote inside an argument gets a backslash
        // before it.
        if (a.isEmpty() || a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('"')))
            partes << QLatin1Char('"') +
                          QString(a).replace(QLatin1String("\""), QLatin1String("\\\"")) +
                          QLatin1Char('"');
        else
            partes << a;
    }
    return partes.join(QLatin1Char(' '));
}

bool combinacionSoporte() {
    QString combinacion = leer(QString::fromLatin1(kValorCombinacionSoporte));
    if (combinacion.isEmpty())
        combinacion = QStringLiteral("Ctrl+Shift+S");
    int modificadores = 0;
    int letra = 0;
    // The parts may come in any order and any case. With "Ctrl+Shift+S", the first two raise
    // modificadores to 2 and the last sets letra. A modifier that is not held, or a part that is
    // neither a modifier nor a single letter, such as "F5", ends the check with false.
    for (const QString& parte : combinacion.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const QString p = parte.trimmed();
        int vk = 0;
        if (p.compare(QLatin1String("ctrl"), Qt::CaseInsensitive) == 0)
            vk = rt::vk::Control;
        else if (p.compare(QLatin1String("shift"), Qt::CaseInsensitive) == 0)
            vk = rt::vk::Shift;
        else if (p.compare(QLatin1String("alt"), Qt::CaseInsensitive) == 0)
            vk = rt::vk::Alt;
        if (vk) {
            if (!rt::keyDown(vk))
                return false;
            ++modificadores;
        } else if (p.size() == 1 && p[0].isLetter()) {
            // Letter codes are taken as consecutive from KeyA: S is 18 places after A, so it gives
            // KeyA + 18.
            letra = rt::vk::KeyA + (p[0].toUpper().unicode() - 'A');
        } else {
            return false;
        }
    }
    // Exactly two modifiers are required, so a setting of "Ctrl+S" or "Ctrl+Alt+Shift+S" is never
    // matched.
    return modificadores == 2 && letra != 0 && rt::keyDown(letra);
}

// Does nothing without a transaction, and reports no failure to the caller.
void sellarFechaSoporte(rt::Transaction* transaccion) {
    if (!transaccion)
        return;
    // There is no WHERE clause, so the date goes into every row of the table.
    transaccion->execute(QStringLiteral("UPDATE parametros_sistema SET fecha_soporte = ?"),
                         {rt::Value(rt::today())});
    // The commit runs inside the condition and is tried only if the update did not fail; a failure
    // of either one rolls back.
    if (transaccion->sqlCode() < 0 || !transaccion->commit())
        transaccion->rollback(); // nothing is shown; nothing stays pending either
}

// Both "/a" and "/a/" with "b.fbk" give "/a/b.fbk".
QString rutaDestino(const QString& directorio, const QString& archivo) {
    if (directorio.endsWith(QLatin1Char('/')))
        return directorio + archivo;
    return directorio + QLatin1Char('/') + archivo;
}

// The root folder "/" becomes an empty string, from which rutaDestino still builds a path in the
// root, such as "/b.fbk".
QString sinBarraFinal(const QString& directorio) {
    return directorio.endsWith(QLatin1Char('/')) ? directorio.left(directorio.size() - 1)
                                                 : directorio;
}

// Codes 0, 258 and -1 have fixed texts and leave out the program's output; any other code adds the
// end of it.
QString textoResultado(long resultado, const QString& textoCero, const QString& salida,
                       const QString& programa) {
    switch (resultado) {
    case 0:
        return textoCero;
    case 258:
        return QStringLiteral("El proceso fue terminado porque pasó el tiempo y no terminaba!");
    case -1:
        return QStringLiteral("El proceso de backup no pudo crearse!\n\nPrograma: ") + programa;
    default: {
        // A gbak that started and then died by a signal is no start failure.
        QString texto = resultado == rt::Process::Crashed
                            ? QStringLiteral("El proceso terminó de forma anormal (se detuvo "
                                             "por un error del programa).\n\nPrograma: ") +
                                  programa
                            : QStringLiteral("El proceso terminó con código: ") +
                                  QString::number(resultado);
        // The last lines are where gbak says what went wrong.
        QStringList lineas = salida.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Keeps the last 12 lines: with 30 lines, mid(18) drops the first 18.
        if (lineas.size() > 12)
            lineas = lineas.mid(lineas.size() - 12);
        if (!lineas.isEmpty())
            texto += QStringLiteral("\n\n") + lineas.join(QLatin1Char('\n'));
        return texto;
    }
    }
}

} // namespace ajustes_gbak
