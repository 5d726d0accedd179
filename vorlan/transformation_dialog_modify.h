#ifndef VORLAN_TRANSFORMATION_DIALOG_MODIFY_H
#define VORLAN_TRANSFORMATION_DIALOG_MODIFY_H

#include "dialog_take.h"
#include "ui_transformation_dialog_modify.h"

#include <ddl/dd/datamodel/data_definition.h>
#include <tessil/result/result.h>

#include <QDialog>
#include <QMap>
#include <QPixmap>

#include <array>
#include <map>
#include <string>

namespace ddl {
namespace mapping {
class MapTransformationBase;
} // namespace mapping
} // namespace ddl

/// Asks for the name and kind of a new transformation, or shows an existing
/// one, and edits its values: the five coefficients of a polynomial, or the
/// enumerations, default element and conversions of an enumeration table.
/// Apply writes the values into a transformation of the document.
class cDialogModifyTransformation : public cTakingDialog {
    Q_OBJECT

public:
    using EnumTypes = ddl::dd::datamodel::DataDefinition::EnumTypes;

    /// pTransformation: the one to edit (not owned), or null for a new one.
    cDialogModifyTransformation(ddl::mapping::MapTransformationBase* pTransformation,
                                const EnumTypes& oEnums,
                                QWidget* pParent);

    QString GetName() const;
    /// "polynomial" or "enum_table".
    QString GetType() const;

    /// A coefficient that holds no number in its field's locale changes
    /// nothing and fails.
    tessil::result::Result Apply(ddl::mapping::MapTransformationBase* pTarget);
    /// Applies to the transformation being edited, all or nothing: when the
    /// document refuses a value, the transformation stays as it was.
    tessil::result::Result Apply();
    /// Apply, where the values differ from the edited transformation in
    /// what the file holds of it; bChanged tells whether they did. Values
    /// confirmed as they were shown leave the transformation untouched.
    tessil::result::Result ApplyChanges(bool& bChanged);
    /// Why the dialog's numbers cannot be taken: the first coefficient of a
    /// polynomial whose text is no number in its field's locale. Empty when
    /// they can.
    QString NumberRefusal() const;

    const Ui_ModifyTransformationDialog& Form() const { return m_oUi; }

private slots:
    void onEnumChanged(int nIndex);
    void onTypeChanged(int nIndex);
    void onNameEdited(const QString& strText);

private:
    void ShowTransformation(ddl::mapping::MapTransformationBase* pTransformation);
    void ShowEnumTable(const std::string& strFrom,
                       const std::string& strTo,
                       const std::string& strDefault,
                       const std::map<std::string, std::string>& mapConversions);
    /// Selects the entry of the name, appending it with the missing-name
    /// marker when the description lacks it.
    void SelectOrMark(QComboBox* pCombo, const QString& strName, bool bKnown);
    /// Replaces the conversion rows for the chosen From and To types; each
    /// row selects its stored target from pConversions when given.
    void BuildRows(const std::map<std::string, std::string>* pConversions);
    void ResizeForRows();
    const ddl::dd::datamodel::EnumType* FindEnum(const QString& strName) const;
    /// The enumeration page's choices: From, To, default, then each row's
    /// element and target.
    QStringList EnumChoices() const;
    /// An enumeration table applied to itself with the choices it opened
    /// with.
    bool IsUnchanged(const ddl::mapping::MapTransformationBase* pTarget) const;
    /// Whether the file would hold the copy otherwise than the edited
    /// transformation.
    bool Differs(const ddl::mapping::MapTransformationBase& oCopy) const;
    /// editA to editE.
    std::array<QLineEdit*, 5> Coefficients() const;
    /// The coefficient as the file writes it, empty for an empty field;
    /// false when the text is no number.
    bool ReadCoefficient(int nIndex, std::string& strNumber) const;

    Ui_ModifyTransformationDialog m_oUi;
    ddl::mapping::MapTransformationBase* m_pTransformation;
    QMap<QString, int> m_mapPositions;
    EnumTypes m_oEnums;
    QPixmap m_oMissingMarker;
    /// The choices an existing enumeration table opened with.
    QStringList m_lstOpenedChoices;
};

#endif // VORLAN_TRANSFORMATION_DIALOG_MODIFY_H
