#pragma once
// The company fields that the register lists print in their headings.

#include <QString>

namespace tav::registers {

struct CompanyHeading {
    bool found = false;
    QString titlename, idno, taxno, president, addresss, tel1;
};

// The company `titleno` (compared trimmed); every field empty when none has the code.
CompanyHeading companyHeading(const QString& titleno);

}  // namespace tav::registers
