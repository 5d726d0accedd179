#include "detailed_target_delegate.h"

#include "application.h"
#include "cell_edit.h"
#include "detailed_target_model.h"
#include "number_field.h"
#include "prompt.h"
#include "signal_tree_model.h"
#include "wheel_guard.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

enum Column { column_source = 0, column_type, column_constant, column_target, column_transformation,
              column_function };

const char* const simulation_time = "simulation_time";
const char* const trigger_counter = "trigger_counter";
const char* const received = "received";

// The constant column holds a trigger counter's modulo; a refusal names
// what the user typed there, in the words of the other refusals of an
// assignment.
const char* const constant_field = "Constant";
const char* const modulo_field = "Modulo";
const char* const refusal_title = "Assignment";

/// The constant field's text for the cell: the number as the file writes
/// it. Left as shown, the cell keeps its own text. An emptied constant
/// leaves the row without one, which takes the assignment away; a trigger
/// counter's modulo is never empty. False when the text is no number.
bool ConstantText(const QLineEdit& oEdit, const QModelIndex& oIndex, QString& strText)
{
    const QString strCell = oIndex.data(Qt::EditRole).toString();
    if (oEdit.text() == cNumberField::Show(oEdit, strCell)) {
        strText = strCell;
        return true;
    }
    if (oEdit.text().isEmpty() &&
        oIndex.siblingAtColumn(column_function).data(Qt::DisplayRole).toString() != trigger_counter) {
        strText.clear();
        return true;
    }
    std::string strNumber;
    if (!cNumberField::ReadExact(oEdit, strNumber)) {
        return false;
    }
    strText = QString::fromStdString(strNumber);
    return true;
}

} // namespace

cDetailedTargetDelegate::cDetailedTargetDelegate(cApplication* pApplication,
                                                 cDetailedTargetModel* pModel,
                                                 QObject* pParent)
    : QItemDelegate(pParent), m_pApplication(pApplication), m_pModel(pModel), m_pCurrentCombo(nullptr),
      m_pPrompt(cPrompt::Default())
{
}

void cDetailedTargetDelegate::SetPrompt(cPrompt* pPrompt)
{
    m_pPrompt = pPrompt != nullptr ? pPrompt : cPrompt::Default();
}

bool cDetailedTargetDelegate::EditorEntries(const QModelIndex& oIndex, QStringList& lstEntries, bool& bLineEdit) const
{
    bLineEdit = false;
    if (!oIndex.isValid()) {
        return false;
    }
    auto fnCell = [&](int nColumn) {
        return m_pModel->index(oIndex.row(), nColumn, oIndex.parent()).data(Qt::DisplayRole).toString();
    };
    const QString strConstant = fnCell(column_constant);
    const QString strSource = fnCell(column_source);
    const QString strFunction = fnCell(column_function);

    switch (oIndex.column()) {
    case column_constant:
        bLineEdit = strSource.isEmpty() && strFunction != simulation_time && strFunction != received;
        return bLineEdit;
    case column_source:
        if (!strConstant.isEmpty() || strFunction == simulation_time || strFunction == trigger_counter) {
            return false;
        }
        if (strFunction == received) {
            lstEntries = m_pApplication->GetSourceNames();
            return true;
        }
        lstEntries.append(QString());
        for (const QString& strSignal : m_pApplication->GetSourceNames()) {
            lstEntries.append(strSignal);
            for (const QString& strPath : m_pApplication->GetSourceModel()->GetElementPaths(strSignal)) {
                lstEntries.append(QString("%1.%2").arg(strSignal, strPath));
            }
        }
        return true;
    case column_transformation:
        if (!strSource.contains('.')) {
            return false;
        }
        lstEntries = QStringList{QString()} + m_pApplication->GetTransformationNames();
        return true;
    case column_function:
        if (strSource.isEmpty() && strConstant.isEmpty()) {
            lstEntries = QStringList{QString(), simulation_time, trigger_counter, received};
        } else if (!strSource.isEmpty() && !strSource.contains('.')) {
            lstEntries = QStringList{QString(), received};
        } else if (!strConstant.isEmpty()) {
            lstEntries = QStringList{QString(), trigger_counter};
        } else {
            return false;
        }
        return true;
    default:
        return false;
    }
}

QComboBox* cDetailedTargetDelegate::CreateCombo(QWidget* pParent, const QStringList& lstEntries) const
{
    auto* pCombo = new QComboBox(pParent);
    // Every change of the choice is applied at once: scrolling the table
    // past an open cell must not choose for the user.
    cWheelGuard::Install(pCombo);
    pCombo->setEditable(false);
    for (const QString& strEntry : lstEntries) {
        pCombo->addItem(strEntry, QVariant());
    }
    connect(pCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &cDetailedTargetDelegate::OnEdit);
    m_pCurrentCombo = pCombo;
    return pCombo;
}

QWidget* cDetailedTargetDelegate::createEditor(QWidget* pParent,
                                               const QStyleOptionViewItem&,
                                               const QModelIndex& oIndex) const
{
    QStringList lstEntries;
    bool bLineEdit = false;
    if (!EditorEntries(oIndex, lstEntries, bLineEdit)) {
        return nullptr;
    }
    if (bLineEdit) {
        auto* pEdit = new QLineEdit(pParent);
        // With a trigger counter the cell holds its modulo, a whole number
        // above zero; the table shows the cell as this editor does.
        pEdit->setValidator(new cNumberValidator(m_pModel->NumberKind(oIndex), pParent));
        return pEdit;
    }
    return CreateCombo(pParent, lstEntries);
}

void cDetailedTargetDelegate::setEditorData(QWidget* pEditor, const QModelIndex& oIndex) const
{
    const QString strValue = oIndex.data(Qt::EditRole).toString();
    if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor)) {
        pEdit->setText(cNumberField::Show(*pEdit, strValue));
    } else if (auto* pCombo = qobject_cast<QComboBox*>(pEditor)) {
        pCombo->show();
        // Choosing the stored entry must not count as an edit.
        const QSignalBlocker oBlocker(pCombo);
        pCombo->setCurrentIndex(pCombo->findText(strValue, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void cDetailedTargetDelegate::setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& oIndex) const
{
    QString strText;
    if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor)) {
        if (!ConstantText(*pEdit, oIndex, strText)) {
            // No number: the cell does not take it and keeps its value; the
            // editor that committed it says why.
            const QString strFunction = oIndex.siblingAtColumn(column_function).data(Qt::DisplayRole).toString();
            m_strRefusal = cNumberField::Refusal(strFunction == trigger_counter ? modulo_field : constant_field, *pEdit);
            return;
        }
    } else if (auto* pCombo = qobject_cast<QComboBox*>(pEditor)) {
        strText = pCombo->currentText();
    }
    pModel->setData(oIndex, strText, Qt::EditRole);
}

void cDetailedTargetDelegate::updateEditorGeometry(QWidget* pEditor,
                                                   const QStyleOptionViewItem& oOption,
                                                   const QModelIndex&) const
{
    pEditor->setGeometry(oOption.rect);
}

bool cDetailedTargetDelegate::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (auto* pEdit = qobject_cast<QLineEdit*>(pObject)) {
        const std::optional<bool> bFiltered = cCellEdit::EndEdit(
            *this, *pEdit, *pEvent, [this, pEdit](bool bAsk) { return CommitConstant(pEdit, bAsk); });
        if (bFiltered.has_value()) {
            return *bFiltered;
        }
    }
    return QItemDelegate::eventFilter(pObject, pEvent);
}

bool cDetailedTargetDelegate::CommitConstant(QLineEdit* pEdit, bool bAsk)
{
    m_strRefusal.clear();
    emit commitData(pEdit);
    if (m_strRefusal.isEmpty()) {
        return true;
    }
    if (bAsk) {
        // Asked while the editor is open: the box takes the focus from it
        // without ending the edit.
        m_pPrompt->Critical(pEdit->window(), refusal_title, m_strRefusal);
    }
    return false;
}

void cDetailedTargetDelegate::OnEdit(int)
{
    auto* pCombo = qobject_cast<QComboBox*>(sender());
    if (pCombo == nullptr) {
        pCombo = m_pCurrentCombo;
    }
    if (pCombo == nullptr) {
        return;
    }
    emit commitData(pCombo);
    emit closeEditor(pCombo, QAbstractItemDelegate::NoHint);
}
