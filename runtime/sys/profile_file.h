#pragma once

#include <QString>
#include <QStringList>

namespace rt {

// An INI file read and written with the platform's profile semantics: section and key names
// compared without case and kept as written (blanks inside are part of the name), values taken
// as they stand (";" and commas included), the first of duplicate sections or keys wins, and
// lines that are neither a section, a key nor a comment are ignored. Our own reader and writer:
// QSettings would change commas and case.
class ProfileFile {
public:
    ProfileFile() = default;
    explicit ProfileFile(const QString& text) { parse(text); }

    // Reads the file; false when it cannot be read (a missing file reads as empty).
    bool load(const QString& path);
    // Writes the file in one step (the old one stays whole if writing fails).
    bool save(const QString& path) const;
    void parse(const QString& text);
    QString text() const;

    bool hasSection(const QString& section) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = {},
                  bool* found = nullptr) const;
    QStringList keys(const QString& section) const;
    // False for names or values the format cannot hold (empty names, "]" in a section, "="
    // in a key, line breaks anywhere).
    bool setValue(const QString& section, const QString& key, const QString& value);

    static bool validSection(const QString& section);
    static bool validKey(const QString& key);

private:
    struct Line {
        QString raw;
        enum Kind { Other, Section, Key } kind = Other;
        QString name;  // section or key name, trimmed
        QString value; // key value, trimmed
    };
    int sectionLine(const QString& section) const;
    static Line classify(const QString& raw);

    QList<Line> lines_;
    bool crlf_ = false;
    bool latin1_ = false;
};

// ProfileString: the value, or the default when the file, section or key is missing.
QString profileString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue);
// SetProfileString: 1 written (file and section created as needed), -1 failure.
int setProfileString(const QString& file, const QString& section, const QString& key,
                     const QString& value);

} // namespace rt
