/*
 * Declares Qt Test cases: QTest runs each private slot as a test, and a slot ending in _data first
 * builds the table whose rows its namesake then runs once each.
 */
#ifndef TESTS_VORLAN_WINDOW_TRANSFORMATION_DIALOG_TEST_H
#define TESTS_VORLAN_WINDOW_TRANSFORMATION_DIALOG_TEST_H

#include <QObject>

/// The modify-transformation dialog, built and applied without running it.
class cTransformationDialogTest : public QObject {
    Q_OBJECT

private slots:
    void NewTransformationNeedsAName();
    void SwitchingTheTypeResetsThePages();
    // QTest pairs this with the next slot only by its exact name plus _data; if only one of the
    // two is renamed, the test gets no data rows.
    void CoefficientIsReadInTheFieldsLocale_data();
    void CoefficientIsReadInTheFieldsLocale();
    void ExistingPolynomialShowsItsCoefficients_data();
    void ExistingPolynomialShowsItsCoefficients();
    void UnchangedPolynomialKeepsEveryDigit_data();
    void UnchangedPolynomialKeepsEveryDigit();
    void HeightFollowsTheRows_data();
    void HeightFollowsTheRows();
    void WheelScrollsTheRowsInsteadOfChangingThem();
    void WheelChangesNoChoiceWithoutTheFocus();
    void ExistingEnumTableShowsItsChoices();
    void UnchangedTableWithMissingEnumsStaysAsItWas();
    void NoConversionRowsAreDropped();
};

#endif
