#pragma once

#include <QObject>

class TDataSet;

// Binds a dataset to the data-aware controls that show it.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* owner = nullptr) : QObject(owner) {}

    TDataSet* DataSet = nullptr;
    bool AutoEdit = true;
};
