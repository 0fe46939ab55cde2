#pragma once
// The report columns the import of the tax authority's list works on, as a data object of its
// own: rows set by the test or the benchmark as if retrieved.

inline const char* const kReporteDeListaSat = R"(
style: external
bands: {header: 64, detail: 80, summary: 64, footer: 20}
columns:
  - {name: serie, type: char(20), x: 0, y: 0, width: 100, height: 64}
  - {name: numero, type: char(20), x: 100, y: 0, width: 100, height: 64}
  - {name: valor_tv, type: decimal(2), x: 200, y: 0, width: 100, height: 64}
  - {name: valor_sat, type: decimal(2), x: 300, y: 0, width: 100, height: 64}
  - {name: origen, type: char(20), x: 400, y: 0, width: 100, height: 64}
  - {name: anulado, type: char(2), x: 500, y: 0, width: 100, height: 64}
  - {name: fecha, type: date, x: 600, y: 0, width: 100, height: 64}
  - {name: tipo_de_documento, type: char(20), x: 700, y: 0, width: 100, height: 64}
  - {name: nit, type: char(20), x: 800, y: 0, width: 100, height: 64}
  - {name: razon_social, type: char(100), x: 900, y: 0, width: 100, height: 64}
objects:
  - {type: line, name: l_inferior, band: footer, x1: 0, y1: 2, x2: 900, y2: 2}
)";
