#pragma once
// A site with a company, register lines of both sides and saved returns written through the
// program's connection, and the folder the media files go into.

#include "support/temp_site.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace tav::filing::test {

class MediaSite : public ::testing::Test {
protected:
    void SetUp() override;
    void addCompany(const QVariantMap& fields);
    // A line of the output (trecitem) or input (elsritem) register under the entry `billno`
    // of company "A01" and the period, the entry made with its first line.
    void addLine(bool output, const QString& billno, const QString& monthno, const QVariantMap& fields);
    void addReturn(const QString& table, const QVariantMap& fields);
    static void insert(const QString& table, const QVariantMap& fields);

    QString folder() const { return site.path(QStringLiteral("media")); }
    QByteArray read(const QString& name) const;
    // Writes `bytes` as a file of the media folder (an older file there).
    void place(const QString& name, const QByteArray& bytes) const;

    tav::test::TempSite site;
};

}  // namespace tav::filing::test
