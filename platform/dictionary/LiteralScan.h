#pragma once

#include <QString>
#include <QStringList>

// Finds the texts a program translates in its C++ sources: the string literal arguments of
// calls to the given function (adjacent literals joined, QStringLiteral and u"" accepted,
// C++ escapes resolved). A test feeds them to TDictionary::MissingEntries.
QStringList TranslatedLiterals(const QString& cppSource, const QString& functionName = QStringLiteral("Translate"));

// The same over every .cpp and .h file under a folder, each text once, in file order.
QStringList TranslatedLiteralsInFolder(const QString& folder,
                                       const QString& functionName = QStringLiteral("Translate"));
