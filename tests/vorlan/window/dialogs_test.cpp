/*
 * Checks the editor's dialogs and resources. The header dialog shows a mapping header read-only
 * except for its description. The add-signal dialog offers the given signal types, or a
 * placeholder when there are none, and its type combo is checked with the shared wheel check. Icon
 * resources must exist at fixed paths and sizes. Texts longer than a line edit's default limit
 * must survive the header, add-signal, rename and transformation dialogs unchanged.
 */
#include "dialogs_test.h"

#include "../wheel_check.h"

#include <add_signal_dialog.h>
#include <header_dialog.h>
#include <prompt.h>
#include <transformation_dialog_modify.h>

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_header.h>
#include <tessil/xml/dom.h>

#include <QFile>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>

void cDialogsTest::HeaderDialogShowsTheHeader()
{
    ddl::mapping::MapHeader oHeader;
    oHeader.setDescription(u8"Grüße \"quoted\"");
    oHeader.setDdlPaths("a.description;b.description");
    cDialogHeader oDialog(oHeader, nullptr);

    const Ui_EditHeaderDialog& oUi = oDialog.Form();
    QCOMPARE(oDialog.objectName(), QString("EditHeaderDialog"));
    QCOMPARE(oDialog.windowTitle(), QString("Edit Mapping Header"));
    QCOMPARE(oUi.formGroupBox->title(), QString("Mapping Header"));
    // Author and creation date were not set here, so they are compared with the header's own
    // getters.
    QCOMPARE(oUi.editAuthor->text(), QString::fromStdString(oHeader.getAuthor()));
    QCOMPARE(oUi.editCreationDate->text(), QString::fromStdString(oHeader.getCreationDate()));
    // The language version shows "1.00" although the test never set it.
    QCOMPARE(oUi.editLanguageVersion->text(), QString("1.00"));
    QCOMPARE(oUi.editDdlPaths->text(), QString("a.description;b.description"));
    QCOMPARE(oDialog.GetDescription(), QString::fromUtf8(u8"Grüße \"quoted\""));
    for (QLineEdit* pEdit : {oUi.editAuthor, oUi.editCreationDate, oUi.editLanguageVersion, oUi.editDdlPaths}) {
        QVERIFY2(!pEdit->isEnabled(), qPrintable(pEdit->objectName()));
    }
    QVERIFY(oUi.editDescription->isEnabled());
    const QStringList lstLabels{oUi.nameAuthor->text(), oUi.nameDescription->text(),
                                oUi.nameLanguageVersion->text(), oUi.nameCreationDate->text(),
                                oUi.nameDdlPaths->text()};
    QCOMPARE(lstLabels, (QStringList{"Author", "Description", "Language Version", "Creation Date", "DDL Paths"}));

    oUi.editDescription->setText("");
    // An emptied description comes back as an empty string.
    QCOMPARE(oDialog.GetDescription(), QString());
    // Ok accepts, Cancel rejects.
    oUi.buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(oDialog.result(), int(QDialog::Accepted));
    // The same dialog is accepted and then rejected; result() reports the last button pressed.
    oUi.buttonBox->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(oDialog.result(), int(QDialog::Rejected));
}

void cDialogsTest::AddSignalDialog_data()
{
    QTest::addColumn<QStringList>("lstTypes");
    QTest::addColumn<QStringList>("lstEntries");
    // With no types the combo holds one placeholder entry, and GetSignalType returns that
    // placeholder.
    QTest::newRow("no types") << QStringList() << QStringList{"No DDL loaded"};
    // Types keep the order given; they are not sorted.
    QTest::newRow("types") << QStringList{"tB", "tA"} << QStringList{"tB", "tA"};
}

void cDialogsTest::AddSignalDialog()
{
    QFETCH(QStringList, lstTypes);
    QFETCH(QStringList, lstEntries);
    cDialogAddSignal oDialog(lstTypes, nullptr);
    const Ui_AddSignalDialog& oUi = oDialog.Form();
    QCOMPARE(oDialog.windowTitle(), QString("Add Signal"));
    QVERIFY(!oDialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(oUi.nameSignal->text(), QString("Signalname"));
    QCOMPARE(oUi.nameType->text(), QString("Signaltype"));
    QStringList lstShown;
    for (int nIndex = 0; nIndex < oUi.comboType->count(); ++nIndex) {
        lstShown.append(oUi.comboType->itemText(nIndex));
    }
    QCOMPARE(lstShown, lstEntries);
    QCOMPARE(oDialog.GetSignalType(), lstEntries.first());
    QCOMPARE(oDialog.GetSignalName(), QString());
    oUi.editSignal->setText(" padded ");
    // The name is returned untrimmed.
    QCOMPARE(oDialog.GetSignalName(), QString(" padded "));
    oUi.buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(oDialog.result(), int(QDialog::Accepted));
}

void cDialogsTest::AddSignalTypeNeedsTheFocusForTheWheel()
{
    cDialogAddSignal oDialog({"tB", "tA"}, nullptr);
    oDialog.show();
    // The window has to be exposed before focus can move between its widgets for the wheel check.
    QVERIFY(QTest::qWaitForWindowExposed(&oDialog));
    wheel_check::CheckCombo(oDialog.Form().comboType, oDialog.Form().editSignal, "type");
}

void cDialogsTest::IconsAtTheirResourcePaths()
{
    QVERIFY(QFile::exists(":/icon/doc/icons/vorlan.ico"));
    const char* const lstNames[] = {"new", "open", "save", "ddl", "help", "trigger", "transform", "clean",
                                    "saveAs", "exit", "auto_connect", "search", "bind", "add", "remove"};
    for (const char* strName : lstNames) {
        // Each toolbar image is looked up under the resource path built from its name and must be
        // exactly 16 by 16 pixels.
        const QString strPath = QString(":/../../doc/images/common/%1_16x16.png").arg(strName);
        QVERIFY2(QFile::exists(strPath), qPrintable(strPath));
        QCOMPARE(QImage(strPath).size(), QSize(16, 16));
    }
    // The application icon must hold seven image sizes.
    QCOMPARE(QIcon(":/icon/doc/icons/vorlan.ico").availableSizes().size(), 7);
}

/// Fields that show or take mapping texts hand back what they were given,
/// however long: a line edit would cut it to 32767 characters.
void cDialogsTest::LongTextsComeBackWhole()
{
    // 40000 characters is over the 32767 limit, and the distinct tail would be missing from any
    // cut text.
    const QString strLong = QString(40000, QChar('t')) + " and its end";

    // The header as a file gives it.
    tessil::xml::DOM oDom;
    // Each header field gets the long text with its own suffix, so swapped or truncated fields
    // fail the comparisons.
    QVERIFY(oDom.fromString(QString("<header><language_version>1.00</language_version><author>%1 a</author>"
                                    "<date_creation>%1 c</date_creation><date_change>now</date_change>"
                                    "<description>%1 d</description><ddl>%1 p</ddl></header>")
                                .arg(strLong)
                                .toStdString()));
    ddl::mapping::MapHeader oHeader;
    std::vector<std::string> vecErrors;
    QVERIFY(oHeader.loadFromDOM(oDom.getRoot(), vecErrors));
    cDialogHeader oHeaderDialog(oHeader, nullptr);
    const Ui_EditHeaderDialog& oUi = oHeaderDialog.Form();
    QCOMPARE(oUi.editAuthor->text(), strLong + " a");
    QCOMPARE(oUi.editCreationDate->text(), strLong + " c");
    QCOMPARE(oUi.editDdlPaths->text(), strLong + " p");
    QCOMPARE(oHeaderDialog.GetDescription(), strLong + " d");
    // Moves the cursor to the end without selecting, so the typed "!" is appended past the old
    // limit instead of replacing text.
    oUi.editDescription->end(false);
    QTest::keyClicks(oUi.editDescription, "!");
    QCOMPARE(oHeaderDialog.GetDescription(), strLong + " d!");

    cDialogAddSignal oAdd({"tVec"}, nullptr);
    oAdd.Form().editSignal->setText(strLong);
    QCOMPARE(oAdd.GetSignalName(), strLong);

    // The rename box, preset with the signal's name.
    const std::unique_ptr<QInputDialog> pRename =
        cPrompt::MakeTextDialog(nullptr, "Rename Signal", "Signal Name", QLineEdit::Normal, strLong);
    QCOMPARE(pRename->windowTitle(), QString("Rename Signal"));
    QCOMPARE(pRename->labelText(), QString("Signal Name"));
    QCOMPARE(pRename->textEchoMode(), QLineEdit::Normal);
    QCOMPARE(pRename->textValue(), strLong);
    // The dialog's text value and its inner line edit are checked separately, since each holds the
    // text on its own.
    QCOMPARE(pRename->findChild<QLineEdit*>()->text(), strLong);

    // A transformation's name, shown when it is edited and typed when it is
    // added.
    ddl::mapping::MapConfiguration oMapping;
    QVERIFY(oMapping.addTransformation(strLong.toStdString(), "polynomial"));
    const cDialogModifyTransformation::EnumTypes oEnums(nullptr, "enums");
    // An existing transformation is passed, so its stored name must be shown whole.
    cDialogModifyTransformation oEdit(oMapping.getTransformation(strLong.toStdString()), oEnums, nullptr);
    QCOMPARE(oEdit.GetName(), strLong);
    // A null transformation opens the dialog empty, and the name comes from what is typed into
    // editName.
    cDialogModifyTransformation oNew(nullptr, oEnums, nullptr);
    oNew.Form().editName->setText(strLong);
    QCOMPARE(oNew.GetName(), strLong);
}
