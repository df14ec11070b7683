#pragma once
// The four master lists: customers (pctm), suppliers (psup), goods (pgoods) and help texts
// (phelpkv, one report run per entry).

#include "master/windows/master_list.h"

namespace tav::core {
class WindowRegistry;
}

namespace tav::master::windows {

class Pctm : public MasterList {
    Q_OBJECT
public:
    Pctm();

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
};

class Psup : public MasterList {
    Q_OBJECT
public:
    Psup();

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
};

class Pgoods : public MasterList {
    Q_OBJECT
public:
    Pgoods();

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
};

class Phelpkv : public MasterList {
    Q_OBJECT
public:
    Phelpkv();

    // One report per entry of the range, each a run of its own.
    void run(int kind, int firstPage, int lastPage, const QString& exportProgram) override;

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;

private:
    QString m_entry;   // the entry number of the run being prepared
};

void registerMasterLists(core::WindowRegistry& registry);

}  // namespace tav::master::windows
