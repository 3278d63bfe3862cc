#pragma once

#include <QDesignerTaskMenuExtension>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class TSomatocarta;

// The property editor of a somatochart's Pontos in the form designer: the chart's task menu
// entry "Edit points...", which opens the points editor on the chart's points and hands what
// changed to the form.
class TPropriedadesPontos : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    // Sets the chart's Pontos property to the given text through the form, so the form
    // records the change as its own, can undo it and knows it was modified.
    using TGravarNoFormulario = std::function<void(TSomatocarta& carta, const QString& pontos)>;

    TPropriedadesPontos(TSomatocarta& carta, TGravarNoFormulario gravar, QObject* parent);

    QAction* preferredEditAction() const override;
    QList<QAction*> taskActions() const override;

    // Opens the points editor; a change is taken back from the chart and given to the form.
    void Edit();

private:
    TSomatocarta& carta_;
    TGravarNoFormulario gravar_;
    QAction* editar_;
};
