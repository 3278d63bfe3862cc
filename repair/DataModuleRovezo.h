#pragma once

#include <QObject>
#include <QString>

#include <vector>

class Exception;
class TDatabase;
class TDictionary;
class TTable;

// The repair utility's data module: the connection to the shared database, the dictionary
// every run-time text goes through, and one table component per table it can repair, in
// the order of the window's table menu and list.
class TpDataModule : public QObject {
    Q_OBJECT

public:
    // Connects to the database at once; raises the engine's error when the alias or its
    // directory is missing.
    explicit TpDataModule(QObject* owner = nullptr);
    ~TpDataModule() override;

    TDatabase* pDatabasePeriodization = nullptr;
    TDictionary* pDicionario = nullptr;

    // The table components (class "TTable") in component order.
    std::vector<TTable*> Tables() const;
    // A table component by its component name ("pTableAvaliados"); null when none.
    TTable* FindTable(const QString& componentName) const;

    // Writes the error into the repair window's log: for an engine error each entry's message
    // and "Codigo : " with its code in hexadecimal, then the table's name when given; for any
    // other error its message alone. Never raises.
    void ShowDatabaseError(const Exception& E, const TTable* Table);

private:
    void CreateTableComponents();
};

// The data module while it exists.
extern TpDataModule* pDataModule;

inline constexpr char DatabasePeriodizationName[] = "DataBasePeriodization";

// The text in the dictionary's current language; the source itself without a data module.
QString Translate(const QString& source);
