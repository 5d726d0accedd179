/*
 * Edits one transformation of a mapping, either a polynomial with five coefficients (page 0) or an
 * enumeration table (page 1), as chosen by comboType. The constructor fills From and To with the
 * known enumeration types, then shows an existing transformation or leaves name and kind open for
 * a new one. Changing From or To refills the default list and rebuilds the conversion rows: one
 * label and one choice per element of From, which Apply reads back in child order. ApplyChanges
 * first tries the entries on a clone, so a refused entry or one that changes nothing leaves the
 * transformation untouched. NumberRefusal is asked before applying, so a coefficient that cannot
 * be read is named.
 */
#include "transformation_dialog_modify.h"

#include "number_field.h"
#include "text_field.h"
#include "wheel_guard.h"

#include <ddl/dd/datamodel/enum_type.h>
#include <ddl/mapping/map_transformation.h>

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <memory>

namespace vorlan {
namespace oo {
namespace {
// The error codes that Apply returns for a coefficient that cannot be read or a target of neither
// kind.
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
} // namespace
} // namespace oo
} // namespace vorlan

using tessil::result::Result;

namespace {

// Entry 0 of every conversion row; Apply adds no conversion for a row left on it.
const char* const no_conversion = "No conversion";

// Heights of the enumeration page: a row of the conversion table takes about
// two child objects of 14 pixels each; beyond 25 children the table scrolls.
constexpr int max_children_without_scrolling = 25;
constexpr int max_height = 500;
constexpr int height_per_child = 14;
// Example: with 10 children the dialog gets at least 14 * 10 + 160 = 300 pixels; with more than 25
// children it is set to 500.
constexpr int height_of_the_rest = 160;

} // namespace

cDialogModifyTransformation::cDialogModifyTransformation(
    ddl::mapping::MapTransformationBase* pTransformation, const EnumTypes& oEnums, QWidget* pParent)
    : cTakingDialog(pParent), m_pTransformation(pTransformation), m_oEnums(oEnums)
{
    m_oUi.setupUi(this);
    setWindowTitle("Modify transformation");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The kind, From, To and default choices; the conversion rows are
    // guarded as they are made.
    cWheelGuard::InstallInside(this);
    // A long name then comes back whole from GetName.
    vorlan::text_field::TakeAnyLength(m_oUi.editName);

    connect(m_oUi.comboType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cDialogModifyTransformation::onTypeChanged);
    connect(m_oUi.comboTo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cDialogModifyTransformation::onEnumChanged);
    connect(m_oUi.comboFrom, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cDialogModifyTransformation::onEnumChanged);
    connect(m_oUi.editName, &QLineEdit::textEdited, this, &cDialogModifyTransformation::onNameEdited);

    // Validators are parented to the dialog, so they are deleted along with it.
    for (QLineEdit* pEdit : Coefficients()) {
        pEdit->setValidator(new cNumberValidator(cNumberValidator::Kind::Decimal, this));
    }

    // Without a minimum the narrow dialog squeezes a choice to nothing.
    for (QComboBox* pCombo : {m_oUi.comboFrom, m_oUi.comboTo, m_oUi.comboDefault}) {
        pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        pCombo->setMinimumContentsLength(8);
    }
    // The empty entry at position 0 means no enumeration is chosen; onTypeChanged falls back to
    // it.
    m_oUi.comboFrom->addItem("");
    m_oUi.comboTo->addItem("");
    for (const auto& oEntry : m_oEnums) {
        const QString strName = QString::fromStdString(oEntry.first);
        m_oUi.comboFrom->addItem(strName);
        m_oUi.comboTo->addItem(strName);
        // From and To receive the same items in the same order, so one position serves both. The
        // first enumeration is at position 1.
        m_mapPositions.insert(strName, m_oUi.comboFrom->count() - 1);
    }

    m_oUi.comboType->setCurrentIndex(1);
    // A switch to 1 and back to 0 makes currentIndexChanged fire, so onTypeChanged runs and the
    // dialog starts on the polynomial page with empty choices and zero coefficients.
    m_oUi.comboType->setCurrentIndex(0);

    // A red square of small-icon size marks a stored enumeration name that is not among the known
    // types.
    const int nMarkerSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_oMissingMarker = QPixmap(nMarkerSize, nMarkerSize);
    m_oMissingMarker.fill(Qt::red);

    if (m_pTransformation != nullptr) {
        ShowTransformation(m_pTransformation);
    } else {
        // A new transformation needs a name first; onNameEdited enables OK once the text is not
        // empty.
        m_oUi.buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    }
}

void cDialogModifyTransformation::ShowTransformation(ddl::mapping::MapTransformationBase* pTransformation)
{
    // Name and kind of an existing transformation are fixed; only its values can be edited.
    m_oUi.editName->setEnabled(false);
    m_oUi.editName->setText(QString::fromStdString(pTransformation->getName()));
    if (auto* pPolynom = dynamic_cast<ddl::mapping::MapPolynomTransformation*>(pTransformation)) {
        m_oUi.comboType->setCurrentIndex(0);
        const double aValues[] = {pPolynom->getA(), pPolynom->getB(), pPolynom->getC(), pPolynom->getD(),
                                  pPolynom->getE()};
        for (int nIndex = 0; nIndex < 5; ++nIndex) {
            // Every digit, in the user's locale: accepting the dialog
            // unchanged keeps the value.
            QLineEdit* pEdit = Coefficients()[nIndex];
            pEdit->setText(cNumberField::Show(*pEdit, aValues[nIndex]));
        }
    } else if (auto* pTable = dynamic_cast<ddl::mapping::MapEnumTableTransformation*>(pTransformation)) {
        m_oUi.comboType->setCurrentIndex(1);
        ShowEnumTable(pTable->getEnumFrom(), pTable->getEnumTo(), pTable->getDefault(),
                      pTable->getConversions());
        // Recorded after the table is shown, so IsUnchanged can compare the current choices with
        // these.
        m_lstOpenedChoices = EnumChoices();
    }
    m_oUi.comboType->setEnabled(false);
}

void cDialogModifyTransformation::ShowEnumTable(const std::string& strFrom,
                                                const std::string& strTo,
                                                const std::string& strDefault,
                                                const std::map<std::string, std::string>& mapConversions)
{
    const QString strFromName = QString::fromStdString(strFrom);
    // Selecting or adding the From name triggers onEnumChanged, which builds plain rows for the
    // time being.
    SelectOrMark(m_oUi.comboFrom, strFromName, m_mapPositions.contains(strFromName));

    const QString strToName = QString::fromStdString(strTo);
    // Without a known To type there are no default elements and no targets, so after marking To
    // nothing more is shown.
    if (!m_mapPositions.contains(strToName)) {
        SelectOrMark(m_oUi.comboTo, strToName, false);
        return;
    }
    // Selecting To fills the default list and the plain rows.
    m_oUi.comboTo->setCurrentIndex(m_mapPositions.value(strToName));
    const QString strDefaultName = QString::fromStdString(strDefault);
    // The default counts as known only if it is among the elements that onEnumChanged has just
    // listed for To.
    SelectOrMark(m_oUi.comboDefault, strDefaultName, m_oUi.comboDefault->findText(strDefaultName) >= 0);
    // Rebuilt a second time, now with each row set to its stored conversion.
    BuildRows(&mapConversions);
    // The scroll area fits the rows until they reach max_height; beyond that it keeps that height
    // and scrolls.
    if (m_oUi.conversionWidget->height() < max_height) {
        m_oUi.scrollArea->resize(m_oUi.conversionWidget->size());
    } else {
        m_oUi.scrollArea->resize(m_oUi.scrollArea->width(), max_height);
    }
}

void cDialogModifyTransformation::SelectOrMark(QComboBox* pCombo, const QString& strName, bool bKnown)
{
    if (bKnown) {
        // The default list is refilled each time To changes, so its position is found by text;
        // From and To use the fixed positions.
        const int nPosition = pCombo == m_oUi.comboDefault ? pCombo->findText(strName)
                                                           : m_mapPositions.value(strName);
        pCombo->setCurrentIndex(nPosition);
        return;
    }
    // An unknown name is added with the marker and selected, so the dialog shows the name the
    // transformation holds.
    pCombo->addItem(strName);
    pCombo->setItemData(pCombo->count() - 1, m_oMissingMarker, Qt::DecorationRole);
    pCombo->setCurrentIndex(pCombo->count() - 1);
}

QString cDialogModifyTransformation::GetName() const
{
    return m_oUi.editName->text();
}

QString cDialogModifyTransformation::GetType() const
{
    return m_oUi.comboType->currentText();
}

void cDialogModifyTransformation::onTypeChanged(int nIndex)
{
    // A change of kind resets From, To and all coefficients, so nothing entered for the other kind
    // is carried over.
    m_oUi.stackedWidget->setCurrentIndex(nIndex);
    m_oUi.comboFrom->setCurrentIndex(0);
    m_oUi.comboTo->setCurrentIndex(0);
    for (QLineEdit* pEdit : Coefficients()) {
        // Zero with one decimal in the field's locale, for example "0.0" or "0,0".
        pEdit->setText(cNumberField::LocaleOf(*pEdit).toString(0.0, 'f', 1));
    }
}

void cDialogModifyTransformation::onNameEdited(const QString& strText)
{
    m_oUi.buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!strText.isEmpty());
}

const ddl::dd::datamodel::EnumType* cDialogModifyTransformation::FindEnum(const QString& strName) const
{
    // Callers treat a null result as no such enumeration, which includes the empty first entry.
    return m_oEnums.get(strName.toStdString()).get();
}

void cDialogModifyTransformation::onEnumChanged(int)
{
    // Page 1 is shown while the rows are rebuilt; BuildRows switches back to the page of the
    // current kind.
    m_oUi.stackedWidget->setCurrentIndex(1);
    m_oUi.comboDefault->clear();
    if (const ddl::dd::datamodel::EnumType* pTo = FindEnum(m_oUi.comboTo->currentText())) {
        for (const auto& oElement : pTo->getElements()) {
            m_oUi.comboDefault->addItem(QString::fromStdString(oElement.first));
        }
    }
    BuildRows(nullptr);
}

void cDialogModifyTransformation::BuildRows(const std::map<std::string, std::string>* pConversions)
{
    // Taking the rows out first keeps the form layout from collecting empty
    // rows; removeRow deletes the row's label and combo box.
    while (m_oUi.formLayout_3->rowCount() > 0) {
        m_oUi.formLayout_3->removeRow(0);
    }
    // Deletes what removeRow left behind among the direct child widgets, so old rows cannot be
    // read by EnumChoices or Apply.
    qDeleteAll(m_oUi.conversionWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_oUi.conversionWidget->hide();
    m_oUi.conversionWidget->show();
    adjustSize();

    const ddl::dd::datamodel::EnumType* pTo = FindEnum(m_oUi.comboTo->currentText());
    const ddl::dd::datamodel::EnumType* pFrom = FindEnum(m_oUi.comboFrom->currentText());
    if (pTo != nullptr && pFrom != nullptr) {
        // The target list starts with "No conversion", so only an index above 0 stands for an
        // element of To.
        QStringList lstTargets{no_conversion};
        for (const auto& oElement : pTo->getElements()) {
            lstTargets.append(QString::fromStdString(oElement.first));
        }
        for (const auto& oElement : pFrom->getElements()) {
            auto* pLabel = new QLabel(QString::fromStdString(oElement.first), m_oUi.conversionWidget);
            auto* pCombo = new QComboBox(m_oUi.conversionWidget);
            // Each new row choice gets its own wheel guard, because InstallInside ran before these
            // widgets existed.
            cWheelGuard::Install(pCombo);
            pCombo->addItems(lstTargets);
            pCombo->setCurrentIndex(0);
            if (pConversions != nullptr) {
                const auto itConversion = pConversions->find(oElement.first);
                if (itConversion != pConversions->end()) {
                    // Example: To has elements X and Y and a conversion maps A to X. The targets
                    // are [No conversion, X, Y], so the row for A gets index 1. A target outside
                    // To gives -1 and falls back to 0.
                    const int nTarget = lstTargets.indexOf(QString::fromStdString(itConversion->second));
                    // Only elements of the To type; "No conversion" otherwise.
                    pCombo->setCurrentIndex(nTarget > 0 ? nTarget : 0);
                }
            }
            m_oUi.formLayout_3->addRow(pLabel, pCombo);
        }
    }
    ResizeForRows();
    m_oUi.stackedWidget->update();
    update();
    m_oUi.stackedWidget->setCurrentIndex(m_oUi.comboType->currentIndex());
}

void cDialogModifyTransformation::ResizeForRows()
{
    // Counts every child object of the conversion widget, not only rows, and compares that with
    // the rule's limit.
    const int nChildren = m_oUi.conversionWidget->children().size();
    if (nChildren > max_children_without_scrolling) {
        resize(width(), max_height);
        return;
    }
    // Rows taller than the rule assumes (larger fonts) would be cut off:
    // grow to what the rows need, up to the height at which they scroll.
    // The scroll area asks for no room of its own; the rows do.
    const int nRows = m_oUi.conversionWidget->sizeHint().height() - m_oUi.scrollArea->sizeHint().height();
    const int nNeeded = qMin(sizeHint().height() + qMax(nRows, 0), max_height);
    // The larger of the fixed rule and the measured need, with the measured need capped at
    // max_height.
    resize(width(), qMax(height_per_child * nChildren + height_of_the_rest, nNeeded));
}

QStringList cDialogModifyTransformation::EnumChoices() const
{
    // From, To and the default come first, then each label and its choice in child order, which is
    // the order in which BuildRows created them.
    QStringList lstChoices{m_oUi.comboFrom->currentText(), m_oUi.comboTo->currentText(),
                           m_oUi.comboDefault->currentText()};
    for (QObject* pChild : m_oUi.conversionWidget->children()) {
        if (auto* pLabel = qobject_cast<QLabel*>(pChild)) {
            lstChoices.append(pLabel->text());
        } else if (auto* pCombo = qobject_cast<QComboBox*>(pChild)) {
            lstChoices.append(pCombo->currentText());
        }
    }
    return lstChoices;
}

std::array<QLineEdit*, 5> cDialogModifyTransformation::Coefficients() const
{
    return {m_oUi.editA, m_oUi.editB, m_oUi.editC, m_oUi.editD, m_oUi.editE};
}

QString cDialogModifyTransformation::NumberRefusal() const
{
    // Only a polynomial is made of the coefficients.
    if (m_oUi.comboType->currentIndex() != 0) {
        // For a table the coefficient fields are never read, so they cannot cause a refusal.
        return QString();
    }
    const QString strNames = "abcde";
    std::string strNumber;
    for (int nIndex = 0; nIndex < 5; ++nIndex) {
        if (!ReadCoefficient(nIndex, strNumber)) {
            // Only the first coefficient that cannot be read is named: index 2, for example, gives
            // "Coefficient c".
            return cNumberField::Refusal(QString("Coefficient %1").arg(strNames[nIndex]),
                                         *Coefficients()[nIndex]);
        }
    }
    return QString();
}

bool cDialogModifyTransformation::ReadCoefficient(int nIndex, std::string& strNumber) const
{
    const QLineEdit& oEdit = *Coefficients()[nIndex];
    // An empty coefficient is one the polynomial does without, as in the
    // file.
    if (oEdit.text().trimmed().isEmpty()) {
        // An empty string stands for a coefficient left out.
        strNumber.clear();
        return true;
    }
    return cNumberField::Read(oEdit, strNumber);
}

Result cDialogModifyTransformation::Apply()
{
    bool bChanged = false;
    // The same as ApplyChanges with the changed flag thrown away.
    return ApplyChanges(bChanged);
}

Result cDialogModifyTransformation::ApplyChanges(bool& bChanged)
{
    bChanged = false;
    // With no transformation, Apply finds neither kind and returns ERR_FAILED. A table whose
    // choices are as opened goes to Apply, which returns success without touching it.
    if (m_pTransformation == nullptr || IsUnchanged(m_pTransformation)) {
        return Apply(m_pTransformation);
    }
    // On a copy first: a refused value leaves the transformation as it was,
    // not half changed, and values that change nothing leave it untouched.
    const std::unique_ptr<ddl::mapping::MapTransformationBase> pCopy(m_pTransformation->clone());
    const Result oResult = Apply(pCopy.get());
    // If the copy refused the entries, or ended up equal to the original, the original is left as
    // it was.
    if (!oResult || !Differs(*pCopy)) {
        return oResult;
    }
    bChanged = true;
    // Only now does the real transformation get the same entries that the copy accepted.
    return Apply(m_pTransformation);
}

bool cDialogModifyTransformation::Differs(const ddl::mapping::MapTransformationBase& oCopy) const
{
    if (!oCopy.isEqual(*m_pTransformation)) {
        return true;
    }
    // The library's comparison leaves out a table's enumerations, which the
    // file holds.
    const auto* pTable = dynamic_cast<const ddl::mapping::MapEnumTableTransformation*>(m_pTransformation);
    const auto* pCopyTable = dynamic_cast<const ddl::mapping::MapEnumTableTransformation*>(&oCopy);
    // The table's From and To are compared here only when both sides are tables.
    return pTable != nullptr && pCopyTable != nullptr
           && (pTable->getEnumFrom() != pCopyTable->getEnumFrom() || pTable->getEnumTo() != pCopyTable->getEnumTo());
}

bool cDialogModifyTransformation::IsUnchanged(const ddl::mapping::MapTransformationBase* pTarget) const
{
    // Re-applying what the dialog opened with would clear a table whose
    // enumerations the loaded description lacks; unchanged means untouched.
    return pTarget == m_pTransformation
           && dynamic_cast<const ddl::mapping::MapEnumTableTransformation*>(pTarget) != nullptr
           && EnumChoices() == m_lstOpenedChoices;
}

Result cDialogModifyTransformation::Apply(ddl::mapping::MapTransformationBase* pTarget)
{
    if (auto* pPolynom = dynamic_cast<ddl::mapping::MapPolynomTransformation*>(pTarget)) {
        std::string aCoefficients[5];
        for (int nIndex = 0; nIndex < 5; ++nIndex) {
            // Read as the user's locale means it, handed on as the file
            // writes numbers.
            if (!ReadCoefficient(nIndex, aCoefficients[nIndex])) {
                return vorlan::oo::ERR_INVALID_ARG;
            }
        }
        // The strings are handed over as the file writes numbers; an empty string leaves that
        // coefficient out.
        return pPolynom->setCoefficients(aCoefficients);
    }
    auto* pTable = dynamic_cast<ddl::mapping::MapEnumTableTransformation*>(pTarget);
    if (pTable == nullptr) {
        return Result(vorlan::oo::ERR_FAILED);
    }
    if (IsUnchanged(pTarget)) {
        return Result();
    }
    // Order matters: the enumerations first, then the default, then the conversions, and the first
    // refusal stops the rest.
    Result oResult = pTable->setEnums(m_oUi.comboFrom->currentText().toStdString(),
                                      m_oUi.comboTo->currentText().toStdString());
    if (!oResult) {
        return oResult;
    }
    oResult = pTable->setDefault(m_oUi.comboDefault->currentText().toStdString());
    if (!oResult) {
        return oResult;
    }
    std::string strFrom;
    // Children come in creation order, label before choice, so each label sets strFrom for the
    // choice that follows it.
    for (QObject* pChild : m_oUi.conversionWidget->children()) {
        if (auto* pLabel = qobject_cast<QLabel*>(pChild)) {
            strFrom = pLabel->text().toStdString();
        } else if (auto* pCombo = qobject_cast<QComboBox*>(pChild)) {
            if (pCombo->currentText() != no_conversion) {
                oResult = pTable->addConversion(strFrom, pCombo->currentText().toStdString());
            }
        }
    }
    return oResult;
}
