#pragma once

#include "platform/engine/FieldDefs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// The rows a table is installed with, typed by its definition: an integer column holds int,
// float double, boolean bool, date QDate, time QTime, string and memo QString. A null
// QVariant is a null value.
struct TInstalledRows {
    QString TableName;               // the definition's file name, e.g. "GOALS.DB"
    std::vector<TFieldDef> Columns;  // the columns the data file names, in its order
    std::vector<std::vector<QVariant>> Rows;
};

// Reads a data file: lines starting with '#' and blank lines are skipped; the first other
// line names the columns, each further line is one row; cells are separated by '|' and
// trimmed, an empty cell is null. Integers may be written in hexadecimal ("0x00FF00FF").
// Raises EDatabaseError naming the source and line for an unknown column, a wrong number of
// cells, a value that does not convert to its column's type, or a text longer than its field.
TInstalledRows ParseInstalledRows(const TTableDef& table, const QString& text, const QString& source);

// Gives a text of the library (English, as the data files hold it) in the language of the
// program that installs the database. An empty one leaves the texts English.
using TLibraryTranslation = std::function<QString(const QString& english)>;

// The installed rows of every table of the schema that ships a data file, in schema order,
// with the library's texts (goals, the names and notes of the library items and groups,
// the names of their intervals) given by translate.
std::vector<TInstalledRows> InstalledRows(const TLibraryTranslation& translate = {});

// The library's texts of the data files, in English, each once.
QStringList LibraryTexts();
