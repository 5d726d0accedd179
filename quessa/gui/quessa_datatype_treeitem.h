#ifndef QUESSA_GUI_QUESSA_DATATYPE_TREEITEM_H
#define QUESSA_GUI_QUESSA_DATATYPE_TREEITEM_H

#include "quessa_treeitem.h"

#include <ddl/dd/datamodel/data_type.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class cQuessaAttribute;

/// Tree node of one data type: name, bit size, description, array size, unit
/// and the two limits, which are checked against the range of the predefined
/// type names. Columns 1 to 3 show byte size, alignment and bit size.
class cQuessaDatatypeTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaDatatypeTreeItem(const std::shared_ptr<ddl::dd::datamodel::DataType>& pDataType,
                            QAbstractItemModel* pTreeModel,
                            cQuessaTreeItem* pParent,
                            int nPosition);
    ~cQuessaDatatypeTreeItem() override;

    /// The limit to store for a "Minimum" or "Maximum" row: the row's text in
    /// normal form when it fits the type; otherwise the type's limit (or "0"
    /// for a type without known range), which also replaces the row's text
    /// and is reported on the console.
    std::string CheckLimits(cQuessaAttribute* pAttribute);

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;
    void onResetAttributes() override;

private:
    std::shared_ptr<ddl::dd::datamodel::DataType> m_pDataType;
    cQuessaAttribute* m_pUnitAttribute;
};

/// Editor kind of a limit row: bool for "tBool", float for "tFloat*",
/// integer for "tChar", "tInt*" and "tUInt*", none (0) for other names.
int GetAttributeTypeForDataType(std::string strType);

/// The row's text in the normal form of the type; bOk becomes true when it
/// reads as a value of the type. "unknown" (bOk untouched) for a type without
/// known range.
QString CheckValueForType(cQuessaAttribute* pAttribute, const std::string& strType, bool& bOk);

/// The whole numbers of a predefined integer type ("tChar", "tInt8" to
/// "tUInt64"), and true; the whole 64-bit signed and unsigned range for any
/// other name, and false.
bool GetIntegerRange(const std::string& strType, int64_t& nMinimum, uint64_t& nMaximum);

/// The largest finite value of a predefined floating-point type ("tFloat32",
/// "tFloat64"), and true; false (dLargest untouched) for any other name.
bool GetFloatRange(const std::string& strType, double& dLargest);

/// Gives the row the range of the type when the type is a predefined number
/// type: the type's whole numbers for an integer row, its finite values for
/// a floating-point row, named after the type in the refusal of a text
/// outside them.
void SetRangeOfType(cQuessaAttribute& oRow, const std::string& strType);

/// The lowest value of the type for the row name "Minimum", else the
/// highest; "unknown" for a type without known range.
QString GetDefaultLimit(const std::string& strType, const std::string& strRowName);

#endif // QUESSA_GUI_QUESSA_DATATYPE_TREEITEM_H
