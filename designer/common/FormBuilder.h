#pragma once

#include <QFormBuilder>
#include <QList>
#include <QString>

#include <map>
#include <memory>

class QWidget;

// Saves and loads forms (.ui files) that hold the package's controls, without the Designer
// plugin. Saving leaves out every property that is not stored or that holds its declared
// default, the value a new widget of the same class has; it writes enumerations by their
// names, and a widget's properties in the order its class declares them, which is the order
// loading sets them in. It writes what Qt Designer writes, so uic takes the form.
class TFormBuilder : public QFormBuilder {
public:
    TFormBuilder();
    ~TFormBuilder() override;

    void save(QIODevice* dev, QWidget* widget) override;

protected:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;
    DomWidget* createDom(QWidget* widget, DomWidget* parent, bool recursive = true) override;
    QList<DomProperty*> computeProperties(QObject* object) override;
    bool checkProperty(QObject* object, const QString& name) const override;
    DomProperty* createProperty(QObject* object, const QString& name, const QVariant& value) override;

private:
    // A new widget of each class saved, the holder of its declared defaults; a child of
    // holder_, since a widget without a parent is a window of another size.
    std::unique_ptr<QWidget> holder_;
    std::map<QString, QWidget*> newWidgets_;
};
