#pragma once
// The selection strings of one goods-button touch and the one helper that reads and writes
// their entries: a size key (10 characters), a seasoning entry (a comma and a 30-character
// choice key) and a set-meal entry (a comma, the key and a 5-character quantity).

#include <QString>
#include <QStringList>

namespace tav::touch {

struct Selection {
    bool lRet = false;
    QString lcSmemo, lcSmemon;
    double lnSizeprice = 0;
    QString lcOmemo, lcOmemon;
    double lnOaddprice = 0;
    QString lcPmemo, lcPmemon;
    double lnPaddprice = 0;
};

namespace selection {

constexpr int kGroupWidth = 20;
constexpr int kKeyWidth = 30;
constexpr int kQtyWidth = 5;

// A whole number right-aligned in `width` characters.
QString rightNumber(double value, int width);
// The group code blank-padded or cut to 20 characters.
QString groupCode(const QString& code);
// The choice key: the group code (20) and the item key (10).
QString choiceKey(const QString& group, int pkno);
// A size key: the item key alone (10).
QString sizeKey(int pkno);

// Whether `memo` holds an entry of `key`.
bool holds(const QString& memo, const QString& key);
// The quantity of the set-meal entry of `key` (0 when it has none).
double quantityOf(const QString& memo, const QString& key);
// Appends an entry; a set-meal entry (with a quantity) replaces the quantity of an entry of
// the key already there instead.
void addSeasoning(QString& memo, const QString& key);
void setMeal(QString& memo, const QString& key, double quantity);
// Removes every entry of `key`; `setMeal` tells the entry's length.
void remove(QString& memo, const QString& key, bool setMeal);
// The keys of the entries whose group is `group`, in the string's order.
QStringList keysOfGroup(const QString& memo, const QString& group, bool setMeal);

// A choice text: the entries joined, each after a comma, the first comma dropped.
QString joinTexts(const QStringList& entries);
// A named entry of a choice text: the name, and "(+" price ")" when it adds a price, the price
// to the nearest whole number (a negative one shows as "(+-5)").
QString addonText(const QString& name, double addprice);

}  // namespace selection
}  // namespace tav::touch
