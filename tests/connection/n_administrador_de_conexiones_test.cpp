/*
 * Exercises n_administrador_de_conexiones against a temporary database: connecting by data source
 * or by DBParm, disconnecting, failing, connecting twice and updating an older schema on connect.
 * The fixture writes an odbc.ini and points ODBCINI at it before each test, then restores the
 * variable. The tests read the manager's return code, 1 or -1, together with its last message, its
 * ib_conectado flag and the Transaction it holds, since these can differ after a failure.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "companion/core/demo_database.h"
#include "connection/n_administrador_de_conexiones.h"
#include "runtime/db/migrations.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"

namespace {

// A data source file of the test's own, found through $ODBCINI.
class Conexiones : public ::testing::Test {
protected:
    // ODBCINI belongs to the whole process, so its former value is saved before it is replaced.
    // The section contab names the temporary database; perdida names a file in the test's folder
    // that is not created, for the failure cases.
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        odbcAnterior = qgetenv("ODBCINI");
        const QString ini = dir.filePath("odbc.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[contab]\nDbname=%1\nUser=SYSDBA\n\n[perdida]\nDbname=%2\n"
                               "User=SYSDBA\n")
                    .arg(db.path(), dir.filePath("no_existe.fdb"))
                    .toUtf8());
        // Closing flushes the text to disk, so a connect that follows reads the complete file.
        f.close();
        qputenv("ODBCINI", ini.toLocal8Bit());
    }
    void TearDown() override {
        // qgetenv gives an empty array for an unset variable and for an empty one alike; both
        // cases are put back by unsetting it.
        if (odbcAnterior.isEmpty())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", odbcAnterior);
    }

    rt::test::TempDatabase db;
    QTemporaryDir dir;
    QByteArray odbcAnterior;
};

TEST_F(Conexiones, UnAdministradorNuevoNoTieneTransaccionNiConexion) {
    n_administrador_de_conexiones m;
    EXPECT_EQ(m.of_transaccion(), nullptr);
    EXPECT_EQ(m.of_desconectar(), -1);
    EXPECT_EQ(m.of_ultimo_mensaje(), "No conectado");
}

TEST_F(Conexiones, ConectaPorElOrigenDeDatosYDesconecta) {
    n_administrador_de_conexiones m;
    ASSERT_EQ(m.of_conectar("contab", "SYSDBA", ""), 1) << m.of_ultimo_mensaje().toStdString();
    EXPECT_EQ(m.of_ultimo_mensaje(), "");
    rt::Transaction* t = m.of_transaccion();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->dbParm(), "ConnectString='DSN=contab'");
    EXPECT_EQ(t->dbms(), "ODBC");
    EXPECT_EQ(t->logId(), "SYSDBA");
    rt::Value uno;
    EXPECT_EQ(t->selectInto("SELECT 1 FROM rdb$database", {}, {&uno}), 0);
    EXPECT_EQ(uno.toInt(), 1);

    // The pointer taken before the disconnect is read again after it, so the manager has to keep
    // the Transaction alive and close only its connection.
    EXPECT_EQ(m.of_desconectar(), 1);
    EXPECT_FALSE(t->isConnected());
    // The second disconnect still runs and reports the runtime's answer for it.
    EXPECT_EQ(m.of_desconectar(), -1);
    EXPECT_FALSE(m.of_ultimo_mensaje().isEmpty());
}

struct CasoFallido {
    const char* nombre;
    const char* dsn;
    const char* dbParm; // used when dsn is null
    const char* enElTexto;
};

class ConexionesFallidas : public Conexiones, public ::testing::WithParamInterface<CasoFallido> {};

TEST_P(ConexionesFallidas, DevuelveMenosUnoYGuardaElTextoDeLaBase) {
    const CasoFallido& c = GetParam();
    n_administrador_de_conexiones m;
    // A null dsn selects the DBParm route: in dbparm_mal_formado the string with its unclosed
    // quote goes to of_conectar_dbparm, and the message must then mention DBParm.
    const short r = c.dsn ? m.of_conectar(c.dsn, "SYSDBA", "") : m.of_conectar_dbparm(c.dbParm);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(m.of_ultimo_mensaje().contains(QString::fromUtf8(c.enElTexto), Qt::CaseInsensitive))
        << m.of_ultimo_mensaje().toStdString();
    EXPECT_FALSE(m.ib_conectado);
    // The failed attempt is held all the same; a disconnect does not reach the database.
    EXPECT_NE(m.of_transaccion(), nullptr);
    EXPECT_EQ(m.of_desconectar(), -1);
    EXPECT_EQ(m.of_ultimo_mensaje(), "No conectado");
}

INSTANTIATE_TEST_SUITE_P(
    Conexiones, ConexionesFallidas,
    ::testing::Values(CasoFallido{"origen_desconocido", "no_hay_tal", nullptr, "no_hay_tal"},
                      CasoFallido{"archivo_inexistente", "perdida", nullptr, "no_existe.fdb"},
                      CasoFallido{"dbparm_mal_formado", nullptr, "ConnectString='DSN=x", "DBParm"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Conexiones, UnSegundoConectarReemplazaLaTransaccionSinDesconectarLaPrimera) {
    n_administrador_de_conexiones m;
    ASSERT_EQ(m.of_conectar("contab", "SYSDBA", ""), 1);
    rt::Transaction* primera = m.of_transaccion();
    ASSERT_EQ(m.of_conectar_dbparm("ConnectString='DSN=contab'"), 1);
    EXPECT_NE(m.of_transaccion(), primera);
    // The first transaction is still used after being replaced, so a new connect must neither
    // destroy it nor close its connection.
    EXPECT_TRUE(primera->isConnected());
    EXPECT_EQ(m.of_transaccion()->dbParm(), "ConnectString='DSN=contab'");
    // A failed connect after a good one leaves the manager "connected" on an unusable object.
    EXPECT_EQ(m.of_conectar("no_hay_tal", "SYSDBA", ""), -1);
    EXPECT_TRUE(m.ib_conectado);
    EXPECT_FALSE(m.of_transaccion()->isConnected());
}

// Books made by an earlier version get the scripts they lack when they are connected; a file
// with no schema of ours is left as it is.
TEST_F(Conexiones, LosLibrosDeUnaVersionAnteriorSeActualizanAlConectar) {
    // Highest version applied on the schema track, or 0 when that track has no rows. The query
    // itself fails if tv_schema_version does not exist, so this is called only once scripts have
    // been applied.
    auto versionEn = [](rt::Transaction* t) {
        rt::Value v;
        EXPECT_EQ(t->selectInto("select coalesce(max(version), 0) from tv_schema_version "
                                "where track = 'schema'", {}, {&v}), 0)
            << t->sqlErrText().toStdString();
        return v.toInt();
    };
    {
        // The database has no schema at this point. The scope and the disconnect finish this
        // connection before the scripts change the same file through another one.
        n_administrador_de_conexiones m;
        ASSERT_EQ(m.of_conectar("contab", "SYSDBA", ""), 1);
        rt::Value n;
        ASSERT_EQ(m.of_transaccion()->selectInto("select count(*) from rdb$relations where "
                                                 "rdb$relation_name = 'TV_SCHEMA_VERSION'",
                                                 {}, {&n}), 0);
        EXPECT_EQ(n.toInt(), 0);
        m.of_desconectar();
    }
    // The first three scripts alone, as an earlier version left them.
    QDir esquema(schemaFolder());
    const QStringList scripts = esquema.entryList({"0*.sql"}, QDir::Files, QDir::Name);
    // With three scripts or fewer the copied folder would already be up to date, and the last
    // connect would have nothing to add.
    ASSERT_GT(scripts.size(), 3);
    QTemporaryDir anterior;
    // The list is sorted by name, so the numeric prefixes give the order and the first three
    // entries are the oldest scripts.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(QFile::copy(esquema.filePath(scripts[i]), anterior.filePath(scripts[i])));
    {
        rt::Transaction t;
        ASSERT_TRUE(t.connect(db.params()));
        ASSERT_TRUE(rt::applyMigrations(t, anterior.path()).ok);
        EXPECT_EQ(versionEn(&t), 3);
        t.disconnect();
    }
    n_administrador_de_conexiones m;
    ASSERT_EQ(m.of_conectar("contab", "SYSDBA", ""), 1) << m.of_ultimo_mensaje().toStdString();
    // The expected version is the number in the first four characters of the last script's name: a
    // name that begins with 0012, for example, gives 12. A new script therefore needs no change
    // here.
    EXPECT_EQ(versionEn(m.of_transaccion()), scripts.last().left(4).toInt());
}

} // namespace
