#pragma once
// Reading back the XLSX files the program writes: a member of the zip package and one cell of a
// sheet's XML.

#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace tv::test {

// One member of a zip container (an XLSX file is one); "" when it is not there.
inline QByteArray zipMember(const QString& path, const char* name) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            out.resize(qsizetype(st.size));
            if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size))
                out.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

// The XML of one cell of a sheet ("A2"), "" when it was not written.
inline QString cellXml(const QByteArray& sheet, const char* ref) {
    const QRegularExpression cell(
        QStringLiteral("<c r=\"%1\"[^>]*>(.*?)</c>").arg(QLatin1String(ref)),
        QRegularExpression::DotMatchesEverythingOption);
    return cell.match(QString::fromUtf8(sheet)).captured(1);
}

} // namespace tv::test
