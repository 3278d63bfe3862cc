#pragma once

#include "platform/ui/Colors.h"

#include <QObject>
#include <QString>

// The colour and picture dialogs. Both run through the modal host (ShowModal), so a test
// scripts them by the names "TColorDialog" and "TOpenPictureDialog".
class TColorDialog : public QObject {
    Q_OBJECT

public:
    explicit TColorDialog(QObject* parent = nullptr) : QObject(parent) {}

    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    // Shows the dialog on Color; true when a colour was chosen, which is then Color.
    bool Execute();

private:
    TColor color_ = clBlack;
};

class TOpenPictureDialog : public QObject {
    Q_OBJECT

public:
    explicit TOpenPictureDialog(QObject* parent = nullptr) : QObject(parent) {}

    // The class library's form: "Bitmaps (*.bmp)|*.bmp", description and patterns in pairs.
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    QString InitialDir() const { return initialDir_; }
    void SetInitialDir(const QString& folder) { initialDir_ = folder; }
    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    QString FileName() const { return fileName_; }
    // True when a file was chosen, which is then FileName.
    bool Execute();

    // The filter in Qt's notation.
    static QString QtFilter(const QString& filter);

private:
    QString filter_;
    QString initialDir_;
    QString title_;
    QString fileName_;
};
