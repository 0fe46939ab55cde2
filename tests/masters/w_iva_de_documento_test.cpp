#include <gtest/gtest.h>

#include <QPointer>

#include "companion/core/globals.h"
#include "masters/w_iva_de_documento.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"
#include "shell/structdef_parametros_iva.h"
#include "tests/periods/periodos_support.h"

namespace {

rt::Value dec(const char* texto) {
    return texto ? rt::Value(*rt::Decimal::parse(QString::fromLatin1(texto))) : rt::Value();
}

// The header the document window hands over: its data object with one row, and a count of the
// item-changed events it gets. The working period is March 2024 (IVA 12 %).
class IvaDeDocumento : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        agregarAno(2024);
        gs_pais_empresa = QStringLiteral("GT");
        encabezado = std::make_unique<rt::DataWindow>();
        ASSERT_EQ(encabezado->setDataObject("d_documentos_contables_encabezado"), 1);
        encabezado->insertRow(0);
        encabezado->insertRow(0);
        encabezado->setRow(2);
        encabezado->on("itemchanged", [this](const rt::Args&) {
            ++cambios;
            return rt::Value(0);
        });
    }
    void TearDown() override {
        Libros::TearDown();
        gs_pais_empresa = QString();
    }
    void poner(const char* columna, const char* valor) {
        encabezado->setItem(2, columna, dec(valor));
    }
    // Opens the split for the header's current row and runs `accion` while it is shown; the
    // action must close it. Answers the split's result.
    QString abrir(std::function<void(w_iva_de_documento*)> accion, short forma = 1) {
        structdef_parametros_iva p;
        p.dw_documento = encabezado.get();
        p.nit_documento = "CF";
        p.forma_iva = forma;
        p.periodo = mes(2024, 3);
        responses.on("w_iva_de_documento", [accion](rt::Window* v) {
            accion(static_cast<w_iva_de_documento*>(v));
        });
        rt::WindowPtr var;
        rt::message().stringParm = "sin respuesta";
        rt::openWithParm(var, rt::PowerObject(p), "w_iva_de_documento");
        const QString r = rt::message().stringParm;
        rt::test::processPosted();
        return r;
    }
    static QString item(w_iva_de_documento* w, const char* columna) {
        return w->dw_1->getItem(1, columna).toString();
    }
    static void tecla(w_iva_de_documento* w, const char* columna, int vk,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
        w->dw_1->setColumn(columna);
        QWidget* destino = w->dw_1->editWidget() ? w->dw_1->editWidget() : w->dw_1->widget();
        rt::test::keyClick(destino, vk, mods);
        rt::test::processPosted();
    }

    std::unique_ptr<rt::DataWindow> encabezado;
    int cambios = 0;
};

struct Direccion {
    const char* nombre;
    rt::Value forma;
    const char* exportaciones;
    const char* esperada;
};

class DireccionDelDocumento : public IvaDeDocumento,
                              public ::testing::WithParamInterface<Direccion> {};

// Without exports the IVA form's sign chooses the direction; with them the header's stays.
TEST_P(DireccionDelDocumento, ComesFromTheFormOrTheHeader) {
    const Direccion& c = GetParam();
    encabezado->setItem(2, "importacion_o_exportacion", rt::Value("X"));
    poner("exportaciones", c.exportaciones);
    w_iva_de_documento w;
    w.wf_cargar(encabezado.get(), c.forma, mes(2024, 3));
    EXPECT_EQ(item(&w, "importacion_o_exportacion"), c.esperada);
    const rt::Value forma = w.dw_1->getItem(1, "forma_del_iva");
    EXPECT_EQ(forma.isNull(), c.forma.isNull());
    EXPECT_EQ(forma.toLongLong(), c.forma.toLongLong());
}

INSTANTIATE_TEST_SUITE_P(
    Forma, DireccionDelDocumento,
    ::testing::Values(Direccion{"Negativa", rt::Value(-1), "0", "E"},
                      Direccion{"Cero", rt::Value(0), "0", "P"},
                      Direccion{"Positiva", rt::Value(1), "0", "P"},
                      Direccion{"Nula", rt::Value(), "0", "P"},
                      Direccion{"MenosDeUnCentavo", rt::Value(-1), "0.004", "E"},
                      Direccion{"UnCentavo", rt::Value(-1), "0.01", "X"},
                      Direccion{"MenosUnCentavo", rt::Value(1), "-0.01", "X"}),
    [](const auto& i) { return std::string(i.param.nombre); });

struct Pais {
    const char* nombre;
    QString codigo;
    bool protegidos;
    const char* idps; // with 5.00 in the header's idpr
    const char* idpd;
};

class PaisDeLaEmpresa : public IvaDeDocumento, public ::testing::WithParamInterface<Pais> {};

// In Guatemala (or with no country) null IDP rates take their defaults and gallons are typed;
// elsewhere the gallons are closed and null rates stay null. Null gallons become 0 everywhere.
TEST_P(PaisDeLaEmpresa, GallonsAndDefaultRates) {
    const Pais& c = GetParam();
    gs_pais_empresa = c.codigo;
    poner("idpr", "5.00");
    w_iva_de_documento w;
    w.wf_cargar(encabezado.get(), rt::Value(1), mes(2024, 3));
    EXPECT_EQ(w.dw_1->describe("galoness.protect") == "1", c.protegidos);
    EXPECT_EQ(w.dw_1->describe("galoneso.protect") == "1", c.protegidos);
    EXPECT_EQ(w.dw_1->getItem(1, "idps"), dec(c.idps));
    EXPECT_EQ(w.dw_1->getItem(1, "idpr"), dec("5.00"));
    EXPECT_EQ(w.dw_1->getItem(1, "idpd"), dec(c.idpd));
    for (const char* g : {"galoness", "galonesr", "galonesd", "galoneso"})
        EXPECT_EQ(w.dw_1->getItem(1, g), dec("0")) << g;
}

INSTANTIATE_TEST_SUITE_P(
    Pais, PaisDeLaEmpresa,
    ::testing::Values(Pais{"Guatemala", "GT", false, "4.70", "1.30"},
                      Pais{"SinPais", QString(), false, "4.70", "1.30"},
                      Pais{"OtroPais", "SV", true, nullptr, nullptr}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Gallons put the fuel tax into other taxes; INGUAT afterwards replaces it, and the services
// take the rest of the total. The press stamp of the other worked example.
TEST_F(IvaDeDocumento, FuelTaxThenSpecialTaxes) {
    poner("valor", "1220.00");
    const QString r = abrir([](w_iva_de_documento* w) {
        w->dw_1->setColumn("galoness");
        w->dw_1->setText("10");
        ASSERT_EQ(w->dw_1->acceptText(), 1);
        rt::test::processPosted();
        EXPECT_EQ(item(w, "otros_impuestos"), "47.00");
        tecla(w, "otros_impuestos", rt::vk::F1 + 4);
        EXPECT_EQ(item(w, "otros_impuestos"), "100.00");
        EXPECT_EQ(item(w, "servicios"), "1120.00");
        w->dw_1->setItem(1, "valor", dec("1125.00"));
        rt::message().stringParm = "timbre_de_prensa";
        w->dw_1->triggerEvent("ue_calcular_impuestos");
        EXPECT_EQ(item(w, "otros_impuestos"), "5.00");
        EXPECT_EQ(item(w, "servicios"), "1120.00");
        // F5 elsewhere and an unknown code do nothing.
        tecla(w, "bienes", rt::vk::F1 + 4);
        rt::message().stringParm = "iva";
        w->dw_1->triggerEvent("ue_calcular_impuestos");
        EXPECT_EQ(item(w, "otros_impuestos"), "5.00");
        w->wf_cancelar();
    });
    EXPECT_EQ(r, "");
}

// A period without an IVA rate leaves both amounts null, and then the split cannot be accepted.
TEST_F(IvaDeDocumento, NoIvaRateGivesNullAmountsThatAreRefused) {
    poner("valor", "1220.00");
    sql("update periodos_anuales set tasa_de_iva = null");
    dialogs.answer("No puedo aceptar los datos porque aún queda pendiente un valor por asignar");
    const QString r = abrir([](w_iva_de_documento* w) {
        rt::message().stringParm = "inguat";
        w->dw_1->triggerEvent("ue_calcular_impuestos");
        EXPECT_TRUE(w->dw_1->getItem(1, "otros_impuestos").isNull());
        EXPECT_TRUE(w->dw_1->getItem(1, "servicios").isNull());
        w->wf_aceptar();
        EXPECT_TRUE(w->isOpen());
        w->wf_cancelar();
    });
    EXPECT_EQ(r, "");
    EXPECT_EQ(cambios, 0);
}

struct Pendiente {
    const char* nombre;
    const char* bienes; // of a total of 100.00
    bool acepta;
    const char* nula = nullptr; // another category left null: it counts as 0
};

class Aceptacion : public IvaDeDocumento, public ::testing::WithParamInterface<Pendiente> {};

// Only a split with less than a cent pending is accepted; a null pending amount is refused too.
TEST_P(Aceptacion, WritesTheHeaderOnlyWhenNothingIsPending) {
    const Pendiente& c = GetParam();
    poner("valor", "100.00");
    if (!c.acepta)
        dialogs.answer("No puedo aceptar los datos porque aún queda pendiente un valor por asignar");
    const QString r = abrir([&c](w_iva_de_documento* w) {
        QPointer<w_iva_de_documento> abierta(w);
        w->dw_1->setItem(1, "bienes", dec(c.bienes));
        if (c.nula)
            w->dw_1->setItem(1, c.nula, rt::Value::null(rt::Value::Type::Decimal));
        w->wf_aceptar();
        if (abierta && abierta->isOpen())
            abierta->wf_cancelar();
    });
    EXPECT_EQ(r, c.acepta ? "1" : "");
    EXPECT_EQ(cambios, c.acepta ? 1 : 0);
    EXPECT_EQ(encabezado->getItem(2, "bienes"), c.acepta ? dec(c.bienes) : dec("0"));
    EXPECT_EQ(encabezado->getItem(1, "bienes"), dec("0")); // only the current row
}

INSTANTIATE_TEST_SUITE_P(
    Pendiente, Aceptacion,
    ::testing::Values(Pendiente{"Nada", "100.00", true}, Pendiente{"UnCentavo", "99.99", false},
                      Pendiente{"MenosUnCentavo", "100.01", false},
                      Pendiente{"Nulo", nullptr, false},
                      Pendiente{"ServiciosNulos", "100.00", true, "servicios"},
                      Pendiente{"OtrosImpuestosNulos", "100.00", true, "otros_impuestos"}),
    [](const auto& i) { return std::string(i.param.nombre); });

struct Asterisco {
    const char* nombre;
    const char* columna;
    const char* bienes; // of a total of 170.00, with 20.00 already in the column
    const char* esperado;
};

class TeclaAsterisco : public IvaDeDocumento, public ::testing::WithParamInterface<Asterisco> {};

// Keypad "*" fills a category with the pending amount, replacing what it held; a negative
// pending amount, or another column, changes nothing.
TEST_P(TeclaAsterisco, FillsThePendingAmount) {
    const Asterisco& c = GetParam();
    poner("valor", "170.00");
    poner("bienes", c.bienes);
    poner(c.columna, "20.00");
    abrir([&c](w_iva_de_documento* w) {
        tecla(w, c.columna, rt::vk::Multiply);
        EXPECT_EQ(item(w, c.columna), c.esperado);
        w->wf_cancelar();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Columna, TeclaAsterisco,
    ::testing::Values(Asterisco{"Servicios", "servicios", "0", "150.00"},
                      Asterisco{"Combustibles", "combustibles", "0", "150.00"},
                      Asterisco{"PendienteNegativo", "servicios", "155.00", "20.00"},
                      Asterisco{"OtrosImpuestos", "otros_impuestos", "0", "20.00"},
                      Asterisco{"Exportaciones", "exportaciones", "0", "20.00"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Ctrl+E and Ctrl+P set the direction; with Shift held as well nothing changes. Keypad "/"
// accepts.
TEST_F(IvaDeDocumento, ControlKeysSetTheDirectionAndSlashAccepts) {
    poner("valor", "10.00");
    poner("bienes", "10.00");
    const QString r = abrir([](w_iva_de_documento* w) {
        EXPECT_EQ(item(w, "importacion_o_exportacion"), "P");
        tecla(w, "bienes", rt::vk::KeyA + 4, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(item(w, "importacion_o_exportacion"), "P");
        tecla(w, "bienes", rt::vk::KeyA + 4, Qt::ControlModifier);
        EXPECT_EQ(item(w, "importacion_o_exportacion"), "E");
        tecla(w, "bienes", rt::vk::KeyA + 15, Qt::ControlModifier);
        EXPECT_EQ(item(w, "importacion_o_exportacion"), "P");
        tecla(w, "bienes", rt::vk::KeyA + 4, Qt::ControlModifier);
        tecla(w, "bienes", rt::vk::Divide);
    });
    EXPECT_EQ(r, "1");
    EXPECT_EQ(encabezado->getItem(2, "importacion_o_exportacion").toString(), "E");
}

// A cancel after edits leaves every column of the header as it was and raises no event there.
TEST_F(IvaDeDocumento, CancelLeavesTheHeaderUntouched) {
    poner("valor", "1220.00");
    poner("bienes", "1220.00");
    encabezado->setItem(2, "importacion_o_exportacion", rt::Value("P"));
    QList<rt::Value> antes;
    for (const QString& c : w_iva_de_documento::is_columnas)
        antes << encabezado->getItem(2, c);
    const QString r = abrir([](w_iva_de_documento* w) {
        w->dw_1->setItem(1, "bienes", dec("0"));
        rt::message().stringParm = "inguat";
        w->dw_1->triggerEvent("ue_calcular_impuestos");
        w->dw_1->setItem(1, "galoness", dec("3"));
        w->wf_cancelar();
    });
    EXPECT_EQ(r, "");
    QList<rt::Value> despues;
    for (const QString& c : w_iva_de_documento::is_columnas)
        despues << encabezado->getItem(2, c);
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(cambios, 0);
}

} // namespace
