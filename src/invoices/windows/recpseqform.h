#pragma once
// The number window: company, copy type, date, filing months and the bought range of a new
// sales invoice, handed back as one fixed-width text (or "NOSHOW").

#include "framework/patterns/criteria_window.h"

namespace tav::invoices::windows {

class Recpseqform : public framework::CriteriaWindow {
    Q_OBJECT
public:
    Recpseqform();

    QString text(const QString& box) const;
    void setText(const QString& box, const QString& value);
    // OK's checks and then its answer; empty text after the message of a failed check.
    QString compose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString copyType() const;
    QDate date() const;
    bool companyLeft();
    bool monthsLeft();
    bool dateLeft();
    bool rangeLeft();
    void setMonthsFrom(const QDate& date);
    void chooseRange();
};

}  // namespace tav::invoices::windows
