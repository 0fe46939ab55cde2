#pragma once
// XLS (Excel 97–2003) workbooks written by a test from a table of cells, through python3-xlwt
// (scripts/install-deps installs it): the tests ship no binary workbooks.

#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace tv::test {

struct CeldaXls {
    enum Tipo { Texto, TextoEnLinea, Numero, Fecha, Vacia };
    long fila = 1; // from 1
    int columna = 1;
    Tipo tipo = Texto;
    QString texto;     // Texto, TextoEnLinea; Fecha as yyyy-mm-dd
    double numero = 0; // Numero
    int hoja = 1;      // from 1; sheets up to the highest named are written
};

// Shared texts are xlwt's; inline ones (a LABEL record) are written by hand, as older
// programs wrote them.
inline const char* kEscritorXls = R"PY(
import sys, json, datetime, struct
import xlwt
datos = json.load(sys.stdin)
libro = xlwt.Workbook(encoding='utf-8')
hojas = [libro.add_sheet('Hoja%d' % (i + 1), cell_overwrite_ok=True)
         for i in range(max([c[0] for c in datos['celdas']] + [1]))]
fecha = xlwt.easyxf(num_format_str='YYYY-MM-DD')
xf_normal = libro.add_style(xlwt.Style.default_style)
class EnLinea(object):
    def __init__(self, r, c, texto):
        self.rowx, self.colx, self.texto = r, c, texto
    def get_biff_data(self):
        b = self.texto.encode('utf-16-le')
        cuerpo = struct.pack('<3HHB', self.rowx, self.colx, xf_normal, len(self.texto), 1) + b
        return struct.pack('<2H', 0x0204, len(cuerpo)) + cuerpo
for h, f, c, tipo, valor in datos['celdas']:
    hoja = hojas[h - 1]
    if tipo == 'texto':
        hoja.write(f - 1, c - 1, valor)
    elif tipo == 'linea':
        hoja.write(f - 1, c - 1, '')
        hoja.row(f - 1).insert_cell(c - 1, EnLinea(f - 1, c - 1, valor))
    elif tipo == 'numero':
        hoja.write(f - 1, c - 1, valor)
    elif tipo == 'fecha':
        hoja.write(f - 1, c - 1, datetime.datetime.strptime(valor, '%Y-%m-%d'), fecha)
    else:
        hoja.write(f - 1, c - 1, '')
libro.save(datos['ruta'])
)PY";

// Writes the cells into a workbook at `ruta`: "" when written, else what went wrong.
inline QString escribirXls(const QString& ruta, const std::vector<CeldaXls>& celdas) {
    static const char* const tipos[] = {"texto", "linea", "numero", "fecha", "vacia"};
    QJsonArray lista;
    for (const CeldaXls& c : celdas) {
        QJsonArray e{c.hoja, qint64(c.fila), c.columna, QString::fromLatin1(tipos[c.tipo])};
        if (c.tipo == CeldaXls::Numero)
            e.append(c.numero);
        else
            e.append(c.texto);
        lista.append(e);
    }
    const QByteArray entrada = QJsonDocument(QJsonObject{{"ruta", ruta}, {"celdas", lista}})
                                   .toJson(QJsonDocument::Compact);
    QProcess p;
    // Debian's interpreter, where python3-xlwt is, whatever else comes first on the path.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kEscritorXls)});
    if (!p.waitForStarted(10000))
        return QStringLiteral("python3 no arranca");
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError());
    return QString();
}

// A text cell of sheet 1.
inline CeldaXls texto(long fila, int columna, const QString& t) {
    return {fila, columna, CeldaXls::Texto, t, 0, 1};
}
inline CeldaXls numero(long fila, int columna, double n) {
    return {fila, columna, CeldaXls::Numero, QString(), n, 1};
}

} // namespace tv::test
