#pragma once
// The smallest Excel 97–2003 workbook, written byte by byte from a table of BIFF8 records into
// an OLE compound file: one empty sheet, and, when asked, the FILEPASS record a workbook saved
// with a password carries. python3-xlwt writes no protected workbook, and the tests ship no
// binary ones.

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tv::test {

struct RegistroBiff {
    std::uint16_t codigo;
    QByteArray datos;
};

namespace xls_protegido_detalle {

inline void u16(QByteArray& b, std::uint16_t v) {
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
inline void u32(QByteArray& b, std::uint32_t v) {
    u16(b, std::uint16_t(v & 0xFFFF));
    u16(b, std::uint16_t(v >> 16));
}
inline void ponerU32(QByteArray& b, int en, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[en + i] = char((v >> (8 * i)) & 0xFF);
}
inline QByteArray registros(const std::vector<RegistroBiff>& rs) {
    QByteArray b;
    for (const RegistroBiff& r : rs) {
        u16(b, r.codigo);
        u16(b, std::uint16_t(r.datos.size()));
        b.append(r.datos);
    }
    return b;
}
inline QByteArray bof(std::uint16_t tipo) {
    QByteArray d;
    u16(d, 0x0600); // BIFF8
    u16(d, tipo);   // 0x0005 workbook globals, 0x0010 worksheet
    u16(d, 0x0DBB);
    u16(d, 0x07CC);
    u32(d, 0);
    u32(d, 0x00000006);
    return d;
}

} // namespace xls_protegido_detalle

// The workbook's records: globals (with FILEPASS right after their BOF when protected, as Excel
// writes it: RC4, version 1.1, salt and verifier) and one empty sheet named "Hoja1". The
// sheet's position in the stream is filled in by libroXls().
inline std::vector<RegistroBiff> registrosDeLibroMinimo(bool conContrasena) {
    using namespace xls_protegido_detalle;
    QByteArray filepass;
    u16(filepass, 0x0001); // RC4
    u16(filepass, 0x0001);
    u16(filepass, 0x0001);
    for (int i = 0; i < 48; ++i) // salt, encrypted verifier and its hash
        filepass.append(char(0x5A ^ i));
    QByteArray codepage;
    u16(codepage, 0x04B0); // UTF-16
    QByteArray hoja;
    u32(hoja, 0);         // position of the sheet's BOF, filled in later
    hoja.append(char(0)); // visible
    hoja.append(char(0)); // worksheet
    hoja.append(char(5)); // name length
    hoja.append(char(0)); // 8-bit characters
    hoja.append("Hoja1");
    QByteArray dimensiones(14, '\0');
    std::vector<RegistroBiff> r = {{0x0809, bof(0x0005)}};
    if (conContrasena)
        r.push_back({0x002F, filepass});
    r.push_back({0x0042, codepage});
    r.push_back({0x0085, hoja});
    r.push_back({0x000A, {}});
    r.push_back({0x0809, bof(0x0010)});
    r.push_back({0x0200, dimensiones});
    r.push_back({0x000A, {}});
    return r;
}

// The records as a Workbook stream (the BOUNDSHEET's position set to the sheet's BOF, the
// stream padded to 4 KiB so it lives in the file's own sectors) inside a compound file of
// 512-byte sectors: the allocation table, the stream, the directory.
inline QByteArray libroXls(std::vector<RegistroBiff> rs) {
    using namespace xls_protegido_detalle;
    int posicion = 0;
    int hoja = -1;
    bool enGlobales = true;
    for (size_t i = 0; i < rs.size(); ++i) {
        if (rs[i].codigo == 0x0085)
            hoja = int(i);
        if (rs[i].codigo == 0x0809 && i > 0 && enGlobales) {
            enGlobales = false;
            if (hoja >= 0)
                ponerU32(rs[size_t(hoja)].datos, 0, std::uint32_t(posicion));
        }
        posicion += 4 + rs[i].datos.size();
    }
    QByteArray libro = registros(rs);
    if (libro.size() < 4096)
        libro.append(QByteArray(4096 - libro.size(), '\0'));
    libro.append(QByteArray((512 - libro.size() % 512) % 512, '\0'));
    const std::uint32_t sectores = std::uint32_t(libro.size() / 512);
    const std::uint32_t fin = 0xFFFFFFFE, libre = 0xFFFFFFFF, sinNodo = 0xFFFFFFFF;
    // Sector 0 the table, 1..n the stream, n + 1 the directory.
    const std::uint32_t directorio = sectores + 1;
    QByteArray cabecera;
    cabecera.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    cabecera.append(QByteArray(16, '\0'));
    u16(cabecera, 0x003E);
    u16(cabecera, 0x0003);
    u16(cabecera, 0xFFFE);
    u16(cabecera, 9); // 512-byte sectors
    u16(cabecera, 6); // 64-byte mini sectors
    cabecera.append(QByteArray(6, '\0'));
    u32(cabecera, 0);          // directory sectors (version 3)
    u32(cabecera, 1);          // allocation-table sectors
    u32(cabecera, directorio); // first directory sector
    u32(cabecera, 0);
    u32(cabecera, 4096); // mini stream cutoff
    u32(cabecera, fin);  // no mini allocation table
    u32(cabecera, 0);
    u32(cabecera, fin); // no extra table of tables
    u32(cabecera, 0);
    u32(cabecera, 0); // the allocation table is sector 0
    for (int i = 1; i < 109; ++i)
        u32(cabecera, libre);
    QByteArray tabla;
    u32(tabla, 0xFFFFFFFD); // sector 0 holds the table
    for (std::uint32_t s = 1; s <= sectores; ++s)
        u32(tabla, s == sectores ? fin : s + 1);
    u32(tabla, fin); // the directory
    while (tabla.size() < 512)
        u32(tabla, libre);
    auto entrada = [&](const QString& nombre, char tipo, std::uint32_t hijo, std::uint32_t inicio,
                       std::uint32_t tamano) {
        QByteArray e;
        for (QChar c : nombre)
            u16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        u16(e, std::uint16_t(nombre.isEmpty() ? 0 : (nombre.size() + 1) * 2));
        e.append(tipo);
        e.append(char(1)); // black
        u32(e, sinNodo);
        u32(e, sinNodo);
        u32(e, hijo);
        e.append(QByteArray(16 + 4 + 16, '\0')); // class, state, times
        u32(e, inicio);
        u32(e, tamano);
        u32(e, 0);
        return e;
    };
    QByteArray dir =
        entrada(QStringLiteral("Root Entry"), 5, 1, fin, 0) +
        entrada(QStringLiteral("Workbook"), 2, sinNodo, 1, std::uint32_t(libro.size())) +
        entrada(QString(), 0, sinNodo, libre, 0) + entrada(QString(), 0, sinNodo, libre, 0);
    return cabecera + tabla + libro + dir;
}

// Writes the smallest workbook at `ruta`: "" when written, else why not.
inline QString escribirLibroMinimo(const QString& ruta, bool conContrasena) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    const QByteArray b = libroXls(registrosDeLibroMinimo(conContrasena));
    return f.write(b) == b.size() ? QString() : f.errorString();
}

} // namespace tv::test
