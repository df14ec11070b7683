#pragma once
// The shipment pull of a sales invoice: the 102-character answer of its criteria window,
// and the shipment lines of the invoice's customer that no invoice covers, filtered by
// department, kind, and the copy and tax type against the shipment's tax mark.

#include <QDate>
#include <QString>
#include <vector>

namespace tav::invoices {

struct ShipmentCriteria {
    QString firstTradeno, lastTradeno;   // shipment numbers
    QString firstGoodno, lastGoodno;
    QDate firstDate, lastDate;
    QString deptno;
    QString kind;                        // document kind name
};

// The answer: numbers 1-10 and 11-20, goods 21-40 and 41-60, dates 61-70 and 71-80 in the
// date style, department 81-82, kind 83-102.
QString shipmentAnswer(const ShipmentCriteria& c);
ShipmentCriteria parseShipmentAnswer(const QString& answer);

struct ShipmentLine {
    QString goodno;
    QString goodname;   // blank when the goods master lacks the code
    QString unit;
    double tradeqty = 0;
    double saleprice = 0;
    QString tradeno;
    double line2_no = 0;
};

// The stock data's tax mark (1 three-copy, 2 two-copy, 3 zero rate) that an invoice of
// these types may take; 0 when it takes none (exempt).
int pulledTaxMark(int copyType, int taxType);

// The free shipment lines of `ctmno` inside the criteria (every value bound), in shipment
// number order and line order within a shipment.
std::vector<ShipmentLine> shipmentCandidates(const ShipmentCriteria& c, const QString& ctmno, int copyType, int taxType);

}  // namespace tav::invoices
