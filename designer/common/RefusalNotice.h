#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

class TSomatocarta;

// Tells in a box why a somatochart on a form being designed refused a value, once the
// typing in the property editor is over: the editor sets the property at every key, and
// most texts on the way to a list of points are none. Nothing is told when a later value
// was taken. A child of the chart, so it lives as long as the chart.
class TRefusalNotice : public QObject {
public:
    // How long after the last refusal the box shows.
    static constexpr int PauseMs = 1000;

    explicit TRefusalNotice(TSomatocarta& carta);

private:
    void Refused(const QString& propriedade, const QString& motivo);
    void Tell();

    TSomatocarta& carta_;
    QTimer pause_;
    QString propriedade_;
    QString motivo_;
    // The property's value when it refused: another one means a later value was taken.
    QVariant kept_;
};
