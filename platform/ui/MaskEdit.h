#pragma once

#include "platform/ui/ControlBase.h"

#include <QLineEdit>
#include <QString>

// An edit mask of the class library: "mask;save literals;blank".
// Mask characters: 0 digit required, 9 digit optional, # digit or sign optional, L letter
// required, l letter optional, A letter or digit required, a optional, C any character
// required, c optional, > upper case, < lower case, <> no case change, \ the next character
// is a literal, _ a blank literal; every other character is a literal. A leading ! puts the
// blanks of a shorter value first. "1" in the second field keeps the literals in Text; the
// third field is the blank shown in empty positions (a space when left empty).
class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(const QString& mask);

    bool IsEmpty() const { return positions_.isEmpty(); }
    // The same mask in Qt's input-mask notation.
    QString QtInputMask() const { return qtMask_; }
    QChar Blank() const { return blank_; }
    bool SaveLiterals() const { return saveLiterals_; }
    bool BlanksFirst() const { return blanksFirst_; }
    int Length() const { return positions_.size(); }
    bool IsLiteral(int position) const { return literal_.at(position); }
    // Whether the position must be filled for the text to be complete.
    bool IsRequired(int position) const { return required_.at(position); }

    // What Text reads for the shown text: blanks become spaces; literals go unless kept.
    QString TextOf(const QString& shown) const;
    // The value to put into the control for a Text that code sets.
    QString ShownOf(const QString& text) const;
    // Every required position holds a character.
    bool IsComplete(const QString& shown) const;

private:
    void AddPosition(QChar maskChar, bool literal, bool required, QChar qtChar, bool escapeQt);

    QString positions_;
    QList<bool> literal_;
    QList<bool> required_;
    QString qtMask_;
    QChar blank_ = QLatin1Char(' ');
    bool saveLiterals_ = true;
    bool blanksFirst_ = false;
};

class TFlatMaskEdit : public TControlEvents<QLineEdit> {
    Q_OBJECT

public:
    explicit TFlatMaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return maskText_; }
    void SetEditMask(const QString& mask);
    // With a mask: the shown text with blanks as spaces, literals kept or dropped as the mask
    // says (an untouched date mask reads "  /  /    ").
    QString Text() const;
    void SetText(const QString& value);
    QString EditText() const { return displayText(); }
    bool IsMasked() const { return !mask_.IsEmpty(); }
    // Every required position of the mask is filled.
    bool IsComplete() const;
    int MaxLength() const { return maxLength(); }
    void SetMaxLength(int length) { setMaxLength(length); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    void SetColor(TColor color);

    TNotifyEvent OnChange;

private:
    QString maskText_;
    TEditMask mask_;
};
