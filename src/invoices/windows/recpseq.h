#pragma once
// The window of bought number ranges: a range's company (its name shown beside it), period and
// its three-copy and two-copy numbers with their calendar buttons, the two-copy row hidden
// in its place while two-copy invoices draw on the three-copy row; deleting a range deletes
// its clerk sub-ranges with it.

#include "framework/patterns/record_pattern.h"

#include <vector>

class QComboBox;

namespace tav::invoices::windows {

class Recpseq : public framework::RecordWindow {
    Q_OBJECT
public:
    Recpseq();

    QString text(const QString& field) const;
    void setText(const QString& field, const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerTracks(QComboBox* list, bool narrowed);
    void newRange();
    void saveRange();
    bool fillEndMonth();
    bool creationDateLeft();
    bool companyLeft();
    QString companyName() const;
    void showCompanyName();
    void showSerial();
    std::vector<QWidget*> twoCopyRow() const;
    void showTwoCopyRow(bool shown);
};

}  // namespace tav::invoices::windows
