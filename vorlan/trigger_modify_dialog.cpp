/*
 * The dialog that edits one trigger entry of the model: a type combo box picks a stacked page per
 * kind, and the pages hold the period and unit, the signal, or the data signal, element,
 * comparator and value. The constructor fills the signal lists, then shows the entry when the
 * description is not empty; with no entry the type stays free. Check tries the values on a scratch
 * entry holding a new object that no target holds, so the document judges them while the edited
 * entry and the mapping stay as they are. Changes compares descriptions, and Apply writes to the
 * entry itself.
 */
#include "trigger_modify_dialog.h"

#include "number_field.h"
#include "trigger_model.h"
#include "ui_trigger_modify_dialog.h"
#include "wheel_guard.h"

#include <ddl/mapping/map_trigger.h>

#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <string>
#include <vector>

namespace vorlan {
namespace oo {
namespace {
// Returned when a number field cannot be read, before any setter runs.
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
/// A trigger that failed only its type check is kept.
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_TYPE)
} // namespace
} // namespace oo
} // namespace vorlan

namespace {

/// The messages the document's list gained since it held lstBefore; all of
/// them when a check emptied the list first.
QStringList NewMessages(const std::vector<std::string>& lstBefore, const std::vector<std::string>& lstAfter)
{
    // Every message counts as new unless the old list is a prefix of the new one. With before {a,
    // b}, after {a, b, c} gives {c}, and after {c} gives {c}.
    std::size_t nFirst = 0;
    if (lstAfter.size() >= lstBefore.size()
        && std::equal(lstBefore.begin(), lstBefore.end(), lstAfter.begin())) {
        nFirst = lstBefore.size();
    }
    QStringList lstNew;
    for (std::size_t nIndex = nFirst; nIndex < lstAfter.size(); ++nIndex) {
        lstNew.append(QString::fromStdString(lstAfter[nIndex]));
    }
    return lstNew;
}

} // namespace

// The sources are read once, so the signal lists show the sources as they were when the dialog
// opened.
cDialogModifyTrigger::cDialogModifyTrigger(const QString& strDescription,
                                           cTriggerModel* pModel,
                                           QWidget* pParent)
    : cTakingDialog(pParent),
      m_pUi(std::make_unique<Ui_ModifyTriggerDialog>()),
      m_pModel(pModel),
      m_pTrigger(strDescription.isEmpty() ? nullptr : pModel->GetTrigger(strDescription)),
      m_lstSources(pModel->GetSources())
{
    m_pUi->setupUi(this);
    setWindowTitle("Modify Trigger");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cWheelGuard::InstallInside(this);

    connect(m_pUi->comboType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cDialogModifyTrigger::onTypeChanged);
    connect(m_pUi->comboDataSignal, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cDialogModifyTrigger::onDataSignalChanged);
    m_pUi->editPeriod->setValidator(new cNumberValidator(cNumberValidator::Kind::Whole, this));
    m_pUi->editValue->setValidator(new cNumberValidator(cNumberValidator::Kind::Decimal, this));

    // Through the signal page to the periodic page: page 0 with its
    // defaults, both signal lists filled.
    m_pUi->comboType->setCurrentIndex(1);
    // A combo box that already stands at 0 emits nothing when set to 0, so going through 1 makes
    // onTypeChanged run.
    m_pUi->comboType->setCurrentIndex(0);

    // Marks texts that ChooseOrMark had to add; it is made before ShowEntry, which uses it.
    const int nSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    QPixmap oMarker(nSize, nSize);
    oMarker.fill(Qt::red);
    m_oMissingMarker = QIcon(oMarker);

    if (m_pTrigger != nullptr) {
        ShowEntry();
    }
}

cDialogModifyTrigger::~cDialogModifyTrigger() = default;

void cDialogModifyTrigger::ShowEntry()
{
    // The type change resets the pages and refills the signal lists, so the entry's values are put
    // on after it.
    m_pUi->comboType->setCurrentIndex(m_pTrigger->GetType());
    // Locked because Apply writes by the entry's own kind, not by the combo box.
    m_pUi->comboType->setEnabled(false);
    switch (m_pTrigger->GetType()) {
    case cTrigger::TypePeriodic:
        m_pUi->editPeriod->setText(cNumberField::Show(*m_pUi->editPeriod, m_pTrigger->GetPeriod()));
        // An unknown unit (index 3) leaves no unit chosen.
        m_pUi->comboUnit->setCurrentIndex(m_pTrigger->GetUnitIndex() < 3 ? m_pTrigger->GetUnitIndex()
                                                                          : -1);
        break;
    case cTrigger::TypeSignal:
        ShowSignalEntry();
        break;
    case cTrigger::TypeData:
        ShowDataEntry();
        break;
    default:
        break;
    }
}

void cDialogModifyTrigger::ShowSignalEntry()
{
    const QString strSignal = m_pTrigger->GetSignal();
    if (m_mapSignalPositions.contains(strSignal)) {
        // Positions are stored one-based (the count after adding), so the first source is 1 and
        // combo index 0.
        m_pUi->comboSignal->setCurrentIndex(m_mapSignalPositions.value(strSignal) - 1);
    } else {
        ChooseOrMark(m_pUi->comboSignal, strSignal);
    }
}

void cDialogModifyTrigger::ShowDataEntry()
{
    const int nComparator = m_pTrigger->GetComparator();
    // Index 6 (none) or higher leaves no comparator chosen.
    m_pUi->comboCompare->setCurrentIndex(nComparator < cTrigger::ComparatorNone ? nComparator : -1);
    m_pUi->editValue->setText(cNumberField::Show(*m_pUi->editValue, m_pTrigger->GetValue()));
    const QString strSignal = m_pTrigger->GetSignal();
    if (m_mapSignalPositions.contains(strSignal)) {
        // Refills the element list for that signal.
        m_pUi->comboDataSignal->setCurrentIndex(m_mapSignalPositions.value(strSignal) - 1);
    } else {
        ChooseOrMark(m_pUi->comboDataSignal, strSignal);
    }
    // This comes after the data signal so that it searches the element list refilled for that
    // signal.
    ChooseOrMark(m_pUi->comboElement, m_pTrigger->GetElement());
}

void cDialogModifyTrigger::ChooseOrMark(QComboBox* pCombo, const QString& strText)
{
    // Only an exact, case-sensitive match counts. Otherwise the stored text is added with the
    // marker, so it stays shown and is what Apply reads back.
    int nIndex = pCombo->findText(strText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (nIndex < 0) {
        pCombo->addItem(m_oMissingMarker, strText);
        nIndex = pCombo->count() - 1;
    }
    pCombo->setCurrentIndex(nIndex);
}

void cDialogModifyTrigger::onTypeChanged(int nIndex)
{
    m_pUi->stackedWidget->setCurrentIndex(nIndex);
    // These defaults (unit index 1, period 10) come with every type change.
    m_pUi->comboUnit->setCurrentIndex(1);
    m_pUi->editPeriod->setText(cNumberField::Show(*m_pUi->editPeriod, QString("10")));
    m_pUi->comboSignal->clear();
    m_mapSignalPositions.clear();
    for (const auto& oSource : m_lstSources) {
        m_pUi->comboSignal->addItem(QString::fromStdString(oSource.getName()));
        // With a repeated source name the later position replaces the earlier one: names A, B, A
        // store A as 3.
        m_mapSignalPositions.insert(QString::fromStdString(oSource.getName()),
                                    m_pUi->comboSignal->count());
    }
    // Clearing and then adding the first name changes the current index, so onDataSignalChanged
    // refills the element list for the new first signal.
    m_pUi->comboDataSignal->clear();
    for (const auto& oSource : m_lstSources) {
        m_pUi->comboDataSignal->addItem(QString::fromStdString(oSource.getName()));
    }
}

void cDialogModifyTrigger::onDataSignalChanged(int /*nIndex*/)
{
    m_pUi->comboElement->clear();
    m_pUi->comboElement->addItems(m_pModel->GetElementPaths(m_pUi->comboDataSignal->currentText()));
}

tessil::result::Result cDialogModifyTrigger::Apply(cTrigger* pTrigger)
{
    // With no entry there is nothing to write; this counts as success.
    if (pTrigger == nullptr) {
        return tessil::result::SUCCESS;
    }
    // Numbers go on as the file writes them, read as the user's locale
    // means them.
    std::string strNumber;
    switch (pTrigger->GetType()) {
    case cTrigger::TypePeriodic:
        // A field that cannot be read returns before the entry is touched.
        if (!cNumberField::Read(*m_pUi->editPeriod, strNumber)) {
            return vorlan::oo::ERR_INVALID_ARG;
        }
        return pTrigger->SetPeriodic(QString::fromStdString(strNumber), m_pUi->comboUnit->currentText());
    case cTrigger::TypeSignal:
        return pTrigger->SetSignal(m_pUi->comboSignal->currentText());
    case cTrigger::TypeData:
        if (!cNumberField::Read(*m_pUi->editValue, strNumber)) {
            return vorlan::oo::ERR_INVALID_ARG;
        }
        return pTrigger->SetData(m_pUi->comboDataSignal->currentText(),
                                 m_pUi->comboElement->currentText(),
                                 m_pUi->comboCompare->currentText(), QString::fromStdString(strNumber));
    default:
        return tessil::result::SUCCESS;
    }
}

bool cDialogModifyTrigger::Check(QStringList& lstReasons)
{
    lstReasons.clear();
    // With no entry, the kind comes from the type combo box.
    const int nKind = m_pTrigger != nullptr ? m_pTrigger->GetType() : m_pUi->comboType->currentIndex();
    std::string strNumber;
    if (nKind == cTrigger::TypePeriodic && !cNumberField::Read(*m_pUi->editPeriod, strNumber)) {
        // The refusal is named after the field's label.
        lstReasons.append(cNumberField::Refusal(m_pUi->lblPeriod->text(), *m_pUi->editPeriod));
        return false;
    }
    if (nKind == cTrigger::TypeData && !cNumberField::Read(*m_pUi->editValue, strNumber)) {
        lstReasons.append(cNumberField::Refusal(m_pUi->lblValue->text(), *m_pUi->editValue));
        return false;
    }
    ddl::mapping::MapConfiguration* pMapping = m_pModel->GetMappingConfiguration();
    if (pMapping == nullptr) {
        // With no document only the number checks count.
        return true;
    }
    // The values on an object of the document that no target holds: the
    // document's own rules decide, and the entry and the mapping stay as
    // they are when it refuses.
    cTrigger oScratch(cTrigger::TypeText(nKind));
    if (nKind == cTrigger::TypePeriodic) {
        oScratch.AddMapTrigger(new ddl::mapping::MapPeriodicTrigger(pMapping));
    } else if (nKind == cTrigger::TypeSignal) {
        oScratch.AddMapTrigger(new ddl::mapping::MapSignalTrigger(pMapping));
    } else if (nKind == cTrigger::TypeData) {
        oScratch.AddMapTrigger(new ddl::mapping::MapDataTrigger(pMapping));
    }
    // Copied before Apply so that only the messages Apply caused are reported.
    const std::vector<std::string> lstBefore = pMapping->getErrorList();
    const tessil::result::Result oResult = Apply(&oScratch);
    // The entry's destructor deletes no object, so the scratch objects are deleted here.
    oScratch.DeleteMapTriggers();
    // A trigger that failed only its type check is kept, so its values pass.
    if (oResult || oResult == vorlan::oo::ERR_INVALID_TYPE) {
        return true;
    }
    lstReasons = NewMessages(lstBefore, pMapping->getErrorList());
    if (lstReasons.isEmpty()) {
        // The refusal left no message of its own in the document.
        lstReasons.append("The mapping does not take these values");
    }
    return false;
}

bool cDialogModifyTrigger::Changes()
{
    if (m_pTrigger == nullptr) {
        return true;
    }
    // An entry that lists no mapping object: applying to it touches neither
    // the document nor the edited entry.
    cTrigger oScratch(cTrigger::TypeText(m_pTrigger->GetType()));
    // An entry with no objects only takes the values and builds a description. A failed Apply
    // counts as a change, and the same period and unit give the same description and no change.
    return !Apply(&oScratch) || oScratch.GetDescription() != m_pTrigger->GetDescription();
}

tessil::result::Result cDialogModifyTrigger::Apply()
{
    // With no entry this is success and writes nothing.
    return Apply(m_pTrigger);
}

QString cDialogModifyTrigger::GetType() const
{
    return m_pUi->comboType->currentText();
}

QString cDialogModifyTrigger::GetDescription() const
{
    return m_pTrigger != nullptr ? m_pTrigger->GetDescription() : QString();
}

cTrigger* cDialogModifyTrigger::GetTrigger() const
{
    return m_pTrigger;
}
