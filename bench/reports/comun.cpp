// What every report benchmark shares (see comun.h).
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/gen/libros_grandes.h"
#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/filas_de_cuentas.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "dialogs/wp_basica.h"
#include "libs/companion_core/register_classes.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "libs/tvqwr02/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/core/decimal.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/migrations.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/registry.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"

#include "bench/reports/comun.h"

rt::Transaction* g_t = nullptr;
QTemporaryDir* g_dir = nullptr;
std::map<std::string, double> g_figuras;
std::map<std::string, QString> g_lecturas;
QString g_sumas;

double segundos(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

QString periodo(int ano, int mes) {
    rt::Value v;
    g_t->selectInto(
        QStringLiteral("select pm.id_periodo_mensual from periodos_mensuales pm join "
                       "periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                       "where pa.idf_empresa = ? and pa.ano = ? and pm.correlativo = ?"),
        {rt::Value(gs_id_empresa), rt::Value(QString::number(ano)), rt::Value(mes)}, {&v});
    return v.toString();
}

// Records read so far from the journal lines and the movement totals by every attachment but
// the engine's own: a report read in parts reads on attachments of its own, and the embedded
// engine holds the file for this process alone (the monitoring snapshot is taken anew after
// each commit).
std::pair<long long, long long> lecturas() {
    g_t->commit();
    auto de = [](const char* tabla) {
        rt::Value v;
        g_t->selectInto(
            QStringLiteral("select coalesce(sum(r.mon$record_seq_reads + r.mon$record_idx_reads), "
                           "0) from mon$table_stats s join mon$record_stats r on r.mon$stat_id "
                           "= s.mon$record_stat_id join mon$attachments a on a.mon$stat_id = "
                           "s.mon$stat_id where a.mon$system_flag = 0 and "
                           "s.mon$table_name = ?"),
            {rt::Value(QString::fromLatin1(tabla))}, {&v});
        return v.toLongLong();
    };
    const auto r = std::make_pair(de("DETALLES_DE_DIARIO"), de("MOVIMIENTOS_DE_CUENTAS"));
    g_t->commit();
    return r;
}

// Opens the report and answers its form with the values; `aceptado` is when Accept was
// pressed. The first page is laid out before it returns, as the preview shows it.
wr_reporte_definido* correr(const QString& clase, const std::map<QString, rt::Value>& valores,
                            std::chrono::steady_clock::time_point* aceptado,
                            double* formaMostrada) {
    const auto t0 = std::chrono::steady_clock::now();
    rt::ModalDriver previo = rt::setModalDriver([&](rt::Window* w) {
        auto* f = dynamic_cast<wp_basica*>(w);
        if (!f) {
            rt::close(w);
            return;
        }
        if (formaMostrada)
            *formaMostrada = segundos(t0);
        for (const auto& [col, v] : valores)
            f->dw_1->setItem(1, col, v);
        *aceptado = std::chrono::steady_clock::now();
        f->pb_aceptar_clicked();
    });
    auto* w = dynamic_cast<wr_reporte_definido*>(rt::ClassRegistry::create(clase));
    rt::open(w);
    rt::test::processPosted();
    rt::setModalDriver(previo);
    // What the user sees: page 1 laid out and painted in the preview; a report whose rows
    // arrive in slices may still be reading the rest.
    while (w->dw_1->isFetching() && w->dw_1->pagesReady() < 1)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    w->dw_1->pagesReady();
    pintar(w);
    return w;
}

void pintar(wr_reporte_definido* w) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w->dw_1->widget()))
        area->viewport()->repaint();
    else
        w->dw_1->widget()->repaint();
}

void ultimaPagina(const std::string& nombre, wr_reporte_definido* w) {
    const auto t0 = std::chrono::steady_clock::now();
    w->triggerEvent(QStringLiteral("ue_golast"));
    pintar(w);
    g_figuras[nombre] = segundos(t0);
}

// One timed run of a report: the figure under `nombre`, and the lines it read beside it.
wr_reporte_definido* medir(const std::string& nombre, const QString& clase,
                           const std::map<QString, rt::Value>& valores, const std::string& ultima,
                           bool todas) {
    const auto antes = lecturas();
    std::chrono::steady_clock::time_point t;
    wr_reporte_definido* w = correr(clase, valores, &t);
    if (todas)
        w->dw_1->rowCount();
    g_figuras[nombre] = segundos(t);
    // The last page asked at once: whatever rows are still arriving come in on the way.
    if (!ultima.empty())
        ultimaPagina(ultima, w);
    const auto despues = lecturas();
    g_lecturas[nombre] = QStringLiteral("%1 journal lines, %2 movement rows read, %3 rows")
                             .arg(despues.first - antes.first)
                             .arg(despues.second - antes.second)
                             .arg(w->dw_1->rowCount());
    return w;
}

std::map<QString, rt::Value> balance(int anoDesde, int desde, int anoHasta, int hasta) {
    return {{QStringLiteral("periodo_inicio"), rt::Value(periodo(anoDesde, desde))},
            {QStringLiteral("periodo_final"), rt::Value(periodo(anoHasta, hasta))},
            {QStringLiteral("nivel"), rt::Value(5)},
            {QStringLiteral("excluir_cierres"), rt::Value(QStringLiteral("S"))}};
}

QString dinero(const rt::Decimal& d) {
    return d.format(QStringLiteral("#,##0.00"));
}

std::vector<Meta>& metas() {
    static std::vector<Meta> m;
    return m;
}

int registrarMetas(const std::vector<Meta>& nuevas) {
    metas().insert(metas().end(), nuevas.begin(), nuevas.end());
    return static_cast<int>(metas().size());
}

const std::vector<Meta>& metasRegistradas() {
    return metas();
}
