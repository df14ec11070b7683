#pragma once
// Input masks as the system writes them: "9" a digit, "A" a letter, "X" any character,
// every other character a literal that stands in its place ("AA99999999", "99999-99999",
// "999-999"). Every position is optional: a box may be left with positions unfilled, which
// read as blanks. On a box that holds a number, a mask of 9s with at most one "." (and ","
// group marks) is a numeric mask ("9999999999.99", "9999"): the number has at most that
// many integer and decimal digits and shows right-aligned in the mask's width.

#include <QString>
#include <QValidator>

class QLineEdit;

namespace tav::framework {

class InputMask {
public:
    InputMask() = default;
    // `number`: the box holds a number (a mask that is no numeric mask stays a text mask).
    explicit InputMask(const QString& mask, bool number = false);

    const QString& mask() const { return m_mask; }
    bool isEmpty() const { return m_mask.isEmpty(); }
    bool isNumeric() const { return m_numeric; }
    int width() const { return int(m_mask.size()); }

    // Text masks.
    // Whether `c` may stand at `position` (0-based): a literal only where the mask has it.
    bool accepts(QChar c, int position) const;
    // Whether a whole text fits: no longer than the mask, each position a blank (unfilled),
    // a character of its class or, at a literal, that literal.
    bool fits(const QString& text) const;
    // The mask as a QLineEdit input mask: optional positions, literals escaped, blanks as
    // the fill, so that the box's display text is the value with its literals in place.
    QString editMask() const;

    // Numeric masks.
    int integerDigits() const { return m_integers; }
    int decimals() const { return m_decimals; }
    // Whether the value fits the mask's digits (after rounding to its decimals).
    bool fitsNumber(double value) const;
    // The value right-aligned in the mask's width with its decimals (group marks where the
    // mask has them); a value that does not fit shows as the mask's width of "*".
    QString formatNumber(double value) const;
    // Reads a typed number: blanks around, an optional "-", at most the integer digits
    // before the point and the decimals after it, group marks ignored. False when it is
    // no such number; an empty text reads as 0.
    bool parseNumber(const QString& text, double* value) const;
    // Whether a text typed so far may still become such a number (for the box's validator).
    bool numberPrefixOk(const QString& text) const;

private:
    QString m_mask;
    bool m_numeric = false;
    int m_integers = 0;
    int m_decimals = 0;
};

// The validator of a box with a numeric mask.
class NumberMaskValidator : public QValidator {
public:
    NumberMaskValidator(const InputMask& mask, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    InputMask m_mask;
};

// Puts a mask on a box (`number`: the box holds a number): a text mask as its input mask,
// a numeric mask as its validator and right alignment; an empty mask takes any earlier one
// off.
void applyInputMask(QLineEdit* edit, const QString& mask, bool number = false);

}  // namespace tav::framework
