// What every report benchmark shares: the open large books, the timed run of a report from
// Accept to its first page, and the figures printed beside their goals at the end.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <QString>
#include <QTemporaryDir>

#include "runtime/core/decimal.h"
#include "runtime/core/value.h"

class wr_reporte_definido;
namespace rt {
class Transaction;
}

extern rt::Transaction* g_t;
extern QTemporaryDir* g_dir;
extern std::map<std::string, double> g_figuras;
extern std::map<std::string, QString> g_lecturas;
extern QString g_sumas;

double segundos(std::chrono::steady_clock::time_point t0);
QString periodo(int ano, int mes);
std::pair<long long, long long> lecturas();
// Opens the report and answers its form; returns once page 1 is laid out and painted in the
// preview (the rest of the rows may still be arriving).
wr_reporte_definido* correr(const QString& clase, const std::map<QString, rt::Value>& valores,
                            std::chrono::steady_clock::time_point* aceptado,
                            double* formaMostrada = nullptr);
// The figure `nombre` from Accept to the first page (`todas`: to the last row read); with
// `ultima`, right after it the last-page command until the last page is painted (the rows
// still to come arrive on the way).
wr_reporte_definido* medir(const std::string& nombre, const QString& clase,
                           const std::map<QString, rt::Value>& valores,
                           const std::string& ultima = {}, bool todas = false);
void pintar(wr_reporte_definido* w);
void ultimaPagina(const std::string& nombre, wr_reporte_definido* w);
std::map<QString, rt::Value> balance(int anoDesde, int desde, int anoHasta, int hasta);
QString dinero(const rt::Decimal& d);

// A figure printed at the end beside its goal; a file of cases adds its own with
// `static const int r = registrarMetas({...});`.
struct Meta {
    const char* nombre;
    double meta;
    bool ms;
};
int registrarMetas(const std::vector<Meta>& metas);
const std::vector<Meta>& metasRegistradas();
