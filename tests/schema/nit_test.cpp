/*
 * Checks schema_test::nitCheckDigitValid against a table of tax numbers with known answers, both
 * valid and invalid. Each row becomes its own named test, so a failure points to one kind of
 * number.
 */
#include <gtest/gtest.h>

#include "schema_test_support.h"

// The check the demo books are held to must itself tell a wrong digit from a right one.
struct NitCase {
    const char* name;
    const char* nit;
    bool valid;
};

// GoogleTest finds this by argument-dependent lookup and prints the number itself when a case
// fails, instead of the struct's bytes.
void PrintTo(const NitCase& c, std::ostream* os) {
    *os << c.nit;
}

class DigitoVerificador : public ::testing::TestWithParam<NitCase> {};

TEST_P(DigitoVerificador, SeCalculaPorModulo11) {
    EXPECT_EQ(schema_test::nitCheckDigitValid(GetParam().nit), GetParam().valid);
}

// For 5829417 the digits, weighted 2 to 8 from the right, add up to 186; 186 mod 11 is 10 and 11 -
// 10 gives 1. For 6630217 the sum is 133, the remainder 1 and the result 10, written K in either
// case.
INSTANTIATE_TEST_SUITE_P(Nit, DigitoVerificador,
                         ::testing::Values(NitCase{"EmpresaDemo", "5829417-1", true},
                                           NitCase{"DigitoK", "6630217-K", true},
                                           NitCase{"DigitoKMinuscula", "6630217-k", true},
                                           NitCase{"OchoCifras", "27814536-1", true},
                                           NitCase{"DigitoCero", "4402981-0", true},
                                           NitCase{"DigitoEquivocado", "5829417-2", false},
                                           NitCase{"KDondeVaUnDigito", "5829417-K", false},
                                           NitCase{"SinGuion", "58294171", false},
                                           NitCase{"ConsumidorFinal", "CF", false}),
                         [](const ::testing::TestParamInfo<NitCase>& info) {
                             return std::string(info.param.name);
                         });
