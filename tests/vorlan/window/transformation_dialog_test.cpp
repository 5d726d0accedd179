/*
 * Tests cDialogModifyTransformation through the widgets returned by Form(). Each test checks what
 * the dialog shows for a new, polynomial or enumeration-table transformation and what Apply writes
 * back into it. RichMapping loads the sample description and creates real transformations in a
 * MapConfiguration. CountedEnums builds enumerations of chosen sizes for the row-count, height and
 * scrolling checks. Entries and Rows read the combo boxes and the conversion grid back as strings.
 * The dialog is shown only where focus and wheel events need a window.
 */
#include "transformation_dialog_test.h"

#include "../default_locale.h"
#include "../wheel_check.h"

#include <transformation_dialog_modify.h>

#include <ddl/dd/dd_file.h>
#include <ddl/dd/datamodel/enum_type.h>
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_transformation.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

#include <cmath>

using EnumTypes = cDialogModifyTransformation::EnumTypes;
using ddl::mapping::MapEnumTableTransformation;
using ddl::mapping::MapPolynomTransformation;

namespace {

const QString rich_description = QString(TEST_DATA_DIR) + "/mapping/rich.description";

/// A mapping document over the sample description (enumerations tGear:
/// park, reverse, drive and tLight: off, low, high).
struct RichMapping {
    // The definition is loaded when the struct is built. oMapping is given the definition in the
    // constructor body, after both members exist.
    ddl::dd::DataDefinition oDefinition = ddl::dd::DDFile::fromXMLFile(rich_description.toStdString());
    ddl::mapping::MapConfiguration oMapping;
    RichMapping() { oMapping.setDescription(oDefinition); }
    EnumTypes Enums() const { return oDefinition.getModel()->getEnumTypes(); }
    // Adds a transformation of the given type and returns it cast to T. The result is null if the
    // name is not found or the type is not T, which is why some callers check it.
    template <typename T>
    T* Add(const char* strName, const char* strType)
    {
        oMapping.addTransformation(strName, strType);
        return dynamic_cast<T*>(oMapping.getTransformation(strName));
    }
};

/// Enumerations "eN" with N elements "vK".
EnumTypes CountedEnums(std::initializer_list<int> lstSizes)
{
    // For example, CountedEnums({2, 12}) gives e2 with v0 and v1, and e12 with v0 to v11. Each
    // element's value is its index as text, and every enumeration is typed tUInt8.
    EnumTypes oEnums(nullptr, "enums");
    for (int nSize : lstSizes) {
        std::vector<ddl::dd::datamodel::KeyValuePair> vecElements;
        for (int nIndex = 0; nIndex < nSize; ++nIndex) {
            vecElements.emplace_back("v" + std::to_string(nIndex), std::to_string(nIndex));
        }
        oEnums.add(ddl::dd::datamodel::EnumType("e" + std::to_string(nSize), "tUInt8", vecElements));
    }
    return oEnums;
}

QStringList Entries(const QComboBox* pCombo)
{
    QStringList lstEntries;
    for (int nIndex = 0; nIndex < pCombo->count(); ++nIndex) {
        lstEntries.append(pCombo->itemText(nIndex));
    }
    return lstEntries;
}

/// Each conversion row as "from>to" in row order.
QStringList Rows(const Ui_ModifyTransformationDialog& oUi)
{
    QStringList lstRows;
    // Relies on each row's label coming before its combo box among the children, so the combo's
    // text is appended to the row begun by that label.
    for (QObject* pChild : oUi.conversionWidget->children()) {
        if (auto* pLabel = qobject_cast<QLabel*>(pChild)) {
            lstRows.append(pLabel->text());
        } else if (auto* pCombo = qobject_cast<QComboBox*>(pChild)) {
            lstRows.last() += ">" + pCombo->currentText();
        }
    }
    return lstRows;
}

} // namespace

// With no transformation the dialog edits a new one. OK is enabled only while the name is not
// empty, and the type starts as polynomial.
void cTransformationDialogTest::NewTransformationNeedsAName()
{
    cDialogModifyTransformation oDialog(nullptr, EnumTypes(nullptr, "enums"), nullptr);
    const Ui_ModifyTransformationDialog& oUi = oDialog.Form();
    QPushButton* pOk = oUi.buttonBox->button(QDialogButtonBox::Ok);
    QCOMPARE(oDialog.windowTitle(), QString("Modify transformation"));
    QVERIFY(!pOk->isEnabled());
    QTest::keyClicks(oUi.editName, "t");
    QVERIFY(pOk->isEnabled());
    QCOMPARE(oDialog.GetName(), QString("t"));
    QTest::keyClick(oUi.editName, Qt::Key_Backspace);
    QVERIFY(!pOk->isEnabled());
    QCOMPARE(oDialog.GetType(), QString("polynomial"));
    QCOMPARE(Entries(oUi.comboType), (QStringList{"polynomial", "enum_table"}));
}

void cTransformationDialogTest::SwitchingTheTypeResetsThePages()
{
    const cDefaultLocale oLocale("en_US");
    RichMapping oRich;
    cDialogModifyTransformation oDialog(nullptr, oRich.Enums(), nullptr);
    const Ui_ModifyTransformationDialog& oUi = oDialog.Form();
    // In en_US an untouched coefficient shows as "0.0". The From list begins with an empty choice.
    QCOMPARE(oUi.editA->text(), QString("0.0"));
    QCOMPARE(Entries(oUi.comboFrom), (QStringList{"", "tGear", "tLight"}));
    oUi.editB->setText("2");
    // Page 1 is the enumeration table. Picking tGear as From builds one row per tGear element
    // (three), and the default choices are tLight's elements.
    oUi.comboType->setCurrentIndex(1);
    QCOMPARE(oUi.stackedWidget->currentIndex(), 1);
    oUi.comboFrom->setCurrentIndex(1);
    oUi.comboTo->setCurrentIndex(2);
    QCOMPARE(Rows(oUi).size(), 3);
    QCOMPARE(Entries(oUi.comboDefault), (QStringList{"off", "low", "high"}));

    // Switching back clears what was typed or chosen: B returns to "0.0", both enumeration choices
    // return to the empty entry, and the rows and default choices go away.
    oUi.comboType->setCurrentIndex(0);
    QCOMPARE(oUi.stackedWidget->currentIndex(), 0);
    QCOMPARE(oUi.editB->text(), QString("0.0"));
    QCOMPARE(oUi.comboFrom->currentIndex(), 0);
    QCOMPARE(oUi.comboTo->currentIndex(), 0);
    QVERIFY(Rows(oUi).isEmpty());
    QCOMPARE(oUi.comboDefault->count(), 0);
}

void cTransformationDialogTest::CoefficientIsReadInTheFieldsLocale_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<bool>("bNumber");
    QTest::newRow("en_US 1.5") << "en_US" << "1.5" << true;
    QTest::newRow("en_US 1,5") << "en_US" << "1,5" << false;
    QTest::newRow("de_DE 1,5") << "de_DE" << "1,5" << true;
    QTest::newRow("de_DE 1.5") << "de_DE" << "1.5" << false;
}

void cTransformationDialogTest::CoefficientIsReadInTheFieldsLocale()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strText);
    QFETCH(bool, bNumber);
    const cDefaultLocale oLocale(strLocale);
    RichMapping oRich;
    // The transformation starts with A=7 and B=8, so a refused entry shows up as unchanged values.
    auto* pPolynom = oRich.Add<MapPolynomTransformation>("scale", "polynomial");
    QVERIFY(pPolynom != nullptr);
    QVERIFY(pPolynom->setCoefficients({"7", "8", "0", "0", "0"}));
    cDialogModifyTransformation oDialog(pPolynom, oRich.Enums(), nullptr);
    oDialog.Form().editA->setText("0");
    oDialog.Form().editB->setText(strText);
    // For example, "1,5" in en_US is not a number: NumberRefusal is not empty, Apply fails, and A
    // stays 7 even though its own field held a valid "0".
    QCOMPARE(oDialog.NumberRefusal().isEmpty(), bNumber);
    QCOMPARE(bool(oDialog.Apply()), bNumber);
    // A coefficient that is no number changes none of them.
    QCOMPARE(pPolynom->getA(), bNumber ? 0.0 : 7.0);
    QCOMPARE(pPolynom->getB(), bNumber ? 1.5 : 8.0);
}

void cTransformationDialogTest::ExistingPolynomialShowsItsCoefficients_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strHalf");
    QTest::newRow("en_US") << "en_US" << "0.5";
    QTest::newRow("de_DE") << "de_DE" << "0,5";
}

void cTransformationDialogTest::ExistingPolynomialShowsItsCoefficients()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strHalf);
    const cDefaultLocale oLocale(strLocale);
    RichMapping oRich;
    auto* pPolynom = oRich.Add<MapPolynomTransformation>("scale", "polynomial");
    // 0.0000001 comes back as "1e-07", while 0.5 uses the locale's decimal separator.
    pPolynom->setCoefficients({"0.5", "0", "0", "0", "0.0000001"});
    cDialogModifyTransformation oDialog(pPolynom, oRich.Enums(), nullptr);
    const Ui_ModifyTransformationDialog& oUi = oDialog.Form();
    const QStringList lstTexts{oUi.editA->text(), oUi.editB->text(), oUi.editC->text(), oUi.editD->text(),
                               oUi.editE->text()};
    QCOMPARE(lstTexts, (QStringList{strHalf, "0", "0", "0", "1e-07"}));
    QCOMPARE(oDialog.GetName(), QString("scale"));
    // An existing transformation keeps its name and type fixed, and OK is enabled from the start.
    QVERIFY(!oUi.editName->isEnabled());
    QVERIFY(!oUi.comboType->isEnabled());
    QVERIFY(oUi.buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
}

void cTransformationDialogTest::UnchangedPolynomialKeepsEveryDigit_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strShown");
    QTest::newRow("en_US") << "en_US" << "0.1234567";
    QTest::newRow("de_DE") << "de_DE" << "0,1234567";
    QTest::newRow("C") << "C" << "0.1234567";
}

void cTransformationDialogTest::UnchangedPolynomialKeepsEveryDigit()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strShown);
    const cDefaultLocale oLocale(strLocale);
    RichMapping oRich;
    auto* pPolynom = oRich.Add<MapPolynomTransformation>("scale", "polynomial");
    // The values need many digits, a large whole number, exponent form and a sign.
    // 0.30000000000000004 is the double that 0.1 + 0.2 produces.
    pPolynom->setCoefficients({"0.1234567", "0.30000000000000004", "1234567", "1e6", "-2.5"});
    {
        // The dialog lives in its own block, so it is gone before the values are read. Applying
        // untouched fields must return the values as stored.
        cDialogModifyTransformation oDialog(pPolynom, oRich.Enums(), nullptr);
        QCOMPARE(oDialog.Form().editA->text(), strShown);
        QVERIFY(oDialog.Apply());
    }
    QCOMPARE(pPolynom->getA(), 0.1234567);
    QCOMPARE(pPolynom->getB(), 0.1 + 0.2);
    QCOMPARE(pPolynom->getC(), 1234567.0);
    QCOMPARE(pPolynom->getD(), 1e6);
    QCOMPARE(pPolynom->getE(), -2.5);

    // The file tells -0 from 0.
    pPolynom->setCoefficients({"-0", "0", "0", "0", "0"});
    // -0 and 0 compare equal, so only std::signbit shows that the sign survived the display and
    // Apply.
    cDialogModifyTransformation oDialog(pPolynom, oRich.Enums(), nullptr);
    QCOMPARE(oDialog.Form().editA->text(), QString("-0"));
    QVERIFY(oDialog.Apply());
    QVERIFY(std::signbit(pPolynom->getA()));
}

void cTransformationDialogTest::HeightFollowsTheRows_data()
{
    QTest::addColumn<int>("nFromSize");
    QTest::addColumn<int>("nHeight");
    // Three rows need at least 258 pixels; 12 rows give exactly 510; 13 rows or more are held at
    // 500 and scroll.
    QTest::newRow("3 rows") << 3 << 14 * 7 + 160;
    QTest::newRow("12 rows") << 12 << 510;
    QTest::newRow("13 rows") << 13 << 500;
    QTest::newRow("30 rows") << 30 << 500;
}

void cTransformationDialogTest::HeightFollowsTheRows()
{
    QFETCH(int, nFromSize);
    QFETCH(int, nHeight);
    cDialogModifyTransformation oDialog(nullptr, CountedEnums({2, nFromSize}), nullptr);
    const Ui_ModifyTransformationDialog& oUi = oDialog.Form();
    oUi.comboType->setCurrentIndex(1);
    oUi.comboTo->setCurrentIndex(oUi.comboTo->findText("e2"));
    // Picking To before From means the rows appear only when From is set, and the height is
    // checked right after.
    oUi.comboFrom->setCurrentIndex(oUi.comboFrom->findText(QString("e%1").arg(nFromSize)));
    // Below the scrolling limit a height the rows do not fit into is raised
    // to what they need (fonts larger than the rule assumes), up to 500.
    QCOMPARE(Rows(oUi).size(), nFromSize);
    // From 12 rows on, the height is exact. Below that only bounds are checked, because larger
    // fonts can raise it.
    if (nFromSize >= 12) {
        QCOMPARE(oDialog.height(), nHeight);
    } else {
        QVERIFY(oDialog.height() >= nHeight);
        QVERIFY(oDialog.height() <= 500);
        QVERIFY(oDialog.height() >= oUi.conversionWidget->sizeHint().height());
    }
    // The empty choice takes the rows away again.
    oUi.comboFrom->setCurrentIndex(0);
    QVERIFY(Rows(oUi).isEmpty());
    // Even with no rows the dialog keeps at least 174 pixels.
    QVERIFY(oDialog.height() >= 14 + 160);
}

void cTransformationDialogTest::WheelScrollsTheRowsInsteadOfChangingThem()
{
    // Forty rows are well past the height cap, so the scroll bar gets a range.
    cDialogModifyTransformation oDialog(nullptr, CountedEnums({3, 40}), nullptr);
    const Ui_ModifyTransformationDialog& oUi = oDialog.Form();
    oUi.comboType->setCurrentIndex(1);
    oUi.comboTo->setCurrentIndex(oUi.comboTo->findText("e3"));
    oUi.comboFrom->setCurrentIndex(oUi.comboFrom->findText("e40"));
    oDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&oDialog));
    QScrollBar* pScroll = oUi.scrollArea->verticalScrollBar();
    QVERIFY(pScroll->maximum() > 0);
    const QList<QComboBox*> lstRows = oUi.conversionWidget->findChildren<QComboBox*>();
    // The third combo box among the conversion widget's children is used as the target row.
    QComboBox* pRow = lstRows.at(2);
    QCOMPARE(pRow->currentIndex(), 0);

    const auto fnWheel = [pRow]() {
        const QPoint oCenter = pRow->rect().center();
        // Builds one notch down, an angle delta of -120, and sends it straight to the row's combo
        // box.
        QWheelEvent oEvent(oCenter, pRow->mapToGlobal(oCenter), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pRow, &oEvent);
    };
    // Without focus the notch scrolls the area. The row keeps its choice and does not take the
    // focus, yet its policy still lets a click or Tab give it focus.
    fnWheel();
    QCOMPARE(pRow->currentIndex(), 0);
    QVERIFY(pScroll->value() > 0);
    QVERIFY(!pRow->hasFocus());
    QCOMPARE(pRow->focusPolicy(), Qt::StrongFocus);

    // A row the user clicked into takes the wheel as a combo box does.
    QApplication::setActiveWindow(&oDialog);
    pRow->setFocus();
    QVERIFY(pRow->hasFocus());
    const int nScrolled = pScroll->value();
    // With focus, the same notch moves the row to its next element, and the scroll position stays
    // where it was.
    fnWheel();
    QCOMPARE(pRow->currentIndex(), 1);
    QCOMPARE(pScroll->value(), nScrolled);
}

void cTransformationDialogTest::WheelChangesNoChoiceWithoutTheFocus()
{
    // A new transformation: the kind box on the polynomial page, then the
    // enumeration page's choices.
    {
        cDialogModifyTransformation oDialog(nullptr, CountedEnums({3, 4}), nullptr);
        const Ui_ModifyTransformationDialog& oUi = oDialog.Form();
        oDialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oDialog));
        QCOMPARE(oUi.stackedWidget->currentIndex(), 0);
        // After the kind box is checked the stack shows page 1, so the enumeration choices below
        // are on screen.
        wheel_check::CheckCombo(oUi.comboType, oUi.editName, "kind");
        QCOMPARE(oUi.stackedWidget->currentIndex(), 1);
        wheel_check::CheckCombo(oUi.comboFrom, oUi.editName, "From");
        wheel_check::CheckCombo(oUi.comboTo, oUi.editName, "To");
        // The default box needs at least two choices for a turn to be able to change it.
        QVERIFY(oUi.comboDefault->count() >= 2);
        wheel_check::CheckCombo(oUi.comboDefault, oUi.editName, "Default value");
    }
    // A table in use: a notch over From, To or "Default value" changes
    // neither them nor the conversions, also over From, which holds the
    // focus the dialog gave its first field when it opened.
    RichMapping oRich;
    auto* pTable = oRich.Add<MapEnumTableTransformation>("gears", "enum_table");
    QVERIFY(pTable->setEnums("tGear", "tLight"));
    QVERIFY(pTable->setDefault("off"));
    QVERIFY(pTable->addConversion("reverse", "low"));
    cDialogModifyTransformation oDialog(pTable, oRich.Enums(), nullptr);
    const Ui_ModifyTransformationDialog& oUi = oDialog.Form();
    oDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&oDialog));
    QApplication::setActiveWindow(&oDialog);
    // The dialog gave From the focus when it opened; it holds the focus, but not from a click.
    QVERIFY(oUi.comboFrom->hasFocus());
    const QStringList lstRows = Rows(oUi);
    // Each of the three boxes gets one turn down and one up.
    for (QComboBox* pCombo : {oUi.comboDefault, oUi.comboFrom, oUi.comboTo}) {
        for (const bool bDown : {true, false}) {
            wheel_check::Turn(pCombo, bDown);
        }
    }
    QCOMPARE(oUi.comboFrom->currentText(), QString("tGear"));
    QCOMPARE(oUi.comboTo->currentText(), QString("tLight"));
    QCOMPARE(oUi.comboDefault->currentText(), QString("off"));
    QCOMPARE(Rows(oUi), lstRows);
    // Left and entered again, the window hands From its focus back: still
    // not the user's choice. A click into it is.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&oDialog);
    QVERIFY(oUi.comboFrom->hasFocus());
    wheel_check::Turn(oUi.comboFrom);
    QCOMPARE(oUi.comboFrom->currentText(), QString("tGear"));
    // Apply after all those turns keeps the default and the single conversion.
    QVERIFY(oDialog.Apply());
    QCOMPARE(QString::fromStdString(pTable->getDefault()), QString("off"));
    QCOMPARE(pTable->getConversions().size(), std::size_t(1));

    // Clicked into, From takes the wheel, also after the window was left
    // and entered again.
    oUi.comboTo->setFocus(Qt::MouseFocusReason);
    oUi.comboFrom->setFocus(Qt::MouseFocusReason);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&oDialog);
    QVERIFY(oUi.comboFrom->hasFocus());
    wheel_check::Turn(oUi.comboFrom);
    // One notch down from tGear picks tLight, the next entry in the list.
    QCOMPARE(oUi.comboFrom->currentText(), QString("tLight"));
}

void cTransformationDialogTest::ExistingEnumTableShowsItsChoices()
{
    RichMapping oRich;
    auto* pTable = oRich.Add<MapEnumTableTransformation>("gears", "enum_table");
    QVERIFY(pTable->setEnums("tGear", "tLight"));
    QVERIFY(pTable->setDefault("low"));
    QVERIFY(pTable->addConversion("drive", "high"));
    QVERIFY(pTable->addConversion("park", "off"));
    cDialogModifyTransformation oDialog(pTable, oRich.Enums(), nullptr);
    const Ui_ModifyTransformationDialog& oUi = oDialog.Form();
    QCOMPARE(oUi.stackedWidget->currentIndex(), 1);
    QCOMPARE(oUi.comboFrom->currentText(), QString("tGear"));
    QCOMPARE(oUi.comboTo->currentText(), QString("tLight"));
    QCOMPARE(oUi.comboDefault->currentText(), QString("low"));
    // Rows follow tGear's element order, not the order the conversions were added. An element
    // without a conversion shows "No conversion".
    QCOMPARE(Rows(oUi), (QStringList{"park>off", "reverse>No conversion", "drive>high"}));
    QVERIFY(!oUi.comboType->isEnabled());
    QVERIFY(!oUi.editName->isEnabled());
    // An enumeration that exists in the description has no decoration on its entry.
    QVERIFY(oUi.comboFrom->itemData(oUi.comboFrom->currentIndex(), Qt::DecorationRole).isNull());
}

void cTransformationDialogTest::UnchangedTableWithMissingEnumsStaysAsItWas()
{
    RichMapping oRich;
    auto* pTable = oRich.Add<MapEnumTableTransformation>("gears", "enum_table");
    // The NoCheck setters store names the description does not have.
    pTable->setEnumsNoCheck("tGone", "tAlsoGone");
    pTable->setDefaultNoCheck("nothing");
    pTable->addConversionNoCheck("a", "b");
    cDialogModifyTransformation oDialog(pTable, oRich.Enums(), nullptr);
    const Ui_ModifyTransformationDialog& oUi = oDialog.Form();
    for (QComboBox* pCombo : {oUi.comboFrom, oUi.comboTo}) {
        // Missing enumerations are still listed under their own names, with a decoration on their
        // entries.
        QVERIFY(pCombo->currentText().startsWith("t") && pCombo->currentText().endsWith("Gone"));
        QVERIFY(!pCombo->itemData(pCombo->currentIndex(), Qt::DecorationRole).isNull());
    }
    // Applying without changes keeps the missing names, the default and the conversion as they
    // were.
    QVERIFY(oDialog.Apply());
    QCOMPARE(QString::fromStdString(pTable->getEnumFrom()), QString("tGone"));
    QCOMPARE(QString::fromStdString(pTable->getEnumTo()), QString("tAlsoGone"));
    QCOMPARE(QString::fromStdString(pTable->getDefault()), QString("nothing"));
    QCOMPARE(pTable->getConversions().size(), std::size_t(1));

    // A real change is applied.
    oUi.comboFrom->setCurrentIndex(oUi.comboFrom->findText("tGear"));
    oUi.comboTo->setCurrentIndex(oUi.comboTo->findText("tLight"));
    QVERIFY(oDialog.Apply());
    QCOMPARE(QString::fromStdString(pTable->getEnumFrom()), QString("tGear"));
    QVERIFY(pTable->getConversions().empty());
}

void cTransformationDialogTest::NoConversionRowsAreDropped()
{
    RichMapping oRich;
    auto* pTable = oRich.Add<MapEnumTableTransformation>("gears", "enum_table");
    QVERIFY(pTable->setEnums("tGear", "tLight"));
    QVERIFY(pTable->addConversion("park", "off"));
    cDialogModifyTransformation oDialog(pTable, oRich.Enums(), nullptr);
    // Setting every row to its first entry, "No conversion", leaves no conversions after Apply,
    // while the change of default is still applied.
    for (QComboBox* pCombo : oDialog.Form().conversionWidget->findChildren<QComboBox*>()) {
        pCombo->setCurrentIndex(0);
    }
    oDialog.Form().comboDefault->setCurrentIndex(oDialog.Form().comboDefault->findText("high"));
    QVERIFY(oDialog.Apply());
    QVERIFY(pTable->getConversions().empty());
    QCOMPARE(QString::fromStdString(pTable->getDefault()), QString("high"));
}
