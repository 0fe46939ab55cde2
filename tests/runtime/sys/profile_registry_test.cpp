/*
 * Checks two stores of text settings: profile files in INI form, and a registry substitute kept in
 * a file. The profile tests write known bytes to a temporary file, then read or change them
 * through the runtime and compare values, key order or raw contents. The registry tests point the
 * shared store path at a temporary file first and reset it afterwards, since registrySet and
 * registryGet take no path. They cover exact round trips, refused names, skipped writes and file
 * permissions.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "runtime/sys/profile_file.h"
#include "runtime/sys/registry.h"

namespace {

// Deliberately irregular input: blanks around a value, a line without an equals sign, a repeated
// key, and a second section whose name differs from the first only in case. The read and the
// rewrite tests both depend on these details.
const char* kProfiles = "; perfiles de conexión\n"
                        "[Perfiles]\n"
                        "Listado=Local;Servidor Central;Pruebas\n"
                        "[Servidor Central]\n"
                        "Nombre = Servidor, oficina central \n"
                        "Base=srv/3050:C:\\Datos\\TorvenPCv2.FDB\n"
                        "línea sin igual\n"
                        "Usuario=contadora\n"
                        "Usuario=segunda\n"
                        "[perfiles]\n"
                        "Listado=duplicado\n"
                        "[Sucursal Zona 10]\n"
                        "Descripción=Guatemala, Zona 10; 2º nivel\n";

// An expected value of <def> means the lookup must miss and return the default.
struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, WindowsSemantics) {
    QTemporaryDir dir;
    const QString path = dir.filePath("perfiles.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kProfiles);
    f.close();
    const ReadCase& c = GetParam();
    // The text <def> does not occur in the profile, so getting it back proves that nothing was
    // found.
    EXPECT_EQ(
        rt::profileString(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key), "<def>"),
        QString::fromUtf8(c.expected));
}

// Where a section or key is repeated, the first one wins: PERFILES with listado matches both
// [Perfiles] and [perfiles], yet gives the first list and not "duplicado". Blanks around a value
// are dropped, while blanks inside a section name count.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileRead,
    ::testing::Values(
        ReadCase{"ValueKeepsSemicolons", "Perfiles", "Listado", "Local;Servidor Central;Pruebas"},
        ReadCase{"SectionAndKeyIgnoreCase", "PERFILES", "listado",
                 "Local;Servidor Central;Pruebas"},
        ReadCase{"BlanksInsideSectionNameCount", "Servidor Central", "Nombre",
                 "Servidor, oficina central"},
        ReadCase{"SectionNameWithoutInnerBlankIsAnother", "ServidorCentral", "Nombre", "<def>"},
        ReadCase{"BackslashesRaw", "Servidor Central", "Base",
                 "srv/3050:C:\\Datos\\TorvenPCv2.FDB"},
        ReadCase{"FirstDuplicateKeyWins", "servidor central", "USUARIO", "contadora"},
        ReadCase{"MalformedLineIgnored", "Servidor Central", "línea sin igual", "<def>"},
        ReadCase{"NonAscii", "Sucursal Zona 10", "descripción", "Guatemala, Zona 10; 2º nivel"},
        ReadCase{"MissingKey", "Perfiles", "Nombre", "<def>"},
        ReadCase{"MissingSection", "No existe", "Nombre", "<def>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFile, MissingFileGivesTheDefault) {
    EXPECT_EQ(rt::profileString("/no/existe/perfiles.ini", "Perfiles", "Listado", "x"), "x");
}

TEST(ProfileFile, LatinOneFileOfTheOldStationsReads) {
    QTemporaryDir dir;
    const QString path = dir.filePath("estacion.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // In Latin-1 each accented letter is a single byte, which here does not form valid UTF-8, so
    // the reader has to recognise the other encoding.
    f.write(QString("[Estación]\r\nSeñal=Sí\r\n").toLatin1());
    f.close();
    // Ignoring case must cover accented letters too: SEÑAL has to find Señal.
    EXPECT_EQ(rt::profileString(path, "estación", "SEÑAL", ""), "Sí");
    // Adding a key must not convert the rest of the file. The ñ is expected as the single byte F1,
    // where UTF-8 would use two.
    ASSERT_EQ(rt::setProfileString(path, "Estación", "Otra", "ñ"), 1);
    EXPECT_EQ(rt::profileString(path, "Estación", "Señal", ""), "Sí");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\r\nOtra=\xF1\r\n")); // stays in its code page and ends
}

TEST(ProfileFile, WritesInPlaceAndKeepsTheRest) {
    QTemporaryDir dir;
    const QString path = dir.filePath("perfiles.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kProfiles);
    f.close();
    // An existing key is found without regard to case and its value replaced in the first matching
    // section. The spelling in the file stays Listado, as the last check shows.
    EXPECT_EQ(rt::setProfileString(path, "perfiles", "LISTADO", "Local,Otro"), 1);
    // Only the first equals sign separates key from value, so the value may hold more of them, and
    // semicolons too.
    EXPECT_EQ(rt::setProfileString(path, "Servidor Central", "Clave", "a=b;c"), 1);
    // Neither the section nor the key exists yet, so both have to be added.
    EXPECT_EQ(rt::setProfileString(path, "PARAMETROS_ESTACION", "ProgramaBackup", "/usr/bin/gbak"),
              1);
    rt::ProfileFile p;
    ASSERT_TRUE(p.load(path));
    EXPECT_EQ(p.value("Perfiles", "Listado"), "Local,Otro");
    EXPECT_EQ(p.value("Servidor Central", "Clave"), "a=b;c");
    EXPECT_EQ(p.value("Servidor Central", "Usuario"), "contadora");
    EXPECT_EQ(p.value("parametros_estacion", "programabackup"), "/usr/bin/gbak");
    // Repeated keys are listed as often as they occur, the line without an equals sign is left
    // out, and the new key comes last in its section.
    EXPECT_EQ(p.keys("Servidor Central"),
              (QStringList{"Nombre", "Base", "Usuario", "Usuario", "Clave"}));
    EXPECT_TRUE(p.text().startsWith("; perfiles de conexión\n[Perfiles]\nListado=Local,Otro\n"));
}

TEST(ProfileFile, CreatesFileAndFolders) {
    QTemporaryDir dir;
    const QString path = dir.filePath("nueva/carpeta/estacion.ini");
    // Neither of the two parent folders exists, so the write has to create them before the file.
    EXPECT_EQ(rt::setProfileString(path, "PARAMETROS_ESTACION", "ProgramaBackup", "gbak"), 1);
    EXPECT_EQ(rt::profileString(path, "PARAMETROS_ESTACION", "ProgramaBackup", ""), "gbak");
}

// A write whose section, key or value cannot be held in the line format.
struct BadWrite {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
};

class ProfileBadWrite : public ::testing::TestWithParam<BadWrite> {};

TEST_P(ProfileBadWrite, RefusedAndNothingWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    // One good entry gives the file known contents, so a refused write can be checked byte for
    // byte.
    ASSERT_EQ(rt::setProfileString(path, "A", "k", "v"), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const BadWrite& c = GetParam();
    EXPECT_EQ(rt::setProfileString(path, c.section, c.key, c.value), -1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Each case would read back as something else if it were written. With key k=1 and value v the
// line would be k=1=v, which reads as key k with value 1=v. A line break would split one entry
// into two lines, and a bracket would end the section name early. A key of blanks counts as empty.
INSTANTIATE_TEST_SUITE_P(Profiles, ProfileBadWrite,
                         ::testing::Values(BadWrite{"EmptySection", "", "k", "v"},
                                           BadWrite{"EmptyKey", "A", " ", "v"},
                                           BadWrite{"BracketInSection", "A]B", "k", "v"},
                                           BadWrite{"EqualsInKey", "A", "k=1", "v"},
                                           BadWrite{"LineBreakInValue", "A", "k", "uno\ndos"},
                                           BadWrite{"LineBreakInSection", "A\nB", "k", "v"}),
                         [](const auto& info) { return std::string(info.param.name); });

class RegistryStore : public ::testing::Test {
protected:
    // The store path is shared by the process, so it is set anew for each test; the file itself
    // does not exist until something is written.
    void SetUp() override { rt::Registry::setStorePath(dir.filePath("registro.ini")); }
    // Runs before dir is destroyed, so the shared path does not go on naming a deleted folder.
    void TearDown() override { rt::Registry::setStorePath({}); }
    QTemporaryDir dir;
};

TEST_F(RegistryStore, ValuesUnderBackslashKeysIgnoringCase) {
    const QString key = "HKEY_CURRENT_USER\\Software\\TorvenPC\\Frame";
    EXPECT_EQ(rt::registrySet(key, "Posicion", "2"), 1);
    // The longer key is a separate place in the store. Its last part contains a blank, which must
    // be kept.
    EXPECT_EQ(rt::registrySet(key + "\\Perfiles\\Servidor Central", "usuario", "Mará"), 1);
    QString v;
    EXPECT_EQ(rt::registryGet("hkey_current_user\\software\\torvenpc\\frame", "POSICION", v), 1);
    EXPECT_EQ(v, "2");
    EXPECT_EQ(rt::registryGet(key + "\\perfiles\\servidor central", "Usuario", v), 1);
    EXPECT_EQ(v, "Mará");
}

TEST_F(RegistryStore, MissingReadsLeaveTheValue) {
    // A failed read returns -1 and must leave the caller's variable alone, so callers can put a
    // default in it beforehand. The first read misses the whole key, the second only the value
    // name.
    QString v = "";
    EXPECT_EQ(rt::registryGet("HKEY_CURRENT_USER\\Nada", "Text", v), -1);
    EXPECT_EQ(v, "");
    rt::registrySet("HKEY_CURRENT_USER\\Algo", "Text", "1");
    EXPECT_EQ(rt::registryGet("HKEY_CURRENT_USER\\Algo", "Otro", v), -1);
    EXPECT_EQ(v, "");
}

TEST_F(RegistryStore, ValuesComeBackExactly) {
    // Values that plain INI text would alter: outer blanks would be trimmed and a line break would
    // cut the entry in two. Unlike setProfileString, which refuses line breaks, the registry has
    // to store them and give them back unchanged.
    const QStringList values = {"  con blancos  ", "a,b;c", "uno\ndos", "C:\\Backups\\",
                                "ñandú",           "",      "[x]=y"};
    for (const QString& value : values) {
        ASSERT_EQ(rt::registrySet("HKEY_CURRENT_USER\\Valores", "v", value), 1);
        QString back;
        // Success is checked as well as the text, because a stored empty value must be told apart
        // from a missing one.
        ASSERT_EQ(rt::registryGet("HKEY_CURRENT_USER\\Valores", "v", back), 1);
        EXPECT_EQ(back, value);
    }
}

TEST_F(RegistryStore, OddKeysAreRefusedWithoutWriting) {
    EXPECT_EQ(rt::registrySet("HKEY_CURRENT_USER\\Mal]Nombre", "v", "1"), -1);
    EXPECT_EQ(rt::registrySet("HKEY_CURRENT_USER\\Bien", "v=1", "1"), -1);
    EXPECT_EQ(rt::registrySet("HKEY_CURRENT_USER\\Bien", "línea\nrota", "1"), -1);
    // All three writes were refused, so not even an empty store file may have been created.
    EXPECT_FALSE(QFile::exists(rt::Registry::storePath()));
    QString v;
    // Reading under a name that cannot be stored fails like any missing value.
    EXPECT_EQ(rt::registryGet("HKEY_CURRENT_USER\\Mal]Nombre", "v", v), -1);
}

// Each write of the store reaches the disk before it returns: several values go in one
// write, and values the store already holds are not written again.
TEST_F(RegistryStore, SeveralValuesInOneWriteAndNoneForWhatIsThere) {
    const QString key = "HKEY_CURRENT_USER\\Preferencias\\Balance";
    // Gives the inode of the store file, or 0 when stat fails, for instance because the file does
    // not exist.
    const auto archivo = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(rt::Registry::storePath()).constData(), &st) == 0
                   ? st.st_ino
                   : ino_t(0);
    };
    // The blanks around the second value are part of it and must survive.
    ASSERT_EQ(rt::Registry::setValues(key, {{"inicio", "07/2024"}, {"fin", " 12/2024 "}}), 1);
    QString v;
    EXPECT_EQ(rt::registryGet(key, "inicio", v), 1);
    EXPECT_EQ(v, "07/2024");
    EXPECT_EQ(rt::registryGet(key, "fin", v), 1);
    EXPECT_EQ(v, " 12/2024 ");
    // A write replaces the file, so an unchanged inode means nothing was written.
    const ino_t escrito = archivo();
    ASSERT_NE(escrito, ino_t(0));
    // Names are compared without case, so INICIO with the same value is nothing new and must not
    // cause a write.
    EXPECT_EQ(rt::Registry::setValues(key, {{"INICIO", "07/2024"}, {"fin", " 12/2024 "}}), 1);
    EXPECT_EQ(rt::registrySet(key, "inicio", "07/2024"), 1);
    EXPECT_EQ(archivo(), escrito);
    // One changed value among those given is enough to make the file be written again.
    EXPECT_EQ(rt::Registry::setValues(key, {{"inicio", "07/2024"}, {"fin", "11/2024"}}), 1);
    EXPECT_NE(archivo(), escrito);
    EXPECT_EQ(rt::registryGet(key, "fin", v), 1);
    EXPECT_EQ(v, "11/2024");
    // One name the store cannot hold: nothing of the call is written.
    EXPECT_EQ(rt::Registry::setValues(key, {{"inicio", "01/2025"}, {"mal=nombre", "1"}}), -1);
    // The valid pair of the refused call must be dropped too: inicio is still 07/2024, not
    // 01/2025.
    EXPECT_EQ(rt::registryGet(key, "inicio", v), 1);
    EXPECT_EQ(v, "07/2024");
}

// The store keeps this user's secrets: only its owner reads it, whatever was there before.
struct Privado {
    const char* name;
    bool existia; // a store left readable by others (0644 in a 0755 folder)
};

// Has its own fixture without a SetUp, because the test must prepare the old folder and file
// before the store path is set.
class RegistryPrivate : public ::testing::TestWithParam<Privado> {
protected:
    void TearDown() override { rt::Registry::setStorePath({}); }
    QTemporaryDir dir;
};

TEST_P(RegistryPrivate, FileIsOwnerOnlyInAnOwnerOnlyFolder) {
    const QString carpeta = dir.filePath("torvenpc");
    const QString ruta = carpeta + "/registro.ini";
    using P = QFileDevice;
    if (GetParam().existia) {
        ASSERT_TRUE(QDir().mkpath(carpeta));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[A]\nv=1\n");
        f.close();
        // Permissions are set explicitly because those of a newly created file depend on the
        // process umask.
        ASSERT_TRUE(QFile::setPermissions(ruta, P::ReadOwner | P::WriteOwner | P::ReadGroup |
                                                    P::ReadOther));
        ASSERT_TRUE(QFile::setPermissions(carpeta, P::ReadOwner | P::WriteOwner | P::ExeOwner |
                                                       P::ReadGroup | P::ExeGroup | P::ReadOther |
                                                       P::ExeOther));
    }
    rt::Registry::setStorePath(ruta);
    // This write has to tighten whatever is there: for an existing store, the file goes from 0644
    // to 0600 and its folder from 0755 to 0700.
    ASSERT_EQ(rt::registrySet("HKEY_CURRENT_USER\\Formularios", "llave", "secreto"), 1);
    // QFileInfo can report owner bits as well as user bits for the same file. The mask keeps user,
    // group and other bits, so the comparisons below are exact and any access left to group or
    // others fails them.
    const auto todos = P::ReadUser | P::WriteUser | P::ExeUser | P::ReadGroup | P::WriteGroup |
                       P::ExeGroup | P::ReadOther | P::WriteOther | P::ExeOther;
    EXPECT_EQ(QFileInfo(ruta).permissions() & todos, P::ReadUser | P::WriteUser);
    // The folder also needs the execute bit, without which its owner could not reach the file
    // inside.
    EXPECT_EQ(QFileInfo(carpeta).permissions() & todos, P::ReadUser | P::WriteUser | P::ExeUser);
    QString v;
    EXPECT_EQ(rt::registryGet("HKEY_CURRENT_USER\\Formularios", "llave", v), 1);
    EXPECT_EQ(v, "secreto");
}

// The first case starts with neither folder nor file, so both are created by the write; the second
// starts with both present and readable by others.
INSTANTIATE_TEST_SUITE_P(Registro, RegistryPrivate,
                         ::testing::Values(Privado{"Nuevo", false}, Privado{"Existente", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
