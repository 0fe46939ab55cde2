/*
 * Checks the currency and branch lists in the window and then in the tables. Values given with
 * type() pass the checks of the edit control; those put in with setItem are caught later by
 * wf_salvar, which returns -1 and writes nothing when a rule is broken. Both lists depend on the
 * global gs_id_empresa, read at a retrieval and at an insert, so a test changes it before one of
 * those.
 */
#include <gtest/gtest.h>

#include "companion/core/globals.h"
#include "companion/ui/w_mantenimiento.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "tests/companion_ui/masters_a_support.h"

namespace {

class Monedas : public masters_a::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        if (HasFatalFailure())
            return;
        // Another company's currency: its code is taken for all companies.
        ASSERT_EQ(tr().execute("insert into monedas (id_moneda, descripcion, idf_empresa) "
                               "values ('MXN', 'Peso mexicano', 'OTRA')"),
                  0);
        tr().commit();
    }
    // Gives null when the window did not open, so callers assert the result before going on. It
    // also sets w, which prop() uses unchecked.
    rt::DataWindow* abrir() {
        w = open("w_monedas");
        return w ? w->dw_1 : nullptr;
    }
    QString prop(const char* columna, const char* propiedad, long fila) {
        return w->dw_1->store().objectProperty(columna, propiedad, fila);
    }
    w_mantenimiento* w = nullptr;
};

// Codes are keys for all companies, so every company sees every currency: it changes and
// deletes only its own.
TEST_F(Monedas, ListHoldsEveryCurrencyAndTheCompanyChangesOnlyItsOwn) {
    rt::DataWindow* dw = abrir();
    ASSERT_NE(dw, nullptr);
    // The three demo currencies GTQ, EUR and USD, and the MXN added in SetUp.
    ASSERT_EQ(dw->rowCount(), 4);
    // One currency of each kind of owner: GTQ is shared, EUR belongs to the demo company and MXN
    // to another one.
    const long gtq = rowWhere(dw, "id_moneda", "GTQ");
    const long eur = rowWhere(dw, "id_moneda", "EUR");
    const long mxn = rowWhere(dw, "id_moneda", "MXN");
    ASSERT_GT(gtq, 0);
    ASSERT_GT(eur, 0);
    ASSERT_GT(mxn, 0);
    // Protection is worked out row by row from the owner: "1" locks the column in that row, "0"
    // leaves it open.
    for (const char* c : {"id_moneda", "descripcion", "activa"}) {
        EXPECT_EQ(prop(c, "protect", gtq), "1") << c;
        EXPECT_EQ(prop(c, "protect", mxn), "1") << c;
        EXPECT_EQ(prop(c, "protect", eur), "0") << c;
    }
    // Stored codes are drawn transparent.
    EXPECT_EQ(prop("id_moneda", "background.mode", gtq), "1");

    dialogs.answer("es compartida por todas las empresas");
    dw->setRow(gtq);
    press(w, "pb_eliminar");
    // A refused deletion leaves the row in the list: nothing has moved to the deleted rows that
    // the next save would carry out.
    EXPECT_EQ(dw->deletedCount(), 0);
    dialogs.answer("La moneda «MXN» es de otra empresa");
    dw->setRow(mxn);
    press(w, "pb_eliminar");
    EXPECT_EQ(dw->deletedCount(), 0);
    dialogs.answer("¿Desea eliminar la moneda Euro?", 1);
    dw->setRow(eur);
    press(w, "pb_eliminar");
    // Confirming only takes the row off the list; the table loses it at this save.
    press(w, "pb_salvar");
    EXPECT_EQ(scalar("select count(*) from monedas where id_moneda = 'EUR'").toInt(), 0);

    // The company's choosers offer every active currency too.
    rt::DataStore elegir;
    elegir.setDataObject("d_wp_basica_moneda");
    elegir.setTransObject(&tr());
    ASSERT_GE(elegir.retrieve({rt::Value(demo)}), 0);
    bool hay_mxn = false;
    // Trimmed, so that a code padded with blanks still matches.
    for (long r = 1; r <= elegir.rowCount(); ++r)
        hay_mxn = hay_mxn || elegir.getItemString(r, "id_moneda").toString().trimmed() == "MXN";
    EXPECT_TRUE(hay_mxn);
}

TEST_F(Monedas, NewCurrencyCarriesTheCompanyOrNoneButNeverTheEmptyText) {
    rt::DataWindow* dw = abrir();
    ASSERT_NE(dw, nullptr);
    press(w, "pb_insertar");
    const long fila = dw->getRow();
    EXPECT_EQ(prop("id_moneda", "background.mode", fila), "0");
    ASSERT_EQ(type(dw, "id_moneda", "HNL"), 1);
    ASSERT_EQ(type(dw, "descripcion", "Lempira"), 1);
    press(w, "pb_salvar");
    // The company was never typed: the window put it in the new row.
    EXPECT_EQ(scalar("select idf_empresa from monedas where id_moneda = 'HNL'").toString(), demo);
    // Stored now: drawn as the retrieved ones.
    EXPECT_EQ(prop("id_moneda", "background.mode", rowWhere(dw, "id_moneda", "HNL")), "1");

    // Read again at the next retrieval: without a company every currency shows, the shared
    // ones can be changed, the companies' cannot, and a new one is shared.
    gs_id_empresa.clear();
    press(w, "pb_recuperar");
    // The four currencies from the start and HNL, saved above.
    EXPECT_EQ(dw->rowCount(), 5);
    EXPECT_EQ(prop("descripcion", "protect", rowWhere(dw, "id_moneda", "USD")), "0");
    EXPECT_EQ(prop("descripcion", "protect", rowWhere(dw, "id_moneda", "HNL")), "1");
    press(w, "pb_insertar");
    ASSERT_EQ(type(dw, "id_moneda", "CRC"), 1);
    ASSERT_EQ(type(dw, "descripcion", "Colón"), 1);
    press(w, "pb_salvar");
    // A shared currency is stored with a null company. An empty text would not be found by this
    // query.
    EXPECT_EQ(scalar("select count(*) from monedas where id_moneda = 'CRC' and "
                     "idf_empresa is null")
                  .toInt(),
              1);
}

// A code to refuse and a part of the message expected both while typing and at the save.
struct CodigoMalo {
    const char* name;
    const char* codigo;
    const char* mensaje;
};

class CodigosDeMoneda : public Monedas, public ::testing::WithParamInterface<CodigoMalo> {};

TEST_P(CodigosDeMoneda, AreRefusedAsTypedAndAgainBeforeTheSave) {
    const CodigoMalo& c = GetParam();
    rt::DataWindow* dw = abrir();
    ASSERT_NE(dw, nullptr);
    press(w, "pb_insertar");
    const long fila = dw->getRow();
    dialogs.answer(QString::fromUtf8(c.mensaje));
    // -1 means that the entry was refused, and the row keeps its null instead of the bad code.
    EXPECT_EQ(type(dw, "id_moneda", QString::fromUtf8(c.codigo)), -1);
    EXPECT_TRUE(dw->getItem(fila, "id_moneda").isNull());

    // The refused text is still in the edit control, so it is replaced there by a valid code
    // before going on.
    EXPECT_EQ(retype(dw, "ZZZ"), 1);

    // A code that reached the row without the edit control stops the save: nothing written.
    if (dw->setItem(fila, "id_moneda", rt::Value(QString::fromUtf8(c.codigo))) != 1)
        return; // does not fit the column at all
    // The description marks this row for the count below. Counting by code would also find the GTQ
    // or MXN that was already stored.
    dw->setItem(fila, "descripcion", rt::Value("Repetida"));
    dialogs.answer(QString::fromUtf8(c.mensaje));
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select count(*) from monedas where descripcion = 'Repetida'").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Monedas, CodigosDeMoneda,
    ::testing::Values(CodigoMalo{"EnLaLista", "GTQ", "La moneda «GTQ» ya está en la lista"},
                      CodigoMalo{"DeOtraEmpresa", "MXN", "La moneda «MXN» ya está en la lista"},
                      CodigoMalo{"DemasiadoLargo", "EURO", "el máximo es 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Monedas, CurrencyInUseIsNotDeletedAndNothingElseOfTheSaveIsWritten) {
    // GTQ and USD are shared, and shared currencies can be changed or deleted only while no
    // company is selected.
    gs_id_empresa.clear();
    rt::DataWindow* dw = abrir();
    ASSERT_NE(dw, nullptr);
    const long usd = rowWhere(dw, "id_moneda", "USD");
    dw->setRow(usd);
    // A valid change in the same save as the refused deletion; the old name "Dólar" found at the
    // end shows that it was held back too.
    ASSERT_EQ(type(dw, "descripcion", "Dólar estadounidense"), 1);
    dw->setRow(rowWhere(dw, "id_moneda", "GTQ"));
    dialogs.answer("¿Desea eliminar la moneda Quetzal?", 1);
    // The list lets the currency go after the confirmation; whether something uses it is looked up
    // at the save.
    press(w, "pb_eliminar");
    // Said in Spanish, naming what uses it, before the database is asked.
    dialogs.answer("está en uso");
    EXPECT_EQ(w->wf_salvar(), -1);
    // The queued answer matched just a fragment, so the full text is examined here: it names the
    // currency and what uses it, with a count such as "empresas: 1".
    EXPECT_TRUE(dialogs.last()->text.contains("La moneda «GTQ» está en uso"))
        << qPrintable(dialogs.last()->text);
    EXPECT_TRUE(dialogs.last()->text.contains("empresas: 1")) << qPrintable(dialogs.last()->text);
    EXPECT_TRUE(dialogs.last()->text.contains("documentos contables"))
        << qPrintable(dialogs.last()->text);
    EXPECT_EQ(scalar("select count(*) from monedas where id_moneda = 'GTQ'").toInt(), 1);
    EXPECT_EQ(scalar("select descripcion from monedas where id_moneda = 'USD'").toString(),
              "Dólar");
    EXPECT_EQ(dw->deletedCount(), 1); // kept for the user to undo or retry
}

class Sucursales : public masters_a::MastersTest {
protected:
    rt::DataWindow* abrir() {
        w = open("w_sucursales");
        return w ? w->dw_1 : nullptr;
    }
    // Types the values as a user would, so it suits only those the columns accept. An empty
    // establecimiento is not typed at all and leaves the number null. Returns the new row, which
    // stays current.
    long nueva(const QString& codigo, const QString& nombre, const QString& establecimiento) {
        press(w, "pb_insertar");
        const long fila = w->dw_1->getRow();
        EXPECT_EQ(type(w->dw_1, "sucursal", codigo), 1);
        EXPECT_EQ(type(w->dw_1, "nombre", nombre), 1);
        if (!establecimiento.isEmpty())
            EXPECT_EQ(type(w->dw_1, "establecimiento", establecimiento), 1);
        return fila;
    }
    w_mantenimiento* w = nullptr;
};

TEST_F(Sucursales, EachNewBranchGetsItsOwnKeyAndTheCompanyReadAtEveryInsert) {
    rt::DataWindow* dw = abrir();
    ASSERT_NE(dw, nullptr);
    EXPECT_EQ(dw->rowCount(), 3);
    EXPECT_EQ(dw->store().objectProperty("sucursal", "background.mode", 1), "1");
    const long a = nueva("04", "Antigua", "4");
    EXPECT_EQ(dw->store().objectProperty("sucursal", "background.mode", a), "0");
    const long b = nueva("05", "Escuintla", "5");
    const QString llaveA = dw->store().getItemString(a, "id_sucursal").toString();
    const QString llaveB = dw->store().getItemString(b, "id_sucursal").toString();
    // The key is there before any save, and two branches inserted one after the other do not share
    // it.
    EXPECT_EQ(llaveA.size(), 12);
    EXPECT_NE(llaveA, llaveB);
    press(w, "pb_salvar");
    EXPECT_EQ(scalar("select count(*) from sucursales where idf_empresa = ? and sucursal in "
                     "('04', '05')",
                     {demo})
                  .toInt(),
              2);

    // Another company selected: its rows at the next retrieval, its id on the next new row.
    ASSERT_EQ(tr().execute("insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
                           "values ('E2', 'Segunda', '1234567-0', '#.#.##')"),
              0);
    tr().commit();
    gs_id_empresa = QStringLiteral("E2");
    press(w, "pb_recuperar");
    EXPECT_EQ(dw->rowCount(), 0);
    // The demo company has a branch "01" as well: codes need to be unique only within one company.
    nueva("01", "Central de la segunda", "");
    press(w, "pb_salvar");
    EXPECT_EQ(scalar("select count(*) from sucursales where idf_empresa = 'E2'").toInt(), 1);
}

TEST_F(Sucursales, CodeUsedTwiceInTheCompanyIsRefused) {
    rt::DataWindow* dw = abrir();
    ASSERT_NE(dw, nullptr);
    press(w, "pb_insertar");
    const long primera = dw->getRow();
    dialogs.answer("La sucursal «01» ya está en la lista");
    EXPECT_EQ(type(dw, "sucursal", "01"), -1);
    // The first new row ends up with 06, which the second one is given further down.
    EXPECT_EQ(retype(dw, "06"), 1);
    const long otra = nueva("07", "Cobán", "7");
    // The code given without the edit control is caught by the save; nothing is written.
    dw->setItem(otra, "sucursal", rt::Value("06"));
    dialogs.answer("La sucursal «06» ya está en la lista");
    EXPECT_EQ(w->wf_salvar(), -1);
    // The later row was current, so the save has moved to the first of the two rows that share the
    // code.
    EXPECT_EQ(dw->getRow(), primera);
    EXPECT_EQ(scalar("select count(*) from sucursales where idf_empresa = ?", {demo}).toInt(), 3);

    // A code only the database holds: another list of the company saved it meanwhile.
    dw->setItem(otra, "sucursal", rt::Value("07"));
    // The key S-OTRA is new, so just the branch code collides with the row in the window.
    ASSERT_EQ(tr().execute("insert into sucursales (id_sucursal, idf_empresa, sucursal) "
                           "values ('S-OTRA', ?, '07')",
                           {demo}),
              0);
    tr().commit();
    dialogs.answer("La sucursal «07» ya existe en la empresa");
    EXPECT_EQ(w->wf_salvar(), -1);
}

// The company's establishment numbers are unique, and the database takes only one branch
// without a number: both are said before the save instead of the database's text.
TEST_F(Sucursales, EstablishmentNumberUsedTwiceOrMissingTwiceIsSaidBeforeTheSave) {
    rt::DataWindow* dw = abrir();
    ASSERT_NE(dw, nullptr);
    // Number 2 already belongs to branch 02. Typing it is accepted; the clash between the two
    // branches comes up at the save.
    const long a = nueva("08", "Petén", "2");
    dialogs.answer("Las sucursales «02» y «08» tienen el mismo número de establecimiento (2)");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(dw->getRow(), a);
    // One branch without a number is allowed, so 08 alone would pass. With 09 also left blank
    // there are two, and the message asks for the number of 09 and names 08 as the other.
    dw->setItem(a, "establecimiento", rt::Value::null(rt::Value::Type::Int32));
    nueva("09", "Izabal", "");
    dialogs.answer("Escriba el número de establecimiento de la sucursal «09»: la sucursal «08»");
    EXPECT_EQ(w->wf_salvar(), -1);
    // None of the refused saves stored a branch: the company still has its three.
    EXPECT_EQ(scalar("select count(*) from sucursales where idf_empresa = ?", {demo}).toInt(), 3);
}

} // namespace
