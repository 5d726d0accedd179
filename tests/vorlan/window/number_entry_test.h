#ifndef TESTS_VORLAN_WINDOW_NUMBER_ENTRY_TEST_H
#define TESTS_VORLAN_WINDOW_NUMBER_ENTRY_TEST_H

#include <QObject>

/// Numbers typed key by key into the coefficients, the constant and modulo
/// cells of the assignment table, and the dialogs that refuse an entry, as
/// a user types and confirms them.
class cNumberEntryTest : public QObject {
    Q_OBJECT

private slots:
    void CoefficientKeepsWhatWasTyped_data();
    void CoefficientKeepsWhatWasTyped();
    void RefusedNewTransformationKeepsTheDialogOpen();
    void ConstantCellShowsWhatWasTyped_data();
    void ConstantCellShowsWhatWasTyped();
    void ModuloIsAPositiveWholeNumber_data();
    void ModuloIsAPositiveWholeNumber();
    void RefusedModuloIsSaidBeforeTheQuestion_data();
    void RefusedModuloIsSaidBeforeTheQuestion();
    void ModuloFromTheConstantIsCheckedBeforeTheQuestion_data();
    void ModuloFromTheConstantIsCheckedBeforeTheQuestion();
    void RefusedSignalKeepsTheDialogOpen_data();
    void RefusedSignalKeepsTheDialogOpen();
    void RefusedHeaderDescriptionKeepsTheDialogOpen_data();
    void RefusedHeaderDescriptionKeepsTheDialogOpen();
};

#endif
