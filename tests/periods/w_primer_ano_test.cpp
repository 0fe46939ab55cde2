/*
 * Drives the dialog that asks for a fiscal year. A handler registered in responses runs while
 * rt::open is showing the window: it types a year and presses pb_1 or pb_2, and the test then
 * reads the answer from rt::message().stringParm. Answers to message boxes have to be queued in
 * dialogs before the click that raises them. The expected years are derived from today's date, so
 * the cases move along with the calendar.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QPushButton>

#include "companion/core/globals.h"
#include "periods/w_primer_ano.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/periods/periodos_support.h"

namespace {

const int kHoy = QDate::currentDate().year();

struct CasoPrimerAno {
    const char* name;
    double ano;       // typed
    int pregunta;     // answer to the far-back question; 0 when none must come
    const char* vuelve; // the dialog's answer; nullptr: it stays open
};

class PrimerAnoBase : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        antes = gi_anos_atras;
        // Pinned so that kHoy - 5 passes unasked and kHoy - 6 raises the question. The global
        // outlives the fixture, so TearDown puts the earlier value back.
        gi_anos_atras = 5;
    }
    void TearDown() override {
        gi_anos_atras = antes;
        Libros::TearDown();
    }
    int antes = 0;
};

class PrimerAno : public PrimerAnoBase, public ::testing::WithParamInterface<CasoPrimerAno> {};

TEST_P(PrimerAno, ProposesLastYearAndAsksForFarBackOnes) {
    const CasoPrimerAno& c = GetParam();
    bool abierta = false;
    QString propuesto;
    responses.on("w_primer_ano", [&](rt::Window* v) {
        auto* d = static_cast<w_primer_ano*>(v);
        propuesto = d->dw_1->getItem(1, "ano").toString();
        d->dw_1->setItem(1, "ano", rt::Value(c.ano));
        if (c.pregunta)
            dialogs.answer("Alerta", c.pregunta);
        d->pb_1->click();
        abierta = d->isOpen();
        // A year turned down in the question leaves the dialog open, so the handler has to cancel
        // it for the opening to end.
        if (abierta)
            d->pb_2->click();
    });
    rt::WindowPtr var;
    // A leftover value: the empty string expected after a cancel shows that the dialog overwrote
    // it.
    rt::message().stringParm = "viejo";
    rt::open(var, "w_primer_ano");
    EXPECT_EQ(propuesto.toInt(), kHoy - 1);
    EXPECT_EQ(abierta, c.vuelve == nullptr);
    EXPECT_EQ(rt::message().stringParm, c.vuelve ? c.vuelve : "");
    if (c.pregunta) {
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->text,
                  QStringLiteral("Sobre crear un año fiscal que está más de 5 años antes que %1 "
                                 "¿Está seguro que desea hacerlo?")
                      .arg(kHoy));
        EXPECT_EQ(dialogs.last()->defaultButton, 2);
    } else {
        EXPECT_FALSE(dialogs.wasShown("Alerta"));
    }
}

// CasoPrimerAno holds bare pointers, so the strings behind c_str() have to live as long as the
// cases do.
const std::string kCinco = std::to_string(kHoy - 5);
const std::string kSeis = std::to_string(kHoy - 6);
const std::string kProximo = std::to_string(kHoy + 1);

INSTANTIATE_TEST_SUITE_P(
    Anos, PrimerAno,
    ::testing::Values(CasoPrimerAno{"EnElLimite", double(kHoy - 5), 0, kCinco.c_str()},
                      CasoPrimerAno{"MasAtrasConfirmado", double(kHoy - 6), 1, kSeis.c_str()},
                      CasoPrimerAno{"MasAtrasRechazado", double(kHoy - 6), 2, nullptr},
                      CasoPrimerAno{"Futuro", double(kHoy + 1), 0, kProximo.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrimerAnoBase, AFractionIsDroppedAndCancelAnswersNothing) {
    responses.on("w_primer_ano", [](rt::Window* v) {
        auto* d = static_cast<w_primer_ano*>(v);
        // With kHoy at 2025 this is 2024.7 and must answer 2024; rounding would give 2025.
        d->dw_1->setItem(1, "ano", rt::Value(double(kHoy - 1) + 0.7));
        d->pb_1->click();
    });
    rt::WindowPtr var;
    rt::open(var, "w_primer_ano");
    EXPECT_EQ(rt::message().stringParm, QString::number(kHoy - 1));
    responses.on("w_primer_ano", [](rt::Window* v) {
        auto* d = static_cast<w_primer_ano*>(v);
        d->dw_1->setItem(1, "ano", rt::Value(2019.0));
        d->pb_2->click();
    });
    rt::WindowPtr otra;
    rt::open(otra, "w_primer_ano");
    // The first answer was still in the message, so an empty string means the cancelled dialog
    // cleared it.
    EXPECT_EQ(rt::message().stringParm, "");
}

TEST_F(PrimerAnoBase, YearsOutsideOneTo9999AreRefusedWithAMessage) {
    for (const char* tecleado : {"0", "-5", "10000"}) {
        bool abierta = false;
        responses.on("w_primer_ano", [&](rt::Window* v) {
            auto* d = static_cast<w_primer_ano*>(v);
            // Entered as edit text in the current column, unlike the setItem of the other tests,
            // so the click has to take up pending input first. 0 and 10000 lie just outside the
            // two ends.
            d->dw_1->setColumn("ano");
            d->dw_1->setText(tecleado);
            d->pb_1->click();
            abierta = d->isOpen();
            d->pb_2->click();
        });
        dialogs.answer("Escriba un año entre 1 y 9999");
        rt::WindowPtr var;
        rt::open(var, "w_primer_ano");
        EXPECT_TRUE(abierta) << tecleado;
        EXPECT_EQ(rt::message().stringParm, "") << tecleado;
    }
}

} // namespace
